// A fixture skin with the knob, slider, meters, buttons, switch, menu, texts, image, group box,
// action buttons and pads, opened into a skin window on the test display: a synthetic drag on the
// knob through the window changes the skin model's parameter in one gesture, hovering the XY pad
// moves its two parameters, and the window is captured to "SkinWidgetElements.png" in the build folder for a person to look at.
// A skin with a buffered knob beside a plain one on the same parameter shows both alike at every
// value it is given ("SkinBufferedKnob.png", one picture per value).

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Graphics/GraphicsTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "Zelvo/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/MouseCoordinates.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace SkinUIWidgetElementsCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using Zelvo::SkinEngine::CGUISkinWindow;

// An image whose pixel colours come from a function of the position (red, green, blue, alpha).
void WriteImage(const std::string& path, int width, int height,
                const std::function<unsigned(int x, int y)>& rgba)
{
    GraphicsTest::CPNGSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGBA;
    for (int y = 0; y < height; ++y)
    {
        std::vector<unsigned char> row;
        for (int x = 0; x < width; ++x)
        {
            const unsigned colour = rgba(x, y);
            row.insert(row.end(), {static_cast<unsigned char>(colour >> 24), static_cast<unsigned char>(colour >> 16),
                                   static_cast<unsigned char>(colour >> 8), static_cast<unsigned char>(colour)});
        }
        spec.rows.push_back(row);
    }
    GraphicsTest::WritePNGFile(path, spec);
}

void Solid(const SkinTest::CTempFolder& folder, const char* name, int width, int height, unsigned rgba)
{
    WriteImage(folder.Path(name), width, height, [rgba](int, int) { return rgba; });
}

const char kSkin[] =
    "<SKIN width=\"320\" height=\"200\" background_color=\"#C06030\">"
    "<PARAM id=\"gain\" max=\"1\" default=\"0.2\"/>"
    "<PARAM id=\"mode\" max=\"1\" default=\"0.5\"/>"
    "<PARAM id=\"mute\" max=\"1\"/>"
    "<PARAM id=\"x\" max=\"1\" default=\"0.5\"/>"
    "<PARAM id=\"y\" max=\"1\" default=\"0.5\"/>"
    "<ROW h_margin=\"6\" v_margin=\"6\" spacing=\"8\">"
    "<COLUMN spacing=\"6\">"
    "<IMAGE_PARAM_KNOB id=\"knob\" param_id=\"gain\" images_count=\"16\" image=\"knob.png\" pixel_range=\"60\" "
    "image_hover=\"knob.png\" image_focus=\"knob.png\" image_pushed=\"knob.png\"/>"
    "<IMAGE_PARAM_SLIDER param_id=\"gain\" orientation=\"horizontal\" image=\"track.png\" "
    "image_selected=\"selected.png\" thumb_image=\"thumb.png\"/>"
    "<IMAGE_PARAM_LINEAR_METER param_id=\"gain\" orientation=\"horizontal\" image=\"track.png\" "
    "image_selected=\"selected.png\"/>"
    "<IMAGE_PARAM_METER param_id=\"gain\" images_count=\"16\" image=\"knob.png\"/>"
    "<TEXT value=\"Gain\" text_color=\"#FFFFFF\"/>"
    "<PARAM_TEXT_CONTROL param_id=\"gain\" width=\"60\" text_color=\"#FFFF00\"/>"
    "</COLUMN>"
    "<COLUMN spacing=\"6\">"
    "<IMAGE_PARAM_BUTTON param_id=\"mode\" images_count=\"3\" image=\"button.png\"/>"
    "<IMAGE_PARAM_TOGGLE_SWITCH param_id=\"mute\" image=\"switch.png\" image_pushed=\"switch_on.png\"/>"
    "<IMAGE_PARAM_MENU_BUTTON param_id=\"mode\" image=\"menu.png\"/>"
    "<IMAGE_ACTION_BUTTON image=\"go.png\"/>"
    "<INVISIBLE_ACTION_BUTTON width=\"20\" height=\"10\"/>"
    "<INVISIBLE_PARAM_BUTTON param_id=\"mode\" width=\"20\" height=\"10\"/>"
    "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id=\"mute\" width=\"20\" height=\"10\"/>"
    "<INVISIBLE_PARAM_MENU_BUTTON param_id=\"mode\" width=\"20\" height=\"10\"/>"
    "<IMAGE image=\"picture.png\"/>"
    "</COLUMN>"
    "<COLUMN spacing=\"6\">"
    "<IMAGE_GROUP_BOX width=\"80\" height=\"40\" image_top_left=\"corner.png\" image_top=\"edge.png\" "
    "image_top_right=\"corner.png\" image_left=\"edge.png\" image_right=\"edge.png\" "
    "image_bottom_left=\"corner.png\" image_bottom=\"edge.png\" image_bottom_right=\"corner.png\"/>"
    "<XY_PARAM_PAD x_param_id=\"x\" y_param_id=\"y\" width=\"60\" height=\"20\"/>"
    "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"x\" y_param_id=\"y\" width=\"80\" height=\"40\" "
    "thumb_image=\"handle.png\"/>"
    "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"x\" y_param_id=\"y\" z_param_id=\"gain\" width=\"60\" height=\"20\"/>"
    "<XY_ZOOM_SELECT_PAD x_zoom_param_id=\"x\" width=\"60\" height=\"20\"/>"
    "</COLUMN>"
    "</ROW>"
    "</SKIN>";

