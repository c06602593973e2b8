/*
 * Checks the formatter that turns a float into text: rounding to significant digits, an optional
 * size suffix, a printf-style number format and a template around the result. Tables cover the
 * texts and the number formats that are accepted or replaced. Other tests cover long results,
 * locales, change events and clones, and the rounding function is then tested on its own.
 */
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"

#include "DataModel/Objects/ValueTextHelpers.h"
#include "Support/CommaLocale.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace ParamValueToTextTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// One formatter's settings, a value and the text they must give.
struct CFormatCase
{
    const char* numberFormat;
    bool valueSuffix;
    // -1 switches the rounding off.
    int significantDigits;
    const char* textTemplate;
    float value;
    const char* expected;
};

TEST(ParamValueToText, FormatsTheValueIntoTheTemplate)
{
    // The suffix is chosen before the format rounds, so 999999 becomes 999.999 and then "1000.0k",
    // not "1.0M". Negative values, zero, infinity, and values that are too large or need no
    // scaling get no suffix. In templates "{{" stands for one brace, and an unknown or unclosed
    // placeholder is copied as it is.
    const CFormatCase cases[] = {
        {"%.2f", false, -1, "{value}", 3.14159f, "3.14"},
        {"%.2f", false, -1, "Gain: {value} dB", 3.14159f, "Gain: 3.14 dB"},
        {"%+.1f", false, -1, "{value}", 3.0f, "+3.0"},
        {"%.0f", false, -1, "{value}{value}", 2.0f, "22"},
        {"%.1f", true, -1, "{value}", 1500.0f, "1.5k"},
        {"%.1f", true, -1, "{value}", 2500000.0f, "2.5M"},
        {"%.1f", true, -1, "{value}", 3.0e9f, "3.0G"},
        {"%.1f", true, -1, "{value}", 4.0e12f, "4.0T"},
        {"%.1f", true, -1, "{value}", 999999.0f, "1000.0k"},
        {"%.1f", true, -1, "{value}", 0.0005f, "0.5m"},
        {"%.1f", true, -1, "{value}", 5.0e-7f, "0.5\xB5"},
        {"%.1f", true, -1, "{value}", 5.0e-10f, "0.5n"},
        {"%.1f", true, -1, "{value}", 0.002f, "0.0"},
        {"%.1f", true, -1, "{value}", 999.0f, "999.0"},
        {"%.1f", true, -1, "{value}", -1500.0f, "-1500.0"},
        {"%.1f", true, -1, "{value}", 0.0f, "0.0"},
        {"%.1f", true, -1, "{value}", 9007199254740992.0f, "9007199254740992.0"},
        {"%.1f", true, -1, "{value}", std::numeric_limits<float>::infinity(), "inf"},
        {"%.0f", false, 3, "{value}", 12345.0f, "12300"},
        {"%.1f", false, 2, "{value}", 0.0f, "0.0"},
        {"%.0f", false, -1, "a{{b", 1.0f, "a{b"},
        {"%.0f", false, -1, "{{value}", 1.0f, "{value}"},
        {"%.0f", false, -1, "{other} x", 1.0f, "{other} x"},
        {"%.0f", false, -1, "ab{cd", 1.0f, "ab{cd"},
        {"%.0f", false, -1, "{a{b}", 1.0f, "{a{b}"},
        {"%.0f", false, -1, "x}{value}}", 7.0f, "x}7}"},
        {"%.0f", false, -1, "{", 1.0f, "{"},
        {"%.0f", false, -1, "", 1.0f, ""},
        {"%.0f", false, -1, nullptr, 1.0f, ""},
    };
    for (const auto& c : cases)
    {
        CParamValueToText formatter(c.numberFormat, c.valueSuffix, c.textTemplate);
        // The constructor takes no digit count, so it is set afterwards. With 3 digits, 12345 is
        // rounded to 12300 before "%.0f" prints it.
        formatter.SetSignificantDigits(c.significantDigits);
        EXPECT_EQ(c.expected, TextOf(formatter, c.value))
            << (c.textTemplate != nullptr ? c.textTemplate : "(null)") << " with " << c.value;
    }
}

TEST(ParamValueToText, NumberFormatsFromSkinsMayHoldOneFloatingPointConversionOnly)
{
    // The format is given one floating-point value. A conversion for another type, a "*" that
    // takes its width from an argument, or a second conversion would read something that was not
    // passed. "%%" prints a percent sign and takes no argument, and width and precision may have
    // two digits at most.
    const struct
    {
        const char* format;
        bool safe;
    } cases[] = {
        {"%.2f", true},
        {"%+08.3e", true},
        {"%-#12.4G", true},
        {"%lf", true},
        {"%A", true},
        {"level %.1f %% of max", true},
        {"no number", true},
        {"", true},
        {"%s", false},
        {"%n", false},
        {"%d", false},
        {"%x", false},
        {"%c", false},
        {"%p", false},
        {"%*f", false},
        {"%.*f", false},
        {"%Lf", false},
        {"%hf", false},
        {"%'f", false},
        {"%1$f", false},
        {"%f%f", false},
        {"%.2f and %s", false},
        {"%100f", false},
        {"%.100f", false},
        {"%", false},
        {"value %", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.safe, IsSafeNumberFormat(c.format)) << c.format;
        // The constructor applies the same check as the setter. A refused format gives way to the
        // fallback, so 1.5 reads "1.50", and the template is still used.
        const CParamValueToText formatter(c.format, false, "[{value}]");
        if (c.safe)
            EXPECT_STREQ(c.format, formatter.GetNumberFormat());
        else
            EXPECT_EQ("[1.50]", TextOf(formatter, 1.5f)) << c.format;
    }
}

