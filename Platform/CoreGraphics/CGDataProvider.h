#pragma once

// Pixel memory handed to an image. The provider does not copy the bytes: the release callback,
// when given, is called once, when the last image using the provider is gone.

#include <CoreGraphics/CGGeometry.h>

typedef struct CGDataProvider* CGDataProviderRef;
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, std::size_t size);

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, std::size_t size,
                                               CGDataProviderReleaseDataCallback releaseData);
CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider);
void CGDataProviderRelease(CGDataProviderRef provider);
