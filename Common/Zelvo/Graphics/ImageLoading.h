#pragma once

// Loading of image files: PNG files through libpng into premultiplied 32-bit pixels, every other
// format through the system image loader. Images come from skin folders that users install, so
// every failure (missing, truncated or corrupt file, anything but a regular file, unsupported
// format, more than kMaxImagePixels pixels, a PNG file too short to hold the pixels its header
// claims) gives null and, when a log is given, one error message naming the file; nothing is
// allocated for an image that is refused for its size. hasAlpha, when given, is set on every path:
// true only when the loaded image has a pixel that is not fully opaque (PNG) or comes with 32 bits
// per pixel (system loader).

#include "Zelvo/Core/IMessageLog.h"

#include <ApplicationServices/ApplicationServices.h>

#include <cstdio>

namespace Zelvo {
namespace Graphics {

// 256 MB of pixels: a background for the largest screens, or a film strip of hundreds of frames.
const std::size_t kMaxImagePixels = std::size_t(8192) * 8192;

// Null for a null or empty path. ".png" (in any letter case) after the last "." goes to LoadPNG,
// anything else to LoadImageWithSystem.
CGImageRef LoadImageFile(const char* path, bool* hasAlpha, Core::IMessageLog* log = nullptr);

// A flipped 32-bit context (premultiplied B, G, R, A in memory) holding the image, or null.
CGContextRef LoadPNG(const char* path, bool* hasAlpha, Core::IMessageLog* log = nullptr);
// The same from an open file, read from its current position; name only serves the messages.
CGContextRef ReadPNG(std::FILE* file, const char* name, bool* hasAlpha, Core::IMessageLog* log = nullptr);

CGImageRef LoadImageWithSystem(const char* path, bool* hasAlpha, Core::IMessageLog* log = nullptr);

} // namespace Graphics
} // namespace Zelvo
