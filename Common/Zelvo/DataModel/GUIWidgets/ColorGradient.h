#pragma once

// The colour scheme of the colour scale, the surface colour map and the 3D colour surface: maps a
// number from 0 to 1 to a colour between a low and a high colour, interpolated linearly in HSV.
// A gradient between two saturated colours passes through the hues between them (red to blue
// passes through green), a gradient between two greys is a plain grey ramp. The hue is
// interpolated between the two stored hues, never around the circle.
//
// A grey end (no chroma, black included) has hue 0. Values of x outside [0, 1], and a NaN, are
// held to the nearer end (a NaN to the low end), so every x gives a colour. A small value type
// without events, embedded in its user.

#include "Zelvo/Graphics/DrawTypes.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CColorGradient
{
public:
    // Black to white.
    CColorGradient() { Init(); }

    void Init();
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);
    // Components truncated toward zero.
    Graphics::CColor GetColor(float x) const;
    // Components from 0 to 1, for OpenGL.
    void GetColorF(float x, float rgb[3]) const;

private:
    struct CHSV
    {
        float hue;        // sixths of the circle, 0 <= hue < 6 (0 red, 2 green, 4 blue)
        float saturation; // 0 to 1
        float value;      // 0 to 255
    };

    static CHSV ToHSV(const Graphics::CColor& color);
    // The interpolated colour at x as components from 0 to 255 (not truncated).
    void Interpolate(float x, float rgb[3]) const;

    CHSV m_low;
    CHSV m_high;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
