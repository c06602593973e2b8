#include "MixerCore/StripMeters.h"

#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using PluginsFilters::CStripMeters;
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

void ExpectSameMeters(const CStripMeters& expected, const CStripMeters& actual, int meter)
{
    const auto& peak = actual.GetPeakFollower();
    const auto& hold = actual.GetHoldFollower();
    EXPECT_EQ(peak.GetEnvelope(0), expected.GetPeakFollower().GetEnvelope(0)) << "meter " << meter;
    EXPECT_EQ(peak.GetMax(0), expected.GetPeakFollower().GetMax(0)) << "meter " << meter;
    EXPECT_EQ(peak.GetClip(0), expected.GetPeakFollower().GetClip(0)) << "meter " << meter;
    EXPECT_EQ(peak.LoadChannel(0).holdCounter, expected.GetPeakFollower().LoadChannel(0).holdCounter) << "meter " << meter;
    EXPECT_EQ(hold.GetEnvelope(0), expected.GetHoldFollower().GetEnvelope(0)) << "meter " << meter;
    EXPECT_EQ(hold.LoadChannel(0).holdCounter, expected.GetHoldFollower().LoadChannel(0).holdCounter) << "meter " << meter;
}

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
            std::vector<CStripMeters*> list;
            for (int i = 0; i < count; ++i)
            {
                direct.emplace_back(new CStripMeters());
                deferred.emplace_back(new CStripMeters());
                direct.back()->Configure(kRate);
                deferred.back()->Configure(kRate);
                deferred.back()->SetDeferred(true);
                list.push_back(deferred.back().get());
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
                CStripMeters::MeterDeferred(list.data(), count);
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
    CStripMeters* list[count];
    for (int i = 0; i < count; ++i)
    {
        direct[i].Configure(kRate);
        deferred[i].Configure(kRate);
        deferred[i].SetDeferred(true);
        list[i] = &deferred[i];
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
    CStripMeters::MeterDeferred(list, count);
    // Nothing is left noted: a second call changes nothing.
    CStripMeters::MeterDeferred(list, count);
    for (int i = 0; i < count; ++i)
        ExpectSameMeters(direct[i], deferred[i], i);
}
