/*
 * Blends two colours by hue, saturation and value and turns the result back into RGB. The ends are
 * converted once, when set; each query interpolates the three components and rebuilds the channels
 * from the hue's sector. Value and the blended channels run from 0 to 255, saturation from 0 to 1,
 * and hue from 0 to below 6, one unit per 60 degrees.
 */
#include "Zelvo/DataModel/GUIWidgets/ColorGradient.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Graphics::CColor;

namespace {

float Clamp(float v, float low, float high)
{
    if (!(v > low))
        return low; // NaN included
    return v < high ? v : high;
}

unsigned char ToByte(float component)
{
    return static_cast<unsigned char>(Clamp(component, 0.0f, 255.0f));
}

// 1 / 255 in single precision.
const float kInverse255 = 0.003921568859368563f;

} // namespace

void CColorGradient::Init()
{
    // Black to white: both saturations are 0, so every blend is a grey.
    m_low = {0.0f, 0.0f, 0.0f};
    m_high = {0.0f, 0.0f, 255.0f};
}

void CColorGradient::SetLowColor(const CColor& color)
{
    m_low = ToHSV(color);
}

void CColorGradient::SetHighColor(const CColor& color)
{
    m_high = ToHSV(color);
}

CColorGradient::CHSV CColorGradient::ToHSV(const CColor& color)
{
    const int r = color.r, g = color.g, b = color.b;
    int max = r > g ? r : g;
    max = max > b ? max : b;
    int min = r < g ? r : g;
    min = min < b ? min : b;
    if (max == min)
        return {0.0f, 0.0f, static_cast<float>(max)}; // a grey: no chroma, so no hue
    const float chroma = static_cast<float>(max - min);
    CHSV hsv;
    hsv.value = static_cast<float>(max);
    // max exceeds min here, so it is above 0 and neither division is by zero.
    hsv.saturation = chroma / static_cast<float>(max);
    if (max == r)
        hsv.hue = static_cast<float>(g - b) / chroma;
    else if (max == g)
        hsv.hue = static_cast<float>(b - r) / chroma + 2.0f;
    else
        hsv.hue = static_cast<float>(r - g) / chroma + 4.0f;
    // Reds leaning to blue come out negative: (255, 0, 128) gives -0.502, which becomes 5.498.
    if (!(hsv.hue >= 0.0f))
        hsv.hue += 6.0f;
    return hsv;
}

// The hue moves as a plain number, not the short way round the circle: from 5.5 to 0.5 the
// midpoint is 3, a cyan.
void CColorGradient::Interpolate(float x, float rgb[3]) const
{
    x = Clamp(x, 0.0f, 1.0f);
    const float saturation = m_low.saturation + (m_high.saturation - m_low.saturation) * x;
    const float value = m_low.value + (m_high.value - m_low.value) * x;
    // The channel a case below leaves alone keeps this value and is the largest.
    rgb[0] = rgb[1] = rgb[2] = value;
    if (saturation == 0.0f)
        return;
    // Both hues lie in [0, 6), so does every hue between them.
    const float hue = m_low.hue + (m_high.hue - m_low.hue) * x;
    const float m = (1.0f - saturation) * value;
    const float c = value - m;
    // With hue 1.5, saturation 1 and value 200, m is 0 and c is 200, so case 1 gives (100, 200,
    // 0).
    switch (static_cast<int>(hue))
    {
    case 0:
        rgb[1] = m + c * hue;
        rgb[2] = m;
        break;
    case 1:
        rgb[0] = m + c * (2.0f - hue);
        rgb[2] = m;
        break;
    case 2:
        rgb[0] = m;
        rgb[2] = m + c * (hue - 2.0f);
        break;
    case 3:
        rgb[0] = m;
        rgb[1] = m + c * (4.0f - hue);
        break;
    case 4:
        rgb[0] = m + c * (hue - 4.0f);
        rgb[1] = m;
        break;
    default:
        rgb[1] = m;
        rgb[2] = m + c * (6.0f - hue);
        break;
    }
}

CColor CColorGradient::GetColor(float x) const
{
    float rgb[3];
    Interpolate(x, rgb);
    return CColor(ToByte(rgb[0]), ToByte(rgb[1]), ToByte(rgb[2]));
}

void CColorGradient::GetColorF(float x, float rgb[3]) const
{
    Interpolate(x, rgb);
    for (int i = 0; i < 3; ++i)
        rgb[i] = Clamp(rgb[i] * kInverse255, 0.0f, 1.0f);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
