/*
 * Checks tables of evenly spaced float samples, read through nearest, linear and spline
 * interpolation, and the loading of such tables from streams. MakeTable builds a table entry by
 * entry and Read chooses the interpolation by kind, so one list of cases serves all three. The
 * later tests write stream content by hand with WriteContent and load it with ReadInto, to check
 * that odd counts, sizes and ranges are either refused or still give reads within the stored
 * entries.
 */
#include "Zelvo/Core/LookupTable.h"
#include "Zelvo/Serialization/LookupTableSerializers.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace LookupTableTests {

using namespace Zelvo::Core;
using Zelvo::Serialization::CMemDataObject;

namespace {

typedef TLookupTable<float, TNearestInterpolator<float, float> > CNearestTable;
typedef TLookupTable<float, TLinearInterpolator<float, float> > CLinearTable;
typedef TLookupTable<float, TConstrainedSplineInterpolator<float, float> > CSplineTable;

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();

template <class TTable>
TTable MakeTable(const std::vector<float>& entries, float min, float max)
{
    // No function is passed to sample, so the loop below supplies the entries.
    TTable table(static_cast<int>(entries.size()), nullptr, min, max);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        table.SetValue(i, entries[i]);
    return table;
}

enum EKind { Nearest, Linear, Spline };

// Builds a new table for each read, so that cases cannot influence one another.
float Read(EKind kind, const std::vector<float>& entries, float min, float max, float x)
{
    switch (kind)
    {
    case Nearest: return MakeTable<CNearestTable>(entries, min, max).Interpolate(x);
    case Linear: return MakeTable<CLinearTable>(entries, min, max).Interpolate(x);
    default: return MakeTable<CSplineTable>(entries, min, max).Interpolate(x);
    }
}

struct SReadCase
{
    EKind kind;
    std::vector<float> entries;
    float min, max, x, expected;
};

TEST(LookupTableTest, ReadsThroughEachInterpolation)
{
    // The spline values match a cubic whose slope at an entry is the harmonic mean of the steps on
    // both sides, and 0 at the ends and at a peak. For {0, 1, 3, 4} the slope at entry 1 is 2 /
    // (1/1 + 1/2) = 4/3, so x = 0.5 gives 0.5 + (0 - 4/3) / 8 = 0.3333.
    const SReadCase cases[] = {
        {Linear, {0, 10, 20}, 0, 2, 0.5f, 5},
        {Linear, {0, 10, 20}, 0, 2, 2, 20},
        {Linear, {0, 10, 20}, 0, 2, 5, 20},
        {Linear, {0, 10, 20}, 0, 2, -1, 0},
        {Nearest, {0, 10, 20}, 0, 2, 0.49f, 0},
        {Nearest, {0, 10, 20}, 0, 2, 0.5f, 10},
        {Nearest, {0, 10, 20}, 0, 2, 2, 20},
        {Spline, {0, 1, 3, 4}, 0, 3, 1.5f, 2},
        {Spline, {0, 1, 3, 4}, 0, 3, 0.5f, 0.3333333f}, // flat start
        {Spline, {0, 1, 3, 4}, 0, 3, 3, 4},
        {Spline, {0, 1, 3, 4}, 0, 3, 7, 4},
        {Spline, {0, 1, 2, 3}, 0, 3, 1.5f, 1.5f},       // a straight line between interior entries
        {Spline, {0, 1, 2, 3}, 0, 3, 2.25f, 2.296875f}, // flattening toward the end
        {Spline, {0, 1, 0}, 0, 2, 0.5f, 0.5f},
        {Spline, {0, 1, 0}, 0, 2, 1, 1},                // no overshoot above the peak
        {Spline, {0, 1, 0}, 0, 2, 0.9f, 0.9720001f},
    };
    // Compared with a tolerance because the sums round in float. On {0, 1, 0} at 0.9 both slopes
    // are 0, which leaves 3 * 0.81 - 2 * 0.729 = 0.972.
    for (const SReadCase& c : cases)
        EXPECT_NEAR(Read(c.kind, c.entries, c.min, c.max, c.x), c.expected, 1e-6f) << "kind " << c.kind << " at " << c.x;
}

TEST(LookupTableTest, DegenerateRangesReadTheFirstEntryAndNaNReadsMin)
{
    for (EKind kind : {Nearest, Linear, Spline})
    {
        // Equal limits leave no width to scale by. The two reads lie below and above the limit of
        // 1, and both give entry 0.
        EXPECT_EQ(Read(kind, {7, 8, 9}, 1, 1, 0.5f), 7) << kind;  // min = max
        EXPECT_EQ(Read(kind, {7, 8, 9}, 1, 1, 5), 7) << kind;
        EXPECT_EQ(Read(kind, {4}, 0, 10, 6), 4) << kind;          // one entry
        EXPECT_EQ(Read(kind, {7, 8, 9}, 0, 2, NaN), 7) << kind;
        // min above max: above max reads the last entry, everything else the first.
        EXPECT_NEAR(Read(kind, {7, 8, 9}, 2, 0, 0.5f), 9, 1e-5f) << kind;
        EXPECT_NEAR(Read(kind, {7, 8, 9}, 2, 0, 3), 9, 1e-5f) << kind;
        EXPECT_NEAR(Read(kind, {7, 8, 9}, 2, 0, 0), 7, 1e-5f) << kind;
        EXPECT_NEAR(Read(kind, {7, 8, 9}, 2, 0, -3), 7, 1e-5f) << kind;
    }
}

float TwiceXPlusOne(float x) { return 2 * x + 1; }

TEST(LookupTableTest, SamplesAFunctionOverItsRange)
{
    // Three entries over [0, 2] are sampled at 0, 1 and 2, so the last sample falls on max itself.
    CSplineTable table(3, &TwiceXPlusOne, 0, 2);
    EXPECT_EQ(table.GetValue(0), 1);
    EXPECT_EQ(table.GetValue(1), 3);
    EXPECT_EQ(table.GetValue(2), 5);
    // GetEntries points at entry 0, so one pad lies before it and two follow the last entry. A pad
    // equal to its neighbour makes the step there 0, in line with the flat ends of the spline
    // reads above.
    EXPECT_EQ(table.GetEntries()[-1], 1); // pads hold the end samples
    EXPECT_EQ(table.GetEntries()[3], 5);
    EXPECT_EQ(table.GetEntries()[4], 5);

    // A single entry has no spacing: it holds the sample at min.
    CLinearTable single(1, &TwiceXPlusOne, 2, 4);
    EXPECT_EQ(single.GetValue(0), 5);
    EXPECT_EQ(single.Interpolate(3), 5);
}

TEST(LookupTableTest, CopiesAreIndependent)
{
    CLinearTable table = MakeTable<CLinearTable>({0, 10, 20}, 0, 2);
    CLinearTable copy(table);
    table.SetValue(1, 100);
    table.SetMax(4);
    EXPECT_EQ(copy.Interpolate(1), 10);
    EXPECT_EQ(copy.GetMax(), 2);
    copy = table;
    // The assignment brings the range along: over [0, 4], x = 2 falls on entry 1, whereas the
    // copy's former range [0, 2] would have read 20 from entry 2.
    EXPECT_EQ(copy.Interpolate(2), 100);
}

TEST(LookupTableTest, SetCountKeepsLeadingEntriesAndRescales)
{
    CLinearTable table = MakeTable<CLinearTable>({0, 10, 20}, 0, 2);
    table.SetCount(5);
    // The two new entries are written before they are read, so the test claims nothing about what
    // SetCount leaves in them.
    table.SetValue(3, 30);
    table.SetValue(4, 40);
    EXPECT_EQ(table.GetCount(), 5);
    EXPECT_EQ(table.GetValue(2), 20);
    // The spacing has gone from 1 to 0.5, so x = 1 now falls on entry 2 instead of entry 1.
    EXPECT_EQ(table.Interpolate(1), 20); // 5 entries over [0, 2]
    EXPECT_EQ(table.Interpolate(2), 40);
}

// Stream content of a table, written by hand so that hostile values can be stored.
void WriteContent(CMemDataObject& stream, float min, float max, int count, const std::vector<float>& values)
{
    stream.WriteFloat("min", min);
    stream.WriteFloat("max", max);
    // The count is stored as given and not taken from values, so a test can make the two disagree.
    stream.WriteInt("valuesCount", count);
    stream.WriteBinary("values", values.data(), static_cast<int>(values.size() * sizeof(float)));
}

// A false result does not mean an untouched table: limits found in the stream stay applied even
// when the entries are missing.
template <class TTable>
bool ReadInto(TTable& table, const CMemDataObject& stream)
{
    Zelvo::Serialization::TLookupTableDeSerializer<TTable> reader(&table);
    return reader.DeSerialize(stream);
}

TEST(LookupTableTest, RoundTripGivesTheWrittenCountRangeEntriesAndPads)
{
    const CSplineTable source = MakeTable<CSplineTable>({3, 1, 4, 1, 5}, -1, 7);
    CMemDataObject stream;
    ASSERT_TRUE(Zelvo::Serialization::TLookupTableSerializer<CSplineTable>(&source).Serialize(stream));

    // Starts with another count and an empty range, so that matching results have to come from the
    // stream.
    CSplineTable target(2, nullptr, 0, 0);
    ASSERT_TRUE(ReadInto(target, stream));
    EXPECT_EQ(target.GetCount(), 5);
    EXPECT_EQ(target.GetMin(), -1);
    EXPECT_EQ(target.GetMax(), 7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(target.GetValue(i), source.GetValue(i));
    // The pads have to follow the loaded entries, or spline reads near the ends would use stale
    // neighbours.
    EXPECT_EQ(target.GetEntries()[-1], 3);
    EXPECT_EQ(target.GetEntries()[5], 5);
    EXPECT_EQ(target.GetEntries()[6], 5);
    // Steps of 0.25 are exact in float, and the loop runs one unit past the range on both sides to
    // cover clamping.
    for (float x = -2; x <= 8; x += 0.25f)
        EXPECT_EQ(target.Interpolate(x), source.Interpolate(x)) << x;
}

TEST(LookupTableTest, StoredEntriesAreLittleEndianFloats)
{
    const CLinearTable source = MakeTable<CLinearTable>({1.0f, -2.5f}, 0, 1);
    CMemDataObject stream;
    Zelvo::Serialization::TLookupTableSerializer<CLinearTable>(&source).Serialize(stream);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(stream.ReadBinary("values", data, size));
    ASSERT_EQ(size, 8);
    const unsigned char expected[] = {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x20, 0xc0};
    EXPECT_EQ(std::memcmp(data, expected, 8), 0);
    // The buffer from ReadBinary belongs to the caller and is released as an array of char.
    delete[] static_cast<char*>(data);
}

TEST(LookupTableTest, ReadingKeepsTheTableWhenTheContentIsIncomplete)
{
    CLinearTable table = MakeTable<CLinearTable>({0, 10, 20, 30}, 0, 3);

    // 12 bytes of values for a count of 4: range applied, entries kept, still true.
    CMemDataObject mismatched;
    WriteContent(mismatched, 1, 2, 4, {5, 6, 7});
    EXPECT_TRUE(ReadInto(table, mismatched));
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetValue(3), 30);
    EXPECT_EQ(table.GetMin(), 1);
    EXPECT_EQ(table.GetMax(), 2);

    // Continues with the table left by the step before. The stream has no max, so min becomes 0
    // while max stays 2, and the absent block makes the read fail.
    CMemDataObject withoutValues;
    withoutValues.WriteFloat("min", 0);
    withoutValues.WriteInt("valuesCount", 1);
    EXPECT_FALSE(ReadInto(table, withoutValues));
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetMin(), 0);
    EXPECT_EQ(table.GetMax(), 2);

