/*
 * Checks a string class that owns a character buffer and tracks two sizes for it: the count of
 * bytes in use, which includes the terminating zero, and the capacity. A string may also have no
 * buffer at all and must still read as an empty text. The tests cover searching, editing,
 * formatting, comparing and the passing of buffers in and out. Two concerns return throughout:
 * when the buffer is kept, shrunk or released, and what happens when the source text lies in the
 * very buffer being changed.
 */
#include "Zelvo/Core/CharString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace CharStringTests {

using Zelvo::Core::CCharString;

namespace {

// A new[] buffer holding text, as adopted strings require.
char* NewText(const char* text)
{
    // The extra byte is for the terminating zero, which strcpy copies as well. The caller owns the
    // buffer until a string adopts it.
    char* buffer = new char[std::strlen(text) + 1];
    std::strcpy(buffer, text);
    return buffer;
}

} // namespace

TEST(CharString, StringsWithoutTextReadAsTheEmptyText)
{
    CCharString fresh;
    CCharString assignedEmpty("");
    CCharString emptiedKeepingBuffer("abc");
    emptiedKeepingBuffer.Empty(false);
    CCharString reserved;
    reserved.Reserve(100, false);
    const CCharString fromNull(static_cast<const char*>(nullptr));

    // A count of 1 is the terminating zero alone, a count of 0 means that not even the zero is
    // stored. The length is 0 in both cases, and GetString must return a readable text even where
    // GetData is null.
    const struct
    {
        const char* name;
        const CCharString& string;
        int count;
        bool hasBuffer;
    } cases[] = {
        {"new", fresh, 0, false},
        {"assigned \"\"", assignedEmpty, 1, true},
        {"emptied without shrinking", emptiedKeepingBuffer, 0, true},
        {"reserved", reserved, 1, true},
        {"from null", fromNull, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.count, c.string.GetCount());
        EXPECT_EQ(c.hasBuffer, c.string.GetData() != nullptr);
        EXPECT_EQ(0, c.string.GetLength());
        ASSERT_NE(nullptr, c.string.GetString());
        EXPECT_STREQ("", c.string.GetString());
        EXPECT_TRUE(c.string == "");
        EXPECT_TRUE(c.string == nullptr);
    }
    // Reserve takes a number of characters; the zero comes on top, 100 + 1 = 101.
    EXPECT_GE(reserved.GetCapacity(), 101);
}

TEST(CharString, GetAtCoversTheTerminatingZeroOnly)
{
    const CCharString text("abc");
    // For "abc" the valid indices are 0 to 3, where 3 is the zero. Anything outside yields null
    // instead of a pointer.
    ASSERT_NE(nullptr, text.GetAt(3));
    EXPECT_EQ(0, *text.GetAt(3));
    EXPECT_EQ('a', *text.GetAt(0));
    EXPECT_EQ(nullptr, text.GetAt(4));
    EXPECT_EQ(nullptr, text.GetAt(-1));
}

TEST(CharString, Searches)
{
    const CCharString abc("abc");
    // A search for a character includes the terminating zero, which is found at index 3, the
    // length.
    EXPECT_EQ(3, abc.Find('\0', 0));
    EXPECT_EQ(1, abc.Find('b', 0));
    EXPECT_EQ(-1, abc.Find('b', 2));
    EXPECT_EQ(-1, abc.Find('b', 4));
    EXPECT_EQ(-1, abc.Find("b", 3)); // the start is not below the length
    EXPECT_EQ(1, abc.Find("", 1));
    EXPECT_EQ(1, abc.Find("bc", 0));
    EXPECT_EQ(-1, abc.Find("bd", 0));
    // The start 0 is not below the length 0, so even an empty pattern is not found. The zero
    // character is still found at 0, although this string has no buffer.
    EXPECT_EQ(-1, CCharString().Find("", 0));
    EXPECT_EQ(0, CCharString().Find('\0', 0));

    const CCharString abca("abca");
    // The second argument is the index where the backward search begins. In "abca" a start at 2
    // skips the last "a" and finds the one at 0, while -1 or a start beyond the text begins at the
    // last character.
    EXPECT_EQ(0, abca.ReverseFind('a', 0));
    EXPECT_EQ(3, abca.ReverseFind('a', -1));
    EXPECT_EQ(3, abca.ReverseFind('a', 9));
    EXPECT_EQ(0, abca.ReverseFind('a', 2));
    EXPECT_EQ(-1, abca.ReverseFind('c', 1));
    EXPECT_EQ(-1, CCharString().ReverseFind('a', -1));
}

