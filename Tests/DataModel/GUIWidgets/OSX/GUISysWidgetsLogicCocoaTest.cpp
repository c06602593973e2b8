// The logic of the native parameter and string widgets on controls that have no native view:
// the events-handler operations the native controls call, the edit gesture of an edit box as its
// field drives it, and the texts tooltips answer with. What reaches the parameter or the string
// is read from its recording of begins, writes and ends.

#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysParamControls.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysTooltips.h"

#include "DataModel/GUIWidgets/GestureRecording.h"
#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace GUISysWidgetsLogicCocoaTests {

namespace {

using namespace Zelvo::DataModel::GUIWidgets;
using namespace Zelvo::DataModel::Objects;

// What an edit box's field does with its text value from the start to the end of one edit.
void TypeAndEndEditing(Zelvo::GUI::Widgets::CTextEditBoxBase& box, const char* text)
{
    Zelvo::DataModel::TICaptureValue<const char*>& value = *box.GetTextValue();
    value.BeginCapture();
    value.SetValue(text);
    value.EndCapture();
}

TEST(SysParamCheckBox, AClickIsOneGestureThatWritesTheCurrentPositionFirst)
{
    CRecordingParam bypass(eParamTypeFloat, 0.0f, 10.0f, 4.0f, "Bypass", "");
    CGUISysParamCheckBox box(bypass);
    // Without a native button the box reads as unchecked, as after a click that unchecked it.
    box.GetEventsHandler().OnClick();
    EXPECT_EQ("begin set:4 set:0 end", bypass.Take());
    box.Invalidate();
    EXPECT_EQ("", bypass.Take()) << "showing the state writes nothing";
}

// A choice reaches the parameter only when it changes it: a list without entries sends nothing.
TEST(SysParamDropDownList, AListWithoutEntriesSendsNoGesture)
{
    CRecordingParam response(eParamTypeInteger, 0.0f, 12.0f, 6.0f, "Response", "");
    CGUISysParamDropDownList list(response);
    IDropDownListEventsHandler& handler = list.GetEventsHandler();
    handler.OnBeginSelection();
    handler.OnSelection(3);
    handler.OnEndSelection();
    EXPECT_EQ("", response.Take());
}

TEST(SysParamTextEditBox, WritesTheNumberOfTheTextHeldToTheRangeOnceEditingEnds)
{
    const struct
    {
        const char* typed;
        const char* recorded;
        const char* shown;
    } cases[] = {
        {"  7.5 ", "begin set:7.5 end", "7.50 dB"},
        {"7.5xyz", "", "1.00 dB"}, // more than a number and its unit: refused
        {"3 4", "", "1.00 dB"},
        {"x7", "", "1.00 dB"}, // refused: no gesture
        {"-3", "begin set:-3 end", "-3.00 dB"},
        {"24 dB", "begin set:12 end", "12.00 dB"},
        {"-1e3", "begin set:-60 end", "-60.00 dB"},
        {"nan", "", "1.00 dB"},
        {"-inf", "", "1.00 dB"}, // a word, not a number a user types
        {"1e999", "begin set:12 end", "12.00 dB"},
        {"", "", "1.00 dB"},
        {"1", "", "1.00 dB"}, // the value it has
        {"2,5 dB", "begin set:2.5 end", "2.50 dB"},
        {"1,000", "", "1.00 dB"}, // thousands, perhaps
    };
    for (const auto& c : cases)
    {
        CRecordingParam gain(eParamTypeFloat, -60.0f, 12.0f, 1.0f);
        gain.Take();
        CGUISysParamTextEditBox box(gain);
        TypeAndEndEditing(box, c.typed);
        EXPECT_EQ(c.recorded, gain.Take()) << '"' << c.typed << '"';
        EXPECT_STREQ(c.shown, box.GetTextValue()->GetValue()) << "the field shows the value again: " << c.typed;
    }
}

TEST(SysParamTextEditBox, ReadsNumbersInTheClassicLocaleWhateverTheHostSet)
{
    const locale_t comma = CommaDecimalLocale();
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no decimal-comma locale could be made";
    const locale_t previous = uselocale(comma);
    CRecordingParam gain(eParamTypeFloat, -60.0f, 12.0f, 1.0f);
    gain.Take();
    CGUISysParamTextEditBox box(gain);
    TypeAndEndEditing(box, "7,5");
    TypeAndEndEditing(box, "-2.5");
    uselocale(previous);
    EXPECT_EQ("begin set:7.5 end begin set:-2.5 end", gain.Take()) << "a decimal comma is read as one, not by the locale";
}

TEST(SysParamTextEditBox, FollowsTheParameterItIsConnectedTo)
{
    CRecordingParam gain(eParamTypeFloat, -60.0f, 6.0f, -6.0f);
    CRecordingParam trim(eParamTypeFloat, -12.0f, 12.0f, 2.0f, "Trim", "dB");
    CGUISysParamTextEditBox box(gain);
    EXPECT_STREQ("-6.00 dB", box.GetTextValue()->GetValue());
    box.GetTextControl().Connect(trim);
    EXPECT_STREQ("2.00 dB", box.GetTextValue()->GetValue());
    TypeAndEndEditing(box, "3");
    EXPECT_EQ("begin set:3 end", trim.Take());
    EXPECT_EQ("", gain.Take());
}

TEST(SysStringEditBox, WritesTheWholeTextInsideTheStringsGesture)
{
    CRecordingString name;
    CGUISysStringEditBox box(name);
    TypeAndEndEditing(box, "Lead vocal");
    EXPECT_EQ("begin set:Lead vocal end", name.Take());
    EXPECT_STREQ("Lead vocal", box.GetTextValue()->GetValue());
}

TEST(SysParamTooltip, ShowsTheValueAndUnitWithOneDecimalOrNoneForWholeNumberTypes)
{
    // A switch runs from 0 to 1 and reads as one of its ends; an integer as its nearest.
    const struct
    {
        int type;
        float max;
        float value;
        const char* expected;
    } cases[] = {
        {eParamTypeBoolean, 1.0f, 0.6f, "1 dB"},
        {eParamTypeInteger, 10.0f, 3.5f, "4 dB"},
        {eParamTypeFloat, 10.0f, 3.5f, "3.5 dB"},
        {eParamTypeTrigger, 1.0f, 0.6f, "1 dB"},
    };
    for (const auto& c : cases)
    {
        CRecordingParam param(c.type, 0.0f, c.max, c.value);
        CGUISysParamTooltip tooltip(param, false);
        // The description's own value text aside, the number format is the tooltip's.
        tooltip.GetViewer().GetValueToText().SetTextTemplate("{value} {unit}");
        EXPECT_STREQ(c.expected, tooltip.GetViewer().GetValue()) << "type " << c.type;
    }
    CRecordingParam gain(eParamTypeFloat, -60.0f, 6.0f, -6.0f);
    CGUISysParamTooltip tooltip(gain, true);
    EXPECT_STREQ("-6.00 dB", tooltip.GetViewer().GetValue()) << "the default template";
}

TEST(SysStringTooltip, AnEmptyStringGivesAnEmptyText)
{
    CRecordingString name;
    CGUISysStringTooltip tooltip(name, false);
    EXPECT_STREQ("", tooltip.GetViewer().GetValue());
    name.SetValue("Kick");
    EXPECT_STREQ("Kick", tooltip.GetViewer().GetValue());
}

} // namespace

} // namespace GUISysWidgetsLogicCocoaTests
