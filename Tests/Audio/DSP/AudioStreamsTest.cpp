/*
 * Checks the stream types, which describe float memory by size, stride and offset, and the
 * functions that copy, crossfade, clear and measure sets of them. The tests wrap small arrays, run
 * a function and compare the floats exactly. Silence is a stream that can be read but gives no
 * pointer for writing, a rule that the copying and clearing functions have to respect. A crossfade
 * keeps its place in a position passed by reference, which links one block to the next.
 */
#include "Zelvo/Audio/DSP/AudioStreams.h"

#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace AudioStreamsTests {

using namespace Zelvo::Audio::DSP;

TEST(AudioStream, LengthFollowsStride)
{
    float buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct
    {
        // sample1 is the second sample, read through pointer and stride. With size 7, stride 2 and
        // offset 1 the samples are buffer[1], [3] and [5]: length 3, second sample 4. With stride
        // 0 the length is the size itself, since nothing can be divided by the stride.
        int size;
        int stride;
        int offset;
        int length;
        float sample1;
    } cases[] = {
        {8, 1, 0, 8, 2}, {8, 2, 0, 4, 3}, {7, 2, 1, 3, 4},
        // Stride 0: one float stands for the whole channel.
        {8, 0, 0, 8, 1},
    };
    for (const auto& c : cases)
    {
        CAudioStream stream(buffer, c.size, c.stride, c.offset);
        EXPECT_EQ(c.length, stream.GetLength()) << c.size << "/" << c.stride;
        EXPECT_EQ(c.sample1, stream.GetData()[1 * stream.GetStride()]) << c.size << "/" << c.stride;
    }

    const CAudioStream none;
    EXPECT_EQ(nullptr, none.GetData());
    EXPECT_EQ(0, none.GetLength());
    EXPECT_EQ(1, none.GetStride());
}

TEST(AudioStream, OwningRecordsAndSetsFreeTheirMemory)
{
    // Leak checking shows a missed delete[].
    CAudioStream* records = new CAudioStream[2];
    // Ownership has two levels: the record frees its samples and the set frees the record array,
    // so both must come from new[]. The parentheses zero the samples, which the last one is read
    // for below.
    records[0].data = new float[4]();
    records[0].size = 4;
    records[0].owns = true;
    CAudioStreams owning(2, records, true);
    EXPECT_EQ(2, owning.GetCount());
    EXPECT_EQ(0.0f, owning.GetAt(0).GetData()[3]);

    // Without records the count of 5 is dropped to 0, so a loop over the set never follows the
    // null pointer.
    const CAudioStreams empty(5, nullptr);
    EXPECT_EQ(0, empty.GetCount());
}

TEST(EmptyStreams, EveryChannelIsOneSilentStreamThatCannotBeWritten)
{
    CEmptyStreams silence(3, 256);
    ASSERT_EQ(3, silence.GetCount());
    EXPECT_EQ(&silence.GetAt(0), &silence.GetAt(2));
    IAudioStream& stream = silence.GetAt(1);
    EXPECT_EQ(256, stream.GetLength());
    // Stride 0 lets a single zero stand for all 256 samples.
    EXPECT_EQ(0, stream.GetStride());
    // Reading needs the const overload; the other one returns null, so code that writes must check
    // the pointer first.
    EXPECT_EQ(0.0f, static_cast<const IAudioStream&>(stream).GetData()[0]);
    EXPECT_EQ(nullptr, stream.GetData());
}

