// Each deliverable's LV2 bundle as an LV2 host runs it, against the same DSP rendered through its
// AAX bundle as tessel-host renders it, in one run:
//   LV2Overhead/<Mono|Dual|Stereo>
// loads the bundle's description and binary through lilv (from the build's "lv2" folder), makes an
// instance at 48 kHz with the URID map (the only feature the plug-in asks for), connects the audio,
// control, meter, latency and MIDI ports as a host does and runs blocks of 512 frames of noise with
// seven bands; beside it the AAX bundle of the same variant renders the same blocks through the host
// program's render path with the same settings. Both run block by block in one loop, each timed on
// its own, so that the machine's load falls on both alike: "adapter_ratio" is the LV2 path's time
// over the AAX path's, "lv2_ns" and "aax_ns" the time per frame of each, "allocations_per_block"
// what the LV2 path allocated while it was timed.

#include "AllocationCounter.h"
#include "BenchmarkSignals.h"

#include "Host/Session.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LV2RenderBenchmarks {

namespace {

const int kBlock = 512;
const double kRate = 48000.0;
const int kNoiseBlocks = 64;
const int kWarmUpBlocks = 200;

struct SVariant
{
    const char* name;
    const char* aaxBinary;
    int channels;
};

const SVariant kVariants[] = {
    {"Mono", TESSEL_MONO_BUNDLE, 1},
    {"Dual", TESSEL_DUAL_BUNDLE, 2},
    {"Stereo", TESSEL_STEREO_BUNDLE, 2},
};

// The URID map a host gives: URIs numbered as they come.
class CURIDMap
{
public:
    CURIDMap()
    {
        map.handle = this;
        map.map = [](LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
            std::map<std::string, LV2_URID>& ids = static_cast<CURIDMap*>(handle)->ids;
            const auto found = ids.find(uri);
            if (found != ids.end())
                return found->second;
            const LV2_URID id = static_cast<LV2_URID>(ids.size() + 1);
            ids.emplace(uri, id);
            return id;
        };
        feature.URI = LV2_URID__map;
        feature.data = &map;
    }
    const LV2_Feature* Feature() const { return &feature; }
    LV2_URID Map(const char* uri) { return map.map(this, uri); }

private:
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map;
    LV2_Feature feature;
};

// One LV2 instance of a variant, every port connected, seven bands.
class CLV2Path
{
public:
    explicit CLV2Path(const SVariant& variant) : noise(Benchmarks::Noise(kBlock * kNoiseBlocks))
    {
        // This lilv (0.24.14) takes the search path from the environment only.
        setenv("LV2_PATH", TESSEL_LV2_FOLDER, 1);
        world = lilv_world_new();
        lilv_world_load_all(world);
        const std::string uri = std::string("https://www.halvard-audio.example/lv2/TesselMixer") + variant.name;
        LilvNode* uriNode = lilv_new_uri(world, uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uriNode);
        lilv_node_free(uriNode);
        if (plugin == nullptr)
        {
            problem = "lilv finds no " + uri + " in " TESSEL_LV2_FOLDER;
            return;
        }
        const LV2_Feature* features[] = {urids.Feature(), nullptr};
        instance = lilv_plugin_instantiate(plugin, kRate, features);
        if (instance == nullptr)
        {
            problem = "could not instantiate " + uri;
            return;
        }
        LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
        LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
        LilvNode* atom = lilv_new_uri(world, LV2_ATOM__AtomPort);
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        controls.resize(ports, 0.0f);
        std::vector<float> defaults(ports, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
        midi.atom.size = sizeof(LV2_Atom_Sequence_Body);
        midi.atom.type = urids.Map(LV2_ATOM__Sequence);
        for (uint32_t p = 0; p < ports; ++p)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            const bool isInput = lilv_port_is_a(plugin, port, input);
            if (lilv_port_is_a(plugin, port, audio))
            {
                buffers.emplace_back(kBlock, 0.0f);
                lilv_instance_connect_port(instance, p, buffers.back().data());
                (isInput ? inputs : outputs).push_back(buffers.size() - 1);
            }
            else if (lilv_port_is_a(plugin, port, control))
            {
                controls[p] = std::isnan(defaults[p]) ? 0.0f : defaults[p];
                const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
                if (symbol == "bands")
                    controls[p] = 7.0f;
                lilv_instance_connect_port(instance, p, &controls[p]);
            }
            else if (lilv_port_is_a(plugin, port, atom))
                lilv_instance_connect_port(instance, p, &midi);
        }
        for (LilvNode* node : {audio, control, input, atom})
            lilv_node_free(node);
        if (static_cast<int>(inputs.size()) != variant.channels)
            problem = "the plug-in has not " + std::to_string(variant.channels) + " audio inputs";
        lilv_instance_activate(instance);
    }
    ~CLV2Path()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate(instance);
            lilv_instance_free(instance);
        }
        lilv_world_free(world);
    }

    void Render(int b)
    {
        const float* block = noise.data() + (b % kNoiseBlocks) * kBlock;
        for (size_t input : inputs)
            std::copy(block, block + kBlock, buffers[input].begin());
        midi.atom.size = sizeof(LV2_Atom_Sequence_Body);
        lilv_instance_run(instance, kBlock);
        benchmark::DoNotOptimize(buffers[outputs.front()].data());
    }

    std::string problem;

