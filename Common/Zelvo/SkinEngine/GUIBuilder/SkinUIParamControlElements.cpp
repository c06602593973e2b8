// The elements that put a widget on one parameter of the skin's model: image knob, slider, image
// and invisible buttons, toggle switches and menu buttons.

#include "Zelvo/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/LinearParamSlider.h"
#include "Zelvo/DataModel/GUIWidgets/MenuButtons.h"
#include "Zelvo/DataModel/GUIWidgets/ParamButtons.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIWidgetElements.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

using namespace DataModel::GUIWidgets;
using namespace SkinUIWidgetElements;

namespace SkinUIWidgetElements {

// The joystick of the pad elements reads this table too, so a changed suffix or state affects its
// thumb as well as the knob and the image button.
const CStateImage kPushableStates[5] = {{"", PushableWidget::eNormal},
                                        {"_disabled", PushableWidget::eDisabled},
                                        {"_hover", PushableWidget::eHover},
                                        {"_focus", PushableWidget::eFocus},
                                        {"_pushed", PushableWidget::ePushed}};
// The pushable states without "_pushed": the slider passes this table to ReadBar and has no
// picture for being pushed.
const CStateImage kSliderStates[4] = {{"", PushableWidget::eNormal},
                                      {"_disabled", PushableWidget::eDisabled},
                                      {"_hover", PushableWidget::eHover},
                                      {"_focus", PushableWidget::eFocus}};
// These states come from InactiveWidget, not PushableWidget, so this table cannot be exchanged
// with the two above.
const CStateImage kMeterStates[2] = {{"", InactiveWidget::eActive}, {"_disabled", InactiveWidget::eInactive}};

// Reads the size of a widget that has no image to take it from. An absent width gives 0 with
// autoWidth set; width="-5" is bounded to 0 with autoWidth clear, a real width of 0; width="20000"
// becomes 16384.
CLayoutSize ReadLayoutSize(const Containers::IConstNamedAttributes& attributes)
{
    // -1 passes through ReadSize unbounded because it equals the default. Any other negative value
    // comes back as 0, so -1 below means only "not given", or written as -1 in the skin.
    const int width = SkinNumbers::ReadSize(attributes, "width", -1);
    const int height = SkinNumbers::ReadSize(attributes, "height", -1);
    return CLayoutSize{Core::C2DPoint(width < 0 ? 0 : width, height < 0 ? 0 : height), width == -1, height == -1};
}

// Gives the number of frames in a film strip, at least 1. Without the attribute it is 2;
// images_count="0" is reported and becomes 1.
int ReadImagesCount(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes)
{
    const int count = Containers::GetIntAttribute(attributes, "images_count", 2);
    if (count >= 1)
        return count;
    // The log may be null; the count is corrected all the same, only without a message.
    if (Core::IMessageLog* log = handler.GetMessageLog())
        log->AddMessage(Core::IMessageLog::eWarning,
                        (std::string(handler.GetParser().GetCurrentElementName()) + ", images_count=" +
                         std::to_string(count) + ": a film strip has at least one frame. Using 1.")
                            .c_str(),
                        0);
    return 1;
}

} // namespace SkinUIWidgetElements

namespace {

// Only the word "horizontal" counts, so an absent attribute or any other word means vertical.
bool IsHorizontal(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return Containers::IsAttributeEqual(attributes, name, "horizontal");
}

// Frames side by side when "image_orientation" is "horizontal", else stacked.
void ReadFilmStripLayout(CParamFilmStripGraphics& graphics, const Containers::IConstNamedAttributes& attributes)
{
    graphics.SetImageOrientation(IsHorizontal(attributes, "image_orientation") ? 0 : 1);
}

} // namespace

