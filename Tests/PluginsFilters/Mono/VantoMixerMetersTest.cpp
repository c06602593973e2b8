#include "Mono/VantoMixer.h"

#include "MixerCore/MixerChainParts.h"

#include "Zelvo/Audio/DSP/FilterChain.h"
#include "Zelvo/Audio/DSP/MultibandParams.h"

#include "Support/MultibandTestCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace VantoMixerMetersTests {

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CVantoMixer;
using Zelvo::Audio::DSP::Filters::CPeakMeter;

namespace {

const double kRate = 48000.0;
const int kMasterGain = 48;
const int kMaxPeakReset = 49;

// The Mono chain wired as the mixer wires it, with meters that meter every block as it comes:
// the strips inside the core's block, the master in its own place in the chain.
class CReferenceChain : public CFilterChain
{
public:
    CReferenceChain() : CFilterChain(4)
    {
        AddFilter(new CVantoMixer::CCore(PluginsFilters::MonoCoreConfig()), true);
        ExposeAllInputParams();
        ExposeAllOutputParams();
        ExposeAllCurves();
        AddFilter(new Filters::CGain(), true);
        ExposeInputParam(0);
        Filters::CPeakMeterConfig config;
        config.channelCount = 1;
        config.floor = -60.0f;
        config.ceiling = 0.0f;
        config.maxCeiling = 10.0f;
        AddFilter(new CPeakMeter(config), true);
        ExposeInputParam(CPeakMeter::eMaxPeakReset);
        ExposeOutputParam(CPeakMeter::ePeak);
        ExposeOutputParam(CPeakMeter::ePeakHold);
        ExposeOutputParam(CPeakMeter::ePeakMax);
        AddFilter(new Filters::CSpectrumAnalyzer(PluginsFilters::MixerAnalyserConfig(1)), true);
        AddBypassSwitch("Analysis", true);
        ExposeCurve(0);
    }
};

// Noise at a level that climbs above full scale, then impulses, then digital silence (long enough
// for the whole core to come to rest when `resting`), then noise again.
std::vector<float> MeterSignal(bool resting)
{
    std::mt19937 generator(5u);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> s;
    for (int t = 0; t < 6000; ++t)
        s.push_back(uniform(generator) * (0.05f + 1.2f * static_cast<float>(t) / 6000.0f));
    for (int t = 0; t < 6000; ++t)
        s.push_back(t % 1500 == 0 ? (t % 3000 == 0 ? 1.4f : -0.3f) : 0.0f);
    s.insert(s.end(), resting ? 260000u : 12000u, 0.0f);
    for (int t = 0; t < 3000; ++t)
        s.push_back(0.2f * uniform(generator));
    return s;
}

bool IsDigitalSilence(const std::vector<float>& samples)
{
    for (float x : samples)
        if (x != 0.0f)
            return false;
    return true;
}

// One block through a chain the way the host adapter drives it: silence through ProcessSilence.
std::vector<float> RunBlock(IFilter& chain, const std::vector<float>& input, const IParamsVariations* variations)
{
    CTestStreams in({input});
    CTestStreams out(1, static_cast<int>(input.size()), -7.0f);
    CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &out.Set();
    block.frames = static_cast<int>(input.size());
    block.variations = variations;
    if (variations == nullptr && IsDigitalSilence(input))
        chain.ProcessSilence(block);
    else
        chain.Process(block);
    return out[0];
}

// Every output value and every sample the same, bit for bit.
void ExpectSameBlock(IFilter& expected, const std::vector<float>& expectedSamples, IFilter& actual,
                     const std::vector<float>& actualSamples, std::size_t start)
{
    ASSERT_EQ(expectedSamples, actualSamples) << "samples of the block at " << start;
    expected.UpdateOutputs();
    actual.UpdateOutputs();
    const auto& want = expected.GetOutputParamsValues();
    const auto& got = actual.GetOutputParamsValues();
    ASSERT_EQ(want.GetCount(), got.GetCount());
    for (int i = 0; i < want.GetCount(); ++i)
        ASSERT_EQ(want.GetValue(i), got.GetValue(i)) << "output " << i << " after the block at " << start;
}

struct CMeterCase
{
    int blockSize;
    int bands;
};

} // namespace

