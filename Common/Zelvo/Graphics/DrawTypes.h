#pragma once

// The value types of the drawing interface: an opaque RGB colour, a sub-pixel point and the
// layout of a text in a rectangle. Plain values, copied freely.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/Geometry2D.h"

namespace Zelvo {
namespace Graphics {

// Three bytes in the order R, G, B; there is no alpha: every colour is drawn opaque.
struct CColor
{
    CColor() : r(0), g(0), b(0) {}
    CColor(unsigned char r, unsigned char g, unsigned char b) : r(r), g(g), b(b) {}
    // Colours read from skin attributes are drawn as they are.
    CColor(const Containers::CRGBColor& color) : r(color.r), g(color.g), b(color.b) {}

    bool operator==(const CColor& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const CColor& other) const { return !(*this == other); }

    unsigned char r;
    unsigned char g;
    unsigned char b;
};

// The grey level (R + 2 G + B) / 4 of a colour: what the 8-bit grey layout stores for it, and how
// bright a mask pixel counts.
inline unsigned GetGreyLevel(const CColor& c)
{
    return (unsigned(c.r) + 2u * c.g + c.b) >> 2;
}

// The drawing code's name for the framework's single-precision point.
typedef Core::C2DFloatPoint C2DPointF;

struct CTextFormat
{
    enum EAlign
    {
        eStart = 0,
        eCentre = 1,
        eEnd = 2
    };

    CTextFormat() : SingleLine(0), WordBreak(0), VAlign(eStart), HAlign(eStart) {}

    unsigned int SingleLine : 1;
    unsigned int WordBreak : 1;
    int VAlign; // 0 top, 1 centre, 2 bottom
    int HAlign; // 0 left, 1 centre, 2 right
};

} // namespace Graphics
} // namespace Zelvo
