/*
 * Makes the two device colour spaces and the data providers, both as counted objects that start
 * with the creator's reference. A provider does not copy its bytes; it keeps the pointer and tells
 * the owner through a callback when they are no longer needed.
 */
#include "CoreGraphics/Private/CGObjects.h"

CGColorSpaceRef CGColorSpaceCreateDeviceGray()
{
    return new CGColorSpace(kCGColorSpaceModelMonochrome);
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB()
{
    return new CGColorSpace(kCGColorSpaceModelRGB);
}

CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space)
{
    CFRetain(space);
    return space;
}

void CGColorSpaceRelease(CGColorSpaceRef space)
{
    CFRelease(space);
}

CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space)
{
    // Null counts as RGB here but has 0 components below, so the model alone does not show that a
    // space exists.
    return space != nullptr ? space->model : kCGColorSpaceModelRGB;
}

std::size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space)
{
    if (space == nullptr)
        return 0;
    return space->model == kCGColorSpaceModelMonochrome ? 1 : 3;
}

// Runs on the last release. The bytes must stay valid until then; without a callback they are left
// alone, which suits memory that somebody else owns.
CGDataProvider::~CGDataProvider()
{
    if (release != nullptr)
        release(info, data, size);
}

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, std::size_t size,
                                               CGDataProviderReleaseDataCallback releaseData)
{
    return new CGDataProvider(info, data, size, releaseData);
}

CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider)
{
    CFRetain(provider);
    return provider;
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
    CFRelease(provider);
}
