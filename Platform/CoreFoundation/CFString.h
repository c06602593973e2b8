#pragma once

// Immutable strings made from C strings. Strings are made from UTF-8 only; bytes that are not valid
// UTF-8 make creation fail, so that callers can refuse undecodable text instead of drawing
// garbage. They can be read back as UTF-8, or as ASCII when every character is ASCII.

#include <CoreFoundation/CFBase.h>

typedef const struct CFString* CFStringRef;
typedef std::uint32_t CFStringEncoding;

enum
{
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUTF8 = 0x08000100
};

// Null for a null text, another encoding or invalid UTF-8.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// Length in UTF-16 units, as on the platform.
CFIndex CFStringGetLength(CFStringRef string);
// Copies the text with its terminating zero; false when the buffer is too small or the text cannot
// be given in the encoding.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// The string's own zero-terminated text when it can be given in the encoding without conversion,
// else null; it lives as long as the string.
const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding);
