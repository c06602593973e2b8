// The widget elements of a skin built unhosted into a light root: knobs, sliders, buttons,
// switches, menus, meters, texts, images, group boxes, action buttons and pads, bound to the
// model by id, configured by their attributes, publishing what the skin refers to, and edited
// through synthetic events once built.

#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/GUIWidgets/ActionButtons.h"
#include "Zelvo/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/GUIParamTextControl.h"
#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Zelvo/DataModel/GUIWidgets/ImageJoystick.h"
#include "Zelvo/DataModel/GUIWidgets/LinearParamSlider.h"
#include "Zelvo/DataModel/GUIWidgets/MenuButtons.h"
#include "Zelvo/DataModel/GUIWidgets/Meters.h"
#include "Zelvo/DataModel/GUIWidgets/MouseCoordinates.h"
#include "Zelvo/DataModel/GUIWidgets/ParamButtons.h"
#include "Zelvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zelvo/DataModel/GUIWidgets/XYZoomSelector.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/GUI/LightWidgets/BitmapLightWidget.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"
#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SkinUIWidgetElementsTests {

namespace {

using namespace SkinUITest;
using namespace Zelvo::DataModel::GUIWidgets;
using SkinTest::Attributes;
using GUITest::C2DPoint;

// A skin of 400 x 300 built headless: its background widget lives in a test host and every
// element under it; images are written beside the skin.
class CElementsFixture : public CDriverFixture
{
public:
    // A derived destructor runs before the base's members go, so the skin's widgets are released
    // while the window, the factory and the host maker still exist.
    ~CElementsFixture() { window.skinData.Clear(); }

    // Parameters, strings, actions and images named by the body must be in place before this call.
    // A false result means the parse failed; Messages() then tells why.
    bool Build(const std::string& body)
    {
        return factory.Parse(WriteSkin("<SKIN width=\"400\" height=\"300\">" + body + "</SKIN>").c_str());
    }
    // The skin's background, the light parent of its elements.
    GUI::ILightWidget& Root()
    {
        // EXPECT is used because ASSERT needs a function without a result. The host is the one
        // made last, so a second Build changes what this returns.
        EXPECT_NE(nullptr, CTestHostMaker::made);
        return *CTestHostMaker::made->root.GetObject();
    }

    // A solid image; with alpha, its left half is transparent.
    void Image(const std::string& name, int width, int height, bool alpha = false)
    {
        GraphicsTest::CPNGSpec spec;
        spec.width = width;
        spec.height = height;
        spec.colorType = alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
        for (int y = 0; y < height; ++y)
        {
            std::vector<unsigned char> row;
            for (int x = 0; x < width; ++x)
            {
                // Three bytes a pixel, or four with alpha, to match the colour type above. The
                // half is an integer division: with a width of 30, columns 0 to 14 are
                // transparent.
                row.insert(row.end(), {40, 90, 160});
                if (alpha)
                    row.push_back(x < width / 2 ? 0 : 255);
            }
            spec.rows.push_back(row);
        }
        GraphicsTest::WritePNGFile(folder.Path(name), spec);
    }

    // Registers a parameter with the range 0 to 1, exposed both as an object and for its info. The
    // pointer returned lets a test watch or change the value while the model holds the same
    // object.
    CTestParam* AddParam(const char* id, float value, int type = DataModel::Objects::eParamTypeFloat)
    {
        auto* param = new CTestParam(type, 0.0f, 1.0f, value);
        EXPECT_TRUE(Model().RegisterParam(id, param, eExposeObject | eExposeInfo, 1));
        return param;
    }

    // The text is set before the string is registered, so a skin built afterwards shows it from
    // the start.
    DataModel::Objects::CCaptureString* AddString(const char* id, const char* text)
    {
        auto* string = new DataModel::Objects::CCaptureString;
        string->SetValue(text);
        EXPECT_TRUE(Model().RegisterString(id, static_cast<IStringObject*>(string), eExposeObject, 1));
        return string;
    }

    // The widgets of a class among the root's children, in document order.
    template <class Widget>
    std::vector<Widget*> All()
    {
        // The filter is a dynamic_cast, so asking for a base class finds widgets of all classes
        // derived from it.
        std::vector<Widget*> found;
        std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(Root().CreateChildrenIterator());
        for (children->GoToFirst(); !children->IsEnd(); children->GoToNext())
            if (auto* widget = dynamic_cast<Widget*>(&children->GetCurrent()))
                found.push_back(widget);
        return found;
    }
    template <class Widget>
    Widget& One()
    {
        // at(0) throws when nothing was found, which fails the test and avoids reading past the
        // end of an empty vector.
        const std::vector<Widget*> found = All<Widget>();
        EXPECT_EQ(1u, found.size());
        return *found.at(0);
    }

