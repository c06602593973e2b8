#pragma once

// Colours as the skin GUI builder hands them to graphics: the text colour of the style stacks
// (packed 0x00BBGGRR) unpacked, and a colour attribute read over a default.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Graphics/DrawTypes.h"

#include <cstdint>

namespace Zelvo {
namespace SkinEngine {
namespace SkinColors {

inline Graphics::CColor Unpacked(std::uint32_t packed)
{
    return Graphics::CColor(static_cast<unsigned char>(packed & 0xFF), static_cast<unsigned char>((packed >> 8) & 0xFF),
                            static_cast<unsigned char>((packed >> 16) & 0xFF));
}

inline Graphics::CColor ReadColor(const Containers::IConstNamedAttributes& attributes, const char* name,
                                  const Graphics::CColor& fallback)
{
    return Graphics::CColor(
        Containers::GetColorAttribute(attributes, name, Containers::CRGBColor{fallback.r, fallback.g, fallback.b}));
}

} // namespace SkinColors
} // namespace SkinEngine
} // namespace Zelvo
