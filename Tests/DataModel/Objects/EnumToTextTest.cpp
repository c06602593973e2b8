/*
 * Tests the formatter that turns a number into a name from a semicolon-separated list, where the
 * first name stands for a given first value. A table of values covers rounding to the nearest
 * item, empty names and numbers far outside the list; the other tests cover the item count and the
 * independence of clones.
 */
#include "Zelvo/DataModel/Objects/EnumToText.h"

#include "DataModel/Objects/ValueTextHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace EnumToTextTests {

using namespace Zelvo::DataModel::Objects;

namespace {

TEST(EnumToText, NamesTheNearestValueAndReportsValuesOutsideTheList)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // The index is the distance from the first value, plus 0.5, truncated: 0.6 gives 1.1 and so
    // item 1, while -1.6 gives -1.1 and so no item. The rows with INT_MIN and INT_MAX have
    // distances or values near or beyond the range of int, and must end out of bounds instead of
    // wrapping round to a valid index. NaN fails ordered comparisons, so it needs its own row.
    const struct
    {
        const char* names;
        int firstValue;
        float value;
        const char* expected;
    } cases[] = {
        {"Off;On", 0, 0.0f, "Off"},
        {"Off;On", 0, 0.4f, "Off"},
        {"Off;On", 0, 0.6f, "On"},
        {"Off;On", 0, 1.0f, "On"},
        {"Off;On", 0, 2.0f, "Out Of Bounds"},
        {"Off;On", 0, -0.7f, "Off"},  // -0.2 truncates toward zero
        {"Off;On", 0, -1.6f, "Out Of Bounds"},
        {"Off;On", 1, 1.0f, "Off"},
        {"Off;On", 1, 0.0f, "Out Of Bounds"},
        {"a;;b", 0, 1.0f, ""},
        {"a;;b", 0, 2.0f, "b"},
        {"a;", 0, 1.0f, ""},
        {"a;", 0, 2.0f, "Out Of Bounds"},
        {"", 0, 0.0f, "Out Of Bounds"},
        {nullptr, 0, 0.0f, "Out Of Bounds"},
        {"Off;On", 0, std::nanf(""), "Out Of Bounds"},
        {"Off;On", 0, infinity, "Out Of Bounds"},
        {"Off;On", 0, -infinity, "Out Of Bounds"},
        {"Off;On", 0, 3.0e9f, "Out Of Bounds"},
        {"Off;On", INT_MIN, 2.0e9f, "Out Of Bounds"},
        {"Off;On", INT_MAX, -2.0e9f, "Out Of Bounds"},
        {"Off;On", INT_MAX, 2147483520.0f, "Out Of Bounds"},
    };
    for (const auto& c : cases)
    {
        const CEnumToText formatter(c.names, c.firstValue);
        EXPECT_EQ(c.expected, TextOf(formatter, c.value))
            << (c.names != nullptr ? c.names : "(null)") << " from " << c.firstValue << " at " << c.value;
    }
}

// The count is the number of separators plus one, so leading, trailing and doubled separators give
// empty names. The empty list is the exception with 0, not 1.
TEST(EnumToText, EveryItemOfTheListIsAName)
{
    const struct
    {
        const char* names;
        int count;
    } cases[] = {{"", 0}, {"a", 1}, {"a;", 2}, {";a", 2}, {"a;;b", 3}, {";", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.count, CEnumToText(c.names, 0).GetCount()) << c.names;
}

TEST(EnumToText, ClonesAndRenamesKeepEachListApart)
{
    CEnumToText formatter("Low;Mid;High", 1);
    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    // The clone keeps both its names and its first value: 2 is index 1 there, "Mid". In the
    // renamed formatter, now starting at 0, the same 2 lies past "B".
    formatter.SetNames("A;B", 0);
    EXPECT_EQ("Mid", TextOf(*clone, 2.0f));
    EXPECT_EQ("Out Of Bounds", TextOf(formatter, 2.0f));
    EXPECT_EQ("B", TextOf(formatter, 1.0f));
}

} // namespace

} // namespace EnumToTextTests