// The children of root of the class, bottom to top.
template <class Widget>
std::vector<Widget*> FindChildren(ILightWidget& root)
{
    std::vector<Widget*> found;
    std::unique_ptr<Zelvo::Containers::I2WaysIterator<ILightWidget>> children(root.CreateChildrenIterator());
    for (children->GoToFirst(); !children->IsEnd(); children->GoToNext())
        if (auto* widget = dynamic_cast<Widget*>(&children->GetCurrent()))
            found.push_back(widget);
    return found;
}

// The first child of root of the class, or null.
template <class Widget>
Widget* FindChild(ILightWidget& root)
{
    const std::vector<Widget*> found = FindChildren<Widget>(root);
    return found.empty() ? nullptr : found.front();
}

class SkinWidgetElements : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        SetMessageBoxesRecordOnly(true);
        TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        skin.reset();
        CWindowFixture::TearDown();
    }

    // A strip of 16 frames of 32 x 32 from dark to light blue, round on a transparent ground.
    void WriteKnobStrip()
    {
        WriteImage(folder.Path("knob.png"), 32, 32 * 16, [](int x, int y) {
            const unsigned level = 40 + (y / 32) * 13;
            const int dx = x - 16;
            const int dy = y % 32 - 16;
            return dx * dx + dy * dy < 15 * 15 ? (level / 3) << 24 | (level / 2) << 16 | level << 8 | 0xFF : 0u;
        });
    }

    // The light-widget host that fills the skin's view.
    CLightWidgetAdapter* SkinHost()
    {
        NSView* skinView = static_cast<NSView*>(skin->GetNativeHandle());
        if ([[skinView subviews] count] != 1)
            return nullptr;
        return dynamic_cast<CLightWidgetAdapter*>(WidgetOfView([[skinView subviews] objectAtIndex:0]));
    }

    Zelvo::SkinEngine::IParamObject* Parameter(const char* id)
    {
        return Zelvo::SkinEngine::GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), id, false);
    }

    SkinTest::CTempFolder folder;
    std::unique_ptr<CGUISkinWindow> skin;
};

