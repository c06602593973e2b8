// A user's preset saved by an LV2 host and loaded again into a new instance gives back what was
// heard. The host here is lilv, which jalv and the other lilv hosts save presets with: the port
// values and the plug-in's state go into a preset bundle of their own, which a new world reads.

#include "ZelvoExt/LV2Plugin/LV2TestHost.h"

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace LV2PresetTests {

using namespace LV2TestHost;
namespace fs = std::filesystem;

// Map and unmap, as a host keeps them for its whole life.
struct SURIDs
{
    std::vector<std::string> uris;
    LV2_URID_Map map = {this, Map};
    LV2_URID_Unmap unmap = {this, Unmap};
    LV2_Feature mapFeature = {LV2_URID__map, &map};
    LV2_Feature unmapFeature = {LV2_URID__unmap, &unmap};
    const LV2_Feature* features[3] = {&mapFeature, &unmapFeature, nullptr};

    static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri)
    {
        std::vector<std::string>& uris = static_cast<SURIDs*>(handle)->uris;
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return static_cast<LV2_URID>(i + 1);
        uris.push_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }
    static const char* Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        const std::vector<std::string>& uris = static_cast<SURIDs*>(handle)->uris;
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }
};

// One instance made by lilv, its control ports in a table by symbol.
class CLilvInstance
{
public:
    CLilvInstance(LilvWorld* world, const LilvPlugin* plugin, SURIDs& urids, int channels) : world(world), plugin(plugin)
    {
        instance = lilv_plugin_instantiate(plugin, 48000.0, urids.features);
        if (instance == nullptr)
            return;
        const uint32_t count = lilv_plugin_get_num_ports(plugin);
        values.assign(count, 0.0f);
        std::vector<float> defaults(count, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
        LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
        LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
        audio_.assign(static_cast<size_t>(2 * channels), std::vector<float>());
        for (uint32_t p = 0; p < count; ++p)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            if (lilv_port_is_a(plugin, port, control))
            {
                values[p] = std::isnan(defaults[p]) ? 0.0f : defaults[p];
                if (lilv_port_is_a(plugin, port, input))
                    bySymbol[lilv_node_as_string(lilv_port_get_symbol(plugin, port))] = p;
                lilv_instance_connect_port(instance, p, &values[p]);
            }
            else if (lilv_port_is_a(plugin, port, audio) && p < audio_.size())
                ports.push_back(p);
        }
        for (LilvNode* node : {control, audio, input})
            lilv_node_free(node);
        lilv_instance_activate(instance);
    }
    ~CLilvInstance()
    {
        if (instance == nullptr)
            return;
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
    }

    bool Valid() const { return instance != nullptr; }
    LilvInstance* Get() const { return instance; }
    float& Port(uint32_t index) { return values[index]; }

    // The same noise into every input, in cycles of 512 frames; the first output.
    std::vector<float> Render(const std::vector<float>& noise)
    {
        const uint32_t block = 512;
        std::vector<float> out;
        for (uint32_t p : ports)
            audio_[p].assign(block, 0.0f);
        for (size_t start = 0; start + block <= noise.size(); start += block)
        {
            for (size_t i = 0; i < ports.size(); ++i)
            {
                std::vector<float>& buffer = audio_[ports[i]];
                if (i < ports.size() / 2)
                    std::copy(noise.begin() + start, noise.begin() + start + block, buffer.begin());
                lilv_instance_connect_port(instance, ports[i], buffer.data());
            }
            lilv_instance_run(instance, block);
            const std::vector<float>& first = audio_[ports[ports.size() / 2]];
            out.insert(out.end(), first.begin(), first.end());
        }
        return out;
    }

    // What lilv asks for a port's value as it saves, and gives as it restores.
    static const void* GetValue(const char* symbol, void* data, uint32_t* size, uint32_t* type)
    {
        CLilvInstance& self = *static_cast<CLilvInstance*>(data);
        const auto found = self.bySymbol.find(symbol);
        if (found == self.bySymbol.end())
            return nullptr;
        *size = sizeof(float);
        *type = self.floatType;
        return &self.values[found->second];
    }
    static void SetValue(const char* symbol, void* data, const void* value, uint32_t size, uint32_t type)
    {
        CLilvInstance& self = *static_cast<CLilvInstance*>(data);
        const auto found = self.bySymbol.find(symbol);
        if (found != self.bySymbol.end() && size == sizeof(float) && type == self.floatType)
            self.values[found->second] = *static_cast<const float*>(value);
    }

    uint32_t floatType = 0;

private:
    LilvWorld* world;
    const LilvPlugin* plugin;
    LilvInstance* instance = nullptr;
    std::vector<float> values;
    std::vector<std::vector<float>> audio_;
    std::vector<uint32_t> ports;
    std::map<std::string, uint32_t> bySymbol;
};

