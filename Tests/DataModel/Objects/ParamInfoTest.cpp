/*
 * Checks how a parameter description holds its texts, numbers and value formatter, and when it
 * tells its listeners of a change. Most tests start from the description made by Gain, alter or
 * copy it, and then read the formatter's text or the recorded events. Ownership is the thread
 * through the later tests: copies get formatters of their own, an owned formatter is deleted when
 * replaced, and a borrowed one is left alone.
 */
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

#include "DataModel/Objects/ValueTextHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace ParamInfoTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// Formats through the description's own formatter. The leading :: is needed because this overload
// hides the helper of the same name at global scope.
std::string TextOf(const IConstParamInfo& info, float value)
{
    return ::TextOf(*info.GetValueToText(), value);
}

// The formatter writes an explicit sign, so "+3.0" in a test shows that this formatter, or a clone
// of it, is in use and not a default one, which would write "3.00".
CParamInfo Gain()
{
    return CParamInfo(eParamTypeFloat, "Gain", "dB", "", new CParamValueToText("%+.1f", false, "{value}"), -60.0f,
                      60.0f, 0.0f, 1);
}

// A formatter that counts how often it is deleted.
class CCountedFormatter : public CParamValueToText
{
public:
    explicit CCountedFormatter(int* deletions) : CParamValueToText("%.3f", false, "{value}"), deletions(deletions) {}
    // Counts through a pointer, so the counter must outlive each formatter that holds it.
    ~CCountedFormatter() override { ++*deletions; }

private:
    int* deletions;
};

TEST(ParamInfo, WithoutAFormatterTheKindChoosesTheDecimals)
{
    const struct
    {
        int type;
        const char* expected;
    } cases[] = {{0, "4"}, {1, "4"}, {2, "3.70"}, {3, "4"}, {7, "3.70"}, {-1, "3.70"}};
    // With 3.7, no decimals read "4" and two decimals read "3.70". Kinds outside the known ones,
    // here 7 and -1, get two decimals like a float.
    for (const auto& c : cases)
    {
        const CParamInfo info(c.type, "p", nullptr, nullptr, nullptr, 0.0f, 10.0f, 0.0f, 0);
        EXPECT_EQ(c.expected, TextOf(info, 3.7f)) << c.type;
    }

    // The decimals are chosen when the description is built. A later SetType leaves the formatter
    // alone, so an integer description still shows "3.70".
    CParamInfo retyped;
    retyped.SetType(eParamTypeInteger);
    EXPECT_EQ("3.70", TextOf(retyped, 3.7f));
}

TEST(ParamInfo, NullTextsStayNullDefaultOnesAreEmpty)
{
    // Null is kept as null and not turned into an empty text, so readers of these getters must be
    // ready for both.
    const CParamInfo given(eParamTypeFloat, nullptr, nullptr, nullptr, nullptr, 0.0f, 1.0f, 0.0f, 1);
    EXPECT_EQ(nullptr, given.GetName());
    EXPECT_EQ(nullptr, given.GetUnit());
    EXPECT_EQ(nullptr, given.GetDescription());

    const CParamInfo blank;
    EXPECT_STREQ("", blank.GetName());
    EXPECT_STREQ("", blank.GetUnit());
    EXPECT_STREQ("", blank.GetDescription());
    EXPECT_EQ(eParamTypeFloat, blank.GetType());
    EXPECT_EQ("0.00", TextOf(blank, 0.0f));
}

TEST(ParamInfo, NumberSettersNotifyChangesTextSettersEveryCall)
{
    CParamInfo info = Gain();
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    // The steps run in order on one description. A NaN minimum is refused without an event, so -60
    // is still there at the end, and -0.0 compares equal to the 0.0 already held. Text setters do
    // not compare: setting "Gain" over "Gain" still notifies.
    const struct
    {
        const char* step;
        std::function<void()> call;
        const char* expected;
    } steps[] = {
        {"same maximum", [&] { info.SetMax(60.0f); }, ""},
        {"same type", [&] { info.SetType(eParamTypeFloat); }, ""},
        {"minimum NaN", [&] { info.SetMin(std::nanf("")); }, ""},
        {"default -0", [&] { info.SetDefault(-0.0f); }, ""},
        {"new maximum", [&] { info.SetMax(12.0f); }, "changed "},
        {"same name", [&] { info.SetName("Gain"); }, "changed "},
        {"null unit", [&] { info.SetUnit(nullptr); }, "changed "},
        {"formatter", [&] { info.SetValueToText(new CParamValueToText("%.0f", false, "{value}"), 1); }, "changed "},
    };
    for (const auto& s : steps)
    {
        s.call();
        EXPECT_EQ(s.expected, events.Take()) << s.step;
    }
    EXPECT_EQ(-60.0f, info.GetMin());
    EXPECT_EQ(12.0f, info.GetMax());
    EXPECT_EQ(nullptr, info.GetUnit());
}

