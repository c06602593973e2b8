// The whole render of the Mono deliverable through the AAX adapter, against the bare Mono chain of
// PluginsFilters/MonoChainBenchmark.cpp in the same run:
//   AAXMonoRender/<bands>/<slope>/<analysis 0|1>/<ramp 0|1>
// loads the TesselMixerMono bundle through its entry points, makes an instance through its factory
// and renders blocks of 512 samples of noise at 48 kHz through its render procedure as the host
// program does, with the settings and (with ramp) the master-gain automation of MonoChain and
// MonoChainRamped given as host parameter values. What the adapter adds is the difference: the
// host parameters and their ramps, the master bypass, stream mapping, silence detection and the
// output publication (values to the host, changed curves copied for the editor) about 50 times a
// second. "ns_per_sample" as in the chain's cases; "allocations_per_block" counts the copies the
// output publication makes for the editor (the render path itself allocates nothing).
//   AAXMonoOverhead/<bands>/<slope>/<analysis>/<ramp>
// runs both paths block by block in one loop and reports the adapter's time over the chain's.

#include "PluginsFilters/MonoChain.h"

#include "AllocationCounter.h"

#include "Host/Session.h"

#include <chrono>
#include <memory>
#include <string>

namespace AAXRenderBenchmarks {

using namespace Benchmarks::MonoChain;

namespace {

class CLoadedMono
{
public:
    CLoadedMono()
    {
        std::string error;
        if (!bundle.Load(TESSEL_MONO_BUNDLE, error) || (effect = TesselHost::FirstEffect(bundle, error)) == nullptr)
            problem = error;
    }

    TesselHost::CLoadedBundle bundle;
    const TesselHost::SEffectDescription* effect = nullptr;
    std::string problem;
};

// An instance of the loaded bundle with a chain's settings, rendering blocks of noise as the host
// program does; with ramp the master gain moves to its other end in every block.
class CMonoThroughHost
{
public:
    CMonoThroughHost(const CLoadedMono& mono, const CChain& reference, int bands, int slope, bool analysis, bool ramp)
        : ramp(ramp), noise(Benchmarks::Noise(kBlock * kNoiseBlocks)), problem(mono.problem)
    {
        if (mono.effect == nullptr)
            return;
        instance = TesselHost::CreateInstance(*mono.effect, kRate, problem);
        if (instance == nullptr)
            return;
        // Each DSP input i is host parameter "P<i + 1>".
        const std::vector<float> settings = Settings(reference.mixer, bands, slope, analysis);
        for (size_t i = 0; i < settings.size(); ++i)
            SetReal("P" + std::to_string(i + 1), settings[i]);
        gain = "P" + std::to_string(ParamIndex(reference.mixer, "Gain") + 1);
        if (ramp)
            SetReal(gain, kRampLow);
    }

    void Render(int b)
    {
        if (ramp)
        {
            SetReal(gain, rising ? kRampHigh : kRampLow);
            rising = !rising;
        }
        const std::vector<float>::const_iterator block = noise.begin() + (b % kNoiseBlocks) * kBlock;
        std::copy(block, block + kBlock, instance->InputChannel(0));
        TesselHost::CHostInstance* instances[] = {instance.get()};
        TesselHost::RenderBlock(instances, 1, kBlock);
        benchmark::DoNotOptimize(instance->OutputChannel(0));
    }

    // Empty while all is well.
    std::string Problem() const
    {
        if (!problem.empty() || instance == nullptr)
            return problem;
        return instance->Problems().Kept().empty() ? std::string() : "the plug-in " + instance->Problems().Kept().front();
    }

private:
    // Gives a host parameter a value in its own units, as automation does.
    void SetReal(const std::string& identifier, float value)
    {
        const AAX_IParameter* parameter = instance->Effect().FindParameter(identifier.c_str());
        if (parameter != nullptr)
            instance->SetNormalizedValue(identifier.c_str(), parameter->GetNormalizedFromReal(value));
    }

    bool ramp;
    bool rising = true;
    std::string gain;
    std::vector<float> noise;
    std::string problem;
    std::unique_ptr<TesselHost::CHostInstance> instance;
};

void AAXMonoRender(benchmark::State& state)
{
    const int bands = static_cast<int>(state.range(0));
    const int slope = static_cast<int>(state.range(1));
    const bool analysis = state.range(2) != 0;
    const CLoadedMono mono;
    const CChain reference(bands, slope, analysis);
    CMonoThroughHost host(mono, reference, bands, slope, analysis, state.range(3) != 0);
    if (!host.Problem().empty())
    {
        state.SkipWithError(host.Problem().c_str());
        return;
    }
    for (int b = 0; b < WarmUpBlocks(reference); ++b)
        host.Render(b);

    int b = 0;
    Benchmarks::CAllocationWatch watch;
    for (auto _ : state)
        host.Render(b++);
    state.counters["allocations_per_block"] = static_cast<double>(watch.GetCount()) / static_cast<double>(b > 0 ? b : 1);
    Benchmarks::CountNanosecondsPerSample(state, kBlock);
    if (!host.Problem().empty())
        state.SkipWithError(host.Problem().c_str());
}

// The two paths of AAXMonoRender and MonoChain(Ramped) block by block in one loop, each timed on
// its own, so that the load of the machine falls on both alike: "adapter_ratio" is the time through
// the host over the time of the bare chain, "chain_ns" and "adapter_ns" the time per sample of each.
void AAXMonoOverhead(benchmark::State& state)
{
    const int bands = static_cast<int>(state.range(0));
    const int slope = static_cast<int>(state.range(1));
    const bool analysis = state.range(2) != 0;
    const bool ramp = state.range(3) != 0;
    const CLoadedMono mono;
    CChain chain(bands, slope, analysis);
    CMonoThroughHost host(mono, chain, bands, slope, analysis, ramp);
    if (!host.Problem().empty())
    {
        state.SkipWithError(host.Problem().c_str());
        return;
    }
    const std::vector<float> noise = Benchmarks::Noise(kBlock * kNoiseBlocks);
    WarmUp(chain, noise);
    for (int b = 0; b < WarmUpBlocks(chain); ++b)
        host.Render(b);

    typedef std::chrono::steady_clock CClock;
    CClock::duration chainTime{};
    CClock::duration hostTime{};
    int b = 0;
    for (auto _ : state)
    {
        const CClock::time_point start = CClock::now();
        chain.Process(noise.data() + (b % kNoiseBlocks) * kBlock, ramp);
        if ((b + 1) % kBlocksPerUpdate == 0)
            chain.mixer.UpdateOutputs();
        benchmark::DoNotOptimize(chain.output[0].data());
        const CClock::time_point middle = CClock::now();
        host.Render(b);
        hostTime += CClock::now() - middle;
        chainTime += middle - start;
        ++b;
    }
    const double samples = static_cast<double>(b) * kBlock;
    const double chainNs = std::chrono::duration<double, std::nano>(chainTime).count();
    const double hostNs = std::chrono::duration<double, std::nano>(hostTime).count();
    state.counters["chain_ns"] = chainNs / samples;
    state.counters["adapter_ns"] = hostNs / samples;
    state.counters["adapter_ratio"] = hostNs / chainNs;
}

} // namespace

BENCHMARK(AAXMonoRender)->ArgsProduct({{1, 4, 7}, {4}, {0, 1}, {0, 1}});
BENCHMARK(AAXMonoOverhead)->ArgsProduct({{7}, {4}, {0, 1}, {0, 1}})->MinTime(4.0);

} // namespace AAXRenderBenchmarks
