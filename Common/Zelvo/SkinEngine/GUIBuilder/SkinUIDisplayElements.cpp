// The elements that show texts, images and meters, the knob-like parameter text, and the action
// buttons.

#include "Zelvo/DataModel/GUIWidgets/ActionButtons.h"
#include "Zelvo/DataModel/GUIWidgets/GUIParamTextControl.h"
#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Zelvo/DataModel/GUIWidgets/Meters.h"
#include "Zelvo/GUI/LightWidgets/BitmapLightWidget.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIWidgetElements.h"

#include <memory>

namespace Zelvo {
namespace SkinEngine {

using namespace DataModel::GUIWidgets;
using namespace SkinUIWidgetElements;

namespace {

// A text widget's size: "width" and "height" when given (-1 when not), else the measured text.
struct CTextSize
{
    int width;
    int height;
    Core::C2DPoint size;
};

// Tells ApplyTextSize whether SetAutoSize comes before or after MeasureText; the attributes are
// read the same way in both cases.
enum EMeasureOrder
{
    eAutoSizeFirst, // a text that follows its own size as it changes
    eMeasureFirst   // a value text measured at its first value
};

// Without a width the text is one line as wide as it is: word breaking would need one.
CTextSize ApplyTextSize(Graphics::CTextDrawer& drawer, const Containers::IConstNamedAttributes& attributes,
                        EMeasureOrder order)
{
    // Works on the drawer as it stands, so callers apply the text layout, and for values the
    // number format, before calling this.
    CTextSize text;
    text.width = SkinNumbers::ReadSize(attributes, "width", -1);
    text.height = SkinNumbers::ReadSize(attributes, "height", -1);
    if (text.width == -1)
    {
        // The format is a copy: the change takes effect only once it is set back.
        Graphics::CTextFormat format = drawer.GetTextFormat();
        format.WordBreak = 0;
        drawer.SetTextFormat(format);
    }
    // Only a side without an attribute sizes itself; a given width or height stays fixed.
    if (order == eAutoSizeFirst)
        drawer.SetAutoSize(text.width == -1, text.height == -1);
    // A missing width is passed as 0, which goes with the word breaking switched off above. With
    // width 120 and no height, the text is measured at 120.
    const Core::C2DPoint measured = drawer.MeasureText(text.width != -1 ? text.width : 0, nullptr);
    if (order == eMeasureFirst)
        drawer.SetAutoSize(text.width == -1, text.height == -1);
    // Each side is chosen on its own: with width 120, no height and a measured size of 95 by 32,
    // the result is 120 by 32.
    text.size = Core::C2DPoint(text.width != -1 ? text.width : measured.x, text.height != -1 ? text.height : measured.y);
    return text;
}

} // namespace

// Builds one of two widgets and treats both alike afterwards through the common widget and drawer
// pointers. The drawer belongs to the widget, so it is of use only while the widget lives.
bool CSkinUIElementsHandler::OnText(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    GUI::CLightWidget* widget = nullptr;
    Graphics::CTextDrawer* drawer = nullptr;
    // A text following a string of the model ignores "value".
    if (attributes.GetValue("string_id") != nullptr)
    {
        // The presence of "string_id" decides, not its content: with an empty id the viewer is
        // still made and keeps showing the not-found string.
        auto* viewer = new CGUIStringViewer(modelBuilder->GetModel().GetNotFoundString(), true);
        ConnectConstString(viewer->GetViewer(), attributes, nullptr);
        widget = viewer;
        drawer = &viewer->GetTextDrawer();
    }
    else
    {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true);
        text->GetText().SetValue(attributes.GetValue("value"));
        widget = text;
        drawer = &text->GetGraphics();
    }
    const bool result = ApplyTextLayout(*drawer, attributes);
    const CTextSize size = ApplyTextSize(*drawer, attributes, eAutoSizeFirst);
    // AddWidget stands before "&& result" so that the widget is added even when a layout attribute
    // was bad. The other elements here follow the same order.
    return AddWidget(widget, attributes, false, size.size, false, false, true) && result;
}

bool CSkinUIElementsHandler::OnTextField(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* field = new CGUIStringEditableViewer(modelBuilder->GetModel().GetNotFoundString(), true);
    ConnectString(field->GetControl(), attributes, nullptr);
    const bool result = ApplyTextLayout(field->GetTextDrawer(), attributes);
    const CTextSize size = ApplyTextSize(field->GetTextDrawer(), attributes, eAutoSizeFirst);
    // Kept in a variable so that the capture object below is registered whether or not adding or
    // the layout succeeded.
    const bool added = AddWidget(field, attributes, true, size.size, false, false, true);
    // Typing into the field is a gesture of the skin.
    skinUI->AddCaptureObject(&field->GetControl());
    return added && result;
}

bool CSkinUIElementsHandler::OnParamText(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* text = new CGUIParamTextWidget(modelBuilder->GetModel().GetNotFoundParam());
    ConnectParam(text->GetViewer(), attributes);
    bool result = ApplyTextLayout(text->GetTextDrawer(), attributes);
    // The format must be set before ApplyTextSize, because the size is taken from the value as
    // text.
    result = ReadValueFormat(text->GetViewer().GetValueToText(), attributes) && result;
    const CTextSize size = ApplyTextSize(text->GetTextDrawer(), attributes, eMeasureFirst);
    return AddWidget(text, attributes, false, size.size, false, false, size.width != -1) && result;
}

// One widget with two connections to the same "param_id": the control edits the parameter and the
// viewer shows it.
bool CSkinUIElementsHandler::OnParamTextControl(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* control = new CGUIParamTextControl(modelBuilder->GetModel().GetNotFoundParam(), true);
    ConnectPrefixedParam(control->GetControl(), attributes, nullptr);
    ConnectParam(control->GetViewer(), attributes);
    CTextControlGraphics& graphics = control->GetTextGraphics();
    bool result = ApplyTextLayout(graphics.GetDrawer(), attributes);
    result = ReadValueFormat(control->GetViewer().GetValueToText(), attributes) && result;
    const CTextSize size = ApplyTextSize(graphics.GetDrawer(), attributes, eMeasureFirst);

    // Read after PushTextStyle, so that the style of this element is the one in force.
    const Containers::CRGBColor current = UnpackColor(GetCurrentTextColor());
    graphics.SetStateTextColor(PushableWidget::eNormal, current);
    const std::pair<const char*, int> states[] = {{"text_color_disabled", PushableWidget::eDisabled},
                                                  {"text_color_hover", PushableWidget::eHover},
                                                  {"text_color_focus", PushableWidget::eFocus},
                                                  {"text_color_pushed", PushableWidget::ePushed}};
    // A state without its own attribute takes the normal colour. With only "text_color_hover"
    // given, the disabled, focus and pushed states look like the normal one.
    for (const auto& state : states)
        graphics.SetStateTextColor(state.second, Containers::GetColorAttribute(attributes, state.first, current));

    // -1 stands for an absent attribute, in which case the control keeps the range it was made
    // with.
    const int pixelRange = Containers::GetIntAttribute(attributes, "pixel_range", -1);
    if (pixelRange != -1)
        control->SetPixelRange(pixelRange);
    // Anything other than "horizontal", including no attribute at all, gives false here.
    control->SetHorizontal(Containers::IsAttributeEqual(attributes, "orientation", "horizontal"));
    result = ApplyParamControlAttributes(control->GetControl(), attributes, nullptr) && result;
    return AddWidget(control, attributes, true, size.size, false, false, size.width != -1) && result;
}

// A missing image is not a failure: the widget is then added without one, and only AddWidget
// decides the result.
bool CSkinUIElementsHandler::OnImage(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics& graphics = widget->GetGraphics();
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    // The return value tells how the image is to be drawn, not whether loading worked; success
    // shows in image being non-null.
    const bool transparent = LoadImageAttribute(attributes, {"image"}, image, mask);
    // The loaded handles belong to this method and are deleted when it returns, after the graphics
    // have been set up and measured. Either may be null.
    const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
    if (image != nullptr)
    {
        if (transparent)
            graphics.SetImage(image, mask, 255);
        else
            graphics.SetImage(image, mask);
    }
    const bool repeat = Containers::IsAttributeEqual(attributes, "repeat", "true");
    if (repeat)
        graphics.SetDrawMode(Graphics::CImageGraphics::eTiled);
    // Set after the tiled mode, so "stretch" wins when both attributes are "true".
    if (Containers::IsAttributeEqual(attributes, "stretch", "true"))
        graphics.SetDrawMode(Graphics::CImageGraphics::eStretched);
    // Has to follow SetImage, since GetSize below supplies the sides that have no attribute.
    graphics.FitToImage();
    const int width = SkinNumbers::ReadSize(attributes, "width", -1);
    const int height = SkinNumbers::ReadSize(attributes, "height", -1);
    // For an image of 200 by 40 with only width 100 given, the size is 100 by 40.
    const Core::C2DPoint size(width != -1 ? width : graphics.GetSize().x, height != -1 ? height : graphics.GetSize().y);
    // A side is left to the layout only if the image repeats and that side has no attribute;
    // otherwise the size above holds.
    return AddWidget(widget, attributes, false, size, width == -1 && repeat, height == -1 && repeat, true);
}

bool CSkinUIElementsHandler::OnImageGroupBox(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new CGUIImageGroupBox();
    CImageGroupBoxGraphics& graphics = box->GetBoxGraphics();
    typedef CImageGroupBoxGraphics G;
    // Pairs the ending of each piece's attribute name with its slot in the graphics; the endings
    // are joined to "image" when the pieces are loaded.
    const std::pair<const char*, int> pieces[] = {{"_top_left", G::eTopLeft}, {"_top", G::eTop},
                                                  {"_top_right", G::eTopRight}, {"_left", G::eLeft},
                                                  {"_center", G::eCenter}, {"_right", G::eRight},
                                                  {"_bottom_left", G::eBottomLeft}, {"_bottom", G::eBottom},
                                                  {"_bottom_right", G::eBottomRight}};
    // A missing piece leaves a gap, not a failure.
    for (const auto& piece : pieces)
        LoadStateImage(graphics, attributes, {"image", piece.first}, piece.second);
    const CLayoutSize size = ReadLayoutSize(attributes);
    const bool result = AddWidget(box, attributes, false, size.size, size.autoWidth, size.autoHeight, true);
    // The graphics get their size here only when both sides are fixed. With an automatic side the
    // final size is not yet known.
    if (!size.autoWidth && !size.autoHeight)
        graphics.SetSize(size.size);
    return result;
}

bool CSkinUIElementsHandler::OnImageActionButton(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new CGUIImageActionButton(modelBuilder->GetModel().GetNotFoundAction());
    ConnectAction(button->GetAction(), attributes);
    // Images come before AddWidget because the button takes its size from them. Unlike in the
    // group box, a failed load makes the element fail.
    bool result = LoadStateImages(button->GetImageGraphics(), attributes);
    result = PublishPushed(button->GetState(), attributes) && result;
    return AddWidget(button, attributes, true, button->GetImageGraphics().GetSize(), false, false, true) && result;
}

// There are no images to take a size from, so the clickable area comes from the layout attributes
// alone.
bool CSkinUIElementsHandler::OnInvisibleActionButton(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new CGUIInvisibleActionButton(modelBuilder->GetModel().GetNotFoundAction());
    ConnectAction(button->GetAction(), attributes);
    const CLayoutSize size = ReadLayoutSize(attributes);
    return AddWidget(button, attributes, true, size.size, size.autoWidth, size.autoHeight, true);
}

bool CSkinUIElementsHandler::OnImageParamMeter(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* meter = new CGUIImageParamMeter(modelBuilder->GetModel().GetNotFoundParam());
    ConnectParam(meter->GetViewer(), attributes);
    CGUIImageParamMeterGraphics& graphics = meter->GetMeterGraphics();
    // The number of images and their orientation are set before the images are loaded and
    // FitSizeToImages works out the size of one picture.
    graphics.SetImagesCount(ReadImagesCount(*this, attributes));
    if (Containers::IsAttributeEqual(attributes, "image_orientation", "horizontal"))
        graphics.SetImageOrientation(0);
    const bool result = ApplyMeterAttributes(meter->GetViewer(), attributes);
    // The outcome of loading is not part of the result; only the meter attributes and AddWidget
    // count.
    LoadStateImageSet(*this, graphics, attributes, "image", kMeterStates);
    graphics.FitSizeToImages();
    return AddWidget(meter, attributes, false, graphics.GetSize(), false, false, true) && result;
}

bool CSkinUIElementsHandler::OnImageParamLinearMeter(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* meter = new CGUIImageParamLinearMeter(modelBuilder->GetModel().GetNotFoundParam());
    ConnectParam(meter->GetViewer(), attributes);
    CGUIImageParamLinearMeterGraphics& graphics = meter->GetMeterGraphics();
    // Direction first, then the bar's images, and GetSize last, because the size passed to
    // AddWidget is read from the finished graphics.
    graphics.GetBarDrawer().SetHorizontal(Containers::IsAttributeEqual(attributes, "orientation", "horizontal"));
    const bool result = ApplyMeterAttributes(meter->GetViewer(), attributes);
    ReadBar(*this, graphics, attributes, kMeterStates);
    return AddWidget(meter, attributes, false, graphics.GetSize(), false, false, true) && result;
}

} // namespace SkinEngine
} // namespace Zelvo