    CMemDataObject empty;
    EXPECT_FALSE(ReadInto(table, empty));
    EXPECT_EQ(table.GetValue(2), 20);
}

TEST(LookupTableTest, HostileCountsAreRefused)
{
    // 0x40000000 entries of 4 bytes make 0 in 32 bits, which would pass for an empty block.
    for (int count : {0x40000000, -1, -0x40000000, (1 << 20) + 1})
    {
        CSplineTable table = MakeTable<CSplineTable>({1, 2}, 0, 1);
        CMemDataObject stream;
        WriteContent(stream, 0, 1, count, {});
        // A block that merely differs in size from the count still gives true, as the test above
        // shows, so false here means that the count itself was refused.
        EXPECT_FALSE(ReadInto(table, stream)) << count;
        EXPECT_EQ(table.GetCount(), 2) << count;
        EXPECT_EQ(table.Interpolate(1), 2) << count;
    }
}

TEST(LookupTableTest, AnEmptyTableReadsZero)
{
    // Starts with two entries, so the count of 0 must come from the stream. Unlike the refused
    // counts, 0 with an empty block is valid content.
    CSplineTable table = MakeTable<CSplineTable>({1, 2}, 0, 1);
    CMemDataObject stream;
    WriteContent(stream, 0, 1, 0, {});
    EXPECT_TRUE(ReadInto(table, stream));
    EXPECT_EQ(table.GetCount(), 0);
    for (float x : {-1.0f, 0.0f, 0.5f, 1.0f, NaN})
        EXPECT_EQ(table.Interpolate(x), 0) << x;

    EXPECT_EQ(CNearestTable(0, nullptr, 0, 0).Interpolate(3), 0);
    EXPECT_EQ(CLinearTable(0, nullptr, 0, 0).Interpolate(3), 0);
}

