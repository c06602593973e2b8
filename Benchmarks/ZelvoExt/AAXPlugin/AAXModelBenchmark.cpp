// What a plug-in model costs the Mono deliverable, through the AAX adapter as the host program
// drives it. A copy of the TesselMixerMono bundle gets a model file that links every output value
// and every output curve to a parameter or curve of the model, so that every output publication
// marks proxies that the model's thread then reads and copies.
//   AAXModelOverhead/<bands>
// renders blocks of 512 samples of noise at 48 kHz (slope 4, analysis on) through an instance of
// the bundle as shipped and through one of the copy, block by block in one loop: "model_ratio" is
// the time with the full model over the time with the shipped one.
//   AAXInstanceCreation/<full model 0|1>
// creates and destroys an instance (the model loaded on the bundle's model thread, which the
// first instance starts and the last stops) of the shipped bundle or of the copy.

#include "PluginsFilters/MonoChain.h"

#include "Zelvo/Audio/Plugin/ProductDefinition.h"

#include "Host/Session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace AAXModelBenchmarks {

using namespace Benchmarks::MonoChain;

namespace {

// The model that reads everything the Mono DSP publishes.
std::string FullModel()
{
    std::unique_ptr<Zelvo::Audio::DSP::IFilter> dsp(Zelvo::Audio::Plugin::CreatePluginFilter());
    std::string model = "<MODEL id=\"tessel\">";
    for (int i = 0; i < dsp->GetOutputParamsInfo().GetCount(); ++i)
    {
        const std::string n = std::to_string(i);
        model += "<PARAM id=\"out" + n + "\" min=\"-1000\" max=\"1000\"/><PARAM_LINK from=\"dsp.output" + n +
                 "\" to=\"out" + n + "\"/>";
    }
    for (int i = 0; i < dsp->GetCurves().GetCount(); ++i)
    {
        const std::string n = std::to_string(i);
        model += "<CURVE id=\"curve" + n + "\"/><CURVE_LINK from=\"dsp.output_curve" + n + "\" to=\"curve" + n + "\"/>";
    }
    return model + "</MODEL>";
}

// A copy of the Mono bundle with the full model, made once per run in a temporary folder that
// goes when the program ends.
class CFullModelBundle
{
public:
    CFullModelBundle()
    {
        const std::filesystem::path original(TESSEL_MONO_BUNDLE);
        const std::filesystem::path bundle = original.parent_path().parent_path().parent_path();
        char pattern[] = "/tmp/tessel-model-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        folder = pattern;
        const std::filesystem::path copy = std::filesystem::path(folder) / bundle.filename();
        std::filesystem::copy(bundle, copy, std::filesystem::copy_options::recursive);
        binary = (copy / "Contents" / "Linux" / original.filename()).string();
        std::ofstream(binary + " data/Model/model.model") << FullModel();
    }
    ~CFullModelBundle()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
    std::string binary;
};

const std::string& FullModelBundle()
{
    static const CFullModelBundle copy;
    return copy.binary;
}

class CLoaded
{
public:
    explicit CLoaded(const std::string& path)
    {
        std::string error;
        if (!bundle.Load(path.c_str(), error) || (effect = TesselHost::FirstEffect(bundle, error)) == nullptr)
            problem = error.empty() ? "no bundle" : error;
    }

    std::unique_ptr<TesselHost::CHostInstance> NewInstance(const CChain& reference, int bands)
    {
        std::unique_ptr<TesselHost::CHostInstance> instance;
        if (effect != nullptr)
            instance = TesselHost::CreateInstance(*effect, kRate, problem);
        if (instance == nullptr)
            return instance;
        const std::vector<float> settings = Settings(reference.mixer, bands, 4, true);
        for (size_t i = 0; i < settings.size(); ++i)
        {
            const std::string identifier = "P" + std::to_string(i + 1);
            const AAX_IParameter* parameter = instance->Effect().FindParameter(identifier.c_str());
            if (parameter != nullptr)
                instance->SetNormalizedValue(identifier.c_str(), parameter->GetNormalizedFromReal(settings[i]));
        }
        return instance;
    }

    TesselHost::CLoadedBundle bundle;
    const TesselHost::SEffectDescription* effect = nullptr;
    std::string problem;
};

void Render(TesselHost::CHostInstance& instance, const std::vector<float>& noise, int b)
{
    const std::vector<float>::const_iterator block = noise.begin() + (b % kNoiseBlocks) * kBlock;
    std::copy(block, block + kBlock, instance.InputChannel(0));
    TesselHost::CHostInstance* instances[] = {&instance};
    TesselHost::RenderBlock(instances, 1, kBlock);
    benchmark::DoNotOptimize(instance.OutputChannel(0));
}

void AAXModelOverhead(benchmark::State& state)
{
    const int bands = static_cast<int>(state.range(0));
    CLoaded shipped(TESSEL_MONO_BUNDLE);
    CLoaded full(FullModelBundle());
    const CChain reference(bands, 4, true);
    std::unique_ptr<TesselHost::CHostInstance> plain = shipped.NewInstance(reference, bands);
    std::unique_ptr<TesselHost::CHostInstance> modelled = full.NewInstance(reference, bands);
    if (plain == nullptr || modelled == nullptr)
    {
        state.SkipWithError((shipped.problem + full.problem).c_str());
        return;
    }
    const std::vector<float> noise = Benchmarks::Noise(kBlock * kNoiseBlocks);
    for (int b = 0; b < WarmUpBlocks(reference); ++b)
    {
        Render(*plain, noise, b);
        Render(*modelled, noise, b);
    }

    typedef std::chrono::steady_clock CClock;
    CClock::duration plainTime{};
    CClock::duration modelTime{};
    int b = 0;
    for (auto _ : state)
    {
        const CClock::time_point start = CClock::now();
        Render(*plain, noise, b);
        const CClock::time_point middle = CClock::now();
        Render(*modelled, noise, b);
        modelTime += CClock::now() - middle;
        plainTime += middle - start;
        ++b;
    }
    const double samples = static_cast<double>(b) * kBlock;
    state.counters["plain_ns"] = std::chrono::duration<double, std::nano>(plainTime).count() / samples;
    state.counters["model_ns"] = std::chrono::duration<double, std::nano>(modelTime).count() / samples;
    state.counters["model_ratio"] = std::chrono::duration<double>(modelTime).count() /
                                    std::chrono::duration<double>(plainTime).count();
}

void AAXInstanceCreation(benchmark::State& state)
{
    CLoaded loaded(state.range(0) != 0 ? FullModelBundle() : std::string(TESSEL_MONO_BUNDLE));
    if (loaded.effect == nullptr)
    {
        state.SkipWithError(loaded.problem.c_str());
        return;
    }
    for (auto _ : state)
    {
        std::string problem;
        std::unique_ptr<TesselHost::CHostInstance> instance = TesselHost::CreateInstance(*loaded.effect, kRate, problem);
        benchmark::DoNotOptimize(instance.get());
    }
}

} // namespace

BENCHMARK(AAXModelOverhead)->Arg(7)->MinTime(4.0);
BENCHMARK(AAXInstanceCreation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace AAXModelBenchmarks