TEST_F(SkinWidgetElements, AFixtureSkinOpensAndItsKnobTurnsByADragThroughTheWindow)
{
    // The knob's strip, a bar, a thumb, images.
    WriteKnobStrip();
    Solid(folder, "track.png", 100, 8, 0x404040FF);
    Solid(folder, "selected.png", 100, 8, 0x30C060FF);
    Solid(folder, "thumb.png", 8, 12, 0xE0E0E0FF);
    Solid(folder, "button.png", 30, 3 * 14, 0xC08020FF);
    Solid(folder, "switch.png", 24, 14, 0x803030FF);
    Solid(folder, "switch_on.png", 24, 14, 0xFF4040FF);
    Solid(folder, "menu.png", 40, 14, 0x6060A0FF);
    Solid(folder, "go.png", 30, 14, 0x20A0A0FF);
    WriteImage(folder.Path("picture.png"), 40, 20, [](int x, int) { return x < 20 ? 0xA0A000FFu : 0xA0A00000u; });
    Solid(folder, "corner.png", 8, 8, 0xD0D0D0FF);
    Solid(folder, "edge.png", 8, 8, 0x909090FF);
    Solid(folder, "handle.png", 11, 11, 0xFF8000FF);

    skin.reset(new CGUISkinWindow);
    ASSERT_TRUE(skin->Open(*content, folder.Write("skin.xml", kSkin).c_str(), true));
    EXPECT_TRUE(TakeShownMessageBoxes().empty());
    Zelvo::SkinEngine::IParamObject* gain =
        Zelvo::SkinEngine::GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "gain", false);
    ASSERT_NE(nullptr, gain);

    // The elements live under the background, in the light-widget host that fills the window.
    CLightWidgetAdapter* host = SkinHost();
    ASSERT_NE(nullptr, host);
    auto* knob = FindChild<Zelvo::DataModel::GUIWidgets::CGUIImageParamKnob>(host->GetRootWidget());
    ASSERT_NE(nullptr, knob);
    EXPECT_EQ(gain, knob->GetControl().GetControlledParam());

    int begins = 0;
    int ends = 0;
    CCallCommand countBegin([&] { ++begins; });
    CCallCommand countEnd([&] { ++ends; });
    gain->GetBeginCaptureEvent().AddListener(&countBegin);
    gain->GetEndCaptureEvent().AddListener(&countEnd);
    const C2DPoint centre(knob->GetPosition().x + 16, knob->GetPosition().y + 16);
    Send(Mouse(NSLeftMouseDown, centre.x, centre.y));
    Send(Mouse(NSLeftMouseDragged, centre.x, centre.y - 15));
    Send(Mouse(NSLeftMouseDragged, centre.x, centre.y - 30));
    Send(Mouse(NSLeftMouseUp, centre.x, centre.y - 30));
    gain->GetBeginCaptureEvent().RemoveListener(&countBegin);
    gain->GetEndCaptureEvent().RemoveListener(&countEnd);
    // 16 frames are 16 positions: 0.2 + 30 / 60, to the nearest fifteenth.
    EXPECT_NEAR(0.7f, gain->GetValue(), 1.0f / 15);
    EXPECT_EQ(1, begins);
    EXPECT_EQ(1, ends);

    // Hovering the 60 x 20 XY pad sets x and y: left to right and bottom to top.
    auto* pad = FindChild<Zelvo::DataModel::GUIWidgets::CGUIParamMouseCoordinates>(host->GetRootWidget());
    ASSERT_NE(nullptr, pad);
    Zelvo::SkinEngine::IParamObject* x =
        Zelvo::SkinEngine::GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "x", false);
    Zelvo::SkinEngine::IParamObject* y =
        Zelvo::SkinEngine::GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "y", false);
    ASSERT_NE(nullptr, x);
    ASSERT_NE(nullptr, y);
    const C2DPoint corner = pad->GetPosition();
    MoveTo(corner.x + 30, corner.y + 10);
    MoveTo(corner.x + 15, corner.y + 5);
    EXPECT_FLOAT_EQ(15.0f / 59, x->GetValue());
    EXPECT_FLOAT_EQ(1.0f - 5.0f / 19, y->GetValue());
    MoveTo(corner.x + 59, corner.y + 19);
    EXPECT_FLOAT_EQ(1.0f, x->GetValue());
    EXPECT_FLOAT_EQ(0.0f, y->GetValue());
    MoveTo(5, 195);

    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView([window contentView]);
    ASSERT_NE(nil, capture);
    ASSERT_TRUE(CocoaTest::WriteStackedPNG({capture}, "SkinWidgetElements.png"));
}

} // namespace

