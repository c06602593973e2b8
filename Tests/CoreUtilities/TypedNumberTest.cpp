#include "Zelvo/CoreUtilities/TypedNumber.h"

#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale.h>

namespace TypedNumberTests {

using namespace Zelvo::CoreUtilities;

namespace {

const double kUntouched = 99.0;
const double kInfinity = std::numeric_limits<double>::infinity();

// Whole texts, with the unit "dB": what they read as, or that they name no number.
TEST(TypedNumber, AWholeTextIsANumberAndAtMostTheUnit)
{
    const struct
    {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"-6", true, -6.0},
        {"+2.5", true, 2.5},
        {" 7 ", true, 7.0},
        {"\t-3 dB", true, -3.0},
        {"12dB", true, 12.0},
        {"12 db", true, 12.0},
        {"12 DB ", true, 12.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"1e3", true, 1000.0},
        {"-2.5E-1 dB", true, -0.25},
        {"-0", true, 0.0},
        // Beyond double's range, however many digits: an infinity of its sign; below it, zero.
        {"1e999", true, kInfinity},
        {"-1e999 dB", true, -kInfinity},
        {"1e-999", true, 0.0},
        // Another unit, text after the number, no number at all.
        {"12 %", false, kUntouched},
        {"12 dBx", false, kUntouched},
        {"12 d", false, kUntouched},
        {"dB 12", false, kUntouched},
        {"7abc", false, kUntouched},
        {"3 4", false, kUntouched},
        {"2;5", false, kUntouched},
        {"1_0", false, kUntouched},
        {"12 dB dB", false, kUntouched},
        {"4\xe9", false, kUntouched},
        {"", false, kUntouched},
        {"   ", false, kUntouched},
        {"-", false, kUntouched},
        {".", false, kUntouched},
        {"e5", false, kUntouched},
        {"+-3", false, kUntouched},
        {"--3", false, kUntouched},
        {"- 3", false, kUntouched},
        // What a C library reads and a user does not type.
        {"0x10", false, kUntouched},
        {"0X1p3", false, kUntouched},
        {"inf", false, kUntouched},
        {"-Infinity", false, kUntouched},
        {"nan", false, kUntouched},
        {"1e", false, kUntouched},
    };
    for (const auto& c : cases)
    {
        double value = kUntouched;
        EXPECT_EQ(c.reads, ParseTypedNumber(c.text, "dB", value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    double value = kUntouched;
    EXPECT_FALSE(ParseTypedNumber(nullptr, "dB", value));
    EXPECT_FALSE(ParseTypedNumber("12 dB", nullptr, value)) << "no unit: a bare number only";
    EXPECT_FALSE(ParseTypedNumber("12 dB", "", value));
    EXPECT_TRUE(ParseTypedNumber("50%", "%", value));
    EXPECT_EQ(50.0, value);
    EXPECT_TRUE(ParseTypedNumber("1000 hz", "Hz", value));
    EXPECT_EQ(1000.0, value);
    EXPECT_FALSE(ParseTypedNumber("1 kHz", "Hz", value)) << "only the unit itself";
}

// A comma is the decimal mark where it can mean nothing else; where it may group thousands, or
// has no digits after it, the number ends before it.
TEST(TypedNumber, ACommaIsTheDecimalMarkWhereItCanMeanNothingElse)
{
    const struct
    {
        const char* text;
        int length; // of the number read at the start
        double value;
    } cases[] = {
        {"2,5", 3, 2.5},        {"-0,75 dB", 5, -0.75},  {"+1,25", 5, 1.25},   {"0,125", 5, 0.125},
        {"12,3456", 7, 12.3456}, {"1234,567", 8, 1234.567}, {"2,5e1", 5, 25.0},  {" 3,5", 4, 3.5},
        // Thousands, perhaps, or no digits after the comma: the number is the whole part.
        {"1,000", 1, 1.0},      {"12,500", 2, 12.0},     {"-1,250", 2, -1.0},  {"1,234,567", 1, 1.0},
        {"1,234.5", 1, 1.0},    {"2,", 1, 2.0},          {"2, 5", 1, 2.0},     {"2.5,3", 3, 2.5},
        {"1e1,5", 3, 10.0},
        // Not after a whole number.
        {",5", 0, kUntouched},  {"-,5", 0, kUntouched},
    };
    for (const auto& c : cases)
    {
        double value = kUntouched;
        EXPECT_EQ(c.length, ReadTypedNumber(c.text, value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(TypedNumber, ReadsAlikeUnderADecimalCommaLocale)
{
    const locale_t comma = CommaDecimalLocale();
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no decimal-comma locale could be made";
    const locale_t previous = uselocale(comma);
    double dotted = 0.0;
    double commaed = 0.0;
    const bool readDotted = ParseTypedNumber("12.5 dB", "dB", dotted);
    const bool readComma = ParseTypedNumber("12,5", "dB", commaed);
    uselocale(previous);
    EXPECT_TRUE(readDotted);
    EXPECT_TRUE(readComma);
    EXPECT_EQ(12.5, dotted);
    EXPECT_EQ(12.5, commaed);
}

} // namespace

} // namespace TypedNumberTests
