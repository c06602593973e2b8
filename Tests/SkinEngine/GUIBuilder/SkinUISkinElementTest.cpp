// The root element's window configuration: identity and reporting flags, refresh priority,
// light mode, the window opacity and the window properties the skin can refer to.

#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/GUI/ResourcesManager.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Graphics/ImageGraphics.h"

#include "Graphics/GraphicsTestSupport.h"
#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace SkinUISkinElementTests {

namespace {

using namespace SkinUITest;

// The whole entry must match, so "info=1" is not found in "info=10". Neither the order of the
// calls nor how often one was made is checked.
bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(CSkinUISkinElement, ABareSkinShowsWarningsNotInformationInLightMode)
{
    CDriverFixture fixture;
    // A value that is neither 0 nor 1, so the last checks can tell an untouched opacity from one
    // reset to a default.
    fixture.window.SetOpacity(0.25f);
    ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin("<SKIN/>").c_str()));
    EXPECT_TRUE(Has(fixture.window.calls, "info=0"));
    EXPECT_TRUE(Has(fixture.window.calls, "warnings=1"));
    EXPECT_TRUE(Has(fixture.window.calls, "engine=1.8"));
    // The name is reported even when the skin has none; the fake window logs a null and an empty
    // text alike as "name=".
    EXPECT_TRUE(Has(fixture.window.calls, "name="));
    // rfind with position 0 is a prefix test: without the attribute no priority is set at all,
    // whatever its value would be.
    EXPECT_FALSE(std::any_of(fixture.window.calls.begin(), fixture.window.calls.end(),
                             [](const std::string& call) { return call.rfind("priority=", 0) == 0; }));
    EXPECT_TRUE(fixture.Handler().GetState().lightMode);
    EXPECT_FLOAT_EQ(0.25f, fixture.window.GetOpacity());
    // The skin neither sets nor refers to the opacity, so no parameter is published for it.
    EXPECT_EQ(nullptr, GetParameterObject(fixture.Model().GetObjects(), "window.opacity", false));
}

TEST(CSkinUISkinElement, IdentityPriorityAndLightMode)
{
    CDriverFixture fixture;
    // "no" is not read as false: the warnings keep their default of 1, which the list below
    // expects. "fast" becomes priority 0.
    ASSERT_TRUE(fixture.factory.Parse(
        fixture
            .WriteSkin("<SKIN show_info=\"true\" show_warnings=\"no\" name=\"Mixer\" author=\"A\" "
                       "language_version=\"1.7\" refresh_priority=\"fast\" light_mode=\"false\"/>")
            .c_str()));
    for (const char* call : {"info=1", "warnings=1", "name=Mixer", "author=A", "language=1.7", "priority=0"})
        EXPECT_TRUE(Has(fixture.window.calls, call)) << call;
    EXPECT_FALSE(fixture.Handler().GetState().lightMode);
}

TEST(CSkinUISkinElement, WindowOpacity)
{
    // Percentages and plain numbers are both read, then limited to 0..1: "150%" and "2" end at 1,
    // "-1" at 0. Text that is no finite number gives full opacity, while an empty attribute counts
    // as absent and leaves the window's 0.25.
    const std::pair<const char*, float> cases[] = {{"50%", 0.5f}, {"0.3", 0.3f}, {"150%", 1.0f}, {"2", 1.0f},
                                                   {"-1", 0.0f},  {"x", 1.0f},   {"nan", 1.0f},  {"", 0.25f}};
    for (const auto& test : cases)
    {
        // Each case needs its own window, or the opacity set by the case before would be taken for
        // a result.
        CDriverFixture fixture;
        fixture.window.SetOpacity(0.25f);
        const std::string skin = std::string("<SKIN window.opacity=\"") + test.first + "\"/>";
        ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin(skin).c_str())) << test.first;
        EXPECT_FLOAT_EQ(test.second, fixture.window.GetOpacity()) << test.first;
    }
}

TEST(CSkinUISkinElement, AReferencedWindowOpacityIsAWritableParameter)
{
    CDriverFixture fixture;
    // The references must be known before the parse, because it publishes window properties only
    // when something refers to them. Here no element does, so the test registers them by hand.
    fixture.Model().GetExposure()->AddReference("window.opacity");
    fixture.Model().GetExposure()->AddReference("window.loaded");
    ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin("<SKIN window.opacity=\"50%\"/>").c_str()));
    IParamObject* opacity = GetParameterObject(fixture.Model().GetObjects(), "window.opacity", false);
    ASSERT_NE(nullptr, opacity);
    EXPECT_STREQ("Window Opacity", opacity->GetInfo().GetName());
    EXPECT_FLOAT_EQ(0.0f, opacity->GetInfo().GetMin());
    EXPECT_FLOAT_EQ(1.0f, opacity->GetInfo().GetMax());
    // The default is the value the skin gave, not the top of the range.
    EXPECT_FLOAT_EQ(0.5f, opacity->GetInfo().GetDefault());
    // Writing the parameter reaches the window directly, with no further parse.
    opacity->SetValue(0.75f);
    EXPECT_FLOAT_EQ(0.75f, fixture.window.GetOpacity());
    IConstParamObject* loaded = GetConstParameterObject(fixture.Model().GetObjects(), "window.loaded", false);
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("Window Loaded", loaded->GetInfo().GetName());
    // The fake window's IsLoaded returns false, which reads as 0.
    EXPECT_FLOAT_EQ(0.0f, loaded->GetValue());
    // Takes the skin down while the window and the factory still exist; the fixture destroys the
    // factory before the window.
    fixture.window.skinData.Unload();
}

