#include "MixerCore/StripMeters.h"

#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace StripMetersTests {

using PluginsFilters::CNotedMeterBlock;
using PluginsFilters::CStripMeters;
using PluginsFilters::MeterNotedBlocks;
using Zelvo::Audio::DSP::ELaneInstructions;
using Zelvo::Audio::DSP::ProcessorHasLaneInstructions;
using Zelvo::Audio::DSP::SetLaneInstructions;

namespace {

const double kRate = 48000.0;

// Meter i's signal: noise whose level differs from meter to meter (some above full scale, one
// silent), stride 2 for every third meter.
struct CSignals
{
    CSignals(int meters, int frames, unsigned seed)
    {
        std::mt19937 generator(seed);
        std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
        for (int i = 0; i < meters; ++i)
        {
            const int stride = i % 3 == 2 ? 2 : 1;
            const float level = i == 4 ? 0.0f : 0.05f + 0.4f * static_cast<float>(i % 4);
            std::vector<float> samples(static_cast<std::size_t>(frames * stride));
            for (int t = 0; t < frames; ++t)
                // Quiet stretches let the envelopes fall and the hold counters run.
                samples[static_cast<std::size_t>(t * stride)] = (t / 97) % 3 == 1 ? 0.0f : level * uniform(generator);
            signals.push_back(samples);
            strides.push_back(stride);
        }
    }

    std::vector<std::vector<float>> signals;
    std::vector<int> strides;
};

void ExpectSameFollowers(const CStripMeters::CPeakFollower& expectedPeak, const CStripMeters::CHoldFollower& expectedHold,
                         const CStripMeters::CPeakFollower& peak, const CStripMeters::CHoldFollower& hold, int channel,
                         int meter)
{
    EXPECT_EQ(peak.GetEnvelope(channel), expectedPeak.GetEnvelope(channel)) << "meter " << meter;
    EXPECT_EQ(peak.GetMax(channel), expectedPeak.GetMax(channel)) << "meter " << meter;
    EXPECT_EQ(peak.GetClip(channel), expectedPeak.GetClip(channel)) << "meter " << meter;
    EXPECT_EQ(peak.LoadChannel(channel).holdCounter, expectedPeak.LoadChannel(channel).holdCounter) << "meter " << meter;
    EXPECT_EQ(hold.GetEnvelope(channel), expectedHold.GetEnvelope(channel)) << "meter " << meter;
    EXPECT_EQ(hold.LoadChannel(channel).holdCounter, expectedHold.LoadChannel(channel).holdCounter) << "meter " << meter;
}

void ExpectSameMeters(const CStripMeters& expected, const CStripMeters& actual, int meter)
{
    ExpectSameFollowers(expected.GetPeakFollower(), expected.GetHoldFollower(), actual.GetPeakFollower(),
                        actual.GetHoldFollower(), 0, meter);
}

// The followers of a three-channel meter whose times depend on i: attacks, holds on both stages,
// releases given as times or as speeds.
struct CFollowerPair
{
    explicit CFollowerPair(int i)
    {
        peak.SetAttackTime(i % 2 == 0 ? 0.0f : 40.0f * static_cast<float>(i));
        peak.SetHoldTime(i % 3 == 0 ? 0 : 60 * i);
        peak.SetReleaseTime(500.0f + 1700.0f * static_cast<float>(i));
        hold.SetAttackTime(0.0f);
        hold.SetHoldTime(120 + 37 * i);
        if (i % 2 == 0)
            hold.SetReleaseSpeed(static_cast<float>(i + 1) / (20.0f * static_cast<float>(kRate)));
        else
            hold.SetReleaseTime(800.0f * static_cast<float>(i));
    }

    CStripMeters::CPeakFollower peak{3};
    CStripMeters::CHoldFollower hold{3};
};

} // namespace

// Meters that defer their blocks and are then metered side by side (one or two alone, up to four
// in one vector, up to eight in two, more in further groups), with every instruction set, reach
// exactly the values of meters that meter each block as it comes.
TEST(StripMetersTest, DeferredMetersReachTheValuesOfMetersThatMeterAtOnce)
{
    std::vector<ELaneInstructions> sets;
    for (ELaneInstructions set : {ELaneInstructions::eSse2, ELaneInstructions::eAvx2, ELaneInstructions::eAvx512})
        if (ProcessorHasLaneInstructions(set))
            sets.push_back(set);
    for (ELaneInstructions set : sets)
    {
        for (int count : {1, 2, 3, 4, 5, 8, 9, 14})
        {
            ASSERT_TRUE(SetLaneInstructions(set));
            SCOPED_TRACE(set == ELaneInstructions::eAvx512 ? "AVX-512" : set == ELaneInstructions::eAvx2 ? "AVX2" : "SSE2");
            std::vector<std::unique_ptr<CStripMeters>> direct;
            std::vector<std::unique_ptr<CStripMeters>> deferred;
            std::vector<CNotedMeterBlock*> list;
            for (int i = 0; i < count; ++i)
            {
                direct.emplace_back(new CStripMeters());
                deferred.emplace_back(new CStripMeters());
                direct.back()->Configure(kRate);
                deferred.back()->Configure(kRate);
                deferred.back()->SetDeferred(true);
                list.push_back(&deferred.back()->GetNoted());
            }
            for (int frames : {512, 4000, 37, 1})
            {
                const CSignals block(count, frames, static_cast<unsigned>(count * 1000 + frames));
                for (int i = 0; i < count; ++i)
                {
                    const std::size_t m = static_cast<std::size_t>(i);
                    direct[m]->ProcessBlock(block.signals[m].data(), block.strides[m], frames);
                    deferred[m]->ProcessBlock(block.signals[m].data(), block.strides[m], frames);
                }
                MeterNotedBlocks(list.data(), count);
                for (int i = 0; i < count; ++i)
                    ExpectSameMeters(*direct[static_cast<std::size_t>(i)], *deferred[static_cast<std::size_t>(i)], i);
            }
        }
    }
    SetLaneInstructions(sets.back());
}

