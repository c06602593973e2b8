#pragma once

// Image files read by the system loader. On Linux the stand-in reads PNG files, whatever their
// name: images without transparency come as 24-bit RGB, the others as 32-bit RGBA with straight
// (not premultiplied) alpha. Images above kCGImageSourceMaxPixels pixels are refused, so that a
// file claiming enormous dimensions cannot exhaust memory.

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>

typedef struct CGImageSource* CGImageSourceRef;

extern const CFStringRef kCGImageSourceShouldCache;
const std::size_t kCGImageSourceMaxPixels = std::size_t(16384) * 16384;

// Null for a null URL; the file is read by CGImageSourceCreateImageAtIndex.
CGImageSourceRef CGImageSourceCreateWithURL(CFURLRef url, CFDictionaryRef options);
// The number of images in the file: 1 for a readable PNG file, else 0.
std::size_t CGImageSourceGetCount(CGImageSourceRef source);
// Null for an index other than 0 or a file that cannot be read or decoded.
CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef source, std::size_t index, CFDictionaryRef options);
