// The three deliverables' bundles loaded and driven in process as the host program drives them:
// values that hold from the first sample, input samples that are not finite, and the meters of
// bands that leave use.

#include "LoadedDeliverable.h"

#include "Host/Session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace DeliverableBundlesTests {

namespace {

using TesselHost::CHostInstance;

struct SBundle
{
    const char* name;
    const char* path;
    // Master gains, set together to the same value.
    std::vector<const char*> masterGains;
};

const SBundle kBundles[] = {
    {"Mono", TESSEL_MONO_BUNDLE, {"Gain"}},
    {"Dual", TESSEL_DUAL_BUNDLE, {"Gain Ch1", "Gain Ch2"}},
    {"Stereo", TESSEL_STEREO_BUNDLE, {"Gain"}},
};

// Planar samples, one vector per channel.
typedef std::vector<std::vector<float>> CSignal;

// Noise at about -10 dBFS, a different sequence per channel.
CSignal Noise(int channels, int frames)
{
    CSignal signal(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    for (int c = 0; c < channels; ++c)
    {
        std::mt19937 random(static_cast<unsigned>(11 + c));
        std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
        for (float& sample : signal[static_cast<size_t>(c)])
            sample = noise(random);
    }
    return signal;
}

using AdapterTest::CLoadedDeliverable;

const AAX_IParameter* Named(CHostInstance& instance, const std::string& name)
{
    AAX_IEffectParameters& effect = instance.Effect();
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
        if (name == effect.GetParameter(i)->GetName())
            return effect.GetParameter(i);
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

void Set(CHostInstance& instance, const std::string& name, double value)
{
    const AAX_IParameter* parameter = Named(instance, name);
    ASSERT_NE(nullptr, parameter);
    ASSERT_EQ(AAX_SUCCESS, instance.SetNormalizedValue(parameter->GetIdentifier(), parameter->GetNormalizedFromReal(value)));
}

double Value(CHostInstance& instance, const std::string& name)
{
    const AAX_IParameter* parameter = Named(instance, name);
    return parameter != nullptr ? parameter->GetRealValue(parameter->GetNormalizedValue()) : std::nan("");
}

// The input through the instance in blocks of at most blockSize frames.
CSignal Render(CHostInstance& instance, const CSignal& input, int blockSize)
{
    const int frames = static_cast<int>(input[0].size());
    const int32_t channels = instance.OutputChannelCount();
    CSignal output(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    CHostInstance* instances[] = {&instance};
    for (int position = 0; position < frames; position += blockSize)
    {
        const int block = std::min(blockSize, frames - position);
        for (int32_t c = 0; c < instance.InputChannelCount(); ++c)
            std::memcpy(instance.InputChannel(c), input[static_cast<size_t>(c)].data() + position, sizeof(float) * static_cast<size_t>(block));
        TesselHost::RenderBlock(instances, 1, block);
        for (int32_t c = 0; c < channels; ++c)
            std::memcpy(output[static_cast<size_t>(c)].data() + position, instance.OutputChannel(c), sizeof(float) * static_cast<size_t>(block));
    }
    EXPECT_TRUE(instance.Problems().Kept().empty());
    return output;
}

// Values a session opens with hold from its first sample, whether the host set them after
// initialisation or restored them with a state, at every block size: lowered master gains scale
// the output of an instance at its defaults exactly, and a muted band is silent at once.
TEST(DeliverableBundlesTest, ValuesSetBeforeTheFirstBlockHoldFromItsFirstSample)
{
    for (const SBundle& bundle : kBundles)
    {
        CLoadedDeliverable loaded(bundle.path);
        for (const int blockSize : {1, 64, 8192})
        {
            SCOPED_TRACE(std::string(bundle.name) + ", blocks of " + std::to_string(blockSize));
            std::unique_ptr<CHostInstance> reference = loaded.NewInstance();
            std::unique_ptr<CHostInstance> set = loaded.NewInstance();
            ASSERT_TRUE(reference && set);
            for (const char* gain : bundle.masterGains)
                Set(*set, gain, -20.0);

            std::vector<TesselHost::SChunkRecord> state;
            std::string error;
            ASSERT_TRUE(set->SaveChunks(state, error)) << error;
            std::unique_ptr<CHostInstance> restored = loaded.NewInstance();
            ASSERT_TRUE(restored && restored->RestoreChunks(state, error)) << error;

            const CSignal input = Noise(reference->InputChannelCount(), 2 * 8192);
            const CSignal atDefaults = Render(*reference, input, blockSize);
            const CSignal lowered = Render(*set, input, blockSize);
            const CSignal fromState = Render(*restored, input, blockSize);
            const float factor = std::pow(10.0f, -20.0f / 20.0f);
            for (size_t c = 0; c < atDefaults.size(); ++c)
            {
                for (size_t i = 0; i < atDefaults[c].size(); ++i)
                {
                    const float expected = atDefaults[c][i] * factor;
                    ASSERT_NEAR(expected, lowered[c][i], 1e-6f + 1e-5f * std::fabs(expected)) << c << " " << i;
                    ASSERT_EQ(lowered[c][i], fromState[c][i]) << c << " " << i;
                }
            }

            std::unique_ptr<CHostInstance> muted = loaded.NewInstance();
            Set(*muted, "Bands", 1.0);
            Set(*muted, "B1 Mute", 1.0);
            const CSignal silence = Render(*muted, input, blockSize);
            for (size_t c = 0; c < silence.size(); ++c)
                for (size_t i = 0; i < silence[c].size(); ++i)
                    ASSERT_EQ(0.0f, silence[c][i]) << c << " " << i;
        }
    }
}

// At its defaults the Dual mixer keeps its two channels apart from the first sample on.
TEST(DeliverableBundlesTest, DualKeepsItsChannelsApartFromTheFirstSample)
{
    CLoadedDeliverable loaded(kBundles[1].path);
    for (const int blockSize : {1, 64, 8192})
    {
        std::unique_ptr<CHostInstance> instance = loaded.NewInstance();
        ASSERT_TRUE(instance);
        CSignal input = Noise(2, 8192);
        std::fill(input[1].begin(), input[1].end(), 0.0f);
        const CSignal output = Render(*instance, input, blockSize);
        for (size_t i = 0; i < output[1].size(); ++i)
            ASSERT_EQ(0.0f, output[1][i]) << blockSize << " " << i;
    }
}

// A sample that is not finite is read as 0: the output is what the same input with 0 there gives,
// on every channel and at every block size.
TEST(DeliverableBundlesTest, InputSamplesThatAreNotFiniteAreReadAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        int bundle;
        int channel;
        float bad;
        int blockSize;
    } cases[] = {
        {0, 0, nan, 512},
        {0, 0, -inf, 1},
        {1, 0, nan, 512},
        {1, 1, inf, 512},
        {1, 1, inf, 1},
        {2, 0, nan, 512},
        {2, 1, inf, 512},
        {2, 1, inf, 1},
    };
    const int frames = 4800;
    const int badFrame = 2400;
    for (const auto& c : cases)
    {
        const SBundle& bundle = kBundles[c.bundle];
        SCOPED_TRACE(std::string(bundle.name) + ", channel " + std::to_string(c.channel) + ", blocks of "
                     + std::to_string(c.blockSize));
        CLoadedDeliverable loaded(bundle.path);
        std::unique_ptr<CHostInstance> zeroed = loaded.NewInstance();
        std::unique_ptr<CHostInstance> spoiled = loaded.NewInstance();
        ASSERT_TRUE(zeroed && spoiled);
        CSignal input = Noise(zeroed->InputChannelCount(), frames);
        input[static_cast<size_t>(c.channel)][badFrame] = 0.0f;
        const CSignal expected = Render(*zeroed, input, c.blockSize);
        input[static_cast<size_t>(c.channel)][badFrame] = c.bad;
        const CSignal output = Render(*spoiled, input, c.blockSize);
        for (size_t ch = 0; ch < output.size(); ++ch)
            for (size_t i = 0; i < output[ch].size(); ++i)
                ASSERT_EQ(expected[ch][i], output[ch][i]) << ch << " " << i;
    }
}

// A band that leaves use reads the meter floor at once, on its outputs and their host parameters;
// the bands in use go on reading their signal.
TEST(DeliverableBundlesTest, BandsThatLeaveUseReadTheMeterFloor)
{
    const struct
    {
        int bundle;
        // The readings of a band: "<band>" and "<reading>" are filled in.
        const char* pattern;
    } cases[] = {
        {0, "OUT:<band> <reading>"},
        {1, "OUT:<band> <reading> Ch1"},
        {2, "OUT:<band> <reading>(L)"},
    };
    for (const auto& c : cases)
    {
        const auto reading = [&](const char* band, const char* kind) {
            std::string name = c.pattern;
            name.replace(name.find("<band>"), 6, band);
            name.replace(name.find("<reading>"), 9, kind);
            return name;
        };
        SCOPED_TRACE(c.pattern);
        CLoadedDeliverable loaded(kBundles[c.bundle].path);
        std::unique_ptr<CHostInstance> instance = loaded.NewInstance();
        ASSERT_TRUE(instance);
        const CSignal input = Noise(instance->InputChannelCount(), 2048);
        Render(*instance, input, 512);
        ASSERT_GT(Value(*instance, reading("B4", "Peak")), -30.0);

        Set(*instance, "Bands", 3.0);
        // The next publication of the outputs is due within 20 ms.
        Render(*instance, input, 512);
        for (const char* kind : {"Peak", "Peak Hold", "Max Peak"})
            EXPECT_DOUBLE_EQ(-60.0, Value(*instance, reading("B4", kind))) << kind;
        EXPECT_GT(Value(*instance, reading("B3", "Peak")), -30.0);
    }
}

} // namespace

} // namespace DeliverableBundlesTests
