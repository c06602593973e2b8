/*
 * Checks a formatter that fills a text template from a parameter description as well as from the
 * number. The tests build a description, pass it in with SetParamInfo and compare the finished
 * text from TextOf. Placeholders, the description's own formatter and the default description are
 * therefore seen only through their effect on that text.
 */
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamDataToText.h"

#include "DataModel/Objects/ValueTextHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ParamDataToTextTests {

using namespace Zelvo::DataModel::Objects;

namespace {

TEST(ParamDataToText, ShowsTheDataOfTheDescriptionItWasGiven)
{
    const CParamInfo gain(eParamTypeFloat, "Gain", "dB", "Band gain", new CParamValueToText("%+.1f", false, "{value}"),
                          -60.0f, 60.0f, 0.0f, 1);
    // {text_value} comes from the description's own formatter, so 3 shows as "+3.0", while {value}
    // follows the "%.1f" given here and shows as "3.0".
    CParamDataToText formatter("%.1f", false, "{name}: {text_value} {unit}");
    CEventRecorder events;
    events.Listen(formatter.GetChangedEvent(), "changed");
    events.Listen(const_cast<IConstParamInfo&>(formatter.GetParamInfo()).GetInfoChangedEvent(), "info");

    formatter.SetParamInfo(gain);
    EXPECT_EQ("info changed ", events.Take());

    const struct
    {
        const char* textTemplate;
        const char* expected;
    } cases[] = {
        {"{name}: {text_value} {unit}", "Gain: +3.0 dB"},
        {"{min}..{max} ({default})", "-60.0..60.0 (0.0)"},
        {"{comment}: {value}", "Band gain: 3.0"},
        {"{Name} {units}", "{Name} {units}"},
    };
    // Placeholder names must match exactly: {Name} differs from {name} only in case and is left as
    // written, braces included.
    for (const auto& c : cases)
    {
        formatter.SetTextTemplate(c.textTemplate);
        EXPECT_EQ(c.expected, TextOf(formatter, 3.0f)) << c.textTemplate;
    }
}

TEST(ParamDataToText, TextValueShowsTheNameOfAnEnumerationValue)
{
    // The names count from 0, so the value 1 gives "On"; the null unit and comment add no text.
    const CParamInfo mode(eParamTypeInteger, "Mode", nullptr, nullptr, new CEnumToText("Off;On", 0), 0.0f, 1.0f, 0.0f, 1);
    CParamDataToText formatter("%.0f", false, "{name} {text_value}{unit}{comment}");
    formatter.SetParamInfo(mode);
    EXPECT_EQ("Mode On", TextOf(formatter, 1.0f));
}

TEST(ParamDataToText, StartsAndClonesWithADefaultDescription)
{
    CParamDataToText formatter("%.1f", false, "[{unit}] {min} {name}");
    EXPECT_EQ("[] 0.0 ", TextOf(formatter, 5.0f));

    formatter.SetParamInfo(CParamInfo(eParamTypeFloat, "Pan", "%", nullptr, nullptr, -100.0f, 100.0f, 0.0f, 1));
    // The clone takes the template but not the description, so {min} is -100.0 in the original and
    // 0.0 in the clone.
    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    EXPECT_EQ("[%] -100.0 Pan", TextOf(formatter, 5.0f));
    EXPECT_EQ("[] 0.0 ", TextOf(*clone, 5.0f));
}

} // namespace

} // namespace ParamDataToTextTests
