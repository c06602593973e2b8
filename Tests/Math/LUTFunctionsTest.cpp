/*
 * Checks the lookup-table functions: nearest, linear, spline and the two circular splines. The
 * tests fill small tables by hand or from a curve, then compare Evaluate with known entries or
 * with a plain spline over the same data. They also cover how the circular offset survives
 * resizing and storage, and whether objects read back through the factory or cloned evaluate like
 * their source.
 */
#include "Zelvo/Math/LUTFunctions.h"
#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace LUTFunctionsTests {

using namespace Zelvo::Math;
using Zelvo::Serialization::CMemDataObject;

namespace {

// The four values differ from one another, so a result equal to one of them tells which entry was
// read.
const float E[] = {2, 5, 3, 7}; // e0 to e3

// Overwrites the table from index 0 up. The function must already have at least as many entries as
// are passed in.
template <class TFunction>
void Fill(TFunction& function, const std::vector<float>& entries)
{
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        function.GetTable().SetValue(i, entries[i]);
}

// Four entries over 0 to 3 put entry i at x = i, so an offset of 1 moves each reading by exactly
// one unit of x.
CCircularSplineLUTFunction MakeCircular(int offset)
{
    CCircularSplineLUTFunction function(4, nullptr, 0, 3);
    Fill(function, {E[0], E[1], E[2], E[3]});
    function.SetOffset(offset);
    return function;
}

// The factory hands out an untyped pointer to the interface asked for, so the cast must name that
// same interface. The caller owns the result, which the round-trip test checks for null.
std::unique_ptr<IFunction> CreateFromFactory(const char* classID)
{
    return std::unique_ptr<IFunction>(static_cast<IFunction*>(Zelvo::Runtime::CreateRegisteredObject(classID, IFunction::InterfaceID())));
}

TEST(LUTFunctionsTest, CircularTableRotatesByWholeEntries)
{
    const CCircularSplineLUTFunction function = MakeCircular(1);
    EXPECT_EQ(function.Evaluate(0), E[1]);
    EXPECT_EQ(function.Evaluate(2), E[3]);
    EXPECT_EQ(function.Evaluate(2.5f), E[3]); // holds between the last entry and the wrap
    EXPECT_EQ(function.Evaluate(3), E[0]);    // position 4 wraps to 0

    const CCircularSplineLUTFunction unrotated = MakeCircular(0);
    CSplineLUTFunction plain(4, nullptr, 0, 3);
    Fill(plain, {E[0], E[1], E[2], E[3]});
    // The range reaches one unit past both ends, so the two must agree outside the table too. A
    // step of 1/8 is exact in binary and the loop does not drift.
    for (float x = -1; x <= 4; x += 0.125f)
        EXPECT_EQ(unrotated.Evaluate(x), plain.Evaluate(x)) << x;
}

TEST(LUTFunctionsTest, CircularSetCountResizesTheTableAndKeepsTheOffset)
{
    CCircularSplineLUTFunction function = MakeCircular(1);
    function.SetCount(8);
    EXPECT_EQ(function.GetCount(), 8);
    EXPECT_EQ(function.GetTable().GetCount(), 8);
    EXPECT_EQ(function.GetOffset(), 1);
}

TEST(LUTFunctionsTest, AStoredOffsetOutsideTheTableIsWrappedWhereUsed)
{
    const CCircularSplineLUTFunction reference = MakeCircular(1);
    // Each of these equals 1 modulo 4, so each must act like an offset of 1: -3 = 1 - 4, and
    // -2147483647 = 1 - 4 * 536870912. The large ones check the wrapping far from the table size.
    for (int offset : {5, -3, 1 + 4 * 1000000, -2147483647})
    {
        CMemDataObject stream;
        CCircularSplineLUTFunction source = MakeCircular(0);
        source.Serialize(stream);
        // Replaces the offset of 0 that the source has just stored, so it must come after
        // Serialize.
        stream.WriteInt("offset", offset);

        CCircularSplineLUTFunction function;
        ASSERT_TRUE(function.DeSerialize(stream)) << offset;
        EXPECT_EQ(function.GetOffset(), offset); // kept as stored, so it round-trips
        for (float x = -1; x <= 4; x += 0.25f)
            EXPECT_EQ(function.Evaluate(x), reference.Evaluate(x)) << offset << " at " << x;
    }

    // The count can change after the offset was set.
    CCircularSplineLUTFunction shrunk = MakeCircular(3);
    // Offset 3 wraps to 1 in a table of 2, and resizing keeps the first entries, so x = 0 reads
    // e1.
    shrunk.SetCount(2);
    EXPECT_EQ(shrunk.Evaluate(0), E[1]);
}

TEST(LUTFunctionsTest, CircularReadWithoutOffsetKeepsItTakesTheCountAndFails)
{
    // A plain spline stores a table but no offset, which gives the circular class a record with
    // that entry absent.
    CMemDataObject stream;
    CSplineLUTFunction source(3, nullptr, 0, 2);
    Fill(source, {1, 2, 3});
    ASSERT_TRUE(source.Serialize(stream));

    CCircularSplineLUTFunction function = MakeCircular(2);
    // A failed read is not undone: the count of 3 has been taken over although the result is
    // false.
    EXPECT_FALSE(function.DeSerialize(stream));
    EXPECT_EQ(function.GetOffset(), 2);
    EXPECT_EQ(function.GetCount(), 3);
}

TEST(LUTFunctionsTest, DeprecatedCircularWrapsOnceByThePeriod)
{
    // Entries equal to their abscissa show where the table is read.
    CDeprecatedCircularSplineLUTFunction function(4, nullptr, 0, 3);
    Fill(function, {0, 1, 2, 3});
    function.SetOffsetValue(1);
    CSplineLUTFunction table(4, nullptr, 0, 3);
    Fill(table, {0, 1, 2, 3});

    // The offset is in units of x and the period is 3. 2.5 + 1 = 3.5 wraps to 0.5, and 5 + 1 = 6
    // to 3. 6 + 1 = 7 wraps once to 4, beyond the end, and reads as at 3. -2 + 1 = -1 is not
    // wrapped upwards and reads as at 0.
    const struct { float x, readAt; } cases[] = {{2.5f, 0.5f}, {5, 3}, {6, 3}, {-2, 0}, {0.5f, 1.5f}};
    for (const auto& c : cases)
        EXPECT_EQ(function.Evaluate(c.x), table.Evaluate(c.readAt)) << c.x;
}

TEST(LUTFunctionsTest, EmptyTablesEvaluateToZero)
{
    EXPECT_EQ(CNearestLUTFunction().Evaluate(1), 0);
    EXPECT_EQ(CLinearLUTFunction().Evaluate(1), 0);
    EXPECT_EQ(CSplineLUTFunction().Evaluate(1), 0);
    EXPECT_EQ(CCircularSplineLUTFunction().Evaluate(1), 0);
    EXPECT_EQ(CDeprecatedCircularSplineLUTFunction().Evaluate(1), 0);
}

float Ramp(float x) { return x * x - 3 * x; }

// Each class, written and read back into an object the factory made from its
// identifier, evaluates identically.
template <class TFunction>
void ExpectRoundTripThroughFactory(TFunction& source)
{
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    std::unique_ptr<IFunction> copy = CreateFromFactory(source.GetTypeID());
    ASSERT_NE(copy, nullptr) << source.GetTypeID();
    ASSERT_TRUE(copy->DeSerialize(stream));
    EXPECT_STREQ(copy->GetTypeID(), TFunction::ClassID());
    std::unique_ptr<IFunction> clone(source.Clone());
    // The span exceeds the table's -1 to 5 by one unit on both sides, so behaviour beyond the ends
    // is compared as well.
    for (float x = -2; x <= 6; x += 0.0625f)
    {
        EXPECT_EQ(copy->Evaluate(x), source.Evaluate(x)) << TFunction::ClassID() << " at " << x;
        EXPECT_EQ(clone->Evaluate(x), source.Evaluate(x)) << TFunction::ClassID() << " at " << x;
    }
}

TEST(LUTFunctionsTest, EveryKindRoundTripsThroughTheFactoryAndClones)
{
    CNearestLUTFunction nearest(9, &Ramp, -1, 5);
    CLinearLUTFunction linear(9, &Ramp, -1, 5);
    CSplineLUTFunction spline(9, &Ramp, -1, 5);
    CCircularSplineLUTFunction circular(9, &Ramp, -1, 5);
    // The offsets are not 0, so a copy that lost its offset would evaluate differently.
    circular.SetOffset(4);
    CDeprecatedCircularSplineLUTFunction deprecated(9, &Ramp, -1, 5);
    deprecated.SetOffsetValue(2.5f);
    ExpectRoundTripThroughFactory(nearest);
    ExpectRoundTripThroughFactory(linear);
    ExpectRoundTripThroughFactory(spline);
    ExpectRoundTripThroughFactory(circular);
    ExpectRoundTripThroughFactory(deprecated);
}

TEST(LUTFunctionsTest, AClonesTableIsItsOwn)
{
    CSplineLUTFunction source(3, nullptr, 0, 2);
    Fill(source, {1, 2, 3});
    std::unique_ptr<IFunction> clone(source.Clone());
    // Changed after cloning: had the two shared a table, the clone would give 10 at x = 1.
    source.GetTable().SetValue(1, 10);
    EXPECT_EQ(clone->Evaluate(1), 2);
}

} // namespace

} // namespace LUTFunctionsTests