TEST(LookupTableTest, NonFiniteOrExtremeStoredRangesStayInsideTheTable)
{
    struct SRange { float min, max; float x; float expected; } ranges[] = {
        {0, 1e-39f, 0.5f, 30},      // a scale beyond float range: position infinite
        {-Infinity, Infinity, 0, 10}, // 0 times infinity: position NaN
        {NaN, 1, 0.5f, 10},
        {0, NaN, 0.5f, 10},
        {-3e38f, 3e38f, 3e38f, 10},   // max - min overflows: scale 0 times infinity
    };
    // In the first row the scale is 2 / 1e-39 = 2e39, beyond the float maximum of about 3.4e38,
    // and an infinite position reads the last entry. The other rows lead to NaN, which reads the
    // first.
    for (const SRange& r : ranges)
    {
        CNearestTable nearest = MakeTable<CNearestTable>({10, 20, 30}, 0, 1);
        CLinearTable linear = MakeTable<CLinearTable>({10, 20, 30}, 0, 1);
        CSplineTable spline = MakeTable<CSplineTable>({10, 20, 30}, 0, 1);
        CMemDataObject stream;
        WriteContent(stream, r.min, r.max, 3, {10, 20, 30});
        ASSERT_TRUE(ReadInto(nearest, stream));
        ASSERT_TRUE(ReadInto(linear, stream));
        ASSERT_TRUE(ReadInto(spline, stream));
        for (float x : {r.x, -Infinity, Infinity, NaN, 0.0f})
        {
            const float values[] = {nearest.Interpolate(x), linear.Interpolate(x), spline.Interpolate(x)};
            // The entries span 10 to 30, so a result outside that span points to a read beyond
            // them. A NaN result fails too, since its comparisons are false.
            for (float value : values)
                EXPECT_TRUE(value >= 10 && value <= 30) << r.min << ".." << r.max << " at " << x << " gives " << value;
        }
        // Only the spline read is held to an exact value; the other two are checked against the
        // bounds.
        EXPECT_EQ(spline.Interpolate(r.x), r.expected) << r.min << ".." << r.max;
    }
}

} // namespace

} // namespace LookupTableTests
