// The elements whose widget works on two or more parameters at once: the XY pad, the image
// joystick, the scratch pad and the XY zoom selector. Each axis has its own parameter control,
// connected by "<prefix>param_id" and configured by the attributes with that prefix.

#include "Zelvo/DataModel/GUIWidgets/ImageJoystick.h"
#include "Zelvo/DataModel/GUIWidgets/MouseCoordinates.h"
#include "Zelvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zelvo/DataModel/GUIWidgets/XYZoomSelector.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIWidgetElements.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

using DataModel::Controls::CParamControl;
using namespace DataModel::GUIWidgets;
using namespace SkinUIWidgetElements;

namespace {

// One axis of a pad: its prefix and its control.
struct CAxis
{
    // The pointer is kept, not the text; the axes below use string literals. The trailing
    // underscore belongs to the prefix, so "x_" and "param_id" join to "x_param_id".
    const char* prefix;
    // Refers to a control inside the widget, so an axis table is only good while its widget
    // exists. The tables below are locals of the handler that made the widget.
    CParamControl& control;
};

// Tells whether the axis has an id attribute, not whether that id names an existing parameter.
// With the prefix "x_zoom_" the attribute looked for is "x_zoom_param_id".
bool HasId(const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    return attributes.GetValue((std::string(prefix) + "param_id").c_str()) != nullptr;
}

// The pad's graphics take "width" and "height" (0 for a side left to the layout), then the pad is
// placed with them.
bool PlacePad(CSkinUIElementsHandler& handler, GUI::CLightWidget* pad,
              const Containers::IConstNamedAttributes& attributes)
{
    // With width="200" and no height this gives the size (200, 0) and autoHeight set. The flags go
    // to AddWidget with the size, because a 0 alone would not tell a side left to the layout from
    // one given as 0.
    const CLayoutSize size = ReadLayoutSize(attributes);
    pad->GetGraphics().SetSize(size.size);
    // The first true makes the pad take the mouse unless "mouse_sensitive" is "false"; the last
    // one is AddWidget's layout argument.
    return handler.AddWidget(pad, attributes, true, size.size, size.autoWidth, size.autoHeight, true);
}

// Connects the axes whose id attribute is present; warns (with what follows the element's name)
// when none is.
template <std::size_t N>
void ConnectAxes(CSkinUIElementsHandler& handler, const CAxis (&axes)[N],
                 const Containers::IConstNamedAttributes& attributes, const char* notConnected)
{
    // Set by the presence of an id attribute, whatever comes of the connection itself, so the
    // warning below concerns skins that name no parameter at all for the element.
    bool connected = false;
    for (const CAxis& axis : axes)
        if (HasId(attributes, axis.prefix))
        {
            handler.ConnectPrefixedParam(axis.control, attributes, axis.prefix);
            connected = true;
        }
    // A null notConnected turns the warning off, for an element that may well stand without
    // parameters.
    if (!connected && notConnected != nullptr && handler.GetMessageLog() != nullptr)
        handler.GetMessageLog()->AddMessage(
            Core::IMessageLog::eWarning,
            (std::string(handler.GetParser().GetCurrentElementName()) + notConnected).c_str(), 0);
}

template <std::size_t N>
bool ApplyAxes(CSkinUIElementsHandler& handler, const CAxis (&axes)[N],
               const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    // The call stands left of && so that it runs for the remaining axes even after one has failed;
    // the other way round, the first failure would leave them without their attributes.
    for (const CAxis& axis : axes)
        result = handler.ApplyParamControlAttributes(axis.control, attributes, axis.prefix) && result;
    return result;
}

// Begins with a comma because ConnectAxes puts the element's name in front of it.
const char kNotConnectedXY[] = ", not connected to any parameter (x or y)";
const char kNotConnectedXYZ[] = ", not connected to any parameter (x, y or z)";

} // namespace

// Both axes start on the model's not-found parameter. ConnectAxes then connects those that have an
// id attribute and passes over the others.
bool CSkinUIElementsHandler::OnXyParamPad(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    IParamObject& placeholder = modelBuilder->GetModel().GetNotFoundParam();
    auto* pad = new CGUIParamMouseCoordinates(placeholder, placeholder);
    const CAxis axes[] = {{"x_", pad->GetXControl()}, {"y_", pad->GetYControl()}};
    ConnectAxes(*this, axes, attributes, kNotConnectedXY);
    const bool result = ApplyAxes(*this, axes, attributes);
    // PlacePad comes before result in the expression so that the pad is placed even when an
    // attribute failed. AddWidget is what registers the new widget with the skin UI, so skipping
    // it would leave the pad without a holder.
    return PlacePad(*this, pad, attributes) && result;
}

