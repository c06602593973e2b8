/*
 * Checks how a float parameter converts between normalized and real values, when it calls its
 * automation delegate and how it shows and reads text, and ends with the length bound of the
 * string class. The fixture pairs a parameter running from -12 to 12 with a delegate that records
 * calls as text, so a test compares whole call sequences in order. Tests attach that delegate
 * themselves, because without one a set value is stored at once. With one attached, an edit is
 * only a request, and the stored value changes when a normalized update delivers it.
 */
#include "Platform/AAX/FakeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ParameterTests {

namespace {

using AAXTest::CRecordingAutomation;
using AAXTest::CTwoDecimalsDisplay;

const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(LinearTaperTest, MapsBothWaysWithinItsRange)
{
    const AAX_CLinearTaperDelegate<float, 1> gain(-12.0f, 12.0f);
    const AAX_CLinearTaperDelegate<float, 1> reversed(10.0f, 0.0f);
    const AAX_CLinearTaperDelegate<float, 1> flat(3.0f, 3.0f);

    // Normalized values outside 0 to 1 are limited to the nearer end, and NaN counts as 0. For the
    // gain range 0.5 gives -12 + 0.5 * 24 = 0; for the reversed one 0.25 gives 10 - 0.25 * 10 =
    // 7.5.
    const struct
    {
        const AAX_CLinearTaperDelegate<float, 1>* taper;
        double normalized;
        float real;
    } toReal[] = {
        {&gain, 0.0, -12.0f},   {&gain, 0.5, 0.0f},     {&gain, 1.0, 12.0f},
        {&gain, -0.5, -12.0f},  {&gain, 7.0, 12.0f},    {&gain, NaN, -12.0f},
        {&reversed, 0.0, 10.0f}, {&reversed, 0.25, 7.5f}, {&flat, 0.7, 3.0f},
    };
    for (const auto& c : toReal)
        EXPECT_EQ(c.taper->NormalizedToReal(c.normalized), c.real) << c.normalized;

    // Here 6 gives (6 + 12) / 24 = 0.75, and 2.5 in the reversed range gives (10 - 2.5) / 10 =
    // 0.75. The flat range has no width to divide by, so its answer is fixed at 0.
    const struct
    {
        const AAX_CLinearTaperDelegate<float, 1>* taper;
        float real;
        double normalized;
    } toNormalized[] = {
        {&gain, -12.0f, 0.0},  {&gain, 6.0f, 0.75},   {&gain, 100.0f, 1.0},
        {&gain, -100.0f, 0.0}, {&gain, std::numeric_limits<float>::quiet_NaN(), 0.0},
        {&reversed, 2.5f, 0.75}, {&reversed, -1.0f, 1.0}, {&flat, 3.0f, 0.0},
    };
    for (const auto& c : toNormalized)
        EXPECT_EQ(c.taper->RealToNormalized(c.real), c.normalized) << c.real;
}

class ParameterTest : public ::testing::Test
{
protected:
    // The range is 24 wide, so multiples of 3 fall on eighths that binary holds exactly; this lets
    // the tests compare values and call texts without a tolerance.
    ParameterTest() : parameter("P1", "Gain", 0.0f, AAX_CLinearTaperDelegate<float, 1>(-12.0f, 12.0f), CTwoDecimalsDisplay(), true) {}

