#pragma once

// Colours made of a colour space's components followed by an alpha, as text attributes carry them.

#include <CoreGraphics/CGColorSpace.h>

typedef struct CGColor* CGColorRef;

// components holds the space's components and then the alpha, each clamped to 0 .. 1 (a value
// that is not a number counts as 0). Null for a null space or components.
CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components);
CGColorRef CGColorRetain(CGColorRef color);
void CGColorRelease(CGColorRef color);
// The space's components and the alpha.
std::size_t CGColorGetNumberOfComponents(CGColorRef color);
// Null for a null colour; lives as long as the colour.
const CGFloat* CGColorGetComponents(CGColorRef color);
// Not retained.
CGColorSpaceRef CGColorGetColorSpace(CGColorRef color);