// Works like the XY pad with a third axis, and adds the thumb's images, the margins and a
// published pushed state. Failures gather in result while the remaining steps still run.
bool CSkinUIElementsHandler::OnXyzImageParamJoystick(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    IParamObject& placeholder = modelBuilder->GetModel().GetNotFoundParam();
    auto* joystick = new CGUIImageParamJoystick(placeholder, placeholder, placeholder);
    const CAxis axes[] = {{"x_", joystick->GetXControl()}, {"y_", joystick->GetYControl()},
                          {"z_", joystick->GetZControl()}};
    ConnectAxes(*this, axes, attributes, kNotConnectedXYZ);
    // An axis without parameter takes no input, and without z there is nothing to fine-edit.
    bool result = true;
    // Exposes the enabled state only for axes with an id attribute; the controls of the others are
    // switched off outright.
    CPropertyPublisher properties(modelBuilder->GetModel(), modelBuilder->GetExposure());
    for (const CAxis& axis : axes)
        if (HasId(attributes, axis.prefix))
            result = properties.ExposeEnabledParam(axis.control, attributes, axis.prefix) && result;
        else
            axis.control.SetEnabled(false);
    if (!HasId(attributes, "z_"))
        joystick->SetFineEditEnabled(false);
    result = ApplyAxes(*this, axes, attributes) && result;

    CImageJoystickGraphics& graphics = joystick->GetJoystickGraphics();
    // Uses the same state table as the knob and the image button, so the thumb can have a picture
    // for the "_pushed" state too.
    LoadStateImageSet(*this, graphics, attributes, "thumb_image", kPushableStates);
    // The graphics' present margin is the default, so a skin that leaves the attribute out keeps
    // it, within the bounds of ReadOffset.
    graphics.SetHMargin(SkinNumbers::ReadOffset(attributes, "h_margin", graphics.GetHMargin()));
    graphics.SetVMargin(SkinNumbers::ReadOffset(attributes, "v_margin", graphics.GetVMargin()));
    result = PublishPushed(joystick->GetState(), attributes) && result;
    return PlacePad(*this, joystick, attributes) && result;
}

bool CSkinUIElementsHandler::OnXyzParamScratchPad(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    IParamObject& placeholder = modelBuilder->GetModel().GetNotFoundParam();
    auto* pad = new CParamScratchPad(placeholder, placeholder, placeholder);
    const CAxis axes[] = {{"x_", pad->GetXControl()}, {"y_", pad->GetYControl()}, {"z_", pad->GetZControl()}};
    ConnectAxes(*this, axes, attributes, kNotConnectedXYZ);
    // Only fine editing depends on z here. Unlike in the joystick, an axis without an id attribute
    // does not have its control disabled.
    if (!HasId(attributes, "z_"))
        pad->SetFineEditEnabled(false);
    bool result = ApplyAxes(*this, axes, attributes);

    // Pairs each attribute with its setter through a member pointer, so that one loop applies the
    // same "not given" rule to the three ranges.
    typedef void (CParamScratchPad::*CSetRange)(int);
    const std::pair<const char*, CSetRange> ranges[] = {{"x_pixel_range", &CParamScratchPad::SetXPixelRange},
                                                        {"y_pixel_range", &CParamScratchPad::SetYPixelRange},
                                                        {"z_pixel_range", &CParamScratchPad::SetZPixelRange}};
    for (const auto& range : ranges)
    {
        // -1 stands for "not given" and leaves the pad's own range alone; a skin that writes -1
        // gets the same.
        const int pixels = Containers::GetIntAttribute(attributes, range.first, -1);
        if (pixels != -1)
            (pad->*range.second)(pixels);
    }
    // Runs after the loop, so the fixed ranges are already on the pad when the range properties
    // are published.
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    result = publisher.PublishPixelRanges(*pad, attributes) && result;
    return PlacePad(*this, pad, attributes) && result;
}

bool CSkinUIElementsHandler::OnXyZoomSelectPad(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    IParamObject& placeholder = modelBuilder->GetModel().GetNotFoundParam();
    // Six placeholders, one for each control in the table below: position, zoom and offset, each
    // for x and y.
    auto* selector =
        new CGUIXYZoomSelector(placeholder, placeholder, placeholder, placeholder, placeholder, placeholder);
    // The prefixes share their beginnings but not their attributes: "x_" reads "x_param_id", while
    // "x_zoom_" reads "x_zoom_param_id". Each control is therefore connected independently of the
    // others.
    const CAxis axes[] = {{"x_", selector->GetXControl()},           {"y_", selector->GetYControl()},
                          {"x_zoom_", selector->GetXZoomControl()},     {"y_zoom_", selector->GetYZoomControl()},
                          {"x_offset_", selector->GetXOffsetControl()}, {"y_offset_", selector->GetYOffsetControl()}};
    // Passing null here means that a selector without a single connected axis gives no warning.
    ConnectAxes(*this, axes, attributes, nullptr);
    // The selection rectangle is white unless "color" gives another color.
    selector->GetSelectorGraphics().GetRectangle().SetColor(
        Containers::GetColorAttribute(attributes, "color", Containers::CRGBColor{255, 255, 255}));
    const bool result = ApplyAxes(*this, axes, attributes);
    return PlacePad(*this, selector, attributes) && result;
}

} // namespace SkinEngine
} // namespace Zelvo
