#pragma once

// One line of UTF-8 text made into a CoreText line in a font, colour and underline style, with its
// typographic metrics: what the draw surface draws and measures. Texts come from skins and
// presets: a null text or one that is not UTF-8 makes no line (IsValid false) and measures (0, 0).

#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/Graphics/DrawTypes.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class CTextLine
{
public:
    CTextLine(const char* text, CTFontRef font, const CColor& color, bool underline);
    ~CTextLine();
    CTextLine(const CTextLine&) = delete;
    CTextLine& operator=(const CTextLine&) = delete;

    bool IsValid() const { return m_line != nullptr; }
    CTLineRef GetLine() const { return m_line; }
    // Advance width, ascent and descent (positive), in points; 0 without line.
    double GetWidth() const { return m_width; }
    double GetAscent() const { return m_ascent; }
    double GetDescent() const { return m_descent; }
    // (ceil(width), ceil(ascent + descent)), clamped to the int range.
    Core::C2DPoint GetSize() const;

private:
    CTLineRef m_line;
    double m_width;
    CGFloat m_ascent;
    CGFloat m_descent;
};

} // namespace Graphics
} // namespace Zelvo
