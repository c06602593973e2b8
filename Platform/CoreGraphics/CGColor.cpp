/*
 * Colours as counted objects that hold a reference to their space and a clamped copy of the
 * components, with the alpha last. The caller's array is not needed after creation, and the
 * pointers handed out by the getters belong to the colour.
 */
#include "CoreGraphics/Private/CGChecks.h"
#include "CoreGraphics/Private/CGObjects.h"

CGColor::~CGColor()
{
    CGColorSpaceRelease(space);
}

CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components)
{
    if (space == nullptr || components == nullptr)
        return nullptr;
    CGColor* color = new CGColor;
    color->space = CGColorSpaceRetain(space);
    // One more than the space has, for the alpha: the array must hold 2 values for grey and 4 for
    // RGB.
    const std::size_t count = CGColorSpaceGetNumberOfComponents(space) + 1;
    for (std::size_t i = 0; i < count; ++i)
        color->components.push_back(ZelvoPlatform::ClampComponent(components[i]));
    return color;
}

CGColorRef CGColorRetain(CGColorRef color)
{
    CFRetain(color);
    return color;
}

void CGColorRelease(CGColorRef color)
{
    CFRelease(color);
}

std::size_t CGColorGetNumberOfComponents(CGColorRef color)
{
    return color != nullptr ? color->components.size() : 0;
}

const CGFloat* CGColorGetComponents(CGColorRef color)
{
    return color != nullptr ? color->components.data() : nullptr;
}

CGColorSpaceRef CGColorGetColorSpace(CGColorRef color)
{
    return color != nullptr ? color->space : nullptr;
}
