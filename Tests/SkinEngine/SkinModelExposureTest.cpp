/*
 * Checks which model objects, and which objects derived from them such as "gain.max", count as
 * exposed because a skin refers to them. References are collected first, as plain ids or wildcard
 * patterns, and the exposure is then asked for flags by kind of object or whether one id is
 * referenced. The tests cover the flags, the matching itself, which is compared with the
 * framework's own on random input, and the fallback to publishing everything when patterns exceed
 * the limits. The last one registers parameters with a model and follows their derived limits in
 * both directions.
 */
#include "Zelvo/SkinEngine/SkinModelExposure.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <gtest/gtest.h>

#include <random>

namespace SkinModelExposureTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using namespace SkinTest;
using DataModel::Objects::CCaptureParam;

TEST(CSkinModelExposure, FlagsByKind)
{
    struct CCase
    {
        std::vector<const char*> references;
        int param;
        int curve;
        int surface;
        int string;
    };
    // The flags are bits. For a parameter, 1 is the object itself, 2 its info, 4 the default, 8
    // the minimum and 16 the maximum, so "gain", "gain.default" and "gain.min" give 1 + 4 + 8 =
    // 13, and "g*n.m*" gives 8 + 16 = 24. Curves and surfaces use 1 for the object and 2 for an
    // axis description: y_info counts for both, z_info for surfaces alone. "**a**o*" needs an "o"
    // after an "a", which among these names just the info ones have.
    const CCase cases[] = {
        {{}, 0, 0, 0, 0},
        {{"*"}, 31, 3, 3, 1},
        {{"gain.max"}, 16, 0, 0, 0},
        {{"gain", "gain.default", "gain.min"}, 13, 1, 1, 1},
        {{"gain.y_info"}, 0, 2, 2, 0},
        {{"gain.z_info"}, 0, 0, 2, 0},
        {{"gain.info"}, 2, 0, 0, 0},
        {{"g*"}, 31, 3, 3, 1},
        {{"Gain*"}, 0, 0, 0, 0},
        {{"gain.*"}, 30, 2, 2, 0},
        {{"*.max"}, 16, 0, 0, 0},
        {{"g*n.m*"}, 24, 0, 0, 0},
        {{"**a**o*"}, 2, 2, 2, 0},
    };
    for (const CCase& c : cases)
    {
        CSkinModelExposure exposure;
        std::string noted;
        for (const char* name : c.references)
        {
            exposure.AddReference(name);
            noted += std::string(name) + " ";
        }
        SCOPED_TRACE(noted);
        EXPECT_EQ(c.param, exposure.GetParamFlags("gain"));
        EXPECT_EQ(c.curve, exposure.GetCurveFlags("gain"));
        EXPECT_EQ(c.surface, exposure.GetSurfaceFlags("gain"));
        EXPECT_EQ(c.string, exposure.GetStringFlags("gain"));
    }
}

TEST(CSkinModelExposure, PatternsMatchWholeNamesCaseSensitively)
{
    CSkinModelExposure exposure;
    exposure.AddReference("dsp.input*");
    exposure.AddReference("bands[*].gain");
    // A null reference counts as the empty id, which is why the empty and the null id are both
    // referenced below.
    exposure.AddReference(nullptr);
    EXPECT_TRUE(exposure.IsReferenced("dsp.input12.info"));
    EXPECT_TRUE(exposure.IsReferenced("dsp.input"));
    EXPECT_FALSE(exposure.IsReferenced("DSP.input1"));
    EXPECT_TRUE(exposure.IsReferenced("bands[3].gain"));
    // The pattern has to cover the whole id, so the trailing ".info" rules it out, while the star
    // stands for the index between literal brackets.
    EXPECT_FALSE(exposure.IsReferenced("bands[3].gain.info"));
    EXPECT_TRUE(exposure.IsReferenced(""));
    EXPECT_TRUE(exposure.IsReferenced(nullptr));
    EXPECT_FALSE(exposure.IsReferenced("gain"));
}

TEST(CSkinModelExposure, PatternsMatchAsTheFrameworksWildcardMatch)
{
    // Random patterns and ids over a small alphabet, so that pieces overlap and repeat.
    std::mt19937 random(28);
    // Lengths run from 0 to maxLength inclusive, so empty ids are compared as well. The fixed seed
    // makes a failure repeatable.
    const auto text = [&random](const char* alphabet, int alphabetSize, int maxLength) {
        std::string made(static_cast<std::size_t>(random() % static_cast<unsigned>(maxLength + 1)), ' ');
        for (char& c : made)
            c = alphabet[random() % static_cast<unsigned>(alphabetSize)];
        return made;
    };
    for (int round = 0; round < 3000; ++round)
    {
        // The leading star makes each reference a pattern, even where the random text holds no
        // star.
        const std::string pattern = "*" + text("ab*", 3, 8);
        CSkinModelExposure exposure;
        exposure.AddReference(pattern.c_str());
        for (int i = 0; i < 10; ++i)
        {
            const std::string id = text("ab", 2, 12);
            ASSERT_EQ(CoreUtilities::WildcardMatch(id.c_str(), pattern.c_str(), true, 0),
                      exposure.IsReferenced(id.c_str()))
                << id << " against " << pattern;
        }
    }
}

