// The root element's window configuration: identity and reporting flags, refresh priority,
// light mode, the window opacity and the window properties the skin can refer to.

#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace SkinUITest;

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(CSkinUISkinElement, ABareSkinShowsWarningsNotInformationInLightMode)
{
    CDriverFixture fixture;
    fixture.window.SetOpacity(0.25f);
    ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin("<SKIN/>").c_str()));
    EXPECT_TRUE(Has(fixture.window.calls, "info=0"));
    EXPECT_TRUE(Has(fixture.window.calls, "warnings=1"));
    EXPECT_TRUE(Has(fixture.window.calls, "engine=1.8"));
    EXPECT_TRUE(Has(fixture.window.calls, "name="));
    EXPECT_FALSE(std::any_of(fixture.window.calls.begin(), fixture.window.calls.end(),
                             [](const std::string& call) { return call.rfind("priority=", 0) == 0; }));
    EXPECT_TRUE(fixture.Handler().GetState().lightMode);
    EXPECT_FLOAT_EQ(0.25f, fixture.window.GetOpacity());
    EXPECT_EQ(nullptr, GetParameterObject(fixture.Model().GetObjects(), "window.opacity", false));
}

TEST(CSkinUISkinElement, IdentityPriorityAndLightMode)
{
    CDriverFixture fixture;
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
    const std::pair<const char*, float> cases[] = {{"50%", 0.5f}, {"0.3", 0.3f}, {"150%", 1.0f}, {"2", 1.0f},
                                                   {"-1", 0.0f},  {"x", 1.0f},   {"nan", 1.0f},  {"", 0.25f}};
    for (const auto& test : cases)
    {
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
    fixture.Model().GetExposure()->AddReference("window.opacity");
    fixture.Model().GetExposure()->AddReference("window.loaded");
    ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin("<SKIN window.opacity=\"50%\"/>").c_str()));
    IParamObject* opacity = GetParameterObject(fixture.Model().GetObjects(), "window.opacity", false);
    ASSERT_NE(nullptr, opacity);
    EXPECT_STREQ("Window Opacity", opacity->GetInfo().GetName());
    EXPECT_FLOAT_EQ(0.0f, opacity->GetInfo().GetMin());
    EXPECT_FLOAT_EQ(1.0f, opacity->GetInfo().GetMax());
    EXPECT_FLOAT_EQ(0.5f, opacity->GetInfo().GetDefault());
    opacity->SetValue(0.75f);
    EXPECT_FLOAT_EQ(0.75f, fixture.window.GetOpacity());
    IConstParamObject* loaded = GetConstParameterObject(fixture.Model().GetObjects(), "window.loaded", false);
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("Window Loaded", loaded->GetInfo().GetName());
    EXPECT_FLOAT_EQ(0.0f, loaded->GetValue());
    fixture.window.skinData.Unload();
}

} // namespace
