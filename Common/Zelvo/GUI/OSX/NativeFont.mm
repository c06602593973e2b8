#include "Zelvo/GUI/OSX/NativeFont.h"

#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/Graphics/Font.h"

#import <AppKit/NSFont.h>

#include <cstdlib>

namespace Zelvo {
namespace GUI {
namespace OSXGUIUtils {

void* GetNSFont(const Graphics::IFont* font)
{
    if (font == nullptr)
        return nullptr;
    // A description's height is in pixels, its platform font 0.75 points per pixel.
    const int height = std::abs(font->GetHeight());
    const CGFloat size = height > 0 ? height * 0.75 : [NSFont systemFontSize];
    NSFont* result = nil;
    const char* face = font->GetFace();
    if (face != nullptr && *face != '\0')
    {
        NSString* name = static_cast<NSString*>(CreateNSString(face));
        result = [NSFont fontWithName:name size:size];
        [name release];
    }
    return result != nil ? result : [NSFont systemFontOfSize:size];
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
