/*
 * Exercises a parser that keeps element definitions, each made of a base element name and default
 * attributes. Expand resolves one step: it adds the defaults that the given attributes lack and
 * returns the base name, or null when the element has no definition. The tests follow such chains
 * to their end, then check which definitions are refused or replaced, with the messages logged,
 * and finally store the definitions and load them into another parser.
 */
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/SkinEngine/DefineParser.h"

#include "SkinEngine/SkinTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace DefineParserTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::Attributes;
using SkinTest::FormatAttributes;
using SkinTest::Messages;
using testing::ElementsAre;

namespace {

class DefineParserTest : public testing::Test
{
protected:
    DefineParserTest() : definitions(&log) {}

    // The base element and the attributes an element of that name reaches its handler with,
    // following the chain of definitions as the parser does.
    std::string Dispatch(const char* name, Containers::CNamedAttributes attributes) const
    {
        std::string reached = name;
        // Ends only when Expand returns null, so the definitions must not form a loop. The
        // attributes are a by-value copy, so the merging stays out of the caller's set.
        while (const char* base = definitions.Expand(reached.c_str(), attributes))
            reached = base;
        return reached + FormatAttributes(attributes);
    }

    // Declared before the parser, which takes its address, so the log also outlives it.
    CoreUtilities::CMemMessageLog log;
    CDefineParser definitions;
};

TEST_F(DefineParserTest, ElementsGetTheDefaultsTheyLackNearestFirst)
{
    definitions.Define("B", Attributes({{"base_type", "A"}, {"x", "b"}, {"y", "b"}, {"z", "b"}}));
    definitions.Define("C", Attributes({{"base_type", "B"}, {"x", "c"}}));
    EXPECT_STREQ("B", definitions.GetBaseType("C"));
    EXPECT_EQ(nullptr, definitions.GetBaseType("A"));

    // C adds base_type=B and x=c; then B finds base_type, x and z already present and adds only
    // y=b. The caller's z=own therefore survives both steps.
    EXPECT_EQ("A{base_type=B,x=c,y=b,z=own}", Dispatch("C", Attributes({{"z", "own"}})));
    EXPECT_EQ("A{base_type=A,x=b,y=b,z=b}", Dispatch("B", Containers::CNamedAttributes()));
    EXPECT_EQ("A{q=1}", Dispatch("A", Attributes({{"q", "1"}})));

    definitions.Undefine("B");
    definitions.Undefine("UNKNOWN");
    // With B undefined the chain stops there, so y and z are no longer filled in.
    EXPECT_EQ("B{base_type=B,x=c}", Dispatch("C", Containers::CNamedAttributes()));
    definitions.Clear();
    EXPECT_EQ(nullptr, definitions.GetBaseType("C"));
    EXPECT_THAT(Messages(log), ElementsAre());
}

TEST_F(DefineParserTest, RefusedAndReplacedDefinitions)
{
    definitions.Define("NOBASE", Attributes({{"x", "1"}}));
    definitions.Define("SELF", Attributes({{"base_type", "SELF"}}));
    definitions.Define("D", Attributes({{"base_type", "A"}}));
    definitions.Define("D", Attributes({{"base_type", "D"}}));
    EXPECT_EQ(nullptr, definitions.GetBaseType("NOBASE"));
    EXPECT_EQ(nullptr, definitions.GetBaseType("SELF"));
    // The old definition is gone even though the new one was refused.
    EXPECT_EQ(nullptr, definitions.GetBaseType("D"));
    definitions.Define("D", Attributes({{"base_type", "A"}}));
    definitions.Define("D", Attributes({{"base_type", "E"}}));
    EXPECT_STREQ("E", definitions.GetBaseType("D"));
    // The order counts too: the error for the self-based D comes before both override warnings.
    EXPECT_THAT(Messages(log), ElementsAre(
        "E: NOBASE: invalid definition, the mandatory 'base_type' attribute is not defined",
        "E: SELF: base_type cannot be the same as the defined element name.",
        "E: D: base_type cannot be the same as the defined element name.",
        "W: D: this element has already been defined. The new definition overrides the previous one.",
        "W: D: this element has already been defined. The new definition overrides the previous one."));

    CDefineParser quiet(nullptr);
    // Without a log the refusal still happens, just without a message.
    quiet.Define("NOBASE", Containers::CNamedAttributes());
    EXPECT_EQ(nullptr, quiet.GetBaseType("NOBASE"));
}

TEST_F(DefineParserTest, StoredDefinitionsReadBackAlike)
{
    definitions.Define("B", Attributes({{"base_type", "A"}, {"x", "b"}}));
    // The escape ends before the s because s is not a hexadecimal digit; a letter from a to f
    // there would be read as part of it.
    definitions.Define("C", Attributes({{"base_type", "B"}, {"label", "\xC2\xB5s"}}));
    Serialization::CMemDataObject stored;
    ASSERT_TRUE(definitions.Serialize(stored));

    CDefineParser reloaded(&log);
    // Defined before loading so that the stored C meets a taken name. Loading keeps the existing
    // definition, whereas Define replaces it.
    reloaded.Define("C", Attributes({{"base_type", "KEPT"}}));
    ASSERT_TRUE(reloaded.DeSerialize(stored));
    // A second load finds both names taken and still succeeds.
    ASSERT_TRUE(reloaded.DeSerialize(stored));
    EXPECT_STREQ("A", reloaded.GetBaseType("B"));
    EXPECT_STREQ("KEPT", reloaded.GetBaseType("C"));
    Containers::CNamedAttributes merged;
    reloaded.Expand("B", merged);
    EXPECT_EQ("{base_type=A,x=b}", FormatAttributes(merged));

    Serialization::CMemDataObject broken;
    // The count promises two items but none are written, so loading must fail; a negative count is
    // refused as well.
    broken.WriteInt("itemsCount", 2);
    EXPECT_FALSE(reloaded.DeSerialize(broken));
    broken.WriteInt("itemsCount", -1);
    EXPECT_FALSE(reloaded.DeSerialize(broken));
}

} // namespace

} // namespace DefineParserTests