namespace {

// Two knobs on one parameter side by side, the first drawn through its own buffer.
const char kBufferedSkin[] =
    "<SKIN width=\"120\" height=\"60\" background_color=\"#C06030\">"
    "<PARAM id=\"gain\" max=\"1\" default=\"0.2\"/>"
    "<ROW h_margin=\"10\" v_margin=\"10\" spacing=\"20\">"
    "<IMAGE_PARAM_KNOB param_id=\"gain\" images_count=\"16\" image=\"knob.png\" buffered=\"true\"/>"
    "<IMAGE_PARAM_KNOB param_id=\"gain\" images_count=\"16\" image=\"knob.png\"/>"
    "</ROW>"
    "</SKIN>";

// The pixels of the 32 x 32 square at the widget's place differing from those at the other's.
int DifferingPixels(NSBitmapImageRep* capture, ILightWidget& a, ILightWidget& b)
{
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!(PixelAt(capture, a.GetPosition().x + x, a.GetPosition().y + y) ==
                  PixelAt(capture, b.GetPosition().x + x, b.GetPosition().y + y)))
                ++differing;
    return differing;
}

TEST_F(SkinWidgetElements, ABufferedKnobLooksLikeAPlainOneAndFollowsItsParameter)
{
    WriteKnobStrip();
    skin.reset(new CGUISkinWindow);
    ASSERT_TRUE(skin->Open(*content, folder.Write("skin.xml", kBufferedSkin).c_str(), true));
    EXPECT_TRUE(TakeShownMessageBoxes().empty());
    CLightWidgetAdapter* host = SkinHost();
    ASSERT_NE(nullptr, host);
    const auto knobs = FindChildren<Zelvo::DataModel::GUIWidgets::CGUIImageParamKnob>(host->GetRootWidget());
    ASSERT_EQ(2u, knobs.size());
    ILightWidget& buffered = *knobs[0];
    ILightWidget& plain = *knobs[1];
    EXPECT_TRUE(buffered.IsCached());
    EXPECT_FALSE(plain.IsCached());
    Zelvo::SkinEngine::IParamObject* gain = Parameter("gain");
    ASSERT_NE(nullptr, gain);

    // Each step: the parameter is set (a new value makes the knobs ask for a redraw), the window
    // draws, and the buffered knob shows what the plain one shows, its disc and its transparent
    // corners alike.
    const struct
    {
        float value;
        bool newFrame; // the knobs' centre changes colour
    } steps[] = {{0.2f, false}, {0.9f, true}, {0.5f, true}, {0.5f, false}, {0.0f, true}};
    std::vector<NSBitmapImageRep*> captures;
    CColor previous;
    for (const auto& step : steps)
    {
        gain->SetValue(step.value);
        Display();
        NSBitmapImageRep* capture = CocoaTest::CaptureView(static_cast<NSView*>(skin->GetNativeHandle()));
        ASSERT_NE(nil, capture);
        captures.push_back(capture);
        EXPECT_EQ(0, DifferingPixels(capture, buffered, plain)) << step.value;
        const CColor centre = PixelAt(capture, buffered.GetPosition().x + 16, buffered.GetPosition().y + 16);
        if (captures.size() > 1)
        {
            EXPECT_EQ(step.newFrame, !(centre == previous)) << step.value;
        }
        previous = centre;
        EXPECT_EQ(CColor(0xC0, 0x60, 0x30), PixelAt(capture, buffered.GetPosition().x, buffered.GetPosition().y));
    }
    ASSERT_TRUE(CocoaTest::WriteStackedPNG(captures, "SkinBufferedKnob.png"));
}

} // namespace

} // namespace SkinUIWidgetElementsCocoaTests
