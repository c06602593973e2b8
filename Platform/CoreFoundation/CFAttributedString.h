#pragma once

// Immutable strings whose attributes hold for the whole text, the only kind the framework makes
// (one line of text in one font and colour). CoreText reads them.

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

typedef const struct CFAttributedString* CFAttributedStringRef;

// Retains the string and the attributes (which may be null: no attributes). Null for a null string.
CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef allocator, CFStringRef string,
                                               CFDictionaryRef attributes);
