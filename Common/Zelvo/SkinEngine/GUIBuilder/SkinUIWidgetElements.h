#pragma once

// Steps shared by the handlers of the widget elements (texts, images, meters, buttons, knobs,
// sliders, menus, pads): the sets of state images a widget loads, the size rules of elements
// that draw nothing and of pads, and the frame count of a film strip. Builder-internal.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"

#include <cstddef>
#include <cstdint>

namespace Zelvo {
namespace SkinEngine {
namespace SkinUIWidgetElements {

// A state image: the suffix of its attribute after the base name, and the slot it fills.
struct CStateImage
{
    const char* suffix;
    int slot;
};

// In loading order: normal, disabled, hover, focus, pushed.
extern const CStateImage kPushableStates[5];
// A slider's bar and thumb: no pushed image.
extern const CStateImage kSliderStates[4];
// A meter's: normal and disabled.
extern const CStateImage kMeterStates[2];

// base + each suffix into its slot of target (results ignored: a missing image leaves its slot).
template <class Target, std::size_t N>
void LoadStateImageSet(CSkinUIElementsHandler& handler, Target& target,
                       const Containers::IConstNamedAttributes& attributes, const char* base,
                       const CStateImage (&states)[N])
{
    for (const CStateImage& state : states)
        handler.LoadStateImage(target, attributes, {base, state.suffix}, state.slot);
}

// What a widget without natural size hands to AddWidget: "width" and "height" (a negative one
// counting as 0); exactly -1 leaves that side to the layout.
struct CLayoutSize
{
    Core::C2DPoint size;
    bool autoWidth;
    bool autoHeight;
};
CLayoutSize ReadLayoutSize(const Containers::IConstNamedAttributes& attributes);

// The bar of a slider or linear meter: "margin_before" and "margin_after", the images of the
// track ("image" ...), of its selected part ("image_selected" ...) and of the thumb
// ("thumb_image" ...), then the size that shows them whole, or "width" and "height" where given.
template <class BarGraphics, std::size_t N>
void ReadBar(CSkinUIElementsHandler& handler, BarGraphics& graphics, const Containers::IConstNamedAttributes& attributes,
             const CStateImage (&states)[N])
{
    DataModel::GUIWidgets::CMultiBitmapLinearDrawer& bar = graphics.GetBarDrawer();
    bar.SetStartMargin(SkinNumbers::ReadOffset(attributes, "margin_before", 0));
    bar.SetEndMargin(SkinNumbers::ReadOffset(attributes, "margin_after", 0));
    LoadStateImageSet(handler, bar.GetEmptyImages(), attributes, "image", states);
    LoadStateImageSet(handler, bar.GetFullImages(), attributes, "image_selected", states);
    LoadStateImageSet(handler, graphics.GetThumbDrawer().GetCatalog(), attributes, "thumb_image", states);
    bar.FitToImages();
    graphics.GetThumbDrawer().FitToImages();
    graphics.SetSize(graphics.GetPreferredSize());
    const int width = SkinNumbers::ReadSize(attributes, "width", -1);
    const int height = SkinNumbers::ReadSize(attributes, "height", -1);
    if (width != -1 || height != -1)
        graphics.SetSize(Core::C2DPoint(width != -1 ? width : graphics.GetSize().x,
                                        height != -1 ? height : graphics.GetSize().y));
}

// A text colour as the style stack keeps it (0x00BBGGRR).
inline Containers::CRGBColor UnpackColor(std::uint32_t packed)
{
    return Containers::CRGBColor{static_cast<unsigned char>(packed & 0xFF),
                                 static_cast<unsigned char>((packed >> 8) & 0xFF),
                                 static_cast<unsigned char>((packed >> 16) & 0xFF)};
}

// "images_count" (default 2): a count below 1 is logged as a warning and read as 1.
int ReadImagesCount(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes);

} // namespace SkinUIWidgetElements
} // namespace SkinEngine
} // namespace Zelvo
