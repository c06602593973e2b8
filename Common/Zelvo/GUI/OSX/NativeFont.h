#pragma once

// The Cocoa font for a toolkit font, for native controls that take an NSFont. The toolkit's fonts
// carry a CoreText font of the graphics stand-in, which Cocoa cannot use, so the control gets the
// NSFont of the same family and size; an unknown family gives the system font of that size.

namespace Zelvo {
namespace Graphics {
class IFont;
}

namespace GUI {
namespace OSXGUIUtils {

// An autoreleased NSFont; null only without a font.
void* GetNSFont(const Graphics::IFont* font);

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
