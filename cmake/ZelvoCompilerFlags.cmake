# Compiler settings shared by every target of the project.

# The DSP fixes the order of its sums and relies on IEEE semantics (NaN tests, signed zeros):
# no fast-math, and no fused multiply-add contraction.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

# Each plug-in bundle is a shared library that must keep its own registries and singletons, even
# when several bundles live in one host process. Hidden visibility keeps framework symbols out of
# the dynamic symbol table, and -fno-gnu-unique stops function-local statics of inline functions and
# templates from becoming process-wide STB_GNU_UNIQUE symbols.
add_compile_options(-fvisibility=hidden $<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
# GCC only: clang makes no such symbols.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-gnu-unique)
endif()

# Unity builds: the sources of a target are compiled in batches, each batch one translation unit, so
# that the headers every file includes (the framework's templates above all) are parsed, and their
# templates instantiated and optimised, once per batch rather than once per file: under the
# sanitizers a library compiles in about 60 % of the processor time. Every build is made this way,
# so that two files of a batch that define one name at file scope fail alike on every machine:
# give such a name the file's own prefix, or share one definition (a test file keeps its code in a
# namespace named after the file, cmake/ZelvoTests.cmake). CMake compiles alone a file that has
# options of its own: Objective-C++ files to be batched go to a library whose options are
# Objective-C++ ones throughout, as the test programs' do (cmake/ZelvoTests.cmake).
set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile each target's sources in batches (unity builds)")
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(ZELVO_SANITIZE)
  if(ZELVO_SANITIZE STREQUAL "thread")
    set(_zelvo_sanitize_flags -fsanitize=thread)
  else()
    set(_zelvo_sanitize_flags -fsanitize=${ZELVO_SANITIZE} -fno-sanitize-recover=all)
    if(ZELVO_SANITIZE MATCHES "undefined")
      # An undefined-behaviour check that fails stops the program at once (an illegal instruction,
      # which AddressSanitizer reports with the stack of the failing line) instead of calling the
      # run-time library with a record of the check. The records (the check, its source place and
      # types, tens of megabytes in a test program) were relocated at every start and scanned for
      # leaks at every exit: most of the test command's time on a machine of two cores. GCC makes
      # no vptr check in this mode.
      list(APPEND _zelvo_sanitize_flags -fsanitize-undefined-trap-on-error)
    endif()
  endif()
  add_compile_options(${_zelvo_sanitize_flags} -fno-omit-frame-pointer)
  add_link_options(${_zelvo_sanitize_flags})
  # The sanitizer builds exist to run the tests, and their compile time is most of the test
  # command's. Line tables and function names give a report's stack trace its files and lines, at
  # half the object size of full debug information; -O1 halves the time the sanitizers'
  # instrumentation takes to optimise (a DSP file took 30 s at -O2) and keeps the frames a report
  # shows.
  add_compile_options(-O1 -g1)
  # Every test program links the framework whole: lld links one in a quarter of the time GNU ld
  # takes (0.6 s against 2.5 s for a program of 40 MB), some fifty links of the test command.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZELVO_HAVE_LLD)
  if(ZELVO_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    # The sanitizers' metadata makes a test program carry a million relative relocations (a third
    # of its size): GNU ld packs them (lld learns to in a later version than Debian's).
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
endif()

# The fuzz targets (Fuzz/, clang only): every library is instrumented for libFuzzer's coverage.
if(ZELVO_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (libFuzzer): configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
