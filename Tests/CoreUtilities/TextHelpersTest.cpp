#include "Zelvo/CoreUtilities/TextHelpers.h"

#include "Zelvo/Core/CharString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace TextHelpersTests {

using namespace Zelvo::CoreUtilities;
using Zelvo::Core::CCharString;

namespace {

TEST(TextHelpers, NullTolerantLengthAndEquality)
{
    EXPECT_EQ(0, SafeStrLen(nullptr));
    EXPECT_EQ(3, SafeStrLen("abc"));
    EXPECT_TRUE(StringsEqual(nullptr, nullptr));
    EXPECT_FALSE(StringsEqual(nullptr, ""));
    EXPECT_FALSE(StringsEqual("", nullptr));
    EXPECT_TRUE(StringsEqual("ab", "ab"));
    EXPECT_FALSE(StringsEqual("ab", "aB"));
    EXPECT_TRUE(CCharEquals()("x", "x"));
    EXPECT_FALSE(CCharEquals()("x", "xy"));
}

TEST(TextHelpers, CharacterSearches)
{
    struct Case
    {
        const char* text;
        char c;
        int from;
        int find;
        int reverse;
    };
    const Case cases[] = {
        {"abc", 'a', 3, -1, 0},     // find starts at the length; reverse from 3 = from the end
        {"abc", 0, 0, 3, 3},        // the terminating zero is found at the length
        {"abca", 'a', 0, 0, 3},     // reverse from 0 searches from the end
        {"abca", 'a', 2, 3, 0},
        {"abca", 'a', 9, -1, 3},    // reverse: a start beyond the length is lowered to it
        {"abca", 'a', -1, -1, 3},
        {"abc", 'z', 0, -1, -1},
        {nullptr, 'a', 0, -1, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.find, FindChar(c.text, c.c, c.from)) << (c.text ? c.text : "null") << " from " << c.from;
        EXPECT_EQ(c.reverse, ReverseFindChar(c.text, c.c, c.from)) << (c.text ? c.text : "null") << " from " << c.from;
    }
}

TEST(TextHelpers, SpanExcludingAndWildcardPresence)
{
    EXPECT_EQ(3, SpanExcluding("abc1", "0123456789", 0));
    EXPECT_EQ(1, SpanExcluding("abc1", "0123456789", 2));
    EXPECT_EQ(-1, SpanExcluding("abc1", "0123456789", 4));
    EXPECT_EQ(-1, SpanExcluding("abc1", "0123456789", -1));
    EXPECT_EQ(-1, SpanExcluding(nullptr, "0", 0));
    EXPECT_TRUE(HasWildcard("dsp.*"));
    EXPECT_FALSE(HasWildcard("dsp.input"));
    EXPECT_FALSE(HasWildcard(nullptr));
}

TEST(TextHelpers, WildcardMatch)
{
    struct Case
    {
        const char* pattern;
        const char* text;
        bool caseSensitive;
        char terminator;
        bool matches;
    };
    const Case cases[] = {
        {"dsp.*", "dsp.input1", true, 0, true},
        {"dsp.*", "dsp", true, 0, false},
        {"*", "", true, 0, true},
        {"", "", true, 0, true},
        {"", "a", true, 0, false},
        {"a*c", "abbc", true, 0, true},
        {"a*c", "abcd", true, 0, false},
        {"a*c", "ac", true, 0, true},
        {"*aab", "aaab", true, 0, true},
        {"*ab*cd", "xxabyycd", true, 0, true},
        {"*ab*cd", "xxabyyc", true, 0, false},
        {"a**", "a", true, 0, true},
        {"*", "*abc", true, 0, false}, // the text's star is taken literally, then the pattern has ended
        {"ABC", "abc", false, 0, true},
        {"ABC", "abc", true, 0, false},
        {"a*Z", "AbCz", false, 0, true},
        {"\xC4", "\xE4", false, 0, false}, // only ASCII letters fold
        {"dsp.*", "dsp.input1;rest", true, ';', true},
        {"a;ignored", "a;other", true, ';', true},
        {"ab", "a;b", true, ';', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, WildcardMatch(c.text, c.pattern, c.caseSensitive, c.terminator))
            << "pattern '" << c.pattern << "' text '" << c.text << "'";
}

TEST(TextHelpers, ParseNumbers)
{
    double d = -1;
    EXPECT_EQ(3, ParseDouble("0.5x", d));
    EXPECT_DOUBLE_EQ(0.5, d);
    d = 7;
    EXPECT_EQ(0, ParseDouble(nullptr, d));
    EXPECT_EQ(7, d);
    EXPECT_EQ(0, ParseDouble("px", d));

    int i = -1;
    EXPECT_EQ(3, ParseInteger(" 12px", i, 10));
    EXPECT_EQ(12, i);
    EXPECT_EQ(2, ParseInteger("ff", i, 16));
    EXPECT_EQ(255, i);
    i = 9;
    EXPECT_EQ(0, ParseInteger(nullptr, i, 10));
    EXPECT_EQ(9, i);
}

TEST(TextHelpers, IntToStringUsesPlainDecimalDigits)
{
    struct Case
    {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"}, {-5, "-5"}, {1000000, "1000000"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const Case& c : cases)
    {
        CCharString out("previous");
        IntToString(c.value, out, true);
        EXPECT_STREQ(c.text, out.GetString());
    }
}

TEST(TextHelpers, IntToStringIgnoresTheGlobalLocale)
{
    // A locale that groups thousands must not reach entry names such as "Item1000".
    struct CGrouping : std::numpunct<char>
    {
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CGrouping));
    CCharString out;
    IntToString(1000000, out, true);
    std::locale::global(previous);
    EXPECT_STREQ("1000000", out.GetString());
}

std::vector<unsigned char> Decode(const char* text, int& size)
{
    std::unique_ptr<unsigned char[]> bytes(Base64Decode(text, size));
    if (!bytes)
        return {};
    return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

TEST(TextHelpers, TextHashTakesBytesAsSigned)
{
    // Stored hash maps and the names they hold rely on these exact values.
    const struct
    {
        const char* text;
        std::uint64_t expected;
    } cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 5 * 97 + 98},
        {"\xff", ~std::uint64_t(0)},
        {"a\x80", 5 * 97 - std::uint64_t(128)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, HashText(c.text, std::strlen(c.text))) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(c.expected), CCharStringHash()(CCharString(c.text))) << c.text;
    }
    EXPECT_TRUE(CCharStringEquals()(CCharString("gain"), CCharString("gain")));
    EXPECT_FALSE(CCharStringEquals()(CCharString("gain"), CCharString("Gain")));
    EXPECT_TRUE(CCharStringEquals()(CCharString(), CCharString("")));
}

