#include "Zelvo/Audio/DSP/PeakMeter.h"

#include "Support/NumericConstants.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace PeakMeterTests {

using namespace Zelvo::Audio::DSP;
using Zelvo::Audio::DSP::Filters::CPeakMeter;
using Zelvo::Audio::DSP::Filters::CPeakMeterConfig;

namespace {

using Support::kNaN;

// Attack, Hold, Release, Meter Hold, Hold Reset Speed, Clip Reset, Max Peak Reset.
std::vector<float> Defaults()
{
    return {0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 0.0f, 0.0f};
}

std::vector<float> With(int index, float value)
{
    std::vector<float> values = Defaults();
    values[static_cast<std::size_t>(index)] = value;
    return values;
}

// A meter of the master chain's configuration at 48 kHz, fed block by block.
class CMeterRun
{
public:
    explicit CMeterRun(int channels = 1)
    {
        CPeakMeterConfig config;
        config.channelCount = channels;
        meter = std::make_unique<CPeakMeter>(config);
        meter->Initialize(CInitOptions(), 48000.0);
    }

    // One block of the given samples on every channel, starting from the given parameter values.
    void FeedChannels(std::vector<std::vector<float>> channels, const std::vector<float>* start = nullptr)
    {
        auto in = std::make_unique<CTestStreams>(channels);
        CTestStreams out(0, 0);
        CDynamicParamsVariations variations(1, CPeakMeter::eInputCount);
        if (start != nullptr)
            for (int i = 0; i < CPeakMeter::eInputCount; ++i)
                variations.GetOrder(0).SetValue(i, (*start)[static_cast<std::size_t>(i)]);
        CProcessBlock block;
        block.inputs = &in->Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(channels[0].size());
        block.variations = start != nullptr ? &variations : nullptr;
        meter->Process(block);
        // A deferring meter reads the samples until its owner meters them.
        lastInputs = std::move(in);
    }

    void Feed(std::vector<float> samples, const std::vector<float>* start = nullptr)
    {
        FeedChannels(std::vector<std::vector<float>>{samples}, start);
    }

    void Silence(int frames)
    {
        for (; frames > 0; frames -= 4800)
            Feed(std::vector<float>(static_cast<std::size_t>(std::min(frames, 4800)), 0.0f));
    }

    void Apply(const std::vector<float>& values)
    {
        meter->SetInputParamsValues(CParamsValues(static_cast<int>(values.size()), values.data()));
    }

    float Reading(int index)
    {
        meter->UpdateOutputs();
        return meter->GetOutputParamsValues().GetValue(index);
    }

    std::unique_ptr<CPeakMeter> meter;
    std::unique_ptr<CTestStreams> lastInputs;
};

} // namespace

TEST(PeakMeter, DefaultBallisticsAt48kHz)
{
    CMeterRun run;
    const auto& peak = run.meter->GetPeakFollower();
    const auto& hold = run.meter->GetHoldFollower();
    EXPECT_EQ(0, peak.GetHoldTime());
    EXPECT_EQ(19200, peak.GetReleaseTime());
    EXPECT_EQ(0.0f, peak.GetAttackCoefficient());
    EXPECT_EQ(72000, hold.GetHoldTime());
    // 1 / (15 / (20 x 48000)) in single precision, truncated: one sample short of 64000.
    EXPECT_EQ(63999, hold.GetReleaseTime());
    EXPECT_EQ(0.0f, hold.GetAttackCoefficient());

    // One full-scale sample: the peak falls 20 dB in one release time; the held peak stays for the
    // meter hold, then falls at 15 dB per second.
    run.Feed({1.0f});
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::ePeak));
    run.Silence(19200);
    EXPECT_NEAR(-20.0f, run.Reading(CPeakMeter::ePeak), 0.02f);
    run.Silence(72000 - 19200);
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::ePeakHold));
    run.Silence(48000);
    EXPECT_NEAR(-15.0f, run.Reading(CPeakMeter::ePeakHold), 0.02f);
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::ePeakMax));
    EXPECT_EQ(-60.0f, run.Reading(CPeakMeter::ePeak));
}