class LV2PresetTest : public ::testing::TestWithParam<SVariant>
{
};

// Ports set (three bands, the first band's gain at -12 dB) on an instance that then plays noise: the
// preset saved through lilv (the ports and the plug-in's state), read back in a new world and loaded
// into a new instance, plays the same noise sample for sample as the first did.
TEST_P(LV2PresetTest, AUserPresetSavedByAHostGivesBackWhatWasHeard)
{
    const SVariant& variant = GetParam();
    const fs::path bundle = fs::path(variant.lv2Binary).parent_path();
    const fs::path presets = fs::path(::testing::TempDir()) / (std::string("tessel-preset-") + variant.name + ".lv2");
    fs::remove_all(presets);
    const std::string uri = std::string("https://www.halvard-audio.example/lv2/TesselMixer") + variant.name;
    std::vector<float> noise(48000);
    unsigned seed = 12345;
    for (float& sample : noise)
        sample = static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f * 0.5f - 0.25f;

    SURIDs urids;
    std::vector<float> heard;
    {
        LilvWorld* world = lilv_world_new();
        LilvNode* bundleNode = lilv_new_file_uri(world, nullptr, (bundle.string() + "/").c_str());
        lilv_world_load_bundle(world, bundleNode);
        LilvNode* uriNode = lilv_new_uri(world, uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uriNode);
        ASSERT_NE(plugin, nullptr) << uri << " in " << bundle;
        {
            CLilvInstance first(world, plugin, urids, variant.channels);
            ASSERT_TRUE(first.Valid());
            first.floatType = urids.Map(&urids, LV2_ATOM__Float);
            for (const SSetting& setting : Settings(variant))
                first.Port(static_cast<uint32_t>(2 * variant.channels) + setting.parameter) = setting.value;
            heard = first.Render(noise);

            LilvState* state = lilv_state_new_from_instance(plugin, first.Get(), &urids.map, nullptr, nullptr, nullptr,
                                                             presets.c_str(), CLilvInstance::GetValue, &first,
                                                             LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, urids.features);
            ASSERT_NE(state, nullptr);
            lilv_state_set_label(state, "My Preset");
            EXPECT_EQ(lilv_state_save(world, &urids.map, &urids.unmap, state, "urn:tessel-test:my-preset", presets.c_str(),
                                      "my-preset.ttl"),
                      0);
            lilv_state_free(state);
        }
        lilv_node_free(uriNode);
        lilv_node_free(bundleNode);
        lilv_world_free(world);
    }

    // A new world, as the host started again: the preset read from its bundle.
    LilvWorld* world = lilv_world_new();
    LilvNode* bundleNode = lilv_new_file_uri(world, nullptr, (bundle.string() + "/").c_str());
    lilv_world_load_bundle(world, bundleNode);
    LilvNode* uriNode = lilv_new_uri(world, uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uriNode);
    ASSERT_NE(plugin, nullptr);
    // The preset's bundle, as a host finds it among the others, and the preset by its URI.
    LilvNode* presetBundle = lilv_new_file_uri(world, nullptr, (presets.string() + "/").c_str());
    lilv_world_load_bundle(world, presetBundle);
    lilv_node_free(presetBundle);
    LilvNode* presetNode = lilv_new_uri(world, "urn:tessel-test:my-preset");
    lilv_world_load_resource(world, presetNode);
    LilvState* state = lilv_state_new_from_world(world, &urids.map, presetNode);
    lilv_node_free(presetNode);
    ASSERT_NE(state, nullptr) << "the saved preset cannot be read";
    EXPECT_STREQ(lilv_state_get_label(state), "My Preset");
    {
        CLilvInstance second(world, plugin, urids, variant.channels);
        ASSERT_TRUE(second.Valid());
        second.floatType = urids.Map(&urids, LV2_ATOM__Float);
        lilv_state_restore(state, second.Get(), CLilvInstance::SetValue, &second, 0, urids.features);
        const std::vector<float> again = second.Render(noise);
        ASSERT_EQ(again.size(), heard.size());
        size_t differing = 0;
        for (size_t i = 0; i < heard.size(); ++i)
            differing += again[i] != heard[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "of " << heard.size() << " samples";
    }
    lilv_state_free(state);
    lilv_node_free(uriNode);
    lilv_node_free(bundleNode);
    lilv_world_free(world);
    fs::remove_all(presets);
}

INSTANTIATE_TEST_SUITE_P(Variants, LV2PresetTest, ::testing::ValuesIn(kVariants), VariantName);

} // namespace LV2PresetTests
