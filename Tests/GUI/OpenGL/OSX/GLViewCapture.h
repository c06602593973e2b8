#pragma once

// Renders an OpenGL view's frame now and reads it back as an image (top row first, opaque), for
// pixel checks and for the PNG files a person looks at. Objective-C++.

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/OSX/OpenGLWidget.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace GLViewTest {

// The caller releases the image; nil when the view has no bound context.
inline NSBitmapImageRep* RenderAndCapture(Zelvo::GUI::OpenGL::COpenGLWidget& view, int width, int height)
{
    if (!view.MakeCurrent())
        return nil;
    view.RenderGL();
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    view.ClearCurrent();
    NSBitmapImageRep* image = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                                                      pixelsWide:width
                                                                      pixelsHigh:height
                                                                   bitsPerSample:8
                                                                 samplesPerPixel:4
                                                                        hasAlpha:YES
                                                                        isPlanar:NO
                                                                  colorSpaceName:NSDeviceRGBColorSpace
                                                                     bytesPerRow:width * 4
                                                                    bitsPerPixel:32];
    // GL rows run bottom-up.
    for (int y = 0; y < height; ++y)
    {
        unsigned char* row = [image bitmapData] + y * width * 4;
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * width * 4], width * 4, row);
        for (int x = 0; x < width; ++x)
            row[x * 4 + 3] = 255;
    }
    return image;
}

// Pixels that are not black.
inline int CountLit(NSBitmapImageRep* image)
{
    const unsigned char* data = [image bitmapData];
    const size_t size = static_cast<size_t>([image pixelsWide]) * [image pixelsHigh] * 4;
    int lit = 0;
    for (size_t i = 0; i < size; i += 4)
        lit += data[i] + data[i + 1] + data[i + 2] > 0 ? 1 : 0;
    return lit;
}

} // namespace GLViewTest