// A meter whose block differs in length from the others', a block noted over another one, and a
// meter listed without a noted block: each block is metered once, in order.
TEST(StripMetersTest, UnevenAndRepeatedNotesAreEachMeteredOnce)
{
    const int count = 6;
    CStripMeters direct[count];
    CStripMeters deferred[count];
    CNotedMeterBlock* list[count];
    for (int i = 0; i < count; ++i)
    {
        direct[i].Configure(kRate);
        deferred[i].Configure(kRate);
        deferred[i].SetDeferred(true);
        list[i] = &deferred[i].GetNoted();
    }
    const CSignals first(count, 300, 1);
    const CSignals second(count, 300, 2);
    for (int i = 0; i < count; ++i)
    {
        // Meter 1's block is shorter, meter 3 gets two blocks, meter 5 none.
        const int frames = i == 1 ? 200 : 300;
        if (i == 5)
            continue;
        direct[i].ProcessBlock(first.signals[i].data(), first.strides[i], frames);
        deferred[i].ProcessBlock(first.signals[i].data(), first.strides[i], frames);
        if (i == 3)
        {
            direct[i].ProcessBlock(second.signals[i].data(), second.strides[i], frames);
            deferred[i].ProcessBlock(second.signals[i].data(), second.strides[i], frames);
        }
    }
    MeterNotedBlocks(list, count);
    // Nothing is left noted: a second call changes nothing.
    MeterNotedBlocks(list, count);
    for (int i = 0; i < count; ++i)
        ExpectSameMeters(direct[i], deferred[i], i);
}

// Each block runs with its own followers' times and on its own channel, whatever the other lanes
// hold: follower pairs of different times (a strip's, a peak meter's with attack and hold),
// metered side by side, reach the values each reaches alone.
TEST(StripMetersTest, SideBySideBlocksKeepTheirOwnTimesAndChannels)
{
    std::vector<ELaneInstructions> sets;
    for (ELaneInstructions set : {ELaneInstructions::eSse2, ELaneInstructions::eAvx2, ELaneInstructions::eAvx512})
        if (ProcessorHasLaneInstructions(set))
            sets.push_back(set);
    for (ELaneInstructions set : sets)
    {
        ASSERT_TRUE(SetLaneInstructions(set));
        SCOPED_TRACE(set == ELaneInstructions::eAvx512 ? "AVX-512" : set == ELaneInstructions::eAvx2 ? "AVX2" : "SSE2");
        for (int count : {2, 3, 5, 8})
        {
            std::vector<std::unique_ptr<CFollowerPair>> alone;
            std::vector<std::unique_ptr<CFollowerPair>> together;
            for (int i = 0; i < count; ++i)
            {
                alone.emplace_back(new CFollowerPair(i));
                together.emplace_back(new CFollowerPair(i));
            }
            for (int frames : {700, 37})
            {
                const CSignals block(count, frames, static_cast<unsigned>(count * 100 + frames));
                std::vector<CNotedMeterBlock> noted(static_cast<std::size_t>(count));
                std::vector<CNotedMeterBlock*> list;
                for (int i = 0; i < count; ++i)
                {
                    const std::size_t m = static_cast<std::size_t>(i);
                    const int channel = i % 3;
                    CNotedMeterBlock single{&alone[m]->peak, &alone[m]->hold, channel, block.signals[m].data(),
                                            block.strides[m], frames};
                    single.Meter();
                    noted[m] = CNotedMeterBlock{&together[m]->peak, &together[m]->hold, channel,
                                                block.signals[m].data(), block.strides[m], frames};
                    list.push_back(&noted[m]);
                }
                MeterNotedBlocks(list.data(), count);
                for (int i = 0; i < count; ++i)
                {
                    const CFollowerPair& expected = *alone[static_cast<std::size_t>(i)];
                    const CFollowerPair& actual = *together[static_cast<std::size_t>(i)];
                    for (int channel = 0; channel < 3; ++channel)
                        ExpectSameFollowers(expected.peak, expected.hold, actual.peak, actual.hold, channel, i);
                    EXPECT_FALSE(noted[static_cast<std::size_t>(i)].IsNoted());
                }
            }
        }
    }
    SetLaneInstructions(sets.back());
}

} // namespace StripMetersTests
