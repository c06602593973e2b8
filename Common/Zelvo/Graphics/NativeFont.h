#pragma once

// The conversion between font descriptions and CoreText fonts, and the system interface font.

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class IFontDescription;

// A new CoreText font (the caller releases it) of the face at height x 0.75 points, bold for
// weight 700 and italic when asked; a face without a bold or italic member stays plain. Null when
// the face name is not UTF-8 or no font can be made.
CTFontRef CreateNativeFont(const IFontDescription& description);

// Sets the description from the font, through its setters: no underline, no style flag,
// quality 2, escapement 0, width 0, the family name as face (empty unless it is ASCII),
// height = size x 4/3 truncated, italic and weight 700 / 400 from the font's traits.
void ReadFontDescription(CTFontRef font, IFontDescription& description);

// The system interface font, made once; each call returns a new reference the caller releases
// (null when the platform has no font at all).
CTFontRef GetSystemUIFont();

} // namespace Graphics
} // namespace Zelvo
