/*
 * Pins down how the dynamic vectors choose a capacity, which elements survive a resize and what
 * remains after a failed one. The int vectors serve the capacity checks, where a growth policy
 * turns the wanted count and the current capacity into a target. CTracked serves the element
 * checks: its value shows whether a slot was kept or newly made, and its static counter shows how
 * many elements exist. CFailing makes a reallocation throw halfway.
 */
#include "Zelvo/Core/DynamicVector.h"

#include <gtest/gtest.h>

#include <new>
#include <utility>
#include <vector>

namespace DynamicVectorTests {

using namespace Zelvo::Core;

namespace {

typedef TDynamicVector<int, CExpGrowthStrategy, TMemoryCopier> CExpIntVector;
typedef TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier> CStepIntVector;

// An element that tells fresh elements from kept ones and counts the live ones.
struct CTracked
{
    // -1 marks a default-constructed element. The values written by the tests start at 0 or above,
    // so a -1 read back means that the slot was not carried over.
    CTracked() : value(-1) { ++live; }
    CTracked(const CTracked& other) : value(other.value) { ++live; }
    // Assignment leaves the counter alone, since it neither creates nor destroys an element.
    CTracked& operator=(const CTracked& other) = default;
    ~CTracked() { --live; }

    int value;
    static int live;
};
int CTracked::live = 0;

typedef TDynamicVector<CTracked, CStepGrowthStrategy, TEqualOperatorCopier> CKeepingVector;
// This type is a base of CKeepingVector, which the casts further down rely on.
typedef TNCDynamicVector<CTracked, CStepGrowthStrategy> CDiscardingVector;

template <class V>
void Fill(V& vector, int firstValue)
{
    for (int i = 0; i < vector.GetCount(); ++i)
        vector[i].value = firstValue + i;
}

// The count is separate from the vector's own so that a test can compare just a leading part, such
// as 7 of 12 elements.
template <class V>
std::vector<int> Values(const V& vector, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(vector[i].value);
    return values;
}

} // namespace

TEST(DynamicVector, ExponentialGrowthWhileAppendingOneByOne)
{
    CExpIntVector vector;
    std::vector<std::pair<int, int>> reallocations; // (count, new capacity)
    for (int count = 1; count <= 40; ++count)
    {
        const int before = vector.GetCapacity();
        vector.SetSize(count, false);
        if (vector.GetCapacity() != before)
            reallocations.emplace_back(count, vector.GetCapacity());
        EXPECT_LE(vector.GetCount(), vector.GetCapacity());
    }
    // Each new capacity is half as much again as the old one, rounded up to a multiple of 4: 4
    // gives 6 and then 8, 12 gives 18 and then 20, and 32 gives 48 exactly.
    const std::vector<std::pair<int, int>> expected = {{1, 4},   {5, 8},   {9, 12},
                                                       {13, 20}, {21, 32}, {33, 48}};
    EXPECT_EQ(expected, reallocations);
}

TEST(DynamicVector, GrowthPolicyTargets)
{
    struct SCase
    {
        int capacity;
        int count;
        int expExpected;
        int stepExpected;
    };
    // Exponential: max(3/2 capacity, count) rounded up to 4; shrink only below two thirds.
    // Step 1: grow to max(capacity + 1, count); shrink only below capacity - 1.
    const SCase cases[] = {
        {0, 0, 0, 0},    {0, 1, 4, 1},     {0, 5, 8, 5},    {4, 9, 12, 9},  {12, 13, 20, 13},
        {5, 6, 8, 6},    {5, 20, 20, 20},  {20, 13, 20, 13}, {20, 12, 12, 12}, {8, 7, 8, 8},
        {8, 6, 8, 6},    {3, 1, 4, 1},     {1, 0, 1, 1},    {20, 0, 0, 0},
    };
    // Several rows sit on an edge. Two thirds of 20 is 13 when rounded down, so a count of 13
    // keeps 20 while 12 gives 12. Rounding can even raise the capacity on a shrink: capacity 3
    // with count 1 targets 4.
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.expExpected, CExpGrowthStrategy().GetTargetCapacity(c.count, c.capacity))
            << "capacity " << c.capacity << ", count " << c.count;
        EXPECT_EQ(c.stepExpected, CStepGrowthStrategy().GetTargetCapacity(c.count, c.capacity))
            << "capacity " << c.capacity << ", count " << c.count;
    }
}