    AAX_CParameter<float> parameter;
    CRecordingAutomation automation;
};

TEST_F(ParameterTest, SetValueAsksTheHostWhenADelegateIsAttachedAndStoresAtOnceWithoutOne)
{
    parameter.SetValue(6.0f);
    EXPECT_EQ(parameter.GetValue(), 6.0f);

    parameter.SetAutomationDelegate(&automation);
    parameter.SetValue(-6.0f);
    EXPECT_EQ(automation.calls, (std::vector<std::string>{"touch P1", "request P1 0.25", "release P1"}));
    EXPECT_EQ(parameter.GetValue(), 6.0f) << "the value waits for the host to deliver it";

    // This plays the host answering the request: 0.25 maps to -12 + 0.25 * 24 = -6, and the
    // delivery is reported back as a current value.
    parameter.UpdateNormalizedValue(0.25);
    EXPECT_EQ(parameter.GetValue(), -6.0f);
    EXPECT_EQ(automation.calls.back(), "current P1 0.25");
}

TEST_F(ParameterTest, AnUnchangedValueIsPassedOnOnlyWhileTheNotifyFlagIsSet)
{
    parameter.SetAutomationDelegate(&automation);
    parameter.UpdateNormalizedValue(0.5); // the stored value already, but the flag starts set
    parameter.UpdateNormalizedValue(0.5);
    parameter.UpdateNormalizedValue(0.75);
    // The second update is missing here: it neither changed the value nor found the flag still
    // set.
    EXPECT_EQ(automation.calls, (std::vector<std::string>{"current P1 0.5", "current P1 0.75"}));
}

TEST_F(ParameterTest, AQuietUpdateStoresWithoutAutomationAndLeavesTheDelegateInPlace)
{
    parameter.SetAutomationDelegate(&automation);
    parameter.UpdateNormalizedValueWithoutAutomation(1.0);
    EXPECT_EQ(parameter.GetValue(), 12.0f);
    EXPECT_TRUE(automation.calls.empty());

    parameter.SetValue(0.0f);
    EXPECT_EQ(automation.calls, (std::vector<std::string>{"touch P1", "request P1 0.5", "release P1"}));
    parameter.Touch();
    parameter.Release();
    // The three calls of SetValue plus one touch and one release make five, so the quiet update
    // left none behind.
    EXPECT_EQ(automation.calls.size(), 5u);
}

// A drag is one touch, its set-value requests and one release at the host, not a gesture per move.
TEST_F(ParameterTest, SetValueInsideAnEditGestureSendsTheRequestAlone)
{
    parameter.SetAutomationDelegate(&automation);
    parameter.Touch();
    parameter.SetValue(3.0f);
    parameter.SetValue(6.0f);
    parameter.Release();
    parameter.SetValue(0.0f);
    // The requests carry (3 + 12) / 24 = 0.625 and (6 + 12) / 24 = 0.75; after the release
    // SetValue brackets its request itself again.
    EXPECT_EQ(automation.calls, (std::vector<std::string>{"touch P1", "request P1 0.625", "request P1 0.75", "release P1",
                                                          "touch P1", "request P1 0.5", "release P1"}));

    // Nested gestures end with the outer release; a stray release opens nothing.
    automation.calls.clear();
    parameter.Touch();
    parameter.Touch();
    parameter.Release();
    // One of the two touches is still open, so this request goes out without a gesture of its own.
    parameter.SetValue(-12.0f);
    parameter.Release();
    // The unmatched release still reaches the delegate, but the SetValue after it must send a full
    // gesture again.
    parameter.Release();
    parameter.SetValue(12.0f);
    EXPECT_EQ(automation.calls, (std::vector<std::string>{"touch P1", "touch P1", "release P1", "request P1 0",
                                                          "release P1", "release P1", "touch P1", "request P1 1",
                                                          "release P1"}));
}

TEST_F(ParameterTest, ShowsAndReadsValuesThroughTheDisplayDelegateAndTheTaper)
{
    AAX_CString text;
    ASSERT_TRUE(parameter.GetValueString(0.75, 0, &text));
    EXPECT_STREQ(text.Get(), "6.00");
    // The full text is "-12.00"; a limit of 3 cuts it, while the 0 above means no limit.
    ASSERT_TRUE(parameter.GetValueString(0.0, 3, &text));
    EXPECT_STREQ(text.Get(), "-12");

    double normalized = -1.0;
    ASSERT_TRUE(parameter.GetNormalizedFromString("-6", &normalized));
    EXPECT_EQ(normalized, 0.25);
    // A text that is not a number fails and leaves the output at the 0.25 read before.
    EXPECT_FALSE(parameter.GetNormalizedFromString("loud", &normalized));
    EXPECT_EQ(normalized, 0.25);

    // The input is a double, so it can lie far beyond what a float holds; such values end at the
    // nearer end of the range, and NaN at 0.
    const struct
    {
        double real;
        double normalized;
    } reals[] = {{12.0, 1.0}, {1e300, 1.0}, {-1e300, 0.0}, {NaN, 0.0}, {-6.0, 0.25}};
    for (const auto& c : reals)
        EXPECT_EQ(parameter.GetNormalizedFromReal(c.real), c.normalized) << c.real;
    EXPECT_EQ(parameter.GetRealValue(0.5), 0.0);
}

TEST_F(ParameterTest, KeepsWhatThePlugInSetsAndConstrainsItsDefault)
{
    parameter.SetName("OUT:Gain");
    parameter.SetNumberOfSteps(25);
    parameter.SetType(AAX_eParameterType_Discrete);
    parameter.SetDefaultValue(40.0f);
    EXPECT_STREQ(parameter.GetName(), "OUT:Gain");
    EXPECT_STREQ(parameter.GetIdentifier(), "P1");
    EXPECT_EQ(parameter.GetNumberOfSteps(), 25);
    EXPECT_EQ(parameter.GetType(), AAX_eParameterType_Discrete);
    // The default of 40 was limited to the maximum of 12, which is 1 normalized.
    EXPECT_EQ(parameter.GetDefaultValue(), 12.0f);
    EXPECT_EQ(parameter.GetNormalizedDefaultValue(), 1.0);
    EXPECT_TRUE(parameter.IsAutomatable());
    parameter.SetNumberOfSteps(0);
    EXPECT_EQ(parameter.GetNumberOfSteps(), 1);
}

TEST(StringTest, CutsLongTextsWithoutSplittingACharacter)
{
    // The filler leaves room for just one more byte, so the first half of the next character would
    // fit and the second would not; the whole character has to go.
    std::string text(AAX_kMaxTextLength - 1, 'a');
    text += "\xC3\xA9"; // a two-byte character across the bound
    AAX_CString cut(text.c_str());
    EXPECT_EQ(cut.Length(), AAX_kMaxTextLength - 1);
    EXPECT_EQ(std::string(cut.Get()), std::string(AAX_kMaxTextLength - 1, 'a'));

    cut.Set(nullptr);
    EXPECT_STREQ(cut.Get(), "");
    cut.Set("exact");
    EXPECT_EQ(cut.Length(), 5);
}

} // namespace

} // namespace ParameterTests