TEST(ParamInfo, CopyFromNotifiesOnceAndClonesTheFormatter)
{
    const CParamInfo source = Gain();
    CParamInfo info = Gain();
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    info.CopyFrom(source);
    // One event covers the whole copy, although it replaces several texts, numbers and the
    // formatter.
    EXPECT_EQ("changed ", events.Take());
    EXPECT_NE(source.GetValueToText(), info.GetValueToText());
    EXPECT_EQ("+3.0", TextOf(info, 3.0f));

    // Copies made by construction start without listeners.
    CParamInfo copy(info);
    // A changed maximum would notify, so silence here shows that the copy did not take over the
    // listener.
    copy.SetMax(1.0f);
    EXPECT_EQ("", events.Take());
    EXPECT_EQ("+3.0", TextOf(copy, 3.0f));
}

TEST(ParamInfo, TextsAndFormatterTakenFromTheSameDescriptionCanBeSetAgain)
{
    CParamInfo info = Gain();
    // The argument points into the text the description handed out. The setter has to copy it
    // before letting go of the old text; "Gain" read from its second character leaves "ain".
    info.SetName(info.GetName() + 1);
    info.SetUnit(info.GetUnit());
    info.CopyFrom(info);
    info = info;
    EXPECT_STREQ("ain", info.GetName());
    EXPECT_STREQ("dB", info.GetUnit());
    EXPECT_EQ("+3.0", TextOf(info, 3.0f));
}

TEST(ParamInfo, ReplacingTheFormatterDeletesOnlyAnOwnedOne)
{
    // Declared before the formatter that counts into it, and both before the inner block, so the
    // borrowed formatter outlives the description that uses it.
    int deletions = 0;
    CCountedFormatter borrowed(&deletions);
    {
        CParamInfo info = Gain();
        info.SetValueToText(new CCountedFormatter(&deletions), 1);
        // The second argument tells whether the description owns the formatter. Replacing the
        // owned one deletes it and brings the count to 1; the borrowed one, passed with 0, must
        // not add to it.
        info.SetValueToText(&borrowed, 0);
        EXPECT_EQ(1, deletions);
        EXPECT_EQ("1.000", TextOf(info, 1.0f));

        // A null formatter would break every reader; the description makes its own instead.
        info.SetValueToText(nullptr, 0);
        EXPECT_EQ("1.00", TextOf(info, 1.0f));
    }
    // The borrowed formatter has by now been replaced and its description destroyed, and the count
    // is still 1.
    EXPECT_EQ(1, deletions);
}

TEST(ParamInfo, CollectionsKeepIndependentCopies)
{
    Zelvo::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> inputs;
    inputs.GetStorage().SetSize(1, true);
    inputs.GetStorage()[0] = Gain();
    // Growing from one element to four must carry the first one over whole, formatter included,
    // and fill the new places with default descriptions.
    inputs.GetStorage().SetSize(4, true);
    EXPECT_STREQ("Gain", inputs.GetAt(0).GetName());
    EXPECT_EQ("+1.0", TextOf(inputs.GetAt(0), 1.0f));
    EXPECT_STREQ("", inputs.GetAt(3).GetName());
    // Two elements sharing one owned formatter would both delete it.
    EXPECT_NE(inputs.GetAt(0).GetValueToText(), inputs.GetAt(1).GetValueToText());
}

TEST(ParamInfo, SkinKindNames)
{
    // Names are matched with their case, so "Boolean" is not "boolean"; unknown names and null
    // fall back to 2, the float kind.
    const struct
    {
        const char* name;
        int type;
    } cases[] = {{"boolean", 0}, {"integer", 1}, {"enumeration", 1}, {"float", 2}, {"Boolean", 2}, {nullptr, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.type, ParamTypeFromName(c.name)) << (c.name != nullptr ? c.name : "(null)");
}

} // namespace

} // namespace ParamInfoTests
