/*
 * Checks the tokenizer's rules by walking texts in both directions and by stepping past the ends
 * and back. A table of expected tokens drives the walks: the forward list is compared as it
 * stands, and the backward walk must give its mirror image. The other two tests call the steps one
 * at a time to fix what the end state means and what a change of direction returns.
 */
#include "Zelvo/Core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StringTokenizerTests {

using Zelvo::Core::CCharString;
using Zelvo::Core::CStringTokenizer;

namespace {

typedef std::vector<std::string> CTokens;

typedef void (CStringTokenizer::*CStep)();

// Start and step are member pointers, so one loop serves both directions. The end is tested before
// the first read, which is how an empty text gives an empty list.
CTokens ReadAll(const char* text, char separator, CStep start, CStep step)
{
    const CCharString source(text);
    CStringTokenizer tokenizer(source, separator);
    CTokens tokens;
    for ((tokenizer.*start)(); !tokenizer.IsEnd(); (tokenizer.*step)())
        tokens.push_back(tokenizer.GetToken().GetString());
    return tokens;
}

CTokens ReadForward(const char* text, char separator)
{
    return ReadAll(text, separator, &CStringTokenizer::First, &CStringTokenizer::Next);
}

CTokens ReadBackward(const char* text, char separator)
{
    return ReadAll(text, separator, &CStringTokenizer::Last, &CStringTokenizer::Previous);
}

} // namespace

TEST(StringTokenizer, EverySeparatorBoundsAToken)
{
    // A text with n separators has n + 1 tokens, so "a,,b," with three gives four, two of them
    // empty. The empty text is the exception with none.
    const struct
    {
        const char* text;
        CTokens forward;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,,b,", {"a", "", "b", ""}},
        {",a", {"", "a"}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {"abc,de", {"abc", "de"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.forward, ReadForward(c.text, ',')) << '"' << c.text << '"';
        const CTokens backward(c.forward.rbegin(), c.forward.rend());
        EXPECT_EQ(backward, ReadBackward(c.text, ',')) << '"' << c.text << '"';
    }
}

TEST(StringTokenizer, EndState)
{
    const CCharString empty;
    CStringTokenizer tokenizer(empty, ',');
    // The end is reported only after First has run, even for an empty text.
    EXPECT_FALSE(tokenizer.IsEnd());
    tokenizer.First();
    EXPECT_TRUE(tokenizer.IsEnd());
    EXPECT_STREQ("", tokenizer.GetToken().GetString());

    const CCharString source("a,b");
    CStringTokenizer reader(source, ',');
    reader.First();
    reader.Next();
    reader.Next();
    EXPECT_TRUE(reader.IsEnd());
    reader.Next(); // stays at the end
    EXPECT_TRUE(reader.IsEnd());
    reader.First(); // restarts
    EXPECT_FALSE(reader.IsEnd());
    EXPECT_STREQ("a", reader.GetToken().GetString());
}

TEST(StringTokenizer, TurningAroundStepsOverTheCurrentToken)
{
    const CCharString source("a,b,c");
    CStringTokenizer tokenizer(source, ',');
    tokenizer.Last();
    EXPECT_STREQ("c", tokenizer.GetString());
    tokenizer.Previous();
    EXPECT_STREQ("b", tokenizer.GetString());
    // Moves on from "b" to "c" and does not return "b" a second time.
    tokenizer.Next();
    EXPECT_STREQ("c", tokenizer.GetString());

    tokenizer.First();
    tokenizer.Next();
    EXPECT_STREQ("b", tokenizer.GetString());
    tokenizer.Previous();
    EXPECT_STREQ("a", tokenizer.GetString());
    tokenizer.Previous();
    EXPECT_TRUE(tokenizer.IsEnd());
}

} // namespace StringTokenizerTests