// The knob takes its size from its images, so the steps build on each other: the frame count and
// strip layout are set, the images loaded, the size fitted to them, and only then is the widget
// placed.
bool CSkinUIElementsHandler::OnImageParamKnob(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* knob = new CGUIImageParamKnob(modelBuilder->GetModel().GetNotFoundParam());
    // The null prefix stands for a widget with a single control, whose attributes carry no axis
    // prefix.
    ConnectPrefixedParam(knob->GetControl(), attributes, nullptr);
    CParamKnobGraphics& graphics = knob->GetKnobGraphics();
    graphics.SetImagesCount(ReadImagesCount(*this, attributes));
    bool result = ApplyParamControlAttributes(knob->GetControl(), attributes, nullptr);
    // -1 means "not given" and keeps the knob's own range.
    const int pixelRange = Containers::GetIntAttribute(attributes, "pixel_range", -1);
    if (pixelRange != -1)
        knob->SetPixelRange(pixelRange);
    // "orientation" is the knob's own direction, while "image_orientation", read next, says how
    // the frames lie in the image. The two are independent: a vertical knob may use a horizontal
    // strip.
    knob->SetHorizontal(IsHorizontal(attributes, "orientation"));
    ReadFilmStripLayout(graphics, attributes);
    LoadStateImageSet(*this, graphics, attributes, "image", kPushableStates);
    // Has to follow the frame count, the strip layout and the loading, since the size depends on
    // them. GetSize in the AddWidget call below reads the result.
    graphics.FitSizeToImages();
    result = PublishPushed(knob->GetState(), attributes) && result;
    // The two false arguments say that neither side is left to the layout, as the images settle
    // the size. AddWidget stands before result so that the knob joins the skin even after a failed
    // attribute.
    return AddWidget(knob, attributes, true, graphics.GetSize(), false, false, true) && result;
}

// Connects the control, then sets up the bar and thumb. The size comes from the graphics after
// ReadBar has worked on them.
bool CSkinUIElementsHandler::OnImageParamSlider(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* slider = new CSkinLinearParamSlider(modelBuilder->GetModel().GetNotFoundParam());
    ConnectPrefixedParam(slider->GetControl(), attributes, nullptr);
    // Unlike "pixel_range" below, this value is passed on even when the attribute is absent, so
    // the control receives -1 in that case.
    slider->GetControl().SetPositionCount(Containers::GetIntAttribute(attributes, "positions_count", -1));
    slider->SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool result = ApplyParamControlAttributes(slider->GetControl(), attributes, nullptr);

    CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    // -1 lies within the bounds of ReadOffset and reaches the graphics unchanged when a coordinate
    // is missing: h_center="20" alone gives the center (20, -1). The thumb's center follows the
    // same rule.
    graphics.SetCenter(Core::C2DPoint(SkinNumbers::ReadOffset(attributes, "h_center", -1),
                                      SkinNumbers::ReadOffset(attributes, "v_center", -1)));
    graphics.SetThumbCenter(Core::C2DPoint(SkinNumbers::ReadOffset(attributes, "thumb_h_center", -1),
                                           SkinNumbers::ReadOffset(attributes, "thumb_v_center", -1)));
    ReadBar(*this, graphics, attributes, kSliderStates);
    const int pixelRange = Containers::GetIntAttribute(attributes, "pixel_range", -1);
    if (pixelRange != -1)
        slider->SetPixelRange(pixelRange);
    return AddWidget(slider, attributes, true, graphics.GetSize(), false, false, true) && result;
}

// Follows the knob's path through a film strip, with "loop" in place of the pixel range and
// orientation.
bool CSkinUIElementsHandler::OnImageParamButton(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new CGUIImageParamButton(modelBuilder->GetModel().GetNotFoundParam());
    ConnectPrefixedParam(button->GetControl(), attributes, nullptr);
    CParamKnobGraphics& graphics = button->GetKnobGraphics();
    graphics.SetImagesCount(ReadImagesCount(*this, attributes));
    ReadFilmStripLayout(graphics, attributes);
    // Looping is on unless the skin says "false"; an absent attribute or any other word leaves it
    // on.
    button->SetLoop(!Containers::IsAttributeEqual(attributes, "loop", "false"));
    bool result = ApplyParamControlAttributes(button->GetControl(), attributes, nullptr);
    LoadStateImageSet(*this, graphics, attributes, "image", kPushableStates);
    graphics.FitSizeToImages();
    result = PublishPushed(button->GetState(), attributes) && result;
    return AddWidget(button, attributes, true, graphics.GetSize(), false, false, true) && result;
}

