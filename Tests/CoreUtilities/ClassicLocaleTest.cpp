#include "Zelvo/CoreUtilities/ClassicLocale.h"

#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
    ASSERT_EQ("2,50", Formatted(2.5));
    {
        const CClassicLocaleScope classic;
        EXPECT_EQ("2.50", Formatted(2.5));
        EXPECT_EQ(0.25, std::strtod("0.25", nullptr));
    }
    EXPECT_EQ("2,50", Formatted(2.5));
    uselocale(original);
}

} // namespace