TEST(CharString, CountAndReplace)
{
    // Matches are taken from left to right and do not overlap: "aaa" contains "aa" once and keeps
    // its last "a". Inserted text is not searched again, so replacing "a" by "aa" in "xay" ends
    // after one step with "xaay".
    const struct
    {
        const char* text;
        const char* pattern;
        const char* replacement;
        int expectedCount;
        const char* expectedText;
    } cases[] = {
        {"aaaa", "aa", "b", 2, "bb"},
        {"aaa", "aa", "b", 1, "ba"},
        {"abc", "x", "y", 0, "abc"},
        {"a.b.c", ".", "::", 2, "a::b::c"},
        {"abcabc", "abc", "", 2, ""},
        {"xay", "a", "aa", 1, "xaay"},
        {"", "a", "b", 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        CCharString text(c.text);
        // The count has to be taken first, because Replace changes the text it is taken from.
        EXPECT_EQ(c.expectedCount, text.CountOccurrences(c.pattern));
        EXPECT_EQ(c.expectedCount, text.Replace(c.pattern, c.replacement));
        EXPECT_STREQ(c.expectedText, text.GetString());
        EXPECT_EQ(static_cast<int>(std::strlen(c.expectedText)), text.GetLength());
    }

    // A null or empty pattern counts as no match and leaves the text alone.
    CCharString text("abc");
    EXPECT_EQ(0, text.CountOccurrences(nullptr));
    EXPECT_EQ(0, text.CountOccurrences(""));
    EXPECT_EQ(0, text.Replace(nullptr, "x"));
    EXPECT_EQ(0, text.Replace("", "x"));
    EXPECT_STREQ("abc", text.GetString());

    EXPECT_EQ(1, text.Replace("abc", ""));
    EXPECT_EQ(nullptr, text.GetData()); // an empty result releases the buffer
    EXPECT_EQ(0, text.GetCapacity());
}

TEST(CharString, ReplaceByTextOfTheSameString)
{
    CCharString text("a-b");
    // The replacement points into the buffer being rewritten, so the old text must stay intact
    // until the result is built: "a" + "a-b" + "b" gives "aa-bb".
    EXPECT_EQ(1, text.Replace("-", text.GetString()));
    EXPECT_STREQ("aa-bb", text.GetString());
}

TEST(CharString, TruncateAndInsert)
{
    CCharString text("abc");
    // Truncate does not lengthen a text, so 5 leaves "abc" whole. A negative length acts as 0 and
    // leaves just the zero, hence the count of 1.
    text.Truncate(5, true);
    EXPECT_STREQ("abc", text.GetString());
    text.Truncate(2, false);
    EXPECT_STREQ("ab", text.GetString());
    text.Truncate(-3, true);
    EXPECT_EQ(1, text.GetCount());
    EXPECT_STREQ("", text.GetString());

    // Positions from 0 up to and including the length are valid, so 3 appends to "abc". With 4, -1
    // or a null text the target stays as it was.
    const struct
    {
        const char* text;
        const char* insert;
        int at;
        const char* expected;
    } inserts[] = {
        {"abc", "X", 3, "abcX"}, {"abc", "X", 4, "abc"}, {"abc", "X", -1, "abc"},
        {"abc", "XY", 0, "XYabc"}, {"abc", "XY", 1, "aXYbc"}, {"abc", nullptr, 1, "abc"},
        {"", "X", 0, "X"},
    };
    for (const auto& c : inserts)
    {
        CCharString target(c.text);
        target.Insert(c.insert, c.at);
        EXPECT_STREQ(c.expected, target.GetString()) << c.text << " at " << c.at;
    }

    // An emptied string keeps its old buffer, whose bytes must not show through.
    CCharString emptied("abc");
    emptied.Empty(false);
    emptied.Insert("X", 0);
    EXPECT_STREQ("X", emptied.GetString());
}

TEST(CharString, AssignSubStringAndLeft)
{
    const CCharString source("abcdef");
    // Both ends are inclusive: 1 to 3 gives 3 - 1 + 1 = 3 characters, "bcd". A start at the length
    // or an end before the start gives the empty text.
    const struct
    {
        int from;
        int to;
        const char* expected;
    } ranges[] = {
        {1, 3, "bcd"}, {0, 5, "abcdef"}, {3, 3, "d"}, {6, 8, ""}, {3, 2, ""},
        // To at or beyond the length is clipped to the last character.
        {2, 6, "cdef"}, {4, 100, "ef"},
    };
    for (const auto& c : ranges)
    {
        // The old text is longer than any expected result, so leftover characters or a stale count
        // would show.
        CCharString target("previous text");
        source.GetSubString(c.from, c.to, target);
        EXPECT_STREQ(c.expected, target.GetString()) << c.from << ".." << c.to;
        EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), target.GetLength())
            << "the count must match the text";
    }

    // Zero and negative lengths give the empty text, and lengths above 6 give the whole source
    // without reading past it.
    const struct
    {
        int n;
        const char* expected;
    } lefts[] = {{0, ""}, {-2, ""}, {2, "ab"}, {6, "abcdef"}, {7, "abcdef"}, {1000, "abcdef"}};
    for (const auto& c : lefts)
    {
        CCharString target("x");
        target.AssignLeft(source, c.n, false);
        EXPECT_STREQ(c.expected, target.GetString()) << c.n;
        EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), target.GetLength()) << c.n;
    }

    CCharString fromEmpty("x");
    fromEmpty.AssignLeft(CCharString(), 5, true); // reads nothing of a source without buffer
    EXPECT_STREQ("", fromEmpty.GetString());
    EXPECT_EQ(nullptr, fromEmpty.GetData());
}

