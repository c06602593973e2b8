#pragma once

// File URLs made from POSIX paths; the only URLs the framework makes.

#include <CoreFoundation/CFString.h>

typedef const struct CFURL* CFURLRef;
typedef CFIndex CFURLPathStyle;

enum
{
    kCFURLPOSIXPathStyle = 0
};

// Null for a null path or another path style.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path, CFURLPathStyle style,
                                       Boolean isDirectory);
// Copies the path with its terminating zero; false when the buffer is too small.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, unsigned char* buffer,
                                         CFIndex bufferSize);