    // Finds read-only and writable objects alike, whereas Writable returns null for a read-only
    // one. Tests that ask both can tell "published, but not to be changed" from "not published".
    IConstParamObject* Published(const char* id) { return GetConstParameterObject(Model().GetObjects(), id, false); }
    IParamObject* Writable(const char* id) { return GetParameterObject(Model().GetObjects(), id, false); }
    bool HasMessage(const std::string& text)
    {
        // Compares whole messages, with the "W: " or "E: " that marks a warning or an error.
        const std::vector<std::string> messages = Messages();
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    // Constructed after the base's maker and destroyed before it: this one puts back the base's
    // maker, then the base puts back the one that was there before the fixture.
    CTestHostMaker hosts;
};

TEST(CSkinUIWidgetElements, AKnobIsBoundPublishedAndEditedByADrag)
{
    CElementsFixture fixture;
    // A film strip of 64 frames of 20 x 20 stacked downwards, 1280 pixels high.
    fixture.Image("knob.png", 20, 20 * 64);
    CTestParam* gain = fixture.AddParam("gain", 0.2f);
    // The meter refers to the knob's value and pushed state, nothing to its opacity.
    ASSERT_TRUE(fixture.Build("<IMAGE_PARAM_KNOB id=\"knob\" param_id=\"gain\" images_count=\"64\" image=\"knob.png\" "
                              "pixel_range=\"60\"/>"
                              "<IMAGE_PARAM_METER param_id=\"knob.value\"/>"
                              "<IMAGE_PARAM_METER param_id=\"knob.pushed\"/>"))
        << testing::PrintToString(fixture.Messages());
    CGUIImageParamKnob& knob = fixture.One<CGUIImageParamKnob>();
    // The knob controls the very object that was registered, not a copy of it.
    EXPECT_EQ(gain, knob.GetControl().GetControlledParam());
    EXPECT_EQ(64, knob.GetKnobGraphics().GetImagesCount());
    EXPECT_EQ(C2DPoint(20, 20), knob.GetKnobGraphics().GetSize());

    IConstParamObject* value = fixture.Published("knob.value");
    ASSERT_NE(nullptr, value);
    // The knob's value can be written by the skin, but its pushed state below can only be read.
    EXPECT_NE(nullptr, fixture.Writable("knob.value"));
    EXPECT_EQ(DataModel::Objects::eParamTypeFloat, value->GetInfo().GetType());
    IConstParamObject* pushed = fixture.Published("knob.pushed");
    ASSERT_NE(nullptr, pushed);
    EXPECT_EQ(nullptr, fixture.Writable("knob.pushed"));
    EXPECT_STREQ("Pushed", pushed->GetInfo().GetName());
    EXPECT_FLOAT_EQ(2.0f, pushed->GetInfo().GetMax());
    // No element mentions the opacity, so it is not published although the knob has an id.
    EXPECT_EQ(nullptr, fixture.Published("knob.opacity"));

    // Puts the finished tree under a host that feeds it synthetic mouse and key events.
    SkinWidgetTest::CHosted hosted(fixture.Root());
    // The middle of the 20 x 20 knob.
    const C2DPoint at(knob.GetPosition().x + 10, knob.GetPosition().y + 10);
    // Calls made while the skin was being built must not count, since exactly one gesture is
    // expected of the drag.
    gain->beginCalls = gain->endCalls = 0;
    hosted.tree.mouse.OnLeftButtonDown(SkinWidgetTest::Press(at.x, at.y));
    EXPECT_FLOAT_EQ(1.0f, pushed->GetValue());
    // 30 pixels up out of a range of 60 is half the travel, so the value goes from 0.2 to about
    // 0.7.
    hosted.tree.mouse.OnMouseDrag(SkinWidgetTest::Press(at.x, at.y - 30));
    hosted.tree.mouse.OnLeftButtonUp(SkinWidgetTest::Release(at.x, at.y - 30));
    // 64 frames are 64 positions: start and end snap to steps of 1/63.
    EXPECT_NEAR(0.7f, gain->GetValue(), 1.0f / 63);
    EXPECT_NEAR(gain->GetValue(), value->GetValue(), 1e-6f);
    // Press, drag and release form a single gesture, however many changes the drag makes.
    EXPECT_EQ(1, gain->beginCalls);
    EXPECT_TRUE(SkinWidgetTest::GesturesClosed(*gain));
    EXPECT_FLOAT_EQ(0.0f, pushed->GetValue());
}

TEST(CSkinUIWidgetElements, KnobAttributesAndTheirDefaults)
{
    struct CExpected
    {
        int frames, positions;
        float pixelRange;
        bool horizontal;
    };
    // Without attributes there are two frames, as many positions as frames, 60 pixels of travel
    // and a vertical drag. A range of -1 is refused in favour of 60, and "Horizontal" with a
    // capital is not recognised. In the last row "positions_count" overrides the number that would
    // follow from the four frames.
    const CExpected expected[] = {{2, 2, 60.0f, false}, {2, 2, 60.0f, false}, {4, 3, 90.0f, true}};
    CElementsFixture fixture;
    ASSERT_TRUE(fixture.Build("<IMAGE_PARAM_KNOB id=\"plain\"/>"
                              "<IMAGE_PARAM_KNOB pixel_range=\"-1\" orientation=\"Horizontal\"/>"
                              "<IMAGE_PARAM_KNOB pixel_range=\"90\" orientation=\"horizontal\" images_count=\"4\" "
                              "positions_count=\"3\"/>"));
    const std::vector<CGUIImageParamKnob*> knobs = fixture.All<CGUIImageParamKnob>();
    ASSERT_EQ(3u, knobs.size());
    for (std::size_t index = 0; index < knobs.size(); ++index)
    {
        // The cast is to a reference, so a different mouse handler throws and the test fails at
        // once.
        auto& mouse = dynamic_cast<CParamKnobMouseControl&>(knobs[index]->GetMouseHandler());
        EXPECT_EQ(expected[index].frames, knobs[index]->GetKnobGraphics().GetImagesCount()) << index;
        EXPECT_EQ(expected[index].positions, knobs[index]->GetControl().GetPositionCount()) << index;
        EXPECT_FLOAT_EQ(expected[index].pixelRange, mouse.GetPixelRange()) << index;
        EXPECT_EQ(expected[index].horizontal, mouse.IsHorizontal()) << index;
    }
    // Nothing refers to them: nothing is published.
    EXPECT_EQ(nullptr, fixture.Published("plain.value"));
    EXPECT_EQ(nullptr, fixture.Published("plain.pushed"));
}

TEST(CSkinUIWidgetElements, AxisAttributes)
{
    struct CCase
    {
        Containers::CNamedAttributes attributes;
        int positions;
        float zoom;
        bool reverse;
    };
    // With "zoom_positions" false the count grows with the zoom: 5 positions are 4 steps, doubled
    // they are 8 steps and so 9 positions. Otherwise the count stays at 5. A zoom below 1 is
    // raised to 1, a count of -1 means no fixed positions, and "yes" does not switch on the
    // reversal. With a prefix, "x_positions_count" wins over the plain name.
    const CCase cases[] = {
        {Attributes({{"positions_count", "5"}, {"zoom", "2"}, {"zoom_positions", "false"}}), 9, 2.0f, false},
        {Attributes({{"positions_count", "5"}, {"zoom", "2"}}), 5, 2.0f, false},
        {Attributes({{"zoom", "0.5"}, {"reverse", "true"}}), -1, 1.0f, true},
        {Attributes({{"positions_count", "-1"}, {"reverse", "yes"}}), -1, 1.0f, false},
        {Attributes({{"x_positions_count", "3"}, {"positions_count", "7"}, {"x_zoom", "3"}}), 3, 3.0f, false},
    };
    for (const CCase& test : cases)
    {
        CElementsFixture fixture;
        DataModel::Objects::CParamInfo info;
        info.SetMax(1.0f);
        DataModel::Controls::CParamViewerConfig configuration(info);
        // Only the last row has "x_zoom", so it alone is read with the prefix; the others pass
        // null and use the plain names.
        const char* prefix = test.attributes.GetValue("x_zoom") != nullptr ? "x_" : nullptr;
        EXPECT_TRUE(fixture.Handler().ApplyAxisAttributes(configuration, test.attributes, prefix));
        EXPECT_EQ(test.positions, configuration.GetPositionCount()) << SkinTest::FormatAttributes(test.attributes);
        EXPECT_FLOAT_EQ(test.zoom, configuration.GetZoom()) << SkinTest::FormatAttributes(test.attributes);
        EXPECT_EQ(test.reverse, configuration.IsReverse()) << SkinTest::FormatAttributes(test.attributes);
    }

    // "log" on a range from 0 puts every value at 0.
    CElementsFixture fixture;
    DataModel::Objects::CParamInfo info;
    info.SetMax(10.0f);
    DataModel::Controls::CParamViewerConfig configuration(info);
    EXPECT_TRUE(fixture.Handler().ApplyAxisAttributes(configuration, Attributes({{"scale", "log"}}), nullptr));
    // A linear scale would put 5 in the middle of 0..10, at 0.5, so the 0 shows that the
    // logarithmic scale was taken.
    EXPECT_FLOAT_EQ(0.0f, configuration.ValueToPosition(true, 5.0f));
}

TEST(CSkinUIWidgetElements, ParameterControlsPublishTheirAxisAndValueAndCountAsTheSkinsGestures)
{
    CElementsFixture fixture;
    CTestParam* gain = fixture.AddParam("gain", 0.0f);
    // No element of this skin refers to the button's properties, so the references are added by
    // hand, and before the build that publishes them.
    for (const char* id : {"k.value", "k.zoom", "k.offset", "k.positions_count", "k.reverse"})
        fixture.Model().GetExposure()->AddReference(id);
    ASSERT_TRUE(fixture.Build("<INVISIBLE_PARAM_BUTTON id=\"k\" param_id=\"gain\" width=\"20\" height=\"10\" "
                              "max_zoom=\"4\" fine_ratio=\"0\" reverse=\"true\"/>"));
    CGUIInvisibleParamButton& button = fixture.One<CGUIInvisibleParamButton>();
    // The skin asks for a fine ratio of 0, which is raised to 1.
    EXPECT_EQ(1, button.GetControl().GetFineRatio());
    IParamObject* zoom = fixture.Writable("k.zoom");
    ASSERT_NE(nullptr, zoom);
    // The published zoom runs from 1 to the "max_zoom" of the skin.
    EXPECT_FLOAT_EQ(1.0f, zoom->GetInfo().GetMin());
    EXPECT_FLOAT_EQ(4.0f, zoom->GetInfo().GetMax());
    EXPECT_NE(nullptr, fixture.Writable("k.offset"));
    EXPECT_NE(nullptr, fixture.Writable("k.positions_count"));
    EXPECT_NE(nullptr, fixture.Writable("k.reverse"));

    IParamObject* value = fixture.Writable("k.value");
    ASSERT_NE(nullptr, value);
    // A gesture begun on the published object counts as one of the skin's own, so the skin reports
    // a capture until the matching EndCapture.
    value->BeginCapture();
    EXPECT_TRUE(fixture.window.skinData.IsCaptured());
    // Reversed: position 0.25 is the value 0.75.
    value->SetValue(0.25f);
    value->EndCapture();
    EXPECT_FALSE(fixture.window.skinData.IsCaptured());
    EXPECT_FLOAT_EQ(0.75f, gain->GetValue());
    // The gesture was passed on to the parameter behind the button, and every begin there has met
    // its end.
    EXPECT_TRUE(SkinWidgetTest::GesturesClosed(*gain));
}

TEST(CSkinUIWidgetElements, SlidersAndLinearMetersTakeTheSizeOfTheirBar)
{
    CElementsFixture fixture;
    // The widths differ on purpose, so each size expected below can be traced to one image.
    fixture.Image("track.png", 200, 10);
    fixture.Image("bar.png", 100, 10);
    fixture.Image("thumb.png", 11, 10);
    ASSERT_TRUE(fixture.Build(
        "<IMAGE_PARAM_SLIDER orientation=\"horizontal\" image=\"track.png\" margin_before=\"10\" margin_after=\"10\"/>"
        "<IMAGE_PARAM_SLIDER image=\"track.png\" width=\"300\" pixel_range=\"40\"/>"
        "<IMAGE_PARAM_LINEAR_METER orientation=\"horizontal\" image=\"bar.png\" thumb_image=\"thumb.png\" "
        "margin_before=\"5\" margin_after=\"5\"/>"
        "<IMAGE_PARAM_LINEAR_METER orientation=\"horizontal\" image=\"bar.png\" thumb_image=\"thumb.png\"/>"));
    const std::vector<CSkinLinearParamSlider*> sliders = fixture.All<CSkinLinearParamSlider>();
    ASSERT_EQ(2u, sliders.size());
    EXPECT_EQ(C2DPoint(200, 10), sliders[0]->GetSliderGraphics().GetSize());
    // The travel is the track without its margins: 200 - 10 - 10 = 180.
    EXPECT_FLOAT_EQ(180.0f, sliders[0]->GetPixelRange());
    // Only the width given: the natural height stays.
    EXPECT_EQ(C2DPoint(300, 10), sliders[1]->GetSliderGraphics().GetSize());
    // No "positions_count" was given: -1 stands for a continuous control.
    EXPECT_EQ(-1, sliders[1]->GetControl().GetPositionCount());

    const std::vector<CGUIImageParamLinearMeter*> meters = fixture.All<CGUIImageParamLinearMeter>();
    ASSERT_EQ(2u, meters.size());
    // With margins of 5 the thumb stays within the bar and the meter is as wide as the bar, 100.
    // Without them half the thumb, 11 / 2 = 5, stands out at each end: the meter grows to 110 and
    // the bar starts at 5.
    EXPECT_EQ(100, meters[0]->GetMeterGraphics().GetSize().x);
    EXPECT_EQ(110, meters[1]->GetMeterGraphics().GetSize().x);
    EXPECT_EQ(5, meters[1]->GetMeterGraphics().GetBarOffset().x);
}

TEST(CSkinUIWidgetElements, FilmStripMetersPublishTheirPositionReadOnly)
{
    CElementsFixture fixture;
    // Eight frames of 30 x 10, so the meter's size is that of one frame and not of the strip.
    fixture.Image("meter.png", 30, 8 * 10);
    CTestParam* level = fixture.AddParam("level", 0.5f);
    fixture.Model().GetExposure()->AddReference("meter.value");
    ASSERT_TRUE(fixture.Build("<IMAGE_PARAM_METER id=\"meter\" param_id=\"level\" images_count=\"8\" "
                              "image=\"meter.png\"/>"
                              "<IMAGE_PARAM_METER image=\"meter.png\"/>"
                              "<IMAGE_PARAM_METER image=\"meter.png\" images_count=\"0\"/>"));
    const std::vector<CGUIImageParamMeter*> meters = fixture.All<CGUIImageParamMeter>();
    ASSERT_EQ(3u, meters.size());
    EXPECT_EQ(C2DPoint(30, 10), meters[0]->GetMeterGraphics().GetSize());
    // 0.5 lies midway between frames 3 and 4 of 0 to 7, and the upper one is shown.
    EXPECT_EQ(4, meters[0]->GetMeterGraphics().GetDrawer().GetFrameIndex());
    // Without "images_count" a strip of two frames.
    EXPECT_EQ(2, meters[1]->GetMeterGraphics().GetImagesCount());
    // A count of 0 is corrected to 1 and reported, and the build still succeeds.
    EXPECT_EQ(1, meters[2]->GetMeterGraphics().GetImagesCount());
    EXPECT_TRUE(fixture.HasMessage("W: IMAGE_PARAM_METER, images_count=0: a film strip has at least one frame. "
                                   "Using 1."));
    Graphics::CDIBBitmap bitmap(C2DPoint(80, 80), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
    // There is no expectation on the pixels: the draw only has to run through with the corrected
    // frame count.
    meters[2]->GetMeterGraphics().Draw(*surface, nullptr);

    IConstParamObject* value = fixture.Published("meter.value");
    ASSERT_NE(nullptr, value);
    // A meter only displays, so its value is published without a way to write it.
    EXPECT_EQ(nullptr, fixture.Writable("meter.value"));
    EXPECT_EQ(DataModel::Objects::eParamTypeFloat, value->GetInfo().GetType());
    EXPECT_FLOAT_EQ(1.0f, value->GetInfo().GetMax());
    // The published value follows the parameter with no new build.
    level->SetValue(1.0f);
    EXPECT_FLOAT_EQ(1.0f, value->GetValue());
}

TEST(CSkinUIWidgetElements, ButtonsSwitchesAndMenus)
{
    CElementsFixture fixture;
    // Three frames of 20 x 12; the button takes the size of one frame and a position for each.
    fixture.Image("button.png", 20, 3 * 12);
    fixture.Image("switch.png", 16, 16);
    // Wider but lower than the normal image. The switch must hold both, so its size takes the
    // larger of each dimension: 18 x 16.
    fixture.Image("switch_pushed.png", 18, 14);
    ASSERT_TRUE(fixture.Build("<IMAGE_PARAM_BUTTON image=\"button.png\" images_count=\"3\" loop=\"false\"/>"
                              "<IMAGE_PARAM_TOGGLE_SWITCH image=\"switch.png\" image_pushed=\"switch_pushed.png\"/>"
                              "<INVISIBLE_PARAM_TOGGLE_SWITCH width=\"-5\" height=\"12\"/>"
                              "<IMAGE_PARAM_MENU_BUTTON image=\"switch.png\" value_format=\"abc\"/>"
                              "<INVISIBLE_PARAM_MENU_BUTTON width=\"30\" height=\"12\"/>"));
    CGUIImageParamButton& button = fixture.One<CGUIImageParamButton>();
    EXPECT_EQ(3, button.GetControl().GetPositionCount());
    EXPECT_EQ(C2DPoint(20, 12), button.GetKnobGraphics().GetSize());
    EXPECT_EQ(C2DPoint(18, 16), fixture.One<CGUIImageParamToggleSwitch>().GetImageGraphics().GetSize());
    // The negative width of -5 becomes 0.
    EXPECT_EQ(0, fixture.One<CGUIInvisibleParamToggleSwitch>().GetSize().x);
    EXPECT_EQ(C2DPoint(16, 16), fixture.One<CGUIImageParamDropDownList>().GetImageGraphics().GetSize());
    EXPECT_EQ(C2DPoint(30, 12), fixture.One<CGUIInvisibleParamDropDownList>().GetSize());
    // A value format that cannot be read is only a warning, and the menu button is built with the
    // default format.
    EXPECT_TRUE(fixture.HasMessage("W: IMAGE_PARAM_MENU_BUTTON, 'abc' : Invalid value format. Using default."));
}

TEST(CSkinUIWidgetElements, ActionButtonsRunTheirModelAction)
{
    CElementsFixture fixture;
    fixture.Image("go.png", 24, 12);
    int runs = 0;
    SkinUITest::CFunctionCommand count([&runs] { ++runs; });
    // The action must be registered before the build, since both buttons look it up by its id.
    ASSERT_TRUE(fixture.Model().RegisterAction("go", new DataModel::Objects::CAction(&count, 0), 1));
    fixture.Model().GetExposure()->AddReference("button.pushed");
    // The two elements name their action differently, one by "action" and the other by
    // "action_id"; the clicks below show that both spellings work.
    ASSERT_TRUE(fixture.Build("<IMAGE_ACTION_BUTTON id=\"button\" action=\"go\" image=\"go.png\"/>"
                              "<INVISIBLE_ACTION_BUTTON action_id=\"go\" width=\"20\" height=\"10\"/>"));
    CGUIImageActionButton& image = fixture.One<CGUIImageActionButton>();
    EXPECT_EQ(C2DPoint(24, 12), image.GetImageGraphics().GetSize());
    ASSERT_NE(nullptr, fixture.Published("button.pushed"));
    CGUIInvisibleActionButton& invisible = fixture.One<CGUIInvisibleActionButton>();
    EXPECT_EQ(C2DPoint(20, 10), invisible.GetSize());

    SkinWidgetTest::CHosted hosted(fixture.Root());
    // The buttons have different classes, so the list names their common base for the loop to use
    // either.
    for (GUI::CLightWidget* button : std::initializer_list<GUI::CLightWidget*>{&image, &invisible})
    {
        const C2DPoint at(button->GetPosition().x + 5, button->GetPosition().y + 5);
        hosted.Click(at.x, at.y);
    }
    // One run for each button: a click executes the action once, not at both press and release.
    EXPECT_EQ(2, runs);
}

TEST(CSkinUIWidgetElements, TextsImagesAndGroupBoxes)
{
    CElementsFixture fixture;
    // With alpha the left 15 of the 30 columns are transparent, which the hit tests below rely on.
    fixture.Image("picture.png", 30, 20, true);
    // Each name serves twice, as the file name and as the end of the "image_" attribute that loads
    // it.
    const char* const pieces[] = {"top_left", "top", "top_right", "left", "center", "right",
                                  "bottom_left", "bottom", "bottom_right"};
    std::string box = "<IMAGE_GROUP_BOX width=\"100\" height=\"60\"";
    for (const char* piece : pieces)
    {
        fixture.Image(std::string(piece) + ".png", 10, 10);
        box += std::string(" image_") + piece + "=\"" + piece + ".png\"";
    }
    ASSERT_TRUE(fixture.Build("<TEXT value=\"Hello\" word_break=\"true\"/>"
                              "<IMAGE image=\"picture.png\"/>"
                              "<IMAGE image=\"picture.png\" repeat=\"true\" width=\"50\"/>" +
                              box + "/>"
                              "<PARAM_TEXT_CONTROL text_color=\"#102030\" text_color_hover=\"#FF0000\" "
                              "pixel_range=\"80\"/>"))
        << testing::PrintToString(fixture.Messages());

    auto& text = fixture.One<GUI::LightWidgets::CTextLightWidget>();
    EXPECT_STREQ("Hello", text.GetText().GetValue());
    // "word_break" alone does not wrap a text that has neither "multiline" nor a width.
    EXPECT_EQ(0u, text.GetGraphics().GetTextFormat().WordBreak);
    EXPECT_GT(text.GetGraphics().GetSize().x, 0);

    // The children come in document order, so the first is the plain image and the second the
    // repeated one.
    const std::vector<GUI::LightWidgets::CBitmapLightWidget*> images = fixture.All<GUI::LightWidgets::CBitmapLightWidget>();
    ASSERT_EQ(2u, images.size());
    EXPECT_EQ(C2DPoint(30, 20), images[0]->GetGraphics().GetSize());
    // The transparent half does not hit.
    EXPECT_FALSE(images[0]->GetGraphics().HitTest(C2DPoint(5, 5)));
    EXPECT_TRUE(images[0]->GetGraphics().HitTest(C2DPoint(25, 5)));
    EXPECT_EQ(Graphics::CImageGraphics::eTiled, images[1]->GetGraphics().GetDrawMode());

    CImageGroupBoxGraphics& boxGraphics = fixture.One<CGUIImageGroupBox>().GetBoxGraphics();
    // The corners are 10 x 10, so along the top 100 - 2 * 10 = 80 pixels remain between them,
    // starting at x = 10.
    const Core::C2DRectangle top = boxGraphics.GetPieceRectangle(CImageGroupBoxGraphics::eTop);
    EXPECT_EQ(C2DPoint(10, 0), C2DPoint(top.x, top.y));
    EXPECT_EQ(C2DPoint(80, 10), C2DPoint(top.width, top.height));
    const Core::C2DRectangle center = boxGraphics.GetPieceRectangle(CImageGroupBoxGraphics::eCenter);
    EXPECT_EQ(C2DPoint(10, 10), C2DPoint(center.x, center.y));
    // Inside the border 80 x 40 is left of the 100 x 60 box.
    EXPECT_EQ(C2DPoint(80, 40), C2DPoint(center.width, center.height));
    // All nine pieces were written without alpha, so the box covers what is behind it.
    EXPECT_FALSE(boxGraphics.IsTransparent());

    CTextControlGraphics& control = fixture.One<CGUIParamTextControl>().GetTextGraphics();
    EXPECT_EQ(Graphics::CColor(0x10, 0x20, 0x30), control.GetStateTextColor(PushableWidget::eNormal));
    // No colour was given for the disabled state, so it takes the plain "text_color"; the hover
    // state has its own.
    EXPECT_EQ(Graphics::CColor(0x10, 0x20, 0x30), control.GetStateTextColor(PushableWidget::eDisabled));
    EXPECT_EQ(Graphics::CColor(0xFF, 0, 0), control.GetStateTextColor(PushableWidget::eHover));
}

// The pixels of a text drawn in pure red, whatever its background.
int RedPixels(Graphics::I2DGraphics& graphics)
{
    const C2DPoint size = graphics.GetSize();
    Graphics::CDIBBitmap bitmap(size, 32);
    {
        // The surface is destroyed at the end of this block, before the pixels are read from the
        // bitmap.
        const std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
        graphics.Draw(*surface, nullptr);
    }
    int red = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const std::uint32_t word = GraphicsTest::Word(static_cast<const unsigned char*>(bitmap.GetPixels()), size.x, x, y);
            // The comparison adds 1 or 0. Red is in bits 16 to 23 of the word, and the limits
            // leave out the faint edges of smoothed glyphs as well as white or grey backgrounds.
            red += ((word >> 16) & 0xFF) > 128 && ((word >> 8) & 0xFF) < 64 && (word & 0xFF) < 64;
        }
    return red;
}

TEST(CSkinUIWidgetElements, TextsOfModelStringsAndParametersFollowTheirObject)
{
    // Each skin shows a model object as text; the model then changes the object.
    struct CCase
    {
        // The element to build. In the first one the string wins over the fixed "value"; in the
        // last one ".2" asks for two decimals and "{value}" marks where the number goes.
        const char* skin;
        const char* shown;
        const char* changed;
    } cases[] = {
        {"<TEXT string_id=\"name\" value=\"ignored\"/>", "Lead", "Pad"},
        {"<TEXT_FIELD string_id=\"name\" width=\"120\"/>", "Lead", "Pad"},
        {"<PARAM_TEXT param_id=\"gain\" value_format=\".2\" content=\"{value} dB\" width=\"120\"/>", "0.50 dB",
         "0.25 dB"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.skin);
        CElementsFixture fixture;
        // Both objects are registered in every case although each skin uses just one of them,
        // which keeps the loop free of special cases.
        DataModel::Objects::CCaptureString* name = fixture.AddString("name", "Lead");
        CTestParam* gain = fixture.AddParam("gain", 0.5f);
        // The row gives its red to the text by inheritance, so that RedPixels can count what is
        // drawn.
        ASSERT_TRUE(fixture.Build(std::string("<ROW text_color=\"#FF0000\">") + c.skin + "</ROW>"))
            << testing::PrintToString(fixture.Messages());

        // Asking for the base class finds a widget of whatever kind the element made. A count of 1
        // also shows that the row adds no widget of its own.
        std::vector<GUI::CLightWidget*> widgets = fixture.All<GUI::CLightWidget>();
        ASSERT_EQ(1u, widgets.size());
        // The text its drawer draws.
        Graphics::CTextDrawer* drawer = nullptr;
        // The three widget classes reach their text in different ways; this common interface lets
        // the checks below treat them alike.
        DataModel::TIConstCaptureValue<const char*>* text = nullptr;
        if (auto* viewer = dynamic_cast<CGUIStringViewer*>(widgets[0]))
        {
            drawer = &viewer->GetTextDrawer();
            text = &viewer->GetViewer();
        }
        else if (auto* field = dynamic_cast<CGUIStringEditableViewer*>(widgets[0]))
        {
            drawer = &field->GetTextDrawer();
            text = &field->GetControl();
        }
        else if (auto* param = dynamic_cast<CGUIParamTextWidget*>(widgets[0]))
        {
            drawer = &param->GetTextDrawer();
            text = &param->GetViewer();
        }
        // Still null if the widget is of none of the three classes.
        ASSERT_NE(nullptr, drawer);
        EXPECT_STREQ(c.shown, text->GetValue());
        EXPECT_GT(drawer->GetSize().y, 0);
        // Having the right text is not enough: it must leave visible pixels. The bound is low so
        // that the shape of the font does not matter.
        EXPECT_GT(RedPixels(*drawer), 10);

        // Both objects change, and the widget must show the change of the one it is bound to,
        // without a new build.
        name->SetValue("Pad");
        gain->SetValue(0.25f);
        EXPECT_STREQ(c.changed, text->GetValue());
    }
}

TEST(CSkinUIWidgetElements, TextFieldsEditTheirStringAsTheSkinsGesture)
{
    CElementsFixture fixture;
    DataModel::Objects::CCaptureString* name = fixture.AddString("name", "Lead");
    // A parameter text without an id is accepted and left unbound; only an id that does not exist
    // makes the build fail.
    ASSERT_TRUE(fixture.Build("<TEXT_FIELD string_id=\"name\"/><PARAM_TEXT/>"))
        << testing::PrintToString(fixture.Messages());

    // Without a width the field is one line as wide as its text, and takes the mouse.
    CGUIStringEditableViewer& field = fixture.One<CGUIStringEditableViewer>();
    EXPECT_TRUE(field.IsMouseSensitive());
    // A field without a width does not wrap its text.
    EXPECT_EQ(0u, field.GetTextDrawer().GetTextFormat().WordBreak);
    // Editing is bracketed like a drag: the skin counts as captured from here to EndCapture.
    field.GetControl().BeginCapture();
    EXPECT_TRUE(fixture.window.skinData.IsCaptured());
    field.GetControl().SetValue("Bass");
    field.GetControl().EndCapture();
    EXPECT_FALSE(fixture.window.skinData.IsCaptured());
    // The edit has reached the string in the model, not just the text on display.
    EXPECT_STREQ("Bass", name->GetValue());

    // A parameter text is never the target of the mouse.
    EXPECT_FALSE(fixture.One<CGUIParamTextWidget>().IsMouseSensitive());
}

TEST(CSkinUIWidgetElements, AnUnknownIdFailsTheTextThatNamesIt)
{
    for (const char* skin : {"<TEXT string_id=\"missing\"/>", "<TEXT_FIELD string_id=\"missing\"/>",
                             "<PARAM_TEXT param_id=\"missing\"/>"})
    {
        SCOPED_TRACE(skin);
        CElementsFixture fixture;
        // An id that is named but not found is an error that fails the whole build, unlike the
        // ill-formed attributes elsewhere in these tests, which only warn or fall back.
        EXPECT_FALSE(fixture.Build(skin));
        EXPECT_TRUE(fixture.HasMessage("E: missing: Unknown identifier (object does not exist)."))
            << testing::PrintToString(fixture.Messages());
    }
}

TEST(CSkinUIWidgetElements, PadsWarnWhenNotConnectedAndPublishTheirPixelRanges)
{
    CElementsFixture fixture;
    fixture.AddParam("x", 0.0f);
    fixture.AddParam("z", 0.0f);
    // "pad.y_pixel_range" is left out on purpose: its absence is checked near the end.
    for (const char* id : {"pad.x_pixel_range", "pad.z_pixel_range", "stick.x_enabled"})
        fixture.Model().GetExposure()->AddReference(id);
    ASSERT_TRUE(fixture.Build("<XY_PARAM_PAD z_param_id=\"z\" width=\"101\" height=\"51\"/>"
                              "<XYZ_IMAGE_PARAM_JOYSTICK id=\"stick\" x_param_id=\"x\" width=\"200\" height=\"100\" "
                              "h_margin=\"10\" v_margin=\"10\"/>"
                              "<XYZ_IMAGE_PARAM_JOYSTICK/>"
                              "<XYZ_PARAM_SCRATCH_PAD id=\"pad\" x_param_id=\"x\" z_pixel_range=\"-40\"/>"
                              "<XY_ZOOM_SELECT_PAD width=\"200\"/>"))
        << testing::PrintToString(fixture.Messages());
    // This pad has a z parameter, but only x and y count here, so it is still reported as not
    // connected.
    EXPECT_TRUE(fixture.HasMessage("W: XY_PARAM_PAD, not connected to any parameter (x or y)"));
    EXPECT_TRUE(fixture.HasMessage("W: XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)"));
    const std::vector<std::string> messages = fixture.Messages();
    // Exactly two: the joystick and the scratch pad that have an x parameter stay silent, and so
    // does the zoom pad, which names none.
    EXPECT_EQ(2, std::count_if(messages.begin(), messages.end(), [](const std::string& message) {
                  return message.find("not connected") != std::string::npos;
              }));
    EXPECT_EQ(C2DPoint(101, 51), fixture.One<CGUIParamMouseCoordinates>().GetGraphics().GetSize());

    // The first of two joysticks, the one with the id "stick".
    CGUIImageParamJoystick& stick = *fixture.All<CGUIImageParamJoystick>().at(0);
    EXPECT_TRUE(stick.GetXControl().IsEnabled());
    // Only the axis with a parameter is enabled on a joystick; x is the sole one bound here.
    EXPECT_FALSE(stick.GetYControl().IsEnabled());
    EXPECT_FALSE(stick.GetZControl().IsEnabled());
    EXPECT_EQ(10, stick.GetJoystickGraphics().GetHMargin());
    EXPECT_NE(nullptr, fixture.Writable("stick.x_enabled"));

    CParamScratchPad& pad = fixture.One<CParamScratchPad>();
    // A scratch pad differs from the joystick: its y axis is enabled although no y parameter is
    // named.
    EXPECT_TRUE(pad.GetYControl().IsEnabled());
    IParamObject* x = fixture.Writable("pad.x_pixel_range");
    ASSERT_NE(nullptr, x);
    // 40 is the range used when the skin gives none, and it is published as the default too.
    EXPECT_FLOAT_EQ(40.0f, x->GetValue());
    EXPECT_FLOAT_EQ(40.0f, x->GetInfo().GetDefault());
    IParamObject* z = fixture.Writable("pad.z_pixel_range");
    ASSERT_NE(nullptr, z);
    // A negative pixel range is kept with its sign, unlike the knob's, where -1 falls back to the
    // default.
    EXPECT_FLOAT_EQ(-40.0f, z->GetValue());
    x->SetValue(80.0f);
    // The write has gone through to the pad as a whole number of pixels.
    EXPECT_EQ(80, pad.GetXPixelRange());
    EXPECT_EQ(nullptr, fixture.Writable("pad.y_pixel_range"));

    // Only the width was given, and with no image to take a height from it stays 0.
    EXPECT_EQ(C2DPoint(200, 0), fixture.One<CGUIXYZoomSelector>().GetGraphics().GetSize());
}

// A pad without a z parameter has nothing to fine-edit: neither a double click nor "E" opens the
// dialog on a joystick or a scratch pad without "z_param_id"; with one, each does.
TEST(CSkinUIWidgetElements, OnlyPadsWithAZParameterOpenTheFineEditDialog)
{
    static SkinWidgetTest::CFakeDialogs dialogs; // outlives the pads, which close their last dialogs
    for (bool withZ : {false, true})
    {
        CElementsFixture fixture;
        // x and y in the middle: the joystick's handle, which alone takes the mouse, is there.
        fixture.AddParam("x", 0.5f);
        fixture.AddParam("y", 0.5f);
        fixture.AddParam("z", 0.5f);
        fixture.Image("thumb.png", 10, 10);
        // The same axes go to both pads, so "z_param_id" is the only thing that differs between
        // the two passes.
        const std::string axes = std::string("x_param_id=\"x\" y_param_id=\"y\"") + (withZ ? " z_param_id=\"z\"" : "");
        ASSERT_TRUE(fixture.Build("<XYZ_IMAGE_PARAM_JOYSTICK " + axes + " thumb_image=\"thumb.png\" width=\"40\" "
                                  "height=\"40\"/><XYZ_PARAM_SCRATCH_PAD " + axes + " width=\"40\" height=\"40\"/>"))
            << testing::PrintToString(fixture.Messages());
        // The opener is global, so it is set for this pass and taken back to null at the end of
        // it.
        SetFineEditDialogOpener(&dialogs);
        SkinWidgetTest::CHosted hosted(fixture.Root());
        const std::pair<const char*, GUI::CLightWidget*> pads[] = {
            {"joystick", &fixture.One<CGUIImageParamJoystick>()}, {"scratch pad", &fixture.One<CParamScratchPad>()}};
        for (const auto& [name, pad] : pads)
        {
            const std::string what = std::string(name) + (withZ ? " with z" : " without z");
            // The dialogs object is static and keeps counting across pads and passes, so each
            // check compares with the count at its own start.
            const int opened = dialogs.opened;
            // The centre of the 40 x 40 pad, where the joystick's handle lies with x and y at 0.5.
            hosted.DoubleClick(pad->GetPosition().x + 20, pad->GetPosition().y + 20);
            EXPECT_EQ(opened + (withZ ? 1 : 0), dialogs.opened) << what << ", double click";
            // Keys go to the focused widget, so the pad needs the focus before "E" is sent.
            pad->SetFocus(true);
            hosted.Key(SkinWidgetTest::CKeyEvent('E'));
            // Counted from the same start, so with z this is 2: one dialog by the double click and
            // one more by the key.
            EXPECT_EQ(opened + (withZ ? 2 : 0), dialogs.opened) << what << ", E";
        }
        SetFineEditDialogOpener(nullptr);
    }
}

TEST(CSkinUIWidgetElements, StateImagesAndTheirMasks)
{
    CElementsFixture fixture;
    fixture.Image("opaque.png", 8, 8);
    fixture.Image("clear.png", 8, 8, true);
    fixture.Image("hit.png", 8, 8);
    const std::string skin = fixture.WriteSkin("<SKIN/>");
    ASSERT_TRUE(fixture.factory.Parse(skin.c_str()));
    // File attributes resolve against the skin's folder only while it is read: read them from
    // an element handler.
    struct CCase
    {
        Containers::CNamedAttributes attributes;
        // Whether an image was loaded, whether it has transparent pixels, and whether a mouse mask
        // came with it.
        bool found, transparent, mask;
    };
    std::vector<CCase> cases;
    // An opaque image has no mask, while one with transparent pixels brings its own.
    cases.push_back({Attributes({{"image", "opaque.png"}}), true, false, false});
    cases.push_back({Attributes({{"image", "clear.png"}}), true, true, true});
    // A mask named by the skin is used even though the image itself is opaque.
    cases.push_back({Attributes({{"image", "opaque.png"}, {"image_mouse_mask", "hit.png"}}), true, false, true});
    // Only the disabled state has an image here, so looking for plain "image" finds nothing.
    cases.push_back({Attributes({{"image_disabled", "opaque.png"}}), false, false, false});
    int checked = 0;
    // The handler only runs when the parser meets GRID in the Parse further down. Its lambda
    // captures by reference, so the cases and the counter must live until then.
    fixture.Handler().SetPendingElementHandler(
        "GRID", new CTestElement([&](const Containers::IConstNamedAttributes&) {
            for (const CCase& test : cases)
            {
                Graphics::ISharedImage* image = nullptr;
                Graphics::ISharedBitmap* mask = nullptr;
                // The result tells only whether the image is transparent. Whether one was found
                // shows in the pointer, which stays null otherwise.
                const bool transparent = fixture.Handler().LoadImageAttribute(test.attributes, {"image"}, image, mask);
                // The caller has to release what was loaded, and these do so at the end of each
                // pass.
                std::unique_ptr<Graphics::ISharedImage> imageShare(image);
                std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
                EXPECT_EQ(test.found, image != nullptr) << SkinTest::FormatAttributes(test.attributes);
                EXPECT_EQ(test.transparent, transparent) << SkinTest::FormatAttributes(test.attributes);
                EXPECT_EQ(test.mask, mask != nullptr) << SkinTest::FormatAttributes(test.attributes);
                ++checked;
            }
            Graphics::CImageCatalog catalog(2);
            // The base name and the suffix are joined to "image_disabled". The first case has only
            // "image", so nothing is loaded for this state.
            EXPECT_FALSE(fixture.Handler().LoadStateImage(catalog, cases[0].attributes, {"image", "_disabled"}, 0));
            EXPECT_TRUE(fixture.Handler().LoadStateImage(catalog, cases[3].attributes, {"image", "_disabled"}, 0));
            EXPECT_EQ(C2DPoint(8, 8), catalog.GetImageSize(0));
            // The image went into slot 0 alone; an empty slot reports a size of 0 x 0.
            EXPECT_EQ(C2DPoint(0, 0), catalog.GetImageSize(1));
            return true;
        }));
    // Writes over the skin file made before, since both use the default name.
    ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin("<SKIN><GRID/></SKIN>").c_str()));
    // Proves that the handler ran through all four cases; had GRID not been reached, its checks
    // would have been skipped in silence.
    EXPECT_EQ(4, checked);
}

} // namespace

} // namespace SkinUIWidgetElementsTests
