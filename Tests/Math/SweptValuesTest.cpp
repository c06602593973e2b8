/*
 * Checks a history of timed values kept in a buffer whose capacity is rounded to a power of two.
 * Values go in with strictly rising times, and a read takes an offset from the newest time and
 * interpolates linearly between the two points around it. Offsets at or before the oldest point,
 * and NaN, give the default value, while positive offsets give the newest value. The later tests
 * carry this state through Clone and a stream, including streams whose entries were altered after
 * Serialize.
 */
#include "Zelvo/Math/SweptValues.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

namespace SweptValuesTests {

using namespace Zelvo::Math;
using Zelvo::Serialization::CMemDataObject;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();
// Lies outside the range of the values the tests add, so a read that fell back to the default
// cannot pass for an interpolated one.
const float Default = -1;

TEST(SweptValuesTest, CapacitiesRoundUpToPowersOfTwo)
{
    // A request of 0 or less gives 1, yet a request of 1 already gives 2. Above that the next
    // power of two is taken, so 5 becomes 8, and -1 marks a refusal.
    const struct { int requested, capacity; } cases[] = {
        {0, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {7, 8}, {1000, 1024}, {-5, 1}, {INT_MIN, 1},
        {1 << 30, 1 << 30}, {(1 << 29) + 1, 1 << 30},
        {(1 << 30) + 1, -1}, {INT_MAX, -1}, // refused: the next power of two does not fit an int
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSweptHistory::RoundCapacity(c.requested), c.capacity) << c.requested;
}

// Capacity 4 holding (1, 10), (2, 20), (3, 30).
CSweptValues MakeHistory()
{
    CSweptValues history;
    // The default value survives the SetCapacity call that follows.
    history.SetDefaultValue(Default);
    history.SetCapacity(4);
    history.AddValue(1, 10);
    history.AddValue(2, 20);
    history.AddValue(3, 30);
    return history;
}

void ExpectReads(const CSweptValues& history, std::initializer_list<std::pair<float, float> > reads)
{
    for (const auto& read : reads)
        EXPECT_EQ(history.Evaluate(read.first), read.second) << "t = " << read.first;
}

TEST(SweptValuesTest, ReadsInterpolateBetweenTheBracketingPoints)
{
    // The newest time is 3, so -1.5 means time 1.5, halfway between 10 and 20. Offset -2 hits the
    // oldest point exactly and gives the default, not 10.
    ExpectReads(MakeHistory(), {{0, 30}, {-0.0f, 30}, {5, 30}, {Infinity, 30}, {-0.5f, 25}, {-1, 20}, {-1.5f, 15},
                                {-2, Default}, {-2.5f, Default}, {-Infinity, Default}, {NaN, Default}});
}

TEST(SweptValuesTest, TimesThatDoNotIncreaseAreRefused)
{
    CSweptValues history = MakeHistory();
    EXPECT_FALSE(history.AddValue(3, 99));
    EXPECT_FALSE(history.AddValue(2.5f, 99));
    // NaN compares false with every time, so a check for "not later" has to be written so that NaN
    // fails it too.
    EXPECT_FALSE(history.AddValue(NaN, 99));
    ExpectReads(history, {{0, 30}, {-0.5f, 25}, {-2, Default}});
}

TEST(SweptValuesTest, TheOldestPointsAreOverwritten)
{
    CSweptValues history;
    history.SetDefaultValue(Default);
    history.SetCapacity(3); // rounds up to 4
    for (int time = 1; time <= 6; ++time)
        ASSERT_TRUE(history.AddValue(static_cast<float>(time), static_cast<float>(10 * time)));
    // Six points in four slots leave times 3 to 6. Offset -2.5 is time 3.5 and gives 35, while -3
    // is now the oldest point and gives the default.
    ExpectReads(history, {{0, 60}, {-2.5f, 35}, {-3, Default}, {-3.5f, Default}});
}

TEST(SweptValuesTest, OnePointAnswersOnlyForTheNewestTime)
{
    CSweptValues history;
    history.SetDefaultValue(Default);
    history.SetCapacity(2);
    EXPECT_EQ(history.Evaluate(0), Default);
    history.AddValue(4, 40);
    // A single point has no neighbour to interpolate with, so even -0.1 gives the default.
    ExpectReads(history, {{0, 40}, {1, 40}, {-0.1f, Default}, {-10, Default}});
}

TEST(SweptValuesTest, PointsNeedACapacityAndACapacityEmptiesTheHistory)
{
    CSweptValues history;
    EXPECT_FALSE(history.AddValue(1, 10));
    // Without a call to SetDefaultValue the default is 0.
    EXPECT_EQ(history.Evaluate(0), 0);

    CSweptValues refilled = MakeHistory();
    EXPECT_FALSE(refilled.SetCapacity((1 << 30) + 1));
    EXPECT_EQ(refilled.Evaluate(0), 30); // a refused capacity changes nothing
    ASSERT_TRUE(refilled.SetCapacity(2));
    // The accepted capacity drops the points but keeps the default value set in MakeHistory.
    EXPECT_EQ(refilled.Evaluate(0), Default);
    EXPECT_TRUE(refilled.AddValue(0.5f, 5)); // earlier times are welcome again
}

TEST(SweptValuesTest, ACloneBehavesAsItsSource)
{
    CSweptValues source = MakeHistory();
    std::unique_ptr<IFunction> clone(source.Clone());
    source.AddValue(4, 40);
    EXPECT_EQ(clone->Evaluate(0), 30);
    // The clone gets 400 where the source got 40, so the next read tells them apart: (30 + 400) /
    // 2 is 215, a shared buffer would not give that.
    EXPECT_EQ(static_cast<CSweptValues*>(clone.get())->AddValue(4, 400), true);
    EXPECT_EQ(clone->Evaluate(-0.5f), 215);
}

TEST(SweptValuesTest, RoundTripGivesTheSameReads)
{
    CSweptValues source = MakeHistory();
    source.SetDuration(2.5f);
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));