// A bare skin in light mode: the window's cell fills with a native host whose light tree starts
// at the background, a black colour that catches every click.
TEST(CSkinUISkinElement, ABareSkinPutsABlackBackgroundInALightHostFillingTheWindow)
{
    CDriverFixture fixture;
    ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin("<SKIN/>").c_str()));
    auto* cell = dynamic_cast<GUI::CWidgetLayoutCell*>(fixture.Handler().GetState().cell);
    ASSERT_NE(nullptr, cell);
    // In light mode the background goes into the light tree, so the window itself is given no
    // graphics.
    EXPECT_EQ(nullptr, fixture.window.graphics);
    // The fixture's host maker sets this to null when constructed, so a host found here was made
    // by this parse.
    CTestLightWidgetHost* host = CTestHostMaker::made;
    ASSERT_NE(nullptr, host);
    // The host stored an IWidgetBase pointer, so the window is converted to the same base before
    // the addresses are compared.
    EXPECT_EQ(static_cast<GUI::IWidgetBase*>(&fixture.window), host->createdIn);
    auto* background = dynamic_cast<GUI::LightWidgets::CGraphicsLightWidget*>(host->root.GetObject());
    ASSERT_NE(nullptr, background);
    EXPECT_FALSE(background->IsMouseSensitive());
    auto* color = dynamic_cast<Graphics::CColorDrawer*>(&background->GetGraphics());
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(Graphics::CColor(0, 0, 0), color->GetColor());
    EXPECT_TRUE(color->HitTest(Core::C2DPoint(5, 5)));
    EXPECT_TRUE(fixture.Handler().GetState().lightMode);
}

TEST(CSkinUISkinElement, SystemModeDrawsTheBackgroundInTheWindowAtTheSizeTheSkinGives)
{
    // Either attribute alone is enough to leave light mode.
    for (const char* mode : {"light_mode=\"false\"", "system_widget=\"true\""})
    {
        CDriverFixture fixture;
        const std::string skin =
            std::string("<SKIN ") + mode + " background_color=\"#203040\" width=\"300\" height=\"200\"/>";
        ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin(skin).c_str())) << mode;
        EXPECT_EQ(nullptr, CTestHostMaker::made) << mode;
        auto* color = dynamic_cast<Graphics::CColorDrawer*>(fixture.window.graphics.get());
        ASSERT_NE(nullptr, color) << mode;
        // The attribute lists red first: 0x20 is red, 0x30 green and 0x40 blue.
        EXPECT_EQ(Graphics::CColor(0x20, 0x30, 0x40), color->GetColor()) << mode;
        EXPECT_EQ(Core::C2DPoint(300, 200), fixture.window.GetSize()) << mode;
        EXPECT_EQ(fixture.window.calls.end(),
                  std::find(fixture.window.calls.begin(), fixture.window.calls.end(), "info=1"));
    }
}

TEST(CSkinUISkinElement, BackgroundImages)
{
    GraphicsTest::CPNGSpec spec;
    spec.width = 40;
    spec.height = 30;
    // Each row holds 40 pixels of three bytes, 120 in all, as an RGB image without alpha needs.
    spec.rows.assign(30, std::vector<unsigned char>(40 * 3, 200));
    struct CCase
    {
        const char* attributes;
        int drawMode; // -1: the colour background
        // The window size expected after the parse; it is not compared in the rows that fall back
        // to a colour.
        Core::C2DPoint size;
    };
    // Only an image drawn once gives the window its size, 40 x 30 here. A tiled or stretched one
    // fits any area and leaves the size at 0 x 0, and "stretch" wins when "repeat" is set too. A
    // file that is not found in the skin's folder leaves the colour background.
    const CCase cases[] = {
        {"background_image=\"back.png\"", Graphics::CImageGraphics::eNormal, Core::C2DPoint(40, 30)},
        {"background_image=\"back.png\" repeat=\"true\"", Graphics::CImageGraphics::eTiled, Core::C2DPoint()},
        {"background_image=\"back.png\" repeat=\"true\" stretch=\"true\"", Graphics::CImageGraphics::eStretched,
         Core::C2DPoint()},
        {"background_image=\"missing.png\"", -1, Core::C2DPoint()},
        {"background_image=\"../back.png\"", -1, Core::C2DPoint()},
    };
    for (const CCase& test : cases)
    {
        // Declared before the fixture, so it outlives the factory that was given its address.
        GUI::CResourcesManager resources;
        CDriverFixture fixture(&resources);
        GraphicsTest::WritePNGFile(fixture.folder.Path("back.png"), spec);
        const std::string skin = std::string("<SKIN light_mode=\"false\" ") + test.attributes + "/>";
        // The result is not asserted, since some rows name an image that cannot be loaded; the
        // graphics left in the window decide the case.
        fixture.factory.Parse(fixture.WriteSkin(skin).c_str());
        if (test.drawMode < 0)
        {
            EXPECT_NE(nullptr, dynamic_cast<Graphics::CColorDrawer*>(fixture.window.graphics.get())) << test.attributes;
            continue;
        }
        auto* image = dynamic_cast<Graphics::CImageGraphics*>(fixture.window.graphics.get());
        ASSERT_NE(nullptr, image) << test.attributes;
        EXPECT_EQ(test.drawMode, image->GetDrawMode()) << test.attributes;
        EXPECT_EQ(Core::C2DPoint(40, 30), image->GetImageSize()) << test.attributes;
        EXPECT_EQ(test.size, fixture.window.GetSize()) << test.attributes;
        fixture.window.skinData.Clear();
    }
}

} // namespace

} // namespace SkinUISkinElementTests