TEST(PeakMeter, TailCountsHoldAndReleaseThroughTheSpan)
{
    const struct
    {
        std::vector<float> params;
        int tail;
    } cases[] = {
        // Stage 2: 72000 + 63999 x 0.05 x 60; stage 1: 19200 x 0.05 x 70 = 67200.
        {Defaults(), 263997},
        {{0.0f, 0.0f, 400.0f, 0.0f, 60.0f, 0.0f, 0.0f}, 67200},
        // Without a release speed stage 2 counts only its hold.
        {{0.0f, 0.0f, 400.0f, 3000.0f, 0.0f, 0.0f, 0.0f}, 144000},
        // Never more than ten seconds: 144000 x 0.05 x 70 = 504000.
        {{0.0f, 0.0f, 3000.0f, 0.0f, 60.0f, 0.0f, 0.0f}, 480000},
    };
    for (const auto& c : cases)
    {
        CMeterRun run;
        run.Apply(c.params);
        EXPECT_EQ(c.tail, run.meter->GetTailSize()) << c.params[2] << " " << c.params[3] << " " << c.params[4];
    }
}

TEST(PeakMeter, HoldResetSpeedZeroHoldsForEver)
{
    CMeterRun run;
    const std::vector<float> params = With(CPeakMeter::eHoldResetSpeed, 0.0f);
    run.Feed({0.5f}, &params);
    run.Silence(300000);
    EXPECT_NEAR(-6.02f, run.Reading(CPeakMeter::ePeakHold), 0.01f);
}

TEST(PeakMeter, ClipLatchesUntilClipResetCrossesOneHalf)
{
    CMeterRun run;
    std::vector<float> sine(4800);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin(static_cast<float>(i) * 3.14159265f / 24.0f);
    run.Feed(sine);
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::eClipped));

    run.Feed({0.0f, -1.01f, 0.0f});
    EXPECT_EQ(1.0f, run.Reading(CPeakMeter::eClipped));
    // Neither silence, nor a new initialisation, nor a reset value that does not cross clears it.
    run.Silence(100000);
    run.meter->Initialize(CInitOptions(), 48000.0);
    const std::vector<float> low = With(CPeakMeter::eClipReset, 0.4f);
    run.Feed({0.0f}, &low);
    EXPECT_EQ(1.0f, run.Reading(CPeakMeter::eClipped));

    const std::vector<float> up = With(CPeakMeter::eClipReset, 1.0f);
    run.Feed({0.0f}, &up);
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::eClipped));
    run.Feed({2.0f}, &up);
    EXPECT_EQ(1.0f, run.Reading(CPeakMeter::eClipped));
    const std::vector<float> down = With(CPeakMeter::eClipReset, 0.0f);
    run.Feed({0.0f}, &down);
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::eClipped));
}

TEST(PeakMeter, MaxPeakResetRestartsTheMaximumOnEveryCrossing)
{
    CMeterRun run;
    run.Feed({1.0f});
    run.Silence(19200);
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::ePeakMax));

    // The next frame's stage-1 envelope, about -20 dB, is the new maximum.
    const std::vector<float> up = With(CPeakMeter::eMaxPeakReset, 1.0f);
    run.Feed({0.0f}, &up);
    EXPECT_NEAR(-20.0f, run.Reading(CPeakMeter::ePeakMax), 0.02f);
    run.Feed({0.5f}, &up);
    EXPECT_NEAR(-6.02f, run.Reading(CPeakMeter::ePeakMax), 0.01f);
    const std::vector<float> down = With(CPeakMeter::eMaxPeakReset, 0.0f);
    run.Silence(19200);
    run.Feed({0.0f}, &down);
    EXPECT_NEAR(-26.02f, run.Reading(CPeakMeter::ePeakMax), 0.05f);
}

TEST(PeakMeter, ReadingsStayBetweenFloorAndCeilings)
{
    CMeterRun run;
    EXPECT_EQ(-60.0f, run.Reading(CPeakMeter::ePeak));
    EXPECT_EQ(-60.0f, run.Reading(CPeakMeter::ePeakHold));
    EXPECT_EQ(-60.0f, run.Reading(CPeakMeter::ePeakMax));
    EXPECT_EQ(0.0f, run.Reading(CPeakMeter::eClipped));

    const struct
    {
        float in;
        float peak;
        float max;
    } cases[] = {
        {0.001f, -60.0f, -60.0f},
        {0.5f, -6.0206f, -6.0206f},
        {2.0f, 0.0f, 6.0206f},
        {10.0f, 0.0f, 10.0f},
        {1e30f, 0.0f, 10.0f},
    };
    for (const auto& c : cases)
    {
        CMeterRun fresh;
        fresh.Feed({c.in});
        EXPECT_NEAR(c.peak, fresh.Reading(CPeakMeter::ePeak), 1e-3f) << c.in;
        EXPECT_NEAR(c.peak, fresh.Reading(CPeakMeter::ePeakHold), 1e-3f) << c.in;
        EXPECT_NEAR(c.max, fresh.Reading(CPeakMeter::ePeakMax), 1e-3f) << c.in;
    }

    // A floor above the ceiling wins.
    CPeakMeterConfig inverted;
    inverted.floor = 5.0f;
    CPeakMeter meter(inverted);
    meter.Initialize(CInitOptions(), 48000.0);
    meter.UpdateOutputs();
    EXPECT_EQ(5.0f, meter.GetOutputParamsValues().GetValue(CPeakMeter::ePeak));
}