// Shows state images instead of a film strip, so neither a frame count nor a strip layout is read.
// The size is that of the image graphics once LoadStateImages has run.
bool CSkinUIElementsHandler::OnImageParamToggleSwitch(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* toggle = new CGUIImageParamToggleSwitch(modelBuilder->GetModel().GetNotFoundParam());
    // The control's attributes are applied before it is connected, the reverse of the knob, slider
    // and buttons. The menu buttons below use this order too.
    bool result = ApplyParamControlAttributes(toggle->GetControl(), attributes, nullptr);
    ConnectPrefixedParam(toggle->GetControl(), attributes, nullptr);
    LoadStateImages(toggle->GetImageGraphics(), attributes);
    result = PublishPushed(toggle->GetState(), attributes) && result;
    return AddWidget(toggle, attributes, true, toggle->GetImageGraphics().GetSize(), false, false, true) && result;
}

bool CSkinUIElementsHandler::OnInvisibleParamToggleSwitch(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* toggle = new CGUIInvisibleParamToggleSwitch(modelBuilder->GetModel().GetNotFoundParam());
    const bool result = ApplyParamControlAttributes(toggle->GetControl(), attributes, nullptr);
    ConnectPrefixedParam(toggle->GetControl(), attributes, nullptr);
    // Without images the size can come only from "width" and "height"; a side not given is left to
    // the layout through the auto flags.
    const CLayoutSize size = ReadLayoutSize(attributes);
    return AddWidget(toggle, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

bool CSkinUIElementsHandler::OnInvisibleParamButton(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new CGUIInvisibleParamButton(modelBuilder->GetModel().GetNotFoundParam());
    ConnectPrefixedParam(button->GetControl(), attributes, nullptr);
    // The same rule as for the image button: only "false" stops the looping.
    button->SetLoop(!Containers::IsAttributeEqual(attributes, "loop", "false"));
    const bool result = ApplyParamControlAttributes(button->GetControl(), attributes, nullptr);
    const CLayoutSize size = ReadLayoutSize(attributes);
    return AddWidget(button, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

// The parameter control belongs to the drop-down action, not to the menu widget, so the attributes
// and the connection go through GetDropDownAction. Images and the pushed state belong to the menu
// itself.
bool CSkinUIElementsHandler::OnImageParamMenuButton(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* menu = new CGUIImageParamDropDownList(modelBuilder->GetModel().GetNotFoundParam());
    CDropDownListButtonAction& action = menu->GetDropDownAction();
    bool result = ApplyParamControlAttributes(action.GetControl(), attributes, nullptr);
    // Sets the formatter that the action's text viewer uses for turning values into text. The call
    // stands left of && so that the format is read even if the control's attributes failed.
    result = ReadValueFormat(action.GetTextViewer().GetValueToText(), attributes) && result;
    ConnectPrefixedParam(action.GetControl(), attributes, nullptr);
    LoadStateImages(menu->GetImageGraphics(), attributes);
    result = PublishPushed(menu->GetState(), attributes) && result;
    return AddWidget(menu, attributes, true, menu->GetImageGraphics().GetSize(), false, false, true) && result;
}

// The same action setup as the image menu button. With no images to load, the size is read from
// the attributes, and no pushed state is published.
bool CSkinUIElementsHandler::OnInvisibleParamMenuButton(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* menu = new CGUIInvisibleParamDropDownList(modelBuilder->GetModel().GetNotFoundParam());
    CDropDownListButtonAction& action = menu->GetDropDownAction();
    bool result = ApplyParamControlAttributes(action.GetControl(), attributes, nullptr);
    result = ReadValueFormat(action.GetTextViewer().GetValueToText(), attributes) && result;
    ConnectPrefixedParam(action.GetControl(), attributes, nullptr);
    const CLayoutSize size = ReadLayoutSize(attributes);
    return AddWidget(menu, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

} // namespace SkinEngine
} // namespace Zelvo
