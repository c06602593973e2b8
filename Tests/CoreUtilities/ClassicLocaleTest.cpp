/*
 * Checks that number texts use a decimal point even when the calling thread runs under a locale
 * with a decimal comma. Each test switches the thread to such a locale, skips if none can be made,
 * does its checks and then puts the old locale back. The first test covers the scope object, the
 * second the string class and the parser.
 */
#include "Zelvo/CoreUtilities/ClassicLocale.h"

#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ClassicLocaleTests {

using Zelvo::Core::CCharString;
using Zelvo::CoreUtilities::CClassicLocaleScope;

namespace {

std::string Formatted(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

TEST(ClassicLocale, NumbersUseAPointWhileTheScopeLivesAndTheThreadsLocaleAfterwards)
{
    const locale_t comma = CommaDecimalLocale();
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    const locale_t original = uselocale(comma);
    // Confirms that the comma locale is really in effect; without that, the checks for a point
    // would prove nothing.
    ASSERT_EQ("2,50", Formatted(2.5));
    {
        const CClassicLocaleScope classic;
        EXPECT_EQ("2.50", Formatted(2.5));
        EXPECT_EQ(0.25, std::strtod("0.25", nullptr));
    }
    EXPECT_EQ("2,50", Formatted(2.5));
    uselocale(original);
}

// A host may switch its thread to a locale with a decimal comma; number texts must not follow.
TEST(ClassicLocale, StringNumbersReadAndWriteAPointWhateverTheThreadsLocale)
{
    const locale_t comma = CommaDecimalLocale();
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    const locale_t original = uselocale(comma);

    CCharString formatted;
    formatted.Format("%.2f|%g", 2.5, 0.125);
    EXPECT_STREQ("2.50|0.125", formatted.GetString());

    double scanned = 0.0;
    EXPECT_TRUE(CCharString("0.25").ScanDouble(scanned));
    EXPECT_EQ(0.25, scanned);

    double parsed = 0.0;
    // Parsing stops at the comma: the six characters "-1.5e2" are read, giving -1.5 * 100 = -150.
    EXPECT_EQ(6, Zelvo::CoreUtilities::ParseDouble("-1.5e2,7", parsed));
    EXPECT_EQ(-150.0, parsed);

    // The thread keeps its own locale for everything else.
    EXPECT_EQ("2,50", Formatted(2.5));
    uselocale(original);
}

} // namespace

} // namespace ClassicLocaleTests
