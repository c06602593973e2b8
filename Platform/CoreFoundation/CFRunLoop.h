#pragma once

// Linux stand-in for CoreFoundation's run-loop timers, on Foundation's run loops (GNUstep):
// a run loop is a thread's NSRunLoop, a timer an NSTimer behind a reference-counted object.
// Only what the framework calls is offered. Objective-C++ underneath, in its own library
// (ZelvoPlatformRunLoop); this header is plain C++.
//
// As on the platform: a timer with an interval of 0 or below fires once; a one-shot timer leaves
// its run loop after firing; the run loop holds a reference to each timer it runs. Unlike the
// platform, removing a timer from any mode stops it in every mode.

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFString.h>

typedef double CFTimeInterval;
typedef double CFAbsoluteTime;
typedef unsigned long CFOptionFlags;
typedef struct __CFRunLoop* CFRunLoopRef;
typedef struct __CFRunLoopTimer* CFRunLoopTimerRef;
typedef CFStringRef CFRunLoopMode;

typedef void (*CFRunLoopTimerCallBack)(CFRunLoopTimerRef timer, void* info);

struct CFRunLoopTimerContext
{
    CFIndex version;
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
};

extern const CFRunLoopMode kCFRunLoopDefaultMode;
extern const CFRunLoopMode kCFRunLoopCommonModes;

// Seconds since 1 January 2001, 00:00 GMT.
CFAbsoluteTime CFAbsoluteTimeGetCurrent();

// The calling thread's run loop, or the main thread's; not retained.
CFRunLoopRef CFRunLoopGetCurrent();
CFRunLoopRef CFRunLoopGetMain();

// A timer that first fires at fireDate and then every interval seconds (once when interval <= 0).
// The context's retain and release callbacks, when given, keep info alive for the timer's life.
CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef allocator, CFAbsoluteTime fireDate, CFTimeInterval interval,
                                       CFOptionFlags flags, CFIndex order, CFRunLoopTimerCallBack callout,
                                       CFRunLoopTimerContext* context);
CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer);
Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer);
// Stops the timer for good and takes it off its run loop.
void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer);

// A timer runs on one run loop; adding it to a second one does nothing, nor does adding an
// invalidated timer.
void CFRunLoopAddTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
void CFRunLoopRemoveTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
Boolean CFRunLoopContainsTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
