#include "Zelvo/DataModel/Controls/ParamTextViewer.h"

#include "DataModel/ParamTestHelpers.h"
#include "Support/CommaLocale.h"
#include "Support/EventRecorder.h"

#include "Zelvo/DataModel/Objects/EnumToText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace ParamTextViewerTests {

using namespace Zelvo::DataModel::Controls;
using namespace Zelvo::DataModel::Objects;

namespace {

// A float parameter from -60 to 60 in dB with a text control on it, its events recorded with the
// text each carried.
class ParamTextControl : public ::testing::Test
{
protected:
    ParamTextControl()
    {
        param.GetParamInfo().SetUnit("dB");
        events.Listen(control.GetValueChangedEvent(), "", [this] { texts += std::string(control.GetValue()) + "|"; });
    }

    std::string Take()
    {
        events.Take();
        std::string taken;
        taken.swap(texts);
        return taken;
    }

    CTestParam param{-60.0f, 60.0f, 0.0f};
    CParamTextControl control{param};
    CEventRecorder events;
    std::string texts;
};

TEST_F(ParamTextControl, ShowsTheDescriptionsTextOfTheValueAndTheUnit)
{
    param.SetValue(-6.0f);
    EXPECT_STREQ("-6.00 dB", control.GetValue());
    EXPECT_EQ("-6.00 dB|", Take());
    param.GetParamInfo().SetUnit("");
    EXPECT_STREQ("-6.00 ", control.GetValue()) << "an empty unit leaves the blank";
    control.GetValueToText().SetTextTemplate("{value}{unit}");
    EXPECT_STREQ("-6.0", control.GetValue()) << "a new template re-formats";
}

TEST_F(ParamTextControl, TypedTextSetsTheParameterHeldToItsRange)
{
    const struct
    {
        const char* typed;
        float value;
    } cases[] = {
        {"12 dB", 12.0f}, {"100", 60.0f},  {"-1e3", -60.0f}, {" 5", 5.0f},
        // The unit in any case, with blanks or without.
        {"12dB", 12.0f},  {"-3 db ", -3.0f}, {" 4  DB", 4.0f}, {"6 ", 6.0f},
        {"-2.5", -2.5f},  {"3.", 3.0f},    {"+7e-1", 0.7f},  {"-0", 0.0f},   {"1e38", 60.0f},
        // Numbers beyond double's range are beyond the parameter's, held to it like the others.
        {"1e400", 60.0f}, {"-1e400 dB", -60.0f},
        // Neither words nor hexadecimal name a value: nothing is written, the value stays at 1.
        {"inf", 1.0f},    {"-inf", 1.0f},  {"Infinity dB", 1.0f}, {"0x10", 1.0f},
        {"nan", 1.0f},    {"NaN", 1.0f},   {"-nan", 1.0f},
    };
    for (const auto& c : cases)
    {
        param.SetValue(1.0f);
        control.SetValue(c.typed);
        EXPECT_FLOAT_EQ(c.value, param.GetValue()) << c.typed;
    }
}

TEST_F(ParamTextControl, RefusingOwnersKeepTheValueForNumbersOutsideTheRange)
{
    control.SetRefusesOutOfRange(true);
    const struct
    {
        const char* typed;
        float value;
    } cases[] = {
        {"60 dB", 60.0f}, {"-60", -60.0f}, {"12", 12.0f},
        // Outside: the value stays at 1 and the text reverts.
        {"60.5", 1.0f},   {"100", 1.0f},   {"-1e3", 1.0f}, {"1e38", 1.0f}, {"1e999", 1.0f},
    };
    for (const auto& c : cases)
    {
        param.SetValue(1.0f);
        control.SetValue(c.typed);
        EXPECT_FLOAT_EQ(c.value, param.GetValue()) << c.typed;
    }
    param.SetValue(1.0f);
    Take();
    control.SetValue("61");
    EXPECT_EQ("61|1.00 dB|", Take()) << "the typed text, then the value again";
}

TEST_F(ParamTextControl, TextThatIsNoNumberLeavesTheValueAndRevertsTheText)
{
    param.SetValue(3.0f);
    Take();
    // More after the number than blanks and the unit names no value either.
    for (const char* typed : {"abc", "", "dB 4", ".", "e5", "7abc", "3 4", "2;5", "1_0", "5 dB 6", "5 dBx", "5 d", "2,5x", "4\xe9"})
    {
        control.SetValue(typed);
        EXPECT_EQ(3.0f, param.GetValue()) << typed;
        EXPECT_STREQ("3.00 dB", control.GetValue()) << typed;
        EXPECT_EQ(std::string(typed) + "|3.00 dB|", Take()) << "the typed text, then the value again";
    }
    control.SetValue(nullptr);
    EXPECT_EQ("|3.00 dB|", Take());
    control.SetValue("3.00 dB");
    EXPECT_EQ("3.00 dB|", Take()) << "the typed text already equals the formatted one";
}

// A field nobody edited gives its text back as shown: its number is rounded, and read back it
// would move the value.
TEST_F(ParamTextControl, TheTextGivenBackAsShownWritesNothing)
{
    param.SetValue(2.004f);
    ASSERT_STREQ("2.00 dB", control.GetValue());
    const int writes = param.setCalls;
    control.SetValue("2.00 dB");
    EXPECT_FLOAT_EQ(2.004f, param.GetValue());
    EXPECT_EQ(writes, param.setCalls);
    control.SetValue("2.00");
    EXPECT_FLOAT_EQ(2.0f, param.GetValue()) << "anything else typed is read";
}

TEST_F(ParamTextControl, ListenersSeeTheValueChangeThenTheTextAfterTheEdit)
{
    control.SetValue("7");
    EXPECT_EQ("7.00 dB|7.00 dB|", Take()) << "the parameter's change already replaced the typed text";
    control.SetValue("7.000");
    EXPECT_EQ("7.000|7.00 dB|", Take()) << "the value the parameter already has";
}

TEST_F(ParamTextControl, ReadsNumbersTheSameUnderADecimalCommaLocale)
{
    const locale_t comma = CommaDecimalLocale();
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no decimal-comma locale could be made";
    const locale_t previous = uselocale(comma);
    control.SetValue("12.5 dB");
    const float dotted = param.GetValue();
    const std::string shown = control.GetValue();
    control.SetValue("abc");
    const std::string reverted = control.GetValue();
    uselocale(previous);
    EXPECT_EQ(12.5f, dotted);
    EXPECT_EQ("12.50 dB", shown);
    EXPECT_EQ("12.50 dB", reverted);
}

// The typing is a gesture on the parameter (a host's touch) only around a write that changes it:
// text refused, the value the parameter has, or an edit abandoned reach it not at all.
TEST_F(ParamTextControl, TheTypingsGestureReachesTheParameterOnlyWithAChange)
{
    CEventRecorder gestures;
    gestures.Listen(control.GetBeginCaptureEvent(), "begin");
    gestures.Listen(control.GetEndCaptureEvent(), "end");
    param.SetValue(2.0f);
    const struct
    {
        std::vector<const char*> typed; // one edit: each a commit
        float value;
        std::string events;
    } edits[] = {
        {{}, 2.0f, ""},                      // abandoned
        {{"abc"}, 2.0f, ""},                 // refused
        {{"2"}, 2.0f, ""},                   // the value it has
        {{"2.00 dB"}, 2.0f, ""},             // given back as shown
        {{"abc", "7"}, 7.0f, "begin end "},  // refused, then taken
        {{"3", "4", "4"}, 4.0f, "begin end "}, // typed on: one gesture
    };
    for (const auto& edit : edits)
    {
        control.BeginCapture();
        for (const char* typed : edit.typed)
            control.SetValue(typed);
        EXPECT_EQ(!edit.events.empty(), control.IsCaptured());
        control.EndCapture();
        const std::string what = edit.typed.empty() ? "nothing" : edit.typed.back();
        EXPECT_EQ(edit.value, param.GetValue()) << what;
        EXPECT_EQ(edit.events, gestures.Take()) << what;
        EXPECT_EQ(param.beginCalls, param.endCalls) << what;
        EXPECT_FALSE(param.IsCaptured()) << what;
    }
    EXPECT_EQ(2, param.beginCalls);

    // Another editor may end the parameter's gesture: the events follow it, and the typing's end
    // ends nothing more.
    control.BeginCapture();
    control.SetValue("5");
    param.EndCapture();
    EXPECT_EQ("begin end ", gestures.Take()) << "another editor ended it";
    EXPECT_FALSE(control.IsCaptured());
    control.EndCapture();
    EXPECT_EQ("", gestures.Take());
    EXPECT_EQ(&param, control.GetTargetParam());
}

// A comma right after a whole number is its decimal mark where it can mean nothing else; where it
// might group thousands, or stands without digits after it, the text names no value and is
// refused, as text without a number is.
TEST_F(ParamTextControl, ACommaIsTheDecimalMarkWhereItCanMeanNothingElse)
{
    const struct
    {
        const char* typed;
        float value; // the value stays at 1 when the text is refused
        bool refused;
    } cases[] = {
        {"2,5", 2.5f, false},       {"-2,5 dB", -2.5f, false}, {"+0,75", 0.75f, false},
        {"1,25dB", 1.25f, false},   {"12,3456", 12.3456f, false}, {"0,125", 0.125f, false},
        {"1234,5", 60.0f, false},   {" 3,5", 3.5f, false},      {"2.5", 2.5f, false},
        {"7 dB", 7.0f, false},
        // Thousands, perhaps: not taken for a value they may not mean.
        {"1,000", 1.0f, true},      {"12,500", 1.0f, true},     {"-1,250", 1.0f, true},
        {"1,234,567", 1.0f, true},  {"1,234.5", 1.0f, true},
        // No digits after the comma, or not after a whole number.
        {"2,", 1.0f, true},         {"2, 5", 1.0f, true},       {"2.5,3", 1.0f, true},
        {"1e1,5", 1.0f, true},      {"0x1,5", 1.0f, true},      {",5", 1.0f, true},
        // No number.
        {"abc", 1.0f, true},        {"", 1.0f, true},           {"nan", 1.0f, true},
    };
    for (const auto& c : cases)
    {
        param.SetValue(1.0f);
        control.SetValue(c.typed);
        EXPECT_FLOAT_EQ(c.value, param.GetValue()) << c.typed;
        EXPECT_EQ(c.refused, control.IsRefused()) << c.typed;
        EXPECT_STREQ(c.refused ? c.typed : "", control.GetRefusedText()) << c.typed;
    }
}

TEST_F(ParamTextControl, ConnectSwitchesToAnotherParameter)
{
    CTestParam other(0.0f, 1.0f, 0.5f);
    control.Connect(other);
    EXPECT_STREQ("0.50 ", control.GetValue());
    EXPECT_EQ("0.50 |", Take());
    param.SetValue(9.0f);
    EXPECT_EQ("", Take());
    control.SetValue("0.25");
    EXPECT_EQ(0.25f, other.GetValue());
    control.Connect(param);
}

TEST(ParamTextViewer, ChoosesTheNumberFormatFromTheFirstParameterOnly)
{
    const struct
    {
        int type;
        const char* format;
    } cases[] = {
        {eParamTypeBoolean, "%.0f"}, {eParamTypeInteger, "%.0f"}, {eParamTypeFloat, "%.1f"}, {eParamTypeTrigger, "%.0f"}, {7, "%.1f"},
    };
    for (const auto& c : cases)
    {
        CTestParam param(c.type, 0.0f, 4.0f, 2.0f);
        CParamTextViewer viewer(param);
        EXPECT_STREQ(c.format, viewer.GetValueToText().GetNumberFormat()) << c.type;
    }
    CTestParam integer(eParamTypeInteger, 0.0f, 4.0f, 2.0f);
    CTestParam real(0.0f, 4.0f, 2.0f);
    CParamTextViewer viewer(integer);
    viewer.Connect(real);
    EXPECT_STREQ("%.0f", viewer.GetValueToText().GetNumberFormat());
    real.GetParamInfo().SetType(eParamTypeBoolean);
    EXPECT_STREQ("%.0f", viewer.GetValueToText().GetNumberFormat());
    viewer.Connect(integer);
}

// A switch or an integer between two steps shows the step the sound and the buttons take: the
// nearest, a half going up (printf alone would show 2.5 as "2").
TEST(ParamTextViewer, AValueBetweenTwoStepsShowsTheStepEveryReaderTakes)
{
    const struct
    {
        int type;
        bool named; // "Off;On" for its values, else "%.0f" for a stepped kind
        float value;
        const char* shown;
    } cases[] = {
        {eParamTypeBoolean, true, 0.5f, "On "},   {eParamTypeBoolean, true, 0.49f, "Off "},
        {eParamTypeBoolean, false, 0.5f, "1 "},   {eParamTypeTrigger, false, 0.5f, "1 "},
        {eParamTypeInteger, false, 2.5f, "3 "},   {eParamTypeInteger, false, 2.7f, "3 "},
        {eParamTypeInteger, false, 2.49f, "2 "},  {eParamTypeFloat, false, 2.5f, "2.50 "},
    };
    for (const auto& c : cases)
    {
        const bool twoStates = c.type == eParamTypeBoolean || c.type == eParamTypeTrigger;
        CTestParam param(c.type, 0.0f, twoStates ? 1.0f : 7.0f, c.value);
        if (c.named)
            param.GetParamInfo().SetValueToText(new CEnumToText("Off;On", 0), 1);
        else if (c.type != eParamTypeFloat)
            param.GetParamInfo().SetValueToText(new CParamValueToText("%.0f", false, "{value}"), 1);
        CParamTextViewer viewer(param);
        EXPECT_STREQ(c.shown, viewer.GetValue()) << c.type << " at " << c.value;
    }
}

TEST(ParamTextViewer, FollowsTheDescriptionAndNotifiesOnlyVisibleChanges)
{
    CTestParam param(0.0f, 10.0f, 1.0f);
    CParamTextViewer viewer(param);
    CEventRecorder events;
    events.Listen(viewer.GetValueChangedEvent(), "changed");
    param.SetValue(1.001f);
    EXPECT_EQ("", events.Take()) << "the same text";
    param.GetParamInfo().SetUnit("ms");
    EXPECT_STREQ("1.00 ms", viewer.GetValue());
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(&param, viewer.GetParam());
}

} // namespace

} // namespace ParamTextViewerTests
