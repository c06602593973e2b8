#pragma once

// The attribute names a line of text reads: its font (a CTFontRef), its colour (a CGColorRef) and
// its underline style (a 32-bit integer CFNumber, 0 none, anything else one single line).

#include <CoreFoundation/CFString.h>

extern const CFStringRef kCTFontAttributeName;
extern const CFStringRef kCTForegroundColorAttributeName;
extern const CFStringRef kCTUnderlineStyleAttributeName;

enum
{
    kCTUnderlineStyleNone = 0,
    kCTUnderlineStyleSingle = 1
};