// The mixer meters its strips and its master after the chain's block, side by side; the readings
// (the strips' and the master's, read after every block) and the output are those of the chain
// whose meters meter each block as it comes. Along the way: the first band muted and brought back
// (its strip metered within the core's block while the fade rewrites its output), a block whose
// start values cross "Max Peak Reset" and every strip's "Reset Max", silent blocks through
// ProcessSilence (in the longer renders until the core rests) and a clone taken halfway that goes
// on beside the original.
TEST(VantoMixerMetersTest, ReadingsAreThoseOfMetersThatMeterAtOnce)
{
    const CMeterCase cases[] = {
        {1, 4}, {7, 1}, {7, 4}, {7, 7}, {64, 1}, {64, 4}, {64, 7}, {512, 1}, {512, 4}, {512, 7},
    };
    const CMultibandLayout layout(2);
    for (const CMeterCase& c : cases)
    {
        SCOPED_TRACE("blocks of " + std::to_string(c.blockSize) + ", " + std::to_string(c.bands) + " bands");
        const std::vector<float> signal = MeterSignal(c.blockSize >= 64);
        std::unique_ptr<IFilter> subject(new CVantoMixer());
        std::unique_ptr<IFilter> reference(new CReferenceChain());
        std::unique_ptr<IFilter> subjectClone;
        std::unique_ptr<IFilter> referenceClone;
        std::vector<float> values = DefaultValues(*subject);
        ASSERT_EQ(values, DefaultValues(*reference));
        values[static_cast<std::size_t>(CMultibandLayout::Bands())] = static_cast<float>(c.bands);
        values[static_cast<std::size_t>(kMasterGain)] = 4.0f;
        // Bands at different levels, the last one in use above full scale.
        for (int band = 0; band < c.bands; ++band)
            values[static_cast<std::size_t>(layout.BandParam(band, 0))] = band == c.bands - 1 ? 6.0f : -3.0f * band;
        for (IFilter* chain : {subject.get(), reference.get()})
        {
            chain->Initialize(CInitOptions(), kRate);
            chain->SetInputParamsValues(ToParams(values));
        }

        const auto apply = [&values](IFilter& chain) { chain.SetInputParamsValues(ToParams(values)); };
        bool muted = false;
        bool unmuted = false;
        bool reset = false;
        bool rested = false;
        for (std::size_t start = 0; start < signal.size(); start += static_cast<std::size_t>(c.blockSize))
        {
            const std::size_t frames = std::min(signal.size() - start, static_cast<std::size_t>(c.blockSize));
            const std::vector<float> input(signal.begin() + static_cast<long>(start),
                                           signal.begin() + static_cast<long>(start + frames));
            if (!muted && start >= 2000)
            {
                muted = true;
                values[static_cast<std::size_t>(layout.Mute(0))] = 1.0f;
                apply(*subject);
                apply(*reference);
            }
            if (!unmuted && start >= 4000)
            {
                unmuted = true;
                values[static_cast<std::size_t>(layout.Mute(0))] = 0.0f;
                apply(*subject);
                apply(*reference);
            }
            if (!subjectClone && start >= 9000)
            {
                subjectClone.reset(subject->Clone());
                referenceClone.reset(reference->Clone());
                // A copy's master gain starts afresh and takes its values once it has a rate.
                for (IFilter* clone : {subjectClone.get(), referenceClone.get()})
                {
                    CInitOptions keep;
                    keep.loadDefaults = false;
                    clone->Initialize(keep, kRate);
                    apply(*clone);
                }
            }
            // Once, the block's own start values cross the resets.
            CDynamicParamsVariations variations(1, static_cast<int>(values.size()));
            const bool crossing = !reset && start >= 7000;
            if (crossing)
            {
                reset = true;
                values[static_cast<std::size_t>(kMaxPeakReset)] = 1.0f;
                for (int band = 0; band < 7; ++band)
                    values[static_cast<std::size_t>(layout.BandParam(band, 1))] = 1.0f;
                for (int i = 0; i < static_cast<int>(values.size()); ++i)
                    variations.GetOrder(0).SetValue(i, values[static_cast<std::size_t>(i)]);
            }
            const IParamsVariations* blockValues = crossing ? &variations : nullptr;

            const std::vector<float> want = RunBlock(*reference, input, blockValues);
            const std::vector<float> got = RunBlock(*subject, input, blockValues);
            ExpectSameBlock(*reference, want, *subject, got, start);
            rested = rested || !dynamic_cast<CVantoMixer&>(*subject).GetCore().IsProducing();
            if (subjectClone)
            {
                const std::vector<float> cloneWant = RunBlock(*referenceClone, input, blockValues);
                const std::vector<float> cloneGot = RunBlock(*subjectClone, input, blockValues);
                ExpectSameBlock(*referenceClone, cloneWant, *subjectClone, cloneGot, start);
            }
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(reset && subjectClone);
        EXPECT_EQ(rested, c.blockSize >= 64);
        // The master's maximum since the reset lies above full scale.
        EXPECT_GT(subject->GetOutputParamsValues().GetValue(23), 0.0f);
    }
}

} // namespace VantoMixerMetersTests