TEST(DynamicVector, ExponentialShrinkNeedsPermission)
{
    CExpIntVector vector;
    vector.SetSize(20, true); // exactly 20
    ASSERT_EQ(20, vector.GetCapacity());

    vector.SetSize(13, true);
    EXPECT_EQ(20, vector.GetCapacity()); // within the two-thirds band
    // 12 is below the band, so from here the flag decides: false keeps 20, and repeating the same
    // count with true gives the space back.
    vector.SetSize(12, false);
    EXPECT_EQ(20, vector.GetCapacity());
    EXPECT_EQ(12, vector.GetCount());
    vector.SetSize(12, true);
    EXPECT_EQ(12, vector.GetCapacity());

    vector.SetSize(0, false);
    EXPECT_EQ(0, vector.GetCount());
    EXPECT_NE(nullptr, vector.GetData());
    // With permission a count of 0 leaves no array at all, so the data pointer becomes null rather
    // than pointing to an empty block.
    vector.SetSize(0, true);
    EXPECT_EQ(nullptr, vector.GetData());
    EXPECT_EQ(0, vector.GetCapacity());

    vector.SetSize(0, true); // no array: only the count is set
    EXPECT_EQ(nullptr, vector.GetData());
    EXPECT_EQ(0, vector.GetCapacity());
}

TEST(DynamicVector, StepShrinkNeedsPermission)
{
    CStepIntVector vector(8);
    EXPECT_EQ(8, vector.GetCapacity());
    // 7 is not below 8 - 1, so one spare element is tolerated even with permission. 6 is below it
    // and waits only for the flag.
    vector.SetSize(7, true);
    EXPECT_EQ(8, vector.GetCapacity());
    vector.SetSize(6, false);
    EXPECT_EQ(8, vector.GetCapacity());
    vector.SetSize(6, true);
    EXPECT_EQ(6, vector.GetCapacity());
}

TEST(DynamicVector, ConstructionSizesExactly)
{
    CExpIntVector none;
    EXPECT_EQ(nullptr, none.GetData());
    EXPECT_EQ(0, none.GetCapacity());

    CStepIntVector five(5);
    EXPECT_EQ(5, five.GetCount());
    EXPECT_EQ(5, five.GetCapacity());

    const int source[] = {7, 8, 9};
    CStepIntVector copied(3, source);
    EXPECT_EQ(3, copied.GetCount());
    EXPECT_EQ(9, copied[2]);
}

TEST(DynamicVector, KeepingVectorKeepsTheOldCountAcrossReallocation)
{
    CKeepingVector vector(5);
    Fill(vector, 100);

    // The step policy gives max(5 + 1, 12) = 12. The five old values carry over and the other
    // seven elements are fresh, two of which are compared.
    vector.SetSize(12, false);
    ASSERT_EQ(12, vector.GetCapacity());
    EXPECT_EQ((std::vector<int>{100, 101, 102, 103, 104, -1, -1}), Values(vector, 7));

    vector.SetSize(3, true); // shrinking from 12 keeps min(12, 3)
    ASSERT_EQ(3, vector.GetCapacity());
    EXPECT_EQ((std::vector<int>{100, 101, 102}), Values(vector, 3));
}

TEST(DynamicVector, KeptElementsAreBoundedByTheCountBeforeTheCall)
{
    CKeepingVector vector(5);
    Fill(vector, 0);
    vector.SetSize(3, false); // no reallocation: elements 3 and 4 stay as they were
    ASSERT_EQ(5, vector.GetCapacity());

    // Raising the count within the capacity exposes what the array still holds, so 3 and 4
    // reappear instead of -1.
    vector.SetSize(5, false);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Values(vector, 5));

    vector.SetSize(3, false);
    vector.SetSize(6, false); // reallocates keeping the 3 in use, not the 5 still in the array
    EXPECT_EQ((std::vector<int>{0, 1, 2, -1, -1, -1}), Values(vector, 6));
}

TEST(DynamicVector, DiscardingVectorHandsBackFreshElements)
{
    CDiscardingVector vector(4);
    Fill(vector, 10);
    vector.SetSize(4, false); // same capacity: untouched
    EXPECT_EQ((std::vector<int>{10, 11, 12, 13}), Values(vector, 4));

    vector.SetSize(6, false);
    EXPECT_EQ((std::vector<int>(6, -1)), Values(vector, 6));
}