private:
    CURIDMap urids;
    LilvWorld* world = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<float> noise;
    std::vector<std::vector<float>> buffers;
    std::vector<size_t> inputs, outputs;
    std::vector<float> controls;
    LV2_Atom_Sequence midi = {};
};

// The AAX bundle of the variant, rendered as the host program renders, seven bands.
class CAAXPath
{
public:
    explicit CAAXPath(const SVariant& variant) : noise(Benchmarks::Noise(kBlock * kNoiseBlocks))
    {
        const TesselHost::SEffectDescription* effect = nullptr;
        if (!bundle.Load(variant.aaxBinary, problem) || (effect = TesselHost::FirstEffect(bundle, problem)) == nullptr)
            return;
        instance = TesselHost::CreateInstance(*effect, kRate, problem);
        if (instance == nullptr)
            return;
        // "Bands", found by its name ("M/S" comes first on Dual).
        for (int index = 1;; ++index)
        {
            const std::string identifier = "P" + std::to_string(index);
            const AAX_IParameter* parameter = instance->Effect().FindParameter(identifier.c_str());
            if (parameter == nullptr)
                break;
            if (std::string(parameter->GetName()) == "Bands")
            {
                instance->SetNormalizedValue(identifier.c_str(), parameter->GetNormalizedFromReal(7.0f));
                break;
            }
        }
    }

    void Render(int b)
    {
        const float* block = noise.data() + (b % kNoiseBlocks) * kBlock;
        for (int32_t channel = 0; channel < instance->InputChannelCount(); ++channel)
            std::copy(block, block + kBlock, instance->InputChannel(channel));
        TesselHost::CHostInstance* instances[] = {instance.get()};
        TesselHost::RenderBlock(instances, 1, kBlock);
        benchmark::DoNotOptimize(instance->OutputChannel(0));
    }

    std::string problem;

private:
    TesselHost::CLoadedBundle bundle;
    std::unique_ptr<TesselHost::CHostInstance> instance;
    std::vector<float> noise;
};

void LV2Overhead(benchmark::State& state)
{
    const SVariant& variant = kVariants[state.range(0)];
    state.SetLabel(variant.name);
    CLV2Path lv2(variant);
    CAAXPath aax(variant);
    const std::string problem = !lv2.problem.empty() ? lv2.problem : aax.problem;
    if (!problem.empty())
    {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (int b = 0; b < kWarmUpBlocks; ++b)
    {
        lv2.Render(b);
        aax.Render(b);
    }

    typedef std::chrono::steady_clock CClock;
    CClock::duration lv2Time{};
    CClock::duration aaxTime{};
    size_t allocations = 0;
    int b = 0;
    for (auto _ : state)
    {
        const CClock::time_point start = CClock::now();
        aax.Render(b);
        const CClock::time_point middle = CClock::now();
        {
            Benchmarks::CAllocationWatch watch;
            lv2.Render(b);
            allocations += watch.GetCount();
        }
        lv2Time += CClock::now() - middle;
        aaxTime += middle - start;
        ++b;
    }
    const double frames = static_cast<double>(b) * kBlock;
    const double lv2Ns = std::chrono::duration<double, std::nano>(lv2Time).count();
    const double aaxNs = std::chrono::duration<double, std::nano>(aaxTime).count();
    state.counters["aax_ns"] = aaxNs / frames;
    state.counters["lv2_ns"] = lv2Ns / frames;
    state.counters["adapter_ratio"] = lv2Ns / aaxNs;
    state.counters["allocations_per_block"] = static_cast<double>(allocations) / static_cast<double>(b > 0 ? b : 1);
}

} // namespace

BENCHMARK(LV2Overhead)->DenseRange(0, 2)->MinTime(4.0);

} // namespace LV2RenderBenchmarks
