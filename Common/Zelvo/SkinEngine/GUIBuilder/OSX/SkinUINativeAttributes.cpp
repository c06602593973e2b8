// The attributes of the skin's native tooltips and edit boxes: the handler's steps that talk to
// native controls of the OS X layer, kept with the skin window so that the pure C++ builder links
// without it.

#include "Zelvo/GUI/OSX/TextEditBox.h"
#include "Zelvo/GUI/OSX/Tooltip.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/FontManager.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"

namespace Zelvo {
namespace SkinEngine {

namespace {

// The default's red, green and blue are handed on as the fallback, so a caller chooses what an
// element without the attribute gets.
Graphics::CColor ReadColor(const Containers::IConstNamedAttributes& attributes, const char* name,
                           const Graphics::CColor& defaultColor)
{
    return Graphics::CColor(Containers::GetColorAttribute(
        attributes, name, Containers::CRGBColor{defaultColor.r, defaultColor.g, defaultColor.b}));
}

// Red sits in the lowest byte, then green, then blue, and the top byte is dropped: 0x00FF8040
// gives red 0x40, green 0x80 and blue 0xFF.
Graphics::CColor Unpacked(std::uint32_t packed)
{
    return Graphics::CColor(static_cast<unsigned char>(packed & 0xFF), static_cast<unsigned char>((packed >> 8) & 0xFF),
                            static_cast<unsigned char>((packed >> 16) & 0xFF));
}

} // namespace

// The tooltip's present colours serve as the defaults, so an attribute the skin leaves out does
// not change them. Delay and show time have no such fallback: without the attribute the tooltip is
// given -1.
void CSkinUIElementsHandler::ApplyTooltipStyle(GUI::Widgets::CTooltipBase& tooltip,
                                               const Containers::IConstNamedAttributes& attributes)
{
    tooltip.SetBackgroundColor(ReadColor(attributes, "background_color", tooltip.GetBackgroundColor()));
    tooltip.SetTextColor(ReadColor(attributes, "text_color", tooltip.GetTextColor()));
    tooltip.SetDelay(Containers::GetIntAttribute(attributes, "delay_ms", -1));
    tooltip.SetShowTime(Containers::GetIntAttribute(attributes, "show_time_ms", -1));
    tooltip.SetShowOnClick(Containers::IsAttributeEqual(attributes, "show_on_click", "true"));
    // Tooltips start from the platform's font, not from the enclosing text style.
    Graphics::CSharedFont font(Graphics::CFontManager::GetInstance(), Graphics::GetDefaultFontDescription());
    ApplyFontAttributes(font, attributes);
    tooltip.SetFont(font);
}

bool CSkinUIElementsHandler::ApplyEditBoxAttributes(GUI::Widgets::CTextEditBoxBase* editBox,
                                                    const Containers::IConstNamedAttributes& attributes)
{
    // The text colour comes from the enclosing text style, as the font below does; no attribute is
    // read for it here.
    editBox->SetTextColor(Unpacked(GetCurrentTextColor()));
    const Graphics::CColor platformBackground =
        GUI::ColorOfSystemColor(GUI::GetSystemColor(GUI::eTextBackgroundColor));
    editBox->SetBackgroundColor(ReadColor(attributes, "background_color", platformBackground));
    // The order of these two calls matters. background_color first colours the edit area too, then
    // background_edit_color overrides it, with the colour just set as its default. With only
    // background_color given, both areas share it.
    editBox->SetEditBackgroundColor(ReadColor(attributes, "background_color", editBox->GetEditBackgroundColor()));
    editBox->SetEditBackgroundColor(ReadColor(attributes, "background_edit_color", editBox->GetEditBackgroundColor()));
    editBox->SetBordered(!Containers::IsAttributeEqual(attributes, "show_edges", "false"));
    editBox->SetFont(*GetCurrentFont());
    editBox->SetChangeOnType(Containers::IsAttributeEqual(attributes, "change_on_type", "true"));
    // The result is kept and combined only after AddNativeWidget, so the edit box is still added
    // when one of its attributes fails.
    const bool applied = ApplyNativeWidgetAttributes(*editBox, attributes);
    const Core::C2DPoint size(SkinNumbers::ReadSize(attributes, "width", 100), SkinNumbers::ReadSize(attributes, "height", 20));
    return AddNativeWidget(editBox, attributes, size, false, false, true) && applied;
}

} // namespace SkinEngine
} // namespace Zelvo
