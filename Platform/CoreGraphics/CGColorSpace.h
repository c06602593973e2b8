/*
 * Declares the counted colour space reference and its model, which together tell callers how many
 * component values a colour or pixel has before any alpha.
 */
#pragma once

// Device colour spaces: grey (one component) and RGB (three).

#include <CoreGraphics/CGGeometry.h>

typedef struct CGColorSpace* CGColorSpaceRef;

typedef std::int32_t CGColorSpaceModel;
enum
{
    kCGColorSpaceModelMonochrome = 0,
    kCGColorSpaceModelRGB = 1
};

// Both create functions return a new reference that the caller releases.
CGColorSpaceRef CGColorSpaceCreateDeviceGray();
CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
void CGColorSpaceRelease(CGColorSpaceRef space);
CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space);
std::size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space);