TEST(PeakMeter, DescriptionsPerChannel)
{
    CMeterRun one;
    const IFilter& single = *one.meter;
    ASSERT_EQ(7, single.GetInputParamsInfo().GetCount());
    EXPECT_STREQ("Hold Reset Speed", single.GetInputParamsInfo().GetAt(4).GetName());
    EXPECT_STREQ("dB/s", single.GetInputParamsInfo().GetAt(4).GetUnit());
    EXPECT_STREQ("Resets the Max Value Memory when value changes", single.GetInputParamsInfo().GetAt(6).GetDescription());
    ASSERT_EQ(4, single.GetOutputParamsInfo().GetCount());
    EXPECT_STREQ("Peak Max", single.GetOutputParamsInfo().GetAt(2).GetName());
    EXPECT_EQ(10.0f, single.GetOutputParamsInfo().GetAt(2).GetMax());
    EXPECT_EQ(1, single.GetProcessInfo().GetInputs().GetCount());
    EXPECT_EQ(0, single.GetProcessInfo().GetOutputs().GetCount());
    EXPECT_STREQ("Peak Level Meter", single.GetProductInfo().GetDescription());

    char* text = nullptr;
    single.GetOutputParamsInfo().GetAt(3).GetValueToText()->ValueToText(text, 1.0f);
    EXPECT_STREQ("Clip", text);
    delete[] text;
    single.GetOutputParamsInfo().GetAt(0).GetValueToText()->ValueToText(text, -3.0f);
    EXPECT_STREQ("-3.0", text);
    delete[] text;

    CMeterRun two(2);
    const char* names[] = {"Peak(0)", "Peak Hold(0)", "Peak Max(0)", "Clipped(0)",
                           "Peak(1)", "Peak Hold(1)", "Peak Max(1)", "Clipped(1)"};
    ASSERT_EQ(8, two.meter->GetOutputParamsInfo().GetCount());
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(names[i], two.meter->GetOutputParamsInfo().GetAt(i).GetName());

    // Each channel its own readings, at 4 c + row.
    two.FeedChannels({{0.5f, 0.0f}, {0.0f, 2.0f}});
    EXPECT_NEAR(-6.02f, two.Reading(0), 0.01f);
    EXPECT_EQ(0.0f, two.Reading(3));
    EXPECT_EQ(0.0f, two.Reading(4));
    EXPECT_EQ(1.0f, two.Reading(7));
}