// Names shown to a person are cut between characters, never inside a UTF-8 sequence, and only
// when they are longer than the bound; the ellipsis takes the last place.
TEST(TextHelpers, ShortenedTextCutsBetweenCharactersWithAnEllipsis)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string fourBytes = "\xF0\x9F\x8E\xB5"; // U+1F3B5
    const struct
    {
        std::string text;
        std::size_t bound;
        std::string shortened;
    } cases[] = {
        {"Vocal clarity", 64, "Vocal clarity"},
        {"Vocal clarity", 13, "Vocal clarity"},
        {"Vocal clarity", 12, "Vocal clari" + ellipsis},
        {"", 5, ""},
        {"abc", 1, ellipsis},
        {"abc", 0, ""},
        // Two-, three- and four-byte characters count once each.
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" + fourBytes + "x", 7, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" + fourBytes + "x"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" + fourBytes + "x", 6, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" + ellipsis},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" + fourBytes + "x", 5, "\xC3\xA9t\xC3\xA9 " + ellipsis},
        {fourBytes + fourBytes + fourBytes, 2, fourBytes + ellipsis},
        // A byte that is no UTF-8 counts as a character, also each byte of a sequence cut short.
        {"\xFF\xFE" "abc", 3, "\xFF\xFE" + ellipsis},
        {"ab\xE2\x82", 4, "ab\xE2\x82"},
        {"ab\xE2\x82", 3, "ab" + ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shortened, std::string(ShortenedText(c.text.c_str(), c.bound).GetString())) << c.text << " / " << c.bound;
    EXPECT_STREQ("", ShortenedText(nullptr, 5).GetString());

    // Sixteen megabytes cost no more than the characters kept.
    const std::string huge(16u << 20, 'n');
    EXPECT_EQ(std::string(63, 'n') + ellipsis, ShortenedText(huge.c_str(), 64).GetString());
}

