// Sanitizer settings built into every test program, so that a test binary behaves the same when
// run by hand, by CTest's test discovery or by tools/test.sh.
//
// The suppressions name system libraries only, never our own code: the Objective-C runtime,
// GNUstep and fontconfig keep memory for the life of the process (GNUstep's X11 back end, under a
// window manager, now and then leaves the one-byte buffer XGetWindowProperty hands out for an
// empty property; the back end is built without frame pointers, so the report ends in libX11 and
// the suppression names the call), and the Objective-C runtime
// takes its own lock and GNUstep's in both orders while it initialises classes, as GNUstep does
// with two of its own while the application starts. The C library keeps
// the search path it builds from LOCPATH when a test loads a locale made for it.

#define ZELVO_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

ZELVO_SANITIZER_HOOK const char* __lsan_default_suppressions()
{
    return "leak:libobjc.so\n"
           "leak:libgnustep-base.so\n"
           "leak:libgnustep-gui.so\n"
           "leak:libfontconfig.so\n"
           "leak:XGetWindowProperty\n"
           "leak:__argz_add_sep\n";
}

ZELVO_SANITIZER_HOOK const char* __tsan_default_suppressions()
{
    return "deadlock:libobjc.so\n"
           "deadlock:libgnustep-base.so\n";
}

// intercept_tls_get_addr=0: the run-time library's record of the threads' dynamic TLS blocks goes
// wrong with this C library once Mesa's driver is loaded (LeakSanitizer then met a block at address
// 0x1a10 and its tracer crashed at the exit of 3 of 48 runs of an OpenGL test suite). Without the
// record nothing is missed: the C library allocates those blocks with malloc and reaches them from
// each thread's static TLS, which LeakSanitizer scans.
ZELVO_SANITIZER_HOOK const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:handle_sigill=1:"
           "intercept_tls_get_addr=0";
}

ZELVO_SANITIZER_HOOK const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

ZELVO_SANITIZER_HOOK const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}