TEST(CharString, OperationsWithTheStringItselfAsSource)
{
    CCharString text("abcdefghijklmnop");
    // From here on each source lies in the buffer of the target, so it must be read before that
    // buffer is overwritten or freed. Characters 10 to 12 are "klm".
    text.AssignSubString(text, 10, 12, true);
    EXPECT_STREQ("klm", text.GetString());

    text.Append(text);
    EXPECT_STREQ("klmklm", text.GetString());
    // Offset 4 of "klmklm" is "lm", which is appended to its own string.
    text.Append(text.GetString() + 4);
    EXPECT_STREQ("klmklmlm", text.GetString());
    // Offset 6 of "klmklmlm" is again "lm". Inserting at 0 moves the bytes that are being
    // inserted.
    text.Insert(text.GetString() + 6, 0);
    EXPECT_STREQ("lmklmklmlm", text.GetString());
    text.AssignLeft(text, 3, true);
    EXPECT_STREQ("lmk", text.GetString());
    text.Assign(text.GetString() + 1);
    EXPECT_STREQ("mk", text.GetString());
    text = text;
    EXPECT_STREQ("mk", text.GetString());
}

TEST(CharString, AppendForms)
{
    CCharString text;
    // Appending nothing to a string without a buffer must not allocate one.
    text.Append(static_cast<const char*>(nullptr));
    text.Append("");
    EXPECT_EQ(0, text.GetCount());
    EXPECT_EQ(nullptr, text.GetData());

    text.Append("ab");
    // With an explicit size the zero inside the data is an ordinary byte. The length is 2 + 3 = 5,
    // and comparing 6 bytes covers the terminating zero too.
    text.Append("c\0d", 3, false); // exactly n bytes
    EXPECT_EQ(5, text.GetLength());
    EXPECT_EQ(0, std::memcmp("abc\0d", text.GetString(), 6));

    CCharString other("xyz");
    CCharString built;
    built.Append(other);
    built.Append(CCharString());
    built.Append(other);
    EXPECT_STREQ("xyzxyz", built.GetString());

    // Building a text character by character follows the exponential growth.
    CCharString grown;
    for (int i = 0; i < 32; ++i)
        grown.Append("x");
    EXPECT_EQ(32, grown.GetLength());
    // 32 characters and the zero need 33 bytes; the rest is room gained ahead by growing in steps.
    // The exact figure ties this test to the growth rule, so a change to that rule shows up here.
    EXPECT_EQ(48, grown.GetCapacity());
}

TEST(CharString, AssignmentShrinkFlag)
{
    CCharString text;
    text.Reserve(100, false);
    const int reserved = text.GetCapacity();
    // Without the shrink flag the reserved room survives a short text. With it the buffer is cut
    // to 3 + 1 = 4 bytes.
    text.Assign("abc", false);
    EXPECT_EQ(reserved, text.GetCapacity());
    text.Assign("abc", true);
    EXPECT_EQ(4, text.GetCapacity());
    text.Assign(static_cast<const char*>(nullptr), false); // a null text always releases
    EXPECT_EQ(nullptr, text.GetData());
}

TEST(CharString, ReserveKeepsTheText)
{
    CCharString text("abcdef");
    text.Reserve(100, false);
    EXPECT_STREQ("abcdef", text.GetString());
    EXPECT_GE(text.GetCapacity(), 101);

    text.Reserve(2, true); // less than the text: the text stays whole
    EXPECT_STREQ("abcdef", text.GetString());
    // Six characters and the zero.
    EXPECT_EQ(7, text.GetCount());
}