// Each maximal part that is not UTF-8 becomes one U+FFFD, and nothing around it is lost: a lead
// byte never takes the bytes after it that cannot continue its character.
TEST(TextHelpers, IllFormedUtf8IsReplacedOnceForEachMaximalPart)
{
    const std::string r = "\xEF\xBF\xBD";
    const struct
    {
        std::string text;
        std::string replaced;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
        // Latin-1, a lead byte at the end, a lead byte before markup.
        {"Caf\xE9 Split", "Caf" + r + " Split"},
        {"Name\xC3", "Name" + r},
        {"x\xC3</a>", "x" + r + "</a>"},
        {"\xFF\xFE", r + r},
        // A sequence cut short is one part as far as it went well-formed.
        {"\xE2\x82x", r + "x"},
        {"\xF0\x9F\x8E", r},
        // A stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF: each byte its
        // own part, as the second byte is already out of range.
        {"\x80\xBF", r + r},
        {"\xC0\xAF", r + r},
        {"\xE0\x80\x80", r + r + r},
        {"\xED\xA0\x80", r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        EXPECT_EQ(c.text != c.replaced, ReplaceIllFormedUtf8(text)) << c.text;
        EXPECT_EQ(c.replaced, text) << c.text;
    }
}

TEST(Base64, DecodesGroupsAndPadding)
{
    struct Case
    {
        const char* text;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"QQ==", {65}},
        {"QUI=", {65, 66}},
        {"QUJD", {65, 66, 67}},
        {"QUJDRA==", {65, 66, 67, 68}},
        {"AP8=", {0, 255}},
        {"QQ=A", {65, 0, 0}},       // "=" third followed by a character removes nothing
        {"QQ==QQ==", {65, 65}},     // each group counts its own padding
        {"+/+/", {0xFB, 0xFF, 0xBF}},
    };
    for (const Case& c : cases)
    {
        int size = -1;
        EXPECT_EQ(c.bytes, Decode(c.text, size)) << c.text;
        EXPECT_EQ(static_cast<int>(c.bytes.size()), size) << c.text;
    }
}

TEST(Base64, EmptyTextGivesAnEmptyArrayNotNull)
{
    int size = -1;
    std::unique_ptr<unsigned char[]> bytes(Base64Decode("", size));
    EXPECT_NE(nullptr, bytes);
    EXPECT_EQ(0, size);
}

TEST(Base64, BadInputGivesNullAndLeavesTheSize)
{
    const char* cases[] = {
        nullptr,
        "QUJ",      // not a multiple of 4
        "QUJDR",
        "QU D",     // blanks are not allowed
        "QUJD\nQQ==",
        "QU-D",     // outside the alphabet
        "QU\xC3\xA9",
        "\xFF\xFF\xFF\xFF",
    };
    for (const char* text : cases)
    {
        int size = 42;
        EXPECT_EQ(nullptr, Base64Decode(text, size)) << (text ? text : "null");
        EXPECT_EQ(42, size);
    }
}

TEST(Base64, EncodesWithPaddingAndExactRoom)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{65}, "QQ=="},
        {{65, 66}, "QUI="},
        {{65, 66, 67}, "QUJD"},
        {{65, 66, 67, 68}, "QUJDRA=="},
        {{0, 255}, "AP8="},
        {{0xFB, 0xFF, 0xBF}, "+/+/"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<char[]> text(Base64Encode(c.bytes.data(), c.bytes.size()));
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ(c.text, text.get());
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryRemainder)
{
    std::vector<unsigned char> all(256 + 2);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<unsigned char>(i * 7 + 3);
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(256), std::size_t(257), std::size_t(258)})
    {
        std::unique_ptr<char[]> text(Base64Encode(all.data(), count));
        ASSERT_EQ((count + 2) / 3 * 4, std::strlen(text.get()));
        int size = -1;
        const std::vector<unsigned char> decoded = Decode(text.get(), size);
        EXPECT_EQ(static_cast<int>(count), size);
        EXPECT_EQ(std::vector<unsigned char>(all.begin(), all.begin() + count), decoded);
    }
}

} // namespace

} // namespace TextHelpersTests