TEST(CSkinModelExposure, PatternsBeyondOurBoundsPublishEverythingWithOneWarning)
{
    struct CCase
    {
        const char* kind;
        int patterns;
        int length;
    };
    // The cases are built from the limits themselves, so they follow a change of either. Reaching
    // both limits exactly is still accepted; one pattern or one character more is not.
    const int most = SkinLimits::kMaxExposurePatterns;
    const int longest = SkinLimits::kMaxExposurePatternLength;
    const CCase cases[] = {{"at both bounds", most, longest}, {"one pattern too many", most + 1, 8},
                           {"one pattern too long", 1, longest + 1}, {"10,000 patterns", 10000, 12}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CoreUtilities::CMemMessageLog log;
        CSkinModelExposure exposure(&log);
        for (int i = 0; i < c.patterns; ++i)
        {
            // The number keeps the patterns distinct, and resize pads them to the wanted length:
            // for number 9999 and length 12 the result is "p9999*xxxxxx". They all start with "p",
            // so "unrelated" can be referenced only through the fallback.
            std::string pattern = "p" + std::to_string(i) + "*";
            pattern.resize(static_cast<std::size_t>(c.length), 'x');
            exposure.AddReference(pattern.c_str());
        }
        const bool bounded = c.patterns <= most && c.length <= longest;
        EXPECT_EQ(!bounded, exposure.IsReferenced("unrelated"));
        // One warning for the whole exposure, even when thousands of patterns are over the limit.
        EXPECT_EQ(bounded ? 0 : 1, log.GetCount());
        if (!bounded)
        {
            EXPECT_NE(std::string::npos, Messages(log)[0].find("every object is published"));
        }
    }
}

TEST(CSkinModelExposure, DerivedLimitsFollowTheirSource)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CCaptureParam* own = new CCaptureParam;
    Describe(*own, "Gain", -60.0f, 60.0f, 0.0f);
    CCaptureParam* foreign = new CCaptureParam;
    Describe(*foreign, "Level", -60.0f, 60.0f, 0.0f);
    ASSERT_TRUE(model.RegisterParam("gain", own, eExposeAll, 1));
    // The cast picks the registration of a read-only parameter, so its derived limits can be
    // looked up as const objects but not as editable ones.
    ASSERT_TRUE(model.RegisterParam("level", static_cast<IConstParamObject*>(foreign), eExposeAll, 1));

    // Read-only: the source's minimum, with a description pinned at the range it had.
    IConstParamObject* min = GetConstParameterObject(model.GetObjects(), "level.min", false);
    ASSERT_NE(nullptr, min);
    EXPECT_EQ(nullptr, GetParameterObject(model.GetObjects(), "level.min", false));
    EXPECT_EQ(nullptr, GetParameterObject(model.GetObjects(), "level.default", false));
    EXPECT_EQ(-60.0f, min->GetValue());
    EXPECT_STREQ("Level Min", min->GetInfo().GetName());
    EXPECT_EQ(-60.0f, min->GetInfo().GetMin());
    EXPECT_EQ(-60.0f, min->GetInfo().GetMax());
    EXPECT_EQ(-60.0f, min->GetInfo().GetDefault());
    CNotificationCounter minChanges(min->GetValueChangedEvent());
    // The derived object's value follows the source to -80 and notifies once, while its own
    // description stays at the -60 it was created with.
    foreign->GetParamInfo().SetMin(-80.0f);
    EXPECT_EQ(-80.0f, min->GetValue());
    EXPECT_EQ(1, minChanges.Take());
    EXPECT_EQ(-60.0f, min->GetInfo().GetMax());
    IConstParamObject* max = GetConstParameterObject(model.GetObjects(), "level.max", false);
    EXPECT_EQ(60.0f, max->GetInfo().GetMin());
    EXPECT_EQ(60.0f, max->GetInfo().GetDefault());

    // Editable: writes reach the parameter's description; the range is every finite float.
    IParamObject* defaultValue = GetParameterObject(model.GetObjects(), "gain.default", false);
    IParamObject* maximum = GetParameterObject(model.GetObjects(), "gain.max", false);
    ASSERT_NE(nullptr, defaultValue);
    ASSERT_NE(nullptr, maximum);
    EXPECT_STREQ("Gain Default", defaultValue->GetInfo().GetName());
    EXPECT_EQ(-3.4028235e38f, defaultValue->GetInfo().GetMin());
    EXPECT_EQ(3.4028235e38f, defaultValue->GetInfo().GetMax());
    // The default of the derived maximum is the 60 the parameter had when it was registered.
    EXPECT_EQ(60.0f, maximum->GetInfo().GetDefault());
    // Both directions are tried: a change to the description shows up in the derived value, then a
    // write to the derived value reaches the description.
    own->GetParamInfo().SetDefault(6.0f);
    EXPECT_EQ(6.0f, defaultValue->GetValue());
    defaultValue->SetValue(0.0f);
    EXPECT_EQ(0.0f, own->GetInfo().GetDefault());
    maximum->SetValue(12.0f);
    EXPECT_EQ(12.0f, own->GetInfo().GetMax());
    // Shows that the written maximum is in force and not just displayed: 40 was within the old
    // limit of 60 but is now held to 12.
    own->SetValue(40.0f);
    EXPECT_EQ(12.0f, own->GetValue());

    // The description view follows the description.
    DataModel::Objects::IConstParamInfo* info = GetParamInfoObject(model.GetObjects(), "gain.info", false);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(12.0f, info->GetMax());
}

} // namespace SkinModelExposureTests