TEST(ParamValueToText, AnUnsafeFormatIsLoggedAndReplaced)
{
    Zelvo::CoreUtilities::CMemMessageLog log;
    CParamValueToText formatter("%.1f", false, "{value}");
    CEventRecorder events;
    events.Listen(formatter.GetChangedEvent(), "changed");

    // The log is optional; the later call without one takes the same path to the fallback.
    formatter.SetNumberFormat("%s%s%s%n", &log);
    // The stored format went from "%.1f" to the fallback, and that is a real change.
    EXPECT_EQ("changed ", events.Take());
    EXPECT_STREQ(FallbackNumberFormat(), formatter.GetNumberFormat());
    EXPECT_EQ(1, log.GetCount());
    EXPECT_EQ("2.00", TextOf(formatter, 2.0f));

    // Replaced again by the same fallback: nothing changes.
    formatter.SetNumberFormat("%d");
    EXPECT_EQ("", events.Take());
}

TEST(ParamValueToText, ResultsLongerThanTheUsualBufferAreWhole)
{
    // The result is over 4000 characters long, so it fits only if the buffer grows to the size
    // needed; a cut would lose the closing literal and bracket.
    const std::string literal(2000, 'x');
    const std::string format = literal + "%.3f" + literal;
    const CParamValueToText formatter(format.c_str(), false, "<{value}>");
    EXPECT_EQ("<" + literal + "1.250" + literal + ">", TextOf(formatter, 1.25f));

    const CParamValueToText widest("%99.99f", false, "{value}");
    // The lowest float has a minus sign, 39 digits before the point, the point itself and 99
    // decimals: 1 + 39 + 1 + 99 = 140, more than the width of 99.
    EXPECT_EQ(140u, TextOf(widest, -std::numeric_limits<float>::max()).size());
}

TEST(ParamValueToText, NumbersDoNotFollowTheThreadsLocale)
{
    const locale_t comma = CommaDecimalLocale();
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // Changes the locale of this thread only and returns the one in force before, which must be
    // put back at the end so that later tests do not run with a decimal comma.
    const locale_t original = uselocale(comma);
    const CParamValueToText formatter("%.2f", true, "{value}");
    EXPECT_EQ("3.14", TextOf(formatter, 3.14159f));
    EXPECT_EQ("1.50k", TextOf(formatter, 1500.0f));
    uselocale(original);
}

TEST(ParamValueToText, SettersNotifyOnlyRealChanges)
{
    CParamValueToText formatter("%.2f", false, "{value}");
    CEventRecorder events;
    events.Listen(formatter.GetChangedEvent(), "changed");

    formatter.SetNumberFormat("%.2f");
    formatter.SetTextTemplate("{value}");
    formatter.SetValueSuffix(false);
    formatter.SetSignificantDigits(-1);
    EXPECT_EQ("", events.Take());

    formatter.SetNumberFormat("%.3f");
    // Null is stored as an empty template, so the call with "" that follows changes nothing. That
    // is why five calls give four events.
    formatter.SetTextTemplate(nullptr);
    formatter.SetTextTemplate("");
    formatter.SetValueSuffix(true);
    formatter.SetSignificantDigits(4);
    EXPECT_EQ("changed changed changed changed ", events.Take());
}

TEST(ParamValueToText, ClonesCarryTheSettingsButNotTheListeners)
{
    CParamValueToText formatter("%.1f", true, "{value} Hz");
    formatter.SetSignificantDigits(2);
    CEventRecorder events;
    events.Listen(formatter.GetChangedEvent(), "original");

    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    // Two significant digits turn 1234 into 1200, and the suffix then makes it 1.2k, so both
    // settings must have been copied.
    EXPECT_EQ("1.2k Hz", TextOf(*clone, 1234.0f));
    // A real change to the clone: it may neither reach the original's listener nor alter the
    // original's template.
    dynamic_cast<CParamValueToText&>(*clone).SetTextTemplate("{value}");
    EXPECT_EQ("", events.Take());
    EXPECT_EQ("1.2k Hz", TextOf(formatter, 1234.0f));
}

TEST(RoundToSignificantDigits, KeepsTheGivenDigitsCountedFromTheIntegerPart)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // The decimals kept are the digits asked for less those before the point. 12345 with 3 gives 3
    // - 5 = -2 and rounds to hundreds, 12300; 0.012345 has none before the point and keeps three
    // decimals, 0.012. Zero or negative counts leave the value alone. Counts as large as 400 or
    // INT_MAX and the tiny 1.0e-40 must come back unchanged and not overflow or vanish.
    const struct
    {
        int digits;
        float value;
        float expected;
    } cases[] = {
        {3, 12345.0f, 12300.0f},
        {3, 0.012345f, 0.012f},
        {3, 1.23456f, 1.23f},
        {3, -12345.0f, -12300.0f},
        {2, 999.0f, 1000.0f},
        {1, 0.05f, 0.1f},
        {3, 0.0f, 0.0f},
        {0, 12345.0f, 12345.0f},
        {-1, 1.23456f, 1.23456f},
        {3, infinity, infinity},
        {3, -infinity, -infinity},
        {400, 1.5f, 1.5f},
        {INT_MAX, 1.0e-40f, 1.0e-40f},
        {3, 1.0e-40f, 1.0e-40f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.expected, RoundToSignificantDigits(c.digits, c.value)) << c.digits << " of " << c.value;
    // Tested apart from the table because NaN is not equal to itself.
    EXPECT_TRUE(std::isnan(RoundToSignificantDigits(3, std::nanf(""))));
}

} // namespace

} // namespace ParamValueToTextTests