TEST(DynamicVector, KeepingThroughTheBaseDiscards)
{
    // Owners about to overwrite every element call the base form on a keeping vector.
    CKeepingVector vector(2);
    Fill(vector, 1);
    // The qualified name switches off virtual dispatch, so the base version runs on a keeping
    // vector and the old values 1 and 2 are lost.
    static_cast<CDiscardingVector&>(vector).CDiscardingVector::SetSize(5, false);
    EXPECT_EQ((std::vector<int>(5, -1)), Values(vector, 5));

    static_cast<CDiscardingVector&>(vector).SetSize(2, true); // virtual: keeps
    Fill(vector, 1);
    // The capacity was cut to 2 before, as 2 is below 5 - 1, so asking for 3 must reallocate and
    // shows the two kept values beside a fresh one.
    static_cast<CDiscardingVector&>(vector).SetSize(3, true);
    EXPECT_EQ((std::vector<int>{1, 2, -1}), Values(vector, 3));
}

TEST(DynamicVector, EveryArrayElementIsLiveAndDestroyedWithTheVector)
{
    // The counter is static and shared between tests, so elements leaked by an earlier one would
    // be noticed here.
    ASSERT_EQ(0, CTracked::live);
    {
        CKeepingVector vector(3);
        EXPECT_EQ(3, CTracked::live);
        vector.SetSize(5, false);
        EXPECT_EQ(5, CTracked::live);
        vector.SetSize(1, false); // capacity stays: all five still live
        EXPECT_EQ(5, CTracked::live);
        vector.SetSize(0, true);
        EXPECT_EQ(0, CTracked::live);
        // Leaves two elements in place, so that the destructor at the end of the block has
        // something to destroy.
        vector.SetSize(2, true);
    }
    EXPECT_EQ(0, CTracked::live);
}

TEST(DynamicVector, CopyingAWholeVector)
{
    CKeepingVector source(3);
    Fill(source, 5);

    CKeepingVector copy(source);
    EXPECT_EQ(3, copy.GetCount());
    EXPECT_EQ((std::vector<int>{5, 6, 7}), Values(copy, 3));

    CKeepingVector target(10);
    target = source; // resized with shrinking allowed
    EXPECT_EQ(3, target.GetCount());
    EXPECT_EQ(3, target.GetCapacity());
    EXPECT_EQ((std::vector<int>{5, 6, 7}), Values(target, 3));

    target = CKeepingVector();
    EXPECT_EQ(0, target.GetCount());
    EXPECT_EQ(nullptr, target.GetData());

    const CExpIntVector empty;
    CExpIntVector bytes(empty); // the block copy is skipped without arrays
    EXPECT_EQ(nullptr, bytes.GetData());
}

namespace {

// An element whose construction fails once a set number of further elements have been made,
// standing in for an allocation that runs out of memory.
struct CFailing
{
    CFailing()
    {
        // Zero throws and stays zero, so further constructions keep failing until the counter is
        // set again. A negative value passes both conditions by.
        if (constructionsLeft == 0)
            throw std::bad_alloc();
        if (constructionsLeft > 0)
            --constructionsLeft;
    }

    int value = 0;
    static int constructionsLeft; // -1: never fails
};
int CFailing::constructionsLeft = -1;

} // namespace

TEST(DynamicVector, FailedReallocationLeavesTheVectorAsItWas)
{
    TDynamicVector<CFailing, CStepGrowthStrategy, TEqualOperatorCopier> vector(3);
    vector[2].value = 7;
    const CFailing* data = vector.GetData();

    // Set only after the three original elements exist. Five of the 1000 new ones succeed and the
    // sixth throws, so the failure falls in the middle of building the new array.
    CFailing::constructionsLeft = 5;
    EXPECT_THROW(vector.SetSize(1000, false), std::bad_alloc);
    // Restored at once, because the static counter would make later constructions throw as well.
    CFailing::constructionsLeft = -1;

    EXPECT_EQ(3, vector.GetCount()); // a count above the capacity would index past the array
    EXPECT_EQ(3, vector.GetCapacity());
    EXPECT_EQ(data, vector.GetData());
    EXPECT_EQ(7, vector[2].value);
}

} // namespace DynamicVectorTests
