/*
 * Exercises a string-to-string map of named attributes and the free functions that read and
 * rewrite its values. Each test fills a map of its own and, where the whole contents matter, turns
 * it into a std::map through Entries, so those comparisons also check that the name and value
 * iterators stay paired. The readers parse a stored text into a number, a color or a path, and
 * give the caller's default or null when the attribute is missing. Substitution replaces delimited
 * references in one text, or in the values of a whole map, from a second map of variables, and
 * returns whether anything changed.
 */
#include "Zelvo/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace NamedAttributesTests {

using namespace Zelvo::Containers;
using Zelvo::Core::CCharString;

namespace {

// Reads a map back through its two iterators, advanced together.
std::map<std::string, std::string> Entries(const IConstNamedAttributes& attributes)
{
    // A std::map sorts by name, so comparing two results says nothing about the order the
    // iterators went in; KeepsNamesApartAndInOrder checks that separately.
    std::map<std::string, std::string> entries;
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    EXPECT_TRUE(names->IsEnd()); // a new iterator stands at the end
    // Only the names iterator ends the loop. The check inside catches values that run out early,
    // the one after it values left over.
    for (names->GoToFirst(), values->GoToFirst(); !names->IsEnd(); names->GoToNext(), values->GoToNext())
    {
        EXPECT_FALSE(values->IsEnd());
        // emplace keeps the first entry and returns false for a repeated name, so a second visit
        // fails here instead of vanishing into the map.
        EXPECT_TRUE(entries.emplace(names->GetValue(), values->GetValue()).second) << "visited twice: " << names->GetValue();
    }
    EXPECT_TRUE(values->IsEnd());
    return entries;
}

TEST(CNamedAttributes, GetSetRemoveClear)
{
    CNamedAttributes attributes;
    EXPECT_EQ(nullptr, attributes.GetValue("missing"));
    EXPECT_EQ(nullptr, attributes.GetValue(nullptr));

    attributes.SetValue("empty", "");
    // A null value still makes an entry, so its lookup below is not null; a null name makes none.
    attributes.SetValue("null", nullptr);
    attributes.SetValue("x", "1");
    attributes.SetValue("X", "2");
    attributes.SetValue(nullptr, "ignored");
    EXPECT_STREQ("", attributes.GetValue("empty"));
    EXPECT_STREQ("", attributes.GetValue("null"));
    EXPECT_STREQ("1", attributes.GetValue("x"));
    EXPECT_STREQ("2", attributes.GetValue("X")); // names are case-sensitive

    attributes.SetValue("x", "replaced");
    EXPECT_STREQ("replaced", attributes.GetValue("x"));

    // The contents before a set and remove of the same name, which must leave no trace. Removing
    // an absent or a null name must not disturb the other entries either.
    const std::map<std::string, std::string> before = Entries(attributes);
    attributes.SetValue("new", "v");
    attributes.Remove("new");
    attributes.Remove("never there");
    attributes.Remove(nullptr);
    EXPECT_EQ(before, Entries(attributes));

    attributes.Clear();
    EXPECT_TRUE(Entries(attributes).empty());
    EXPECT_EQ(nullptr, attributes.GetValue("x"));
}

TEST(CNamedAttributes, IteratorsVisitEveryEntryOnceAndStayPaired)
{
    CNamedAttributes attributes;
    std::map<std::string, std::string> expected;
    // Every name gets a different value, so an iterator that slipped by one entry would pair name1
    // with value0 or value6 instead of value3 and break the comparison.
    for (int i = 0; i < 200; ++i)
    {
        const std::string name = "name" + std::to_string(i);
        const std::string value = "value" + std::to_string(i * 3);
        attributes.SetValue(name.c_str(), value.c_str());
        expected[name] = value;
    }
    EXPECT_EQ(expected, Entries(attributes));
}

TEST(CNamedAttributes, CopiesKeepTheirOwnEntries)
{
    CNamedAttributes source;
    source.SetValue("a", "1");
    source.SetValue("b", "2");

    CNamedAttributes copy(source);
    // The reference's static type picks the constructor that takes the interface, so both ways of
    // copying are covered. Both copies are made before "a" changes in the source and must still
    // hold "1" afterwards.
    const IConstNamedAttributes& asInterface = source;
    CNamedAttributes fromInterface(asInterface);
    source.SetValue("a", "changed");
    EXPECT_STREQ("1", copy.GetValue("a"));
    EXPECT_STREQ("2", fromInterface.GetValue("b"));
    EXPECT_STREQ("1", fromInterface.GetValue("a"));

    CNamedAttributes target;
    target.SetValue("c", "3");
    target.SetValue("a", "old");
    // CopyFrom merges and does not clear first: "a" is overwritten, "b" is added, and "c", which
    // only the target has, survives.
    target.CopyFrom(source);
    EXPECT_EQ((std::map<std::string, std::string>{{"a", "changed"}, {"b", "2"}, {"c", "3"}}), Entries(target));
}

TEST(CNamedAttributes, KeepsNamesApartAndInOrder)
{
    CNamedAttributes attributes;
    // The two names have the same text hash; an ordered set does not care.
    attributes.SetValue("i12", "a");
    attributes.SetValue("i07", "b");
    // Setting a name again replaces its value in place: "i12" goes from "a" to "c" and shows up
    // once in the order below.
    attributes.SetValue("i12", "c");
    attributes.SetValue(nullptr, "ignored");
    attributes.SetValue("empty", nullptr);
    EXPECT_STREQ("c", attributes.GetValue("i12"));
    EXPECT_STREQ("b", attributes.GetValue("i07"));
    EXPECT_STREQ("", attributes.GetValue("empty"));
    EXPECT_EQ(nullptr, attributes.GetValue(nullptr));

    // Names come out sorted by their characters, not in the order they were set: "i12" went in
    // first but follows "i07", as '1' is greater than '0'.
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::string order;
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        order += std::string(names->GetValue()) + ";";
    EXPECT_EQ("empty;i07;i12;", order);

    attributes.Remove("i07");
    attributes.Remove(nullptr);
    EXPECT_EQ((std::map<std::string, std::string>{{"empty", ""}, {"i12", "c"}}), Entries(attributes));
    CNamedAttributes copy(attributes);
    EXPECT_EQ(Entries(attributes), Entries(copy));
    attributes.Clear();
    EXPECT_EQ((std::map<std::string, std::string>{}), Entries(attributes));
}

TEST(NamedAttributeReaders, IntegersAndFloats)
{
    CNamedAttributes attributes;
    attributes.SetValue("px", "12px");
    attributes.SetValue("signed", "  -7");
    attributes.SetValue("word", "px");
    attributes.SetValue("empty", "");
    attributes.SetValue("half", "0.5");
    attributes.SetValue("exp", "1e3x");

    // The number at the start counts and the rest is ignored, so "12px" gives 12; leading blanks
    // and a sign are accepted. The default is for texts with no number at the start.
    EXPECT_EQ(12, GetIntAttribute(attributes, "px", -1));
    EXPECT_EQ(-7, GetIntAttribute(attributes, "signed", -1));
    EXPECT_EQ(-1, GetIntAttribute(attributes, "word", -1));
    EXPECT_EQ(-1, GetIntAttribute(attributes, "empty", -1));
    EXPECT_EQ(-1, GetIntAttribute(attributes, "missing", -1));
    // The integer reader stops at the point of "0.5" and returns the 0 it has read, not the
    // default.
    EXPECT_EQ(0, GetIntAttribute(attributes, "half", -1));

    EXPECT_FLOAT_EQ(0.5f, GetFloatAttribute(attributes, "half", -1.0f));
    // The exponent belongs to the number: "1e3x" reads as 1e3, which is 1000, and the "x" is
    // dropped.
    EXPECT_FLOAT_EQ(1000.0f, GetFloatAttribute(attributes, "exp", -1.0f));
    EXPECT_FLOAT_EQ(12.0f, GetFloatAttribute(attributes, "px", -1.0f));
    EXPECT_FLOAT_EQ(-1.0f, GetFloatAttribute(attributes, "word", -1.0f));
    EXPECT_FLOAT_EQ(-1.0f, GetFloatAttribute(attributes, "missing", -1.0f));
}

TEST(NamedAttributeReaders, Colors)
{
    struct Case
    {
        const char* value;
        unsigned char r, g, b;
    };
    // Three different nonzero components tell the default from black and would show swapped
    // channels.
    const CRGBColor fallback{1, 2, 3};
    // Each pair of hex digits is one channel, in either case: ff is 255, 80 is 128, 00 is 0. The
    // number sign decides about the default: once it is there, digits that cannot be read give
    // black, not the fallback.
    const Case cases[] = {
        {"#ff8000", 255, 128, 0},
        {"#FF8000", 255, 128, 0},
        {"#000000", 0, 0, 0},
        {"#0a0b0c", 10, 11, 12},
        {"ff8000", 1, 2, 3}, // no number sign: the default
        {"#", 0, 0, 0},
        {"#zz", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CNamedAttributes attributes;
        attributes.SetValue("color", c.value);
        const CRGBColor color = GetColorAttribute(attributes, "color", fallback);
        EXPECT_EQ(c.r, color.r) << c.value;
        EXPECT_EQ(c.g, color.g) << c.value;
        EXPECT_EQ(c.b, color.b) << c.value;
    }
    CNamedAttributes none;
    EXPECT_EQ(3, GetColorAttribute(none, "color", fallback).b);
}

TEST(NamedAttributeReaders, PathsAndEquality)
{
    CNamedAttributes attributes;
    // The literal holds two backslashes at run time; the path comes back with one forward slash in
    // their place.
    attributes.SetValue("file", "images\\\\knob.png");
    attributes.SetValue("rooted", "/abs//x.png");

    struct Case
    {
        const char* name;
        const char* base;
        const char* path;
    };
    // Base and value are joined by exactly one slash, whether or not the base ends in one. A value
    // that starts with a slash is still placed under the base: "/skins" and "/abs//x.png" give
    // "/skins/abs/x.png". With a null base the value stands alone.
    const Case cases[] = {
        {"file", "/skins/", "/skins/images/knob.png"},
        {"file", "/skins", "/skins/images/knob.png"},
        {"file", "", "images/knob.png"},
        {"file", nullptr, "images/knob.png"},
        {"rooted", "/skins", "/skins/abs/x.png"},
    };
    for (const Case& c : cases)
    {
        // The caller owns the returned array and must free it with delete[], which this unique_ptr
        // does.
        std::unique_ptr<char[]> path(GetPathAttribute(attributes, c.name, c.base));
        ASSERT_NE(nullptr, path);
        EXPECT_STREQ(c.path, path.get());
    }
    EXPECT_EQ(nullptr, GetPathAttribute(attributes, "missing", "/skins"));

    // The comparison is with the stored text, double slash included, not with the normalized path,
    // and it is case-sensitive.
    EXPECT_TRUE(IsAttributeEqual(attributes, "rooted", "/abs//x.png"));
    EXPECT_FALSE(IsAttributeEqual(attributes, "rooted", "/ABS//x.png"));
    EXPECT_FALSE(IsAttributeEqual(attributes, "missing", ""));

    attributes.SetValue("empty", "");
    EXPECT_STREQ("/abs//x.png", GetNonEmptyAttribute(attributes, "rooted"));
    EXPECT_EQ(nullptr, GetNonEmptyAttribute(attributes, "empty"));
    EXPECT_EQ(nullptr, GetNonEmptyAttribute(attributes, "missing"));
}

TEST(SubstituteVariables, ReplacesReferencesToKnownVariables)
{
    CNamedAttributes variables;
    variables.SetValue("a", "1");
    variables.SetValue("b", "2");
    variables.SetValue("self", "$a$"); // inserted texts are not scanned again
    variables.SetValue("long", "a much longer value");

    struct Case
    {
        const char* text;
        const char* result;
        bool replaced;
    };
    // A delimiter that closes an unknown name can still open the next reference: in "50$ off $a$"
    // the text between the first two signs is no variable, so it stays, and the second sign then
    // opens "$a$", giving "50$ off 1".
    const Case cases[] = {
        {"x$a$y", "x1y", true},
        {"$a$ and $b$", "1 and 2", true},
        {"$a$$b$", "12", true},
        {"50$ off $a$", "50$ off 1", true},
        {"$self$", "$a$", true},
        {"[$long$]", "[a much longer value]", true},
        {"$a$$", "1$", true},
        {"no delimiter", "no delimiter", false},
        {"one $ only", "one $ only", false},
        {"$unknown$ and $other$", "$unknown$ and $other$", false}, // unset references stay
        {"$$", "$$", false},
        {"", "", false},
    };
    for (const Case& c : cases)
    {
        CCharString text(c.text);
        EXPECT_EQ(c.replaced, SubstituteVariables(variables, text, '$')) << c.text;
        EXPECT_STREQ(c.result, text.GetString()) << c.text;
    }
}

TEST(SubstituteVariables, OverlappingReferencesStillGiveAText)
{
    // The closing delimiter of one reference is the opening of the next.
    CNamedAttributes variables;
    variables.SetValue("a", "1");
    variables.SetValue("b", "2");
    variables.SetValue("c", "3");
    variables.SetValue("", "E");

    struct Case
    {
        const char* text;
        const char* result;
    };
    // In "$a$b$" the middle sign closes "$a$" and opens "$b$", so both resolve and no sign is
    // left: "12". A resolved reference therefore does not use up its closing delimiter for the one
    // after it.
    const Case cases[] = {
        {"$a$b$", "12"},
        {"$a$b$c$", "123"},
        {"x$a$b$y", "x12y"},
        {"$a$$b$", "1E2"},
        {"$$$", "EE"},
    };
    for (const Case& c : cases)
    {
        CCharString text(c.text);
        EXPECT_TRUE(SubstituteVariables(variables, text, '$')) << c.text;
        EXPECT_STREQ(c.result, text.GetString()) << c.text;
    }
}

TEST(SubstituteVariables, AttributeValuesChangeOnlyWhereReferencesResolve)
{
    CNamedAttributes variables;
    variables.SetValue("w", "40");
    CNamedAttributes attributes;
    attributes.SetValue("width", "$w$px");
    attributes.SetValue("height", "$h$px");
    // Only values are substituted; a name that looks like a reference to a known variable keeps
    // its text.
    attributes.SetValue("$w$", "name untouched");

    EXPECT_TRUE(SubstituteAttributeVariables(variables, attributes, '$'));
    EXPECT_EQ((std::map<std::string, std::string>{{"width", "40px"}, {"height", "$h$px"}, {"$w$", "name untouched"}}), Entries(attributes));
    // A second pass finds nothing to do: "$h$" is still unset and the resolved width holds no
    // reference, so the result is false although a reference remains.
    EXPECT_FALSE(SubstituteAttributeVariables(variables, attributes, '$'));
}

TEST(SubstituteVariables, BoundedResultsAreNeverBuilt)
{
    CNamedAttributes variables;
    variables.SetValue("a", "12345");
    struct Case
    {
        const char* text;
        int maxLength;
        const char* result;
        bool replaced;
        bool tooLong;
    };
    // The limit applies to the whole result and includes the limit itself: two times five
    // characters fit in 10 but not in 9. A result over it leaves the text as it was, with no
    // partial replacement. "$b$ stays long" exceeds its limit of 3 but is not reported, since
    // nothing in it is replaced.
    const Case cases[] = {
        {"$a$$a$", 10, "1234512345", true, false},
        {"$a$$a$", 9, "$a$$a$", false, true},
        {"x$a$", 5, "x$a$", false, true},
        {"$a$xyz", 7, "$a$xyz", false, true}, // the text after the last reference counts too
        {"$b$ stays long", 3, "$b$ stays long", false, false},
    };
    for (const Case& c : cases)
    {
        CCharString text(c.text);
        // Starts as the opposite of what is expected, so the test fails unless the call writes the
        // flag in both outcomes.
        bool tooLong = !c.tooLong;
        EXPECT_EQ(c.replaced, SubstituteVariables(variables, text, '$', c.maxLength, tooLong)) << c.text;
        EXPECT_EQ(c.tooLong, tooLong) << c.text;
        EXPECT_STREQ(c.result, text.GetString()) << c.text;
    }

    // Only the value that would grow too long keeps its text.
    CNamedAttributes attributes;
    attributes.SetValue("short", "$a$");
    attributes.SetValue("long", "$a$$a$$a$");
    bool tooLong = false;
    // The limit holds for each value by itself: "short" becomes 5 characters and fits in 8, "long"
    // would become 15 and stays. One call can therefore return true and set tooLong as well.
    EXPECT_TRUE(SubstituteAttributeVariables(variables, attributes, '$', 8, tooLong));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ((std::map<std::string, std::string>{{"short", "12345"}, {"long", "$a$$a$$a$"}}), Entries(attributes));
}

} // namespace

} // namespace NamedAttributesTests
