#pragma once

// Linux stand-in for the CoreFoundation base: reference-counted opaque objects released with
// CFRelease. Only what the framework calls is offered. Every object starts with a count of 1
// (the "Create" rule); the last CFRelease destroys it. Counts are atomic, as on the platform.

#include <cstdint>

typedef const void* CFTypeRef;
typedef long CFIndex;
typedef unsigned char Boolean;
typedef std::int32_t OSStatus;

typedef const struct CFAllocator* CFAllocatorRef;
#define kCFAllocatorDefault ((CFAllocatorRef) nullptr)

enum
{
    noErr = 0,
    paramErr = -50
};

// Both accept null and then do nothing (the platform would crash; callers here never rely on it).
CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
// Strings, numbers and booleans compare by value, every other object by identity.
Boolean CFEqual(CFTypeRef first, CFTypeRef second);