TEST(CharString, AdoptedBuffers)
{
    CCharString adopted(NewText("ab"), true);
    // No size is passed with an adopted buffer, so the capacity comes from the text: two
    // characters and the zero.
    EXPECT_EQ(3, adopted.GetCapacity());
    adopted.SetSize(1, false); // a capacity of 3 is rounded up and the three bytes are kept
    EXPECT_EQ(4, adopted.GetCapacity());
    EXPECT_EQ(0, std::memcmp("ab", adopted.GetData(), 3));

    CCharString single;
    single.Attach(NewText(""));
    EXPECT_EQ(1, single.GetCapacity());
    single.Empty(true); // two thirds of 1 is 0: the byte is kept
    EXPECT_EQ(1, single.GetCapacity());
    EXPECT_NE(nullptr, single.GetData());

    CCharString text("abc");
    // Detach hands the buffer over to the caller and leaves the string without one. The later
    // Attach gives it back, so no delete[] is needed here.
    char* detached = text.Detach();
    EXPECT_STREQ("abc", detached);
    EXPECT_EQ(0, text.GetCount());
    EXPECT_EQ(nullptr, text.Detach());
    text.Attach(detached);
    EXPECT_STREQ("abc", text.GetString());
    text.Attach(nullptr);
    EXPECT_EQ(nullptr, text.GetData());

    const CCharString copied("xy");
    // The caller owns the duplicate and must free it with delete[]. That also holds for a string
    // without a buffer, which yields an allocated empty text.
    char* duplicate = copied.Duplicate();
    EXPECT_STREQ("xy", duplicate);
    delete[] duplicate;
    duplicate = CCharString().Duplicate();
    EXPECT_STREQ("", duplicate);
    delete[] duplicate;
    char* original = NewText("xy");
    // With false the text is copied, so the original still belongs to the test and is freed here.
    CCharString copy(original, false);
    EXPECT_NE(original, copy.GetData());
    delete[] original;
}

TEST(CharString, FormatNeverWritesPastTheBuffer)
{
    CCharString reserved;
    reserved.Reserve(50, false);
    // The address is kept to show that formatting reuses the reserved buffer.
    const char* buffer = reserved.GetData();
    reserved.Format("%d:%s", 42, "x");
    EXPECT_STREQ("42:x", reserved.GetString());
    EXPECT_EQ(buffer, reserved.GetData()); // enough room: no reallocation
    EXPECT_EQ(5, reserved.GetCount());

    // The result needs 300 + 2 characters and a zero, far beyond the buffer of "ab", so it has to
    // grow before the text is complete.
    const std::string longText(300, 'z');
    CCharString small("ab");
    small.Format("%s-%d", longText.c_str(), 7);
    EXPECT_EQ(longText + "-7", small.GetString());
    EXPECT_EQ(302, small.GetLength());

    CCharString none;
    none.Format("%.2f", 1.5);
    EXPECT_STREQ("1.50", none.GetString());

    // The adopted buffer has five bytes, and "abcd" with its zero needs exactly five. A limit that
    // is off by one would cut the text or write past the end.
    CCharString exact(NewText("1234"), true);
    ASSERT_EQ(5, exact.GetCapacity());
    exact.Format("%s", "abcd"); // text and zero fill the capacity exactly
    EXPECT_STREQ("abcd", exact.GetString());
    exact.Format("%s", "");
    EXPECT_STREQ("", exact.GetString());
}

TEST(CharString, ComparisonsAndCase)
{
    EXPECT_TRUE(CCharString("abc") == CCharString("abc"));
    EXPECT_TRUE(CCharString("abc") != "abd");
    EXPECT_TRUE(CCharString() == CCharString(""));
    // Null equals a string without text, but not one that has characters.
    EXPECT_FALSE(CCharString("a") == nullptr);
    EXPECT_TRUE(CCharString("a") != nullptr);
    // The order goes by character code, so the capital "A" (65) comes before "a" (97).
    EXPECT_TRUE(CCharString("Abc") < CCharString("abc"));
    EXPECT_TRUE(CCharString() < CCharString("a"));
    EXPECT_FALSE(CCharString("b") < CCharString("a"));

    // The last byte is outside ASCII and must pass through unchanged, as must digits and spaces.
    CCharString text("MiXeD 12 \xC4");
    text.ToLower();
    EXPECT_STREQ("mixed 12 \xC4", text.GetString());
}

TEST(CharString, ScanDouble)
{
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number, so "  -2e3xyz" gives -2000.
    const struct
    {
        const char* text;
        bool expectedResult;
        double expectedValue;
    } cases[] = {
        {"1.5", true, 1.5}, {"  -2e3xyz", true, -2000.0}, {"abc", false, 0.0}, {"", false, 0.0},
    };
    for (const auto& c : cases)
    {
        // 99 is not an expected value in any case, so a result that was not stored would be
        // noticed.
        double value = 99.0;
        EXPECT_EQ(c.expectedResult, CCharString(c.text).ScanDouble(value)) << c.text;
        EXPECT_EQ(c.expectedValue, value) << c.text; // stored even when nothing was read
    }
}

} // namespace CharStringTests