TEST(DynamicAudioStream, GrowsToTheLongestBlockKeepingSamples)
{
    CDynamicAudioStream stream;
    EXPECT_EQ(0, stream.GetLength());
    stream.SetLength(4);
    for (int k = 0; k < 4; ++k)
        stream.GetData()[k] = static_cast<float>(k);
    stream.SetLength(6);
    EXPECT_EQ(6, stream.GetCapacity());
    EXPECT_EQ(3.0f, stream.GetData()[3]);

    // Lengths 2 and 5 both fit the capacity of 6 reached before, so the address must not change.
    const float* buffer = stream.GetData();
    stream.SetLength(2);
    stream.SetLength(5);
    EXPECT_EQ(buffer, stream.GetData()) << "a shorter block must not reallocate";
    EXPECT_EQ(6, stream.GetCapacity());

    CDynamicAudioStreams set;
    PrepareWorkStreams(set, 2, 16);
    set.GetAt(0).GetData()[0] = 7.0f;
    // Fewer channels and a shorter block must not discard the first stream's samples: the 7 is
    // still there when the set grows to 3.
    PrepareWorkStreams(set, 1, 8);
    EXPECT_EQ(1, set.GetCount());
    PrepareWorkStreams(set, 3, 8);
    EXPECT_EQ(3, set.GetCount());
    EXPECT_EQ(7.0f, set.GetAt(0).GetData()[0]);
    EXPECT_EQ(8, set.GetAt(2).GetLength());
}

TEST(CopyStream, SourcesAndDestinations)
{
    float interleaved[8] = {1, 2, 3, 4, 5, 6, 7, 8};

    // Same pointer and stride: the samples are left as they are.
    CAudioStream same(interleaved, 8);
    CopyStream(same, same, 8);
    EXPECT_EQ(8.0f, interleaved[7]);

    // Same pointer, other strides: a real copy (every other sample onto the first four).
    CAudioStream everyOther(interleaved, 8, 2);
    CAudioStream dense(interleaved, 4, 1);
    // Sample k is read at index 2k and written at index k. Going upwards, a write never reaches a
    // sample still to be read; a plain block copy would give 1, 2, 3, 4.
    CopyStream(everyOther, dense, 4);
    EXPECT_EQ((std::vector<float>{1, 3, 5, 7}), std::vector<float>(interleaved, interleaved + 4));

    // Side by side into other memory: every sample.
    std::vector<float> source(37), copy(37, -1.0f);
    for (std::size_t k = 0; k < source.size(); ++k)
        source[k] = static_cast<float>(k) - 0.5f;
    CAudioStream sourceStream(source.data(), 37);
    CAudioStream copyStream(copy.data(), 37);
    CopyStream(sourceStream, copyStream, 37);
    EXPECT_EQ(source, copy);

    // From silence: zeros; to silence: nothing at all.
    float target[3] = {9, 9, 9};
    CAudioStream targetStream(target, 3);
    CEmptyStream silence(3);
    CopyStream(silence, targetStream, 3);
    EXPECT_EQ((std::vector<float>{0, 0, 0}), std::vector<float>(target, target + 3));
    // The destination gives no writable pointer, so the call has to return without storing
    // anything.
    CopyStream(targetStream, silence, 3);

    // A source without data writes zeros too.
    float other[2] = {4, 4};
    CAudioStream otherStream(other, 2);
    CopyStream(CAudioStream(), otherStream, 2);
    EXPECT_EQ(0.0f, other[1]);
}

TEST(CopyStreams, CoversTheChannelsBothSetsHave)
{
    CTestStreams source(3, 4, 1.0f);
    CTestStreams destination(2, 4, 5.0f);
    // Two of the three source channels have a partner, and only 3 of 4 frames are copied, so the
    // last sample stays 5.
    CopyStreams(source.Set(), destination.Set(), 3);
    EXPECT_EQ((std::vector<float>{1, 1, 1, 5}), destination[0]);
    EXPECT_EQ((std::vector<float>{1, 1, 1, 5}), destination[1]);
}

TEST(CrossfadeStreams, PositionMovesAfterEverySampleAndIsClamped)
{
    CTestStreams a(1, 8, 0.0f);
    CTestStreams b(1, 8, 1.0f);
    CTestStreams out(1, 8, -1.0f);
    float position = 0.0f;
    // Each sample is A + (B - A) x position, and then the position moves: the first is pure A, and
    // the fifth is the first to reach B. False means that the fade has ended. Quarter steps are
    // exact in binary, so the results can be compared for equality.
    EXPECT_FALSE(CrossfadeStreams(a.Set(), b.Set(), out.Set(), 8, position, 0.25f));
    EXPECT_EQ((std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1}), out[0]);
    EXPECT_EQ(1.0f, position);

    // Back towards A from the middle, stopping at 0.
    position = 0.5f;
    EXPECT_FALSE(CrossfadeStreams(a.Set(), b.Set(), out.Set(), 4, position, -0.25f));
    // The third step would give -0.25 and is held at 0.
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 0, 0}), std::vector<float>(out[0].begin(), out[0].begin() + 4));
    EXPECT_EQ(0.0f, position);
}

