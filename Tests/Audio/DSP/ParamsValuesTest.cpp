/*
 * Checks the containers that hold parameter values: a bounds-tolerant vector, a window onto part
 * of another vector, and a stack of such vectors, one per order of variation. The tests fix what
 * happens at the edges, namely reads and writes out of range, negative sizes and trailing zero
 * orders. They also fix which values and capacity outlive a resize.
 */
#include "Zelvo/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace ParamsValuesTests {

using namespace Zelvo::Audio::DSP;

namespace {

// Writes order k of a variations object.
void SetOrder(CDynamicParamsVariations& variations, int order, std::initializer_list<float> values)
{
    int i = 0;
    for (float v : values)
        variations.GetOrder(order).SetValue(i++, v);
}

} // namespace

TEST(ParamsValues, ReadsZeroAndIgnoresWritesOutsideItsRange)
{
    CParamsValues values(3);
    // New values start at zero, and an index on either side of the range reads zero too.
    for (int i : {0, 1, 2, -1, 3})
        EXPECT_EQ(0.0f, values.GetValue(i)) << i;
    values.SetValue(3, 5.0f);
    values.SetValue(-1, 5.0f);
    values.SetValue(1, 2.5f);
    EXPECT_EQ(2.5f, values.GetValue(1));
    EXPECT_EQ(0.0f, values.GetValue(3));

    const float initial[] = {1, 2};
    const CParamsValues copied(2, initial);
    // The cast picks the constructor taking the interface; without it the copy constructor would
    // be chosen.
    const CParamsValues fromVector(static_cast<const Zelvo::Containers::IConstValueVector<float>&>(copied));
    EXPECT_EQ(2.0f, fromVector.GetValue(1));
    CParamsValues assigned;
    assigned = fromVector;
    EXPECT_EQ(2, assigned.GetCount());
    EXPECT_EQ(1.0f, assigned.GetValue(0));

    // A negative count is treated as zero.
    const CParamsValues negative(-4);
    EXPECT_EQ(0, negative.GetCount());
    EXPECT_EQ(0.0f, negative.GetValue(0));
}

TEST(ParamsValues, DeMuxShowsAWindowOfItsSource)
{
    CParamsValues source(10);
    for (int i = 0; i < 10; ++i)
        source.SetValue(i, static_cast<float>(i));
    CConstParamsValuesDeMux window(source);
    EXPECT_EQ(10, window.GetCount());
    // The arguments are start and length, so window index i reads source index 4 + i.
    window.SetRange(4, 3);
    EXPECT_EQ(3, window.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<float>(4 + i), window.GetValue(i));
    // Writing through the window leaves the source unchanged.
    window.SetValue(0, 99.0f);
    EXPECT_EQ(4.0f, source.GetValue(4));
    // Beyond the source the source's own rule applies.
    window.SetRange(9, 3);
    EXPECT_EQ(0.0f, window.GetValue(2));
}

TEST(ParamsVariations, TrimDropsTrailingAllZeroOrdersButNeverTheFirst)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero is tested exactly, with no tolerance: 1e-30 and NaN keep an order, while -0.0 equals
    // zero and does not. In the third case the all-zero order 1 stays, since a non-zero order
    // follows it.
    const struct
    {
        std::initializer_list<float> order1;
        std::initializer_list<float> order2;
        int remaining;
    } cases[] = {
        {{0, 0}, {0, 0}, 1},
        {{0, 0.5f}, {0, 0}, 2},
        {{0, 0}, {0, 1e-30f}, 3},
        {{0, 0}, {-0.0f, 0}, 1},
        {{0, 0}, {nan, 0}, 3},
    };
    for (const auto& c : cases)
    {
        // Trim lowers the order count, so each case starts from a fresh object.
        CDynamicParamsVariations variations(3, 2);
        SetOrder(variations, 0, {0, 0});
        SetOrder(variations, 1, c.order1);
        SetOrder(variations, 2, c.order2);
        variations.Trim();
        EXPECT_EQ(c.remaining, variations.GetCount()) << c.remaining;
    }

    // With a single order there is nothing to drop, even if it is all zero.
    CDynamicParamsVariations single(1, 2);
    SetOrder(single, 0, {0, 0});
    single.Trim();
    EXPECT_EQ(1, single.GetCount());

    // Orders without values count as all zero.
    CDynamicParamsVariations empty(3, 0);
    empty.Trim();
    EXPECT_EQ(1, empty.GetCount());
}

TEST(ParamsVariations, ResizingReusesMemory)
{
    CDynamicParamsVariations variations(2, 3);
    SetOrder(variations, 1, {1, 2, 3});
    // Lowering the count only takes order 1 out of use; its 1, 2, 3 are still there when the count
    // returns to 2.
    variations.SetOrderCount(1);
    variations.SetOrderCount(2);
    EXPECT_EQ(3.0f, variations.GetVariation(1).GetValue(2)) << "an order coming back into use keeps its values";

    variations.SetParamCount(5);
    EXPECT_EQ(5, variations.GetVariation(0).GetCount());
    EXPECT_EQ(2.0f, variations.GetVariation(1).GetValue(1));
    // Shrinking lowers the count but not the capacity, which stays at the 5 reached before.
    variations.SetParamCount(1);
    EXPECT_EQ(5, variations.GetOrder(0).GetCapacity());

    // Reserved room is used without touching what is in use.
    CDynamicParamsVariations scratch(0, 0);
    // Reserving changes capacity alone, so the order count is still 0 afterwards.
    scratch.Reserve(3, 8);
    EXPECT_EQ(0, scratch.GetCount());
    scratch.SetOrderCount(3);
    scratch.SetParamCount(8);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(8, scratch.GetOrder(k).GetCapacity()) << k;
}

} // namespace ParamsValuesTests