TEST(PeakMeter, HostileOrMissingValuesChangeNoLengthUnsafely)
{
    const struct
    {
        const char* what;
        std::vector<float> params;
        int peakHold;
        int peakRelease;
        int meterHold;
    } cases[] = {
        {"NaN takes the defaults", {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}, 0, 19200, 72000},
        {"too large", {1e30f, 1e30f, 1e30f, 1e30f, 1e30f, 0.0f, 0.0f}, 24000, 144000, 144000},
        {"negative", {-1.0f, -5.0f, -1e30f, -1.0f, -1.0f, 0.0f, 0.0f}, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        CMeterRun run;
        run.Apply(c.params);
        EXPECT_EQ(c.peakHold, run.meter->GetPeakFollower().GetHoldTime()) << c.what;
        EXPECT_EQ(c.peakRelease, run.meter->GetPeakFollower().GetReleaseTime()) << c.what;
        EXPECT_EQ(c.meterHold, run.meter->GetHoldFollower().GetHoldTime()) << c.what;
    }

    // Too few values, or no sample rate yet: nothing changes.
    CMeterRun run;
    run.Apply({0.0f, 100.0f});
    EXPECT_EQ(0, run.meter->GetPeakFollower().GetHoldTime());
    CPeakMeter uninitialised{CPeakMeterConfig()};
    const std::vector<float> values = With(CPeakMeter::eHold, 100.0f);
    uninitialised.SetInputParamsValues(CParamsValues(7, values.data()));
    EXPECT_EQ(0, uninitialised.GetPeakFollower().GetHoldTime());

    // A block with fewer streams than channels is skipped, its values too.
    CMeterRun two(2);
    const std::vector<float> hold = With(CPeakMeter::eHold, 100.0f);
    two.FeedChannels({{1.0f}}, &hold);
    EXPECT_EQ(0, two.meter->GetPeakFollower().GetHoldTime());
    EXPECT_EQ(-60.0f, two.Reading(0));
}

TEST(PeakMeter, CloneCarriesReadingsAndMemories)
{
    CMeterRun run;
    run.Feed({1.5f});
    const std::unique_ptr<IFilter> clone(run.meter->Clone());
    auto& copy = dynamic_cast<CPeakMeter&>(*clone);
    EXPECT_EQ(1.5f, copy.GetPeakFollower().GetEnvelope(0));
    EXPECT_TRUE(copy.GetPeakFollower().GetClip(0));
    EXPECT_EQ(1.5f, copy.GetPeakFollower().GetMax(0));
    EXPECT_EQ(19200, copy.GetPeakFollower().GetReleaseTime());
    EXPECT_EQ(263997, copy.GetTailSize());

    // Resetting the copy's clip through a crossing leaves the original's.
    const std::vector<float> up = With(CPeakMeter::eClipReset, 1.0f);
    copy.SetInputParamsValues(CParamsValues(7, up.data()));
    EXPECT_FALSE(copy.GetPeakFollower().GetClip(0));
    EXPECT_TRUE(run.meter->GetPeakFollower().GetClip(0));
}

namespace {

// Meters the deferring meter's noted blocks, one by one as an owner of no other meters would.
void MeterNoted(CPeakMeter& meter)
{
    Algorithm::TNotedMeterBlock<float>* list[2];
    for (int c = 0; c < meter.ListNoted(list); ++c)
        list[c]->Meter();
}

} // namespace

// A deferring meter notes its channels' blocks, after the block's start values, and reads as a
// meter that meters at once once its owner metered them. A block noted over one not yet metered
// meters that one first, before the new block's resets; a silent block is metered during
// ProcessSilence. A copy meters at once; turning deferral off drops a noted block.
TEST(PeakMeter, DeferredBlocksReadAsBlocksMeteredAtOnce)
{
    CMeterRun direct(2);
    CMeterRun deferred(2);
    deferred.meter->SetDeferred(true);
    const auto expectSameReadings = [&](const char* step) {
        for (int i = 0; i < 2 * CPeakMeter::eOutputsPerChannel; ++i)
            EXPECT_EQ(direct.Reading(i), deferred.Reading(i)) << step << ", output " << i;
    };
    const std::vector<float> timed = {3.0f, 2.0f, 300.0f, 20.0f, 15.0f, 0.0f, 0.0f};
    const std::vector<float> resets = {3.0f, 2.0f, 300.0f, 20.0f, 15.0f, 1.0f, 1.0f};
    const std::vector<std::vector<float>> loud = {{0.2f, 1.5f, -0.7f, 0.0f, 0.1f, 0.0f},
                                                  {0.0f, -0.4f, 0.9f, 0.3f, 0.0f, 0.0f}};
    const std::vector<std::vector<float>> quiet = {{0.1f, 0.0f, -0.2f, 0.05f}, {0.3f, 0.0f, 0.0f, 0.1f}};

    for (CMeterRun* run : {&direct, &deferred})
        run->FeedChannels(loud, &timed);
    EXPECT_EQ(-60.0f, deferred.Reading(CPeakMeter::ePeakMax)) << "noted, not metered";
    MeterNoted(*deferred.meter);
    expectSameReadings("a block metered later");

    // The loud block, left noted, goes through before the quiet block's resets clear the maximum
    // and the clip flag.
    for (CMeterRun* run : {&direct, &deferred})
    {
        run->FeedChannels(loud, &timed);
        run->FeedChannels(quiet, &resets);
    }
    MeterNoted(*deferred.meter);
    expectSameReadings("two blocks, the second one resetting");
    EXPECT_EQ(0.0f, deferred.Reading(CPeakMeter::eClipped));

    // Silence is metered during the call.
    for (CMeterRun* run : {&direct, &deferred})
    {
        CTestStreams out(0, 0);
        CProcessBlock block;
        block.outputs = &out.Set();
        block.frames = 480;
        EXPECT_TRUE(run->meter->ProcessSilence(block));
    }
    expectSameReadings("a silent block");

    // A copy meters at once.
    CMeterRun copied(2);
    copied.meter.reset(dynamic_cast<CPeakMeter*>(deferred.meter->Clone()));
    ASSERT_NE(nullptr, copied.meter);
    for (CMeterRun* run : {&direct, &copied})
        run->FeedChannels(loud, &timed);
    for (int i = 0; i < 2 * CPeakMeter::eOutputsPerChannel; ++i)
        EXPECT_EQ(direct.Reading(i), copied.Reading(i)) << "a copy, output " << i;
}

} // namespace PeakMeterTests