TEST(CrossfadeStreams, EveryChannelFollowsTheSameCurve)
{
    CTestStreams a({{0, 0, 0}, {2, 2, 2}});
    CTestStreams b({{4, 4, 4}, {6, 6, 6}});
    CTestStreams out(2, 3);
    float position = 0.0f;
    // The position moves once per frame, not once per channel: 3 x 0.125 = 0.375, still between
    // the ends, hence true.
    EXPECT_TRUE(CrossfadeStreams(a.Set(), b.Set(), out.Set(), 3, position, 0.125f));
    EXPECT_EQ((std::vector<float>{0, 0.5f, 1}), out[0]);
    EXPECT_EQ((std::vector<float>{2, 2.5f, 3}), out[1]);
    EXPECT_EQ(0.375f, position);

    // In place: the output is set A itself.
    EXPECT_TRUE(CrossfadeStreams(out.Set(), b.Set(), out.Set(), 3, position, 0.125f));
    // The second block goes on from 0.375, so its third sample is at 0.625: 1 + (4 - 1) x 0.625 =
    // 2.875. A is read before the output overwrites it.
    EXPECT_EQ((4.0f - 1.0f) * 0.625f + 1.0f, out[0][2]);
}

TEST(CrossfadeStreams, UnevenSetsAndEmptyBlocks)
{
    CTestStreams a(2, 4, 0.0f);
    CTestStreams b(2, 4, 1.0f);
    CTestStreams out(1, 4, -1.0f);
    float position = 0.0f;
    // The output has one channel and the inputs two; only the channel that all three sets have is
    // mixed.
    CrossfadeStreams(a.Set(), b.Set(), out.Set(), 4, position, 0.5f);
    EXPECT_EQ((std::vector<float>{0, 0.5f, 1, 1}), out[0]);

    const struct
    {
        float position;
        bool fading;
    } cases[] = {{0.0f, false}, {1.0f, false}, {0.3f, true}};
    for (const auto& c : cases)
    {
        float p = c.position;
        // With no frames the position stays put, and the result says only whether it lies strictly
        // between 0 and 1, whatever the step.
        EXPECT_EQ(c.fading, CrossfadeStreams(a.Set(), b.Set(), out.Set(), 0, p, 0.5f)) << c.position;
        EXPECT_EQ(c.position, p);
    }
}

TEST(ClearStreams, ZerosWritableChannelsAndSkipsSilence)
{
    CTestStreams streams(2, 3, 4.0f);
    ClearStreams(streams.Set());
    EXPECT_EQ((std::vector<float>{0, 0, 0}), streams[1]);
    CEmptyStreams silence(2, 3);
    ClearStreams(silence);
}

TEST(AreStreamsSilent, ThresholdIsInclusive)
{
    // The smallest float above the threshold, so the cases test the limit itself and the very next
    // value.
    const float above = std::nextafter(0.01f, 1.0f);
    const struct
    {
        std::vector<float> samples;
        bool silent;
    } cases[] = {
        {{0.01f, -0.01f, 0.0f}, true},
        {{0.01f, above}, false},
        {{-above}, false},
        {{std::numeric_limits<float>::quiet_NaN()}, false},
        {{}, true},
    };
    for (const auto& c : cases)
    {
        CTestStreams streams({c.samples});
        EXPECT_EQ(c.silent, AreStreamsSilent(streams.Set(), 0.01f)) << c.samples.size();
    }
    // Without channels nothing can exceed the threshold, so even a threshold of 0 gives silence.
    CEmptyStreams none(0, 64);
    EXPECT_TRUE(AreStreamsSilent(none, 0.0f));
}

} // namespace AudioStreamsTests
