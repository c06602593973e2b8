#pragma once

// Immutable strings made from C strings. Only UTF-8 is known; bytes that are not valid UTF-8 make
// creation fail, so that callers can refuse undecodable text instead of drawing garbage.

#include <CoreFoundation/CFBase.h>

typedef const struct CFString* CFStringRef;
typedef std::uint32_t CFStringEncoding;

enum
{
    kCFStringEncodingUTF8 = 0x08000100
};

// Null for a null text, another encoding or invalid UTF-8.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// Length in UTF-16 units, as on the platform.
CFIndex CFStringGetLength(CFStringRef string);
// Copies the text with its terminating zero; false when the buffer is too small.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
