#pragma once

// Boxed numbers and the two boolean constants, as dictionary values.

#include <CoreFoundation/CFBase.h>

typedef const struct CFNumber* CFNumberRef;
typedef const struct CFNumber* CFBooleanRef;
typedef CFIndex CFNumberType;

enum
{
    kCFNumberSInt32Type = 3,
    kCFNumberDoubleType = 13
};

// Never released: CFRelease of a constant does nothing.
extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

// Null for an unknown type or a null value pointer.
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* value);
// Converts to the requested type; false when the conversion loses information.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);
Boolean CFBooleanGetValue(CFBooleanRef boolean);