    CSweptValues copy;
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_EQ(copy.GetDuration(), 2.5f);
    for (float t = -4; t <= 1; t += 0.125f)
        EXPECT_EQ(copy.Evaluate(t), source.Evaluate(t)) << t;
    // Adding after the load shows that the write position and the newest time came back as well:
    // (30 + 40) / 2 is 35.
    EXPECT_TRUE(copy.AddValue(4, 40));
    EXPECT_EQ(copy.Evaluate(-0.5f), 35);
}

TEST(SweptValuesTest, InconsistentStreamsLeaveAnEmptyHistoryWithoutCapacity)
{
    CSweptValues capacityOne;
    // A request of 0 rounds to capacity 1, which SetCapacity takes but DeSerialize refuses.
    capacityOne.SetCapacity(0);
    CMemDataObject one;
    capacityOne.Serialize(one);

    CMemDataObject badMask;
    MakeHistory().Serialize(badMask);
    badMask.WriteInt("mask", 2);

    CMemDataObject noVersion;
    MakeHistory().Serialize(noVersion);
    noVersion.RemoveEntry("version");

    // The stream without a version is left out of this loop because its failure keeps the data
    // that was read.
    for (CMemDataObject* stream : {&one, &badMask})
    {
        CSweptValues history = MakeHistory();
        EXPECT_FALSE(history.DeSerialize(*stream));
        EXPECT_EQ(history.Evaluate(0), 0);      // default value reset too
        EXPECT_FALSE(history.AddValue(10, 1)); // no capacity until one is set
    }

    CSweptValues history;
    EXPECT_FALSE(history.DeSerialize(noVersion)); // read, but reported incomplete
    EXPECT_EQ(history.Evaluate(-0.5f), 25);
}

TEST(SweptValuesTest, StoredIndicesAndRatesAreBroughtWithinTheBuffer)
{
    // None of these values fits the four-slot buffer or its three points. Unlike a wrong mask they
    // are corrected, so DeSerialize still returns true.
    const struct { const char* name; int value; } indices[] = {
        {"currentIndex", INT_MAX}, {"currentIndex", INT_MIN}, {"currentIndex", 17}, {"currentIndex", -7},
        {"pointsCount", INT_MAX}, {"pointsCount", INT_MIN}, {"pointsCount", 1000000}, {"pointsCount", -1},
    };
    for (const auto& index : indices)
    {
        CMemDataObject stream;
        MakeHistory().Serialize(stream);
        stream.WriteInt(index.name, index.value);
        CSweptValues history;
        EXPECT_TRUE(history.DeSerialize(stream)) << index.name << " " << index.value;
        for (float t : {0.0f, -0.5f, -1.0f, -2.0f, -100.0f, -Infinity})
        {
            const float value = history.Evaluate(t);
            // A corrected index need not name the slot that was newest, so the test bounds the
            // value instead of expecting an exact one.
            EXPECT_TRUE(value == Default || (value >= 0 && value <= 30)) << index.name << " " << index.value << " at " << t << ": " << value;
        }
        // The result is left open; the call makes the write path use the corrected index too.
        history.AddValue(1000, 1);
    }

    // The rate only steers the search: any stored rate gives the same reads.
    for (float rate : {Infinity, -Infinity, NaN, -1e30f, 1e30f, 0.0f})
    {
        CMemDataObject stream;
        MakeHistory().Serialize(stream);
        stream.WriteFloat("pointsPerSecond", rate);
        CSweptValues history;
        ASSERT_TRUE(history.DeSerialize(stream));
        // The offset -1e30 meets rates up to infinity here, where a product of the two would leave
        // the range of a float, and the read must still end at the default.
        ExpectReads(history, {{0, 30}, {-0.5f, 25}, {-1.5f, 15}, {-2, Default}, {-1e30f, Default}});
    }
}

} // namespace

} // namespace SweptValuesTests
