// The three LV2 bundles as a host loads them: dlopen, lv2_descriptor, instances driven through the
// C interface. Output is compared with tessel-host render of the AAX bundle of the same product.

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace LV2BundlesTests {

// Every allocation of the process while counting is on (run() must make none).
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

} // namespace LV2BundlesTests

void* operator new(std::size_t size)
{
    if (LV2BundlesTests::counting.load())
        ++LV2BundlesTests::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace LV2BundlesTests {

struct SVariant
{
    const char* name;
    const char* lv2Binary;
    const char* aaxBinary;
    int channels;
};

const SVariant kVariants[] = {{"Mono", TESSEL_LV2_MONO, TESSEL_AAX_MONO, 1},
                              {"Dual", TESSEL_LV2_DUAL, TESSEL_AAX_DUAL, 2},
                              {"Stereo", TESSEL_LV2_STEREO, TESSEL_AAX_STEREO, 2}};

// A URID map and a log that records what the plug-in says.
struct SHost
{
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> messages;
    LV2_URID_Map map = {this, Map};
    LV2_Log_Log log = {this, Printf, VPrintf};
    LV2_Feature mapFeature = {LV2_URID__map, &map};
    LV2_Feature logFeature = {LV2_LOG__log, &log};
    const LV2_Feature* features[3] = {&mapFeature, &logFeature, nullptr};

    static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri)
    {
        SHost& host = *static_cast<SHost*>(handle);
        return host.ids.emplace(uri, static_cast<LV2_URID>(host.ids.size() + 1)).first->second;
    }
    static int VPrintf(LV2_Log_Handle handle, LV2_URID, const char* format, va_list arguments)
    {
        char text[2048];
        const int n = std::vsnprintf(text, sizeof text, format, arguments);
        static_cast<SHost*>(handle)->messages.push_back(text);
        return n;
    }
    static int Printf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        const int n = VPrintf(handle, type, format, arguments);
        va_end(arguments);
        return n;
    }
};

// The state a host stores, keyed by property.
struct SStore
{
    std::map<uint32_t, std::pair<uint32_t, std::string>> values;
    static LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
    {
        static_cast<SStore*>(handle)->values[key] = {type, std::string(static_cast<const char*>(value), size)};
        return LV2_STATE_SUCCESS;
    }
    static const void* Retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        SStore& store = *static_cast<SStore*>(handle);
        const auto found = store.values.find(key);
        if (found == store.values.end())
            return nullptr;
        *size = found->second.second.size();
        *type = found->second.first;
        *flags = LV2_STATE_IS_POD;
        return found->second.second.data();
    }
};

const LV2_Descriptor* Load(const SVariant& variant)
{
    void* module = dlopen(variant.lv2Binary, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(module, "lv2_descriptor"));
    return entry != nullptr ? entry(0) : nullptr;
}

std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The samples of a 32-bit float WAV, interleaved.
std::vector<float> ReadWav(const std::string& path, int& channels)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    channels = 0;
    const size_t fmt = bytes.find("fmt ");
    const size_t data = bytes.find("data");
    if (fmt == std::string::npos || data == std::string::npos)
        return {};
    uint16_t count;
    std::memcpy(&count, bytes.data() + fmt + 10, 2);
    uint32_t size;
    std::memcpy(&size, bytes.data() + data + 4, 4);
    channels = count;
    std::vector<float> samples(size / 4);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 4);
    return samples;
}

// Port indices by symbol order: audio ins, outs, parameters, enabled, meters, latency, MIDI.
struct SPorts
{
    int channels;
    uint32_t parameters;
    uint32_t meters;
    uint32_t FirstParameter() const { return 2 * channels; }
    uint32_t Enabled() const { return FirstParameter() + parameters; }
    uint32_t Latency() const { return Enabled() + 1 + meters; }
    uint32_t MIDI() const { return Latency() + 1; }
};

SPorts Layout(const SVariant& variant)
{
    // From the product: Mono 51 parameters and 24 meters, Dual 92 and 48, Stereo 66 and 48.
    const std::string name = variant.name;
    if (name == "Mono")
        return {1, 51, 24};
    if (name == "Dual")
        return {2, 92, 48};
    return {2, 66, 48};
}

// An instance with every control port at its default, a few set as the test asks.
class CInstance
{
public:
    CInstance(const LV2_Descriptor* descriptor, const SVariant& variant, double rate, const LV2_Feature* const* features)
        : descriptor(descriptor), ports(Layout(variant))
    {
        handle = descriptor->instantiate(descriptor, rate, "", features);
        controls.assign(ports.parameters + 1, std::numeric_limits<float>::quiet_NaN());
        controls.back() = 1.0f;
        meters.assign(ports.meters + 1, 0.0f);
        if (handle == nullptr)
            return;
        for (uint32_t i = 0; i <= ports.parameters; ++i)
            descriptor->connect_port(handle, ports.FirstParameter() + i, &controls[i]);
        for (uint32_t i = 0; i <= ports.meters; ++i)
            descriptor->connect_port(handle, ports.Enabled() + 1 + i, &meters[i]);
        descriptor->activate(handle);
    }
    ~CInstance()
    {
        if (handle != nullptr)
            descriptor->cleanup(handle);
    }
    bool Valid() const { return handle != nullptr; }
    // Parameter i (DSP order); NaN leaves the plug-in's default.
    void Set(uint32_t parameter, float value) { controls[parameter] = value; }
    // Renders planar channels in place or into outputs, in cycles of block frames.
    void Render(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, uint32_t block, bool inPlace)
    {
        const size_t frames = in[0].size();
        for (int c = 0; c < ports.channels; ++c)
            out[c] = inPlace ? in[c] : std::vector<float>(frames);
        for (size_t position = 0; position < frames; position += block)
        {
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(block, frames - position));
            for (int c = 0; c < ports.channels; ++c)
            {
                descriptor->connect_port(handle, c, inPlace ? &out[c][position] : &in[c][position]);
                descriptor->connect_port(handle, ports.channels + c, &out[c][position]);
            }
            descriptor->run(handle, n);
        }
    }
    const LV2_State_Interface* State() const
    {
        return static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
    }
    LV2_Handle Handle() const { return handle; }
    const LV2_Descriptor* descriptor;
    SPorts ports;
    LV2_Handle handle = nullptr;
    std::vector<float> controls;
    std::vector<float> meters;
};

class LV2BundlesTest : public ::testing::TestWithParam<SVariant>
{
};

INSTANTIATE_TEST_SUITE_P(Variants, LV2BundlesTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<SVariant>& info) { return std::string(info.param.name); });

TEST_P(LV2BundlesTest, BinaryLinksNoToolkitAndExportsOnlyItsDescriptor)
{
    const std::string libraries = Output(std::string("ldd '") + GetParam().lv2Binary + "'");
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* forbidden : {"gnustep", "objc", "X11", "xcb", "libGL", "cairo"})
        EXPECT_EQ(libraries.find(forbidden), std::string::npos) << forbidden << " in\n" << libraries;
    const std::string symbols = Output(std::string("nm -D --defined-only '") + GetParam().lv2Binary + "' | grep -v ' [wWvV] '");
    EXPECT_EQ(symbols.find("lv2_descriptor"), symbols.rfind("lv2_descriptor"));
    EXPECT_NE(symbols.find(" T lv2_descriptor"), std::string::npos) << symbols;
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), '\n'), 1) << symbols;
}

// A parameter set as the host names it and as the port index (DSP order) holds it.
struct SSetting
{
    const char* hostName;
    uint32_t parameter;
    float value;
};

std::vector<SSetting> Settings(const SVariant& variant)
{
    const std::string name = variant.name;
    if (name == "Dual")
        return {{"Bands", 1, 3.0f}, {"B1 Gain Ch1", 5, -12.0f}};
    return {{"Bands", 0, 3.0f}, {"B1 Gain", 4, -12.0f}};
}

// The same input and parameters give tessel-host render's samples, bit for bit, whatever the
// cycle length and whether the buffers are shared.
TEST_P(LV2BundlesTest, RenderEqualsHostRender)
{
    const SVariant& variant = GetParam();
    const std::string folder = ::testing::TempDir();
    const std::string input = folder + "lv2-" + variant.name + "-in.wav";
    const std::string expected = folder + "lv2-" + variant.name + "-host.wav";
    ASSERT_EQ(0, std::system((std::string(TESSEL_HOST) + " signal '" + input + "' --seconds 1 --channels "
                              + std::to_string(variant.channels) + " > /dev/null").c_str()));
    std::string options;
    for (const SSetting& setting : Settings(variant))
        options += std::string(" -p '") + setting.hostName + "=" + std::to_string(static_cast<int>(setting.value)) + "'";
    ASSERT_EQ(0, std::system((std::string(TESSEL_HOST) + " render '" + variant.aaxBinary + "' '" + input + "' '" + expected
                              + "'" + options + " > /dev/null").c_str()));
    int channels = 0;
    const std::vector<float> source = ReadWav(input, channels);
    ASSERT_EQ(channels, variant.channels);
    const std::vector<float> reference = ReadWav(expected, channels);
    ASSERT_EQ(reference.size(), source.size());

    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    const size_t frames = source.size() / static_cast<size_t>(channels);
    for (const uint32_t block : {1u, 7u, 512u, 5000u})
        for (const bool inPlace : {false, true})
        {
            CInstance instance(descriptor, variant, 48000.0, host.features);
            ASSERT_TRUE(instance.Valid());
            for (const SSetting& setting : Settings(variant))
                instance.Set(setting.parameter, setting.value);
            std::vector<std::vector<float>> in(channels, std::vector<float>(frames)), out(channels);
            for (size_t i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c)
                    in[c][i] = source[i * channels + c];
            instance.Render(in, out, block, inPlace);
            size_t differing = 0;
            for (size_t i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c)
                    differing += out[c][i] != reference[i * channels + c];
            EXPECT_EQ(differing, 0u) << "block " << block << (inPlace ? " in place" : "");
        }
    EXPECT_TRUE(host.messages.empty());
}

// Rates the product does not take are refused with a message; a host without features gets an
// instance that renders; 0-frame cycles, unconnected ports and bad control values are harmless.
TEST_P(LV2BundlesTest, BadInputIsRefusedOrHarmless)
{
    const SVariant& variant = GetParam();
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    for (const double rate : {8000.0, 768000.0, 0.0, -48000.0})
    {
        SHost host;
        EXPECT_EQ(descriptor->instantiate(descriptor, rate, "", host.features), nullptr) << rate;
        ASSERT_EQ(host.messages.size(), 1u) << rate;
        EXPECT_NE(host.messages[0].find("sample rate"), std::string::npos) << host.messages[0];
    }
    for (const double rate : {44100.0, 96000.0, 192000.0})
    {
        const LV2_Feature* none[] = {nullptr};
        CInstance instance(descriptor, variant, rate, none);
        ASSERT_TRUE(instance.Valid()) << rate;
        std::vector<std::vector<float>> in(variant.channels, std::vector<float>(700, 0.25f)), out(variant.channels);
        instance.Render(in, out, 0 + 700, false);
        descriptor->run(instance.Handle(), 0);
        // NaN, infinities and values beyond the range never reach the DSP.
        const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
        for (const float value : bad)
        {
            for (float& control : instance.controls)
                control = value;
            instance.Render(in, out, 64, false);
            for (const std::vector<float>& channel : out)
                for (const float sample : channel)
                    ASSERT_TRUE(std::isfinite(sample)) << value;
        }
        // Audio ports left unconnected: inputs read silence, outputs are not written.
        for (int c = 0; c < 2 * variant.channels; ++c)
            descriptor->connect_port(instance.Handle(), c, nullptr);
        descriptor->run(instance.Handle(), 128);
        // Without urid:map there is no state.
        SStore store;
        EXPECT_EQ(instance.State()->save(instance.Handle(), SStore::Store, &store, 0, nullptr), LV2_STATE_ERR_NO_FEATURE);
    }
}

// Saved state restores into a new instance; a damaged, empty or other product's state is refused
// with a message and changes nothing.
TEST_P(LV2BundlesTest, StateRoundTripAndRefusals)
{
    const SVariant& variant = GetParam();
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    CInstance first(descriptor, variant, 48000.0, host.features);
    const SSetting gain = Settings(variant)[1];
    first.Set(gain.parameter, gain.value);
    std::vector<std::vector<float>> in(variant.channels, std::vector<float>(256, 0.1f)), out(variant.channels);
    first.Render(in, out, 256, false);
    SStore saved;
    ASSERT_EQ(first.State()->save(first.Handle(), SStore::Store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    const LV2_URID document = SHost::Map(&host, "https://www.halvard-audio.example/lv2/state#document");
    ASSERT_EQ(saved.values.count(document), 1u);
    EXPECT_NE(saved.values[document].second.find("<product>"), std::string::npos);

    CInstance second(descriptor, variant, 48000.0, host.features);
    ASSERT_EQ(second.State()->restore(second.Handle(), SStore::Retrieve, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    SStore again;
    ASSERT_EQ(second.State()->save(second.Handle(), SStore::Store, &again, 0, nullptr), LV2_STATE_SUCCESS);
    EXPECT_EQ(again.values[document], saved.values[document]);

    // Refusals: each leaves the instance's state as it was.
    const SVariant& other = std::string(variant.name) == "Mono" ? kVariants[1] : kVariants[0];
    const LV2_Descriptor* otherDescriptor = Load(other);
    CInstance foreign(otherDescriptor, other, 48000.0, host.features);
    SStore foreignState;
    ASSERT_EQ(foreign.State()->save(foreign.Handle(), SStore::Store, &foreignState, 0, nullptr), LV2_STATE_SUCCESS);
    const std::string text = saved.values[document].second;
    const std::vector<std::string> damaged = {std::string(1, '\0'), "", "<Preset><inputParams>", text.substr(0, text.size() / 2),
                                              "<Other/>", foreignState.values[document].second};
    for (const std::string& bad : damaged)
    {
        SStore store;
        store.values[document] = {SHost::Map(&host, LV2_ATOM__String), bad};
        host.messages.clear();
        EXPECT_NE(second.State()->restore(second.Handle(), SStore::Retrieve, &store, 0, nullptr), LV2_STATE_SUCCESS)
            << bad.substr(0, 40);
        EXPECT_EQ(host.messages.size(), 1u) << bad.substr(0, 40);
        SStore after;
        ASSERT_EQ(second.State()->save(second.Handle(), SStore::Store, &after, 0, nullptr), LV2_STATE_SUCCESS);
        EXPECT_EQ(after.values[document], saved.values[document]);
    }
}

// A bundle claims lv2:hardRTCapable only when run() allocates nothing once the instance has
// rendered a first cycle. (Today the output publication still allocates: the claim is left out.)
TEST_P(LV2BundlesTest, RunAllocatesNothingInSteadyState)
{
    const SVariant& variant = GetParam();
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    CInstance instance(descriptor, variant, 48000.0, host.features);
    std::vector<std::vector<float>> in(variant.channels, std::vector<float>(48000)), out(variant.channels);
    for (std::vector<float>& channel : in)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    instance.Render(in, out, 512, false);
    // The cycles of the host, with buffers made beforehand.
    allocations = 0;
    counting = true;
    instance.Set(Settings(variant)[1].parameter, -3.0f);
    for (size_t position = 0; position + 4196 <= in[0].size(); position += 4196)
    {
        for (int c = 0; c < variant.channels; ++c)
        {
            descriptor->connect_port(instance.Handle(), c, &in[c][position]);
            descriptor->connect_port(instance.Handle(), variant.channels + c, &in[c][position]);
        }
        descriptor->run(instance.Handle(), position == 0 ? 1 : 4196);
    }
    counting = false;
    std::string binary = variant.lv2Binary;
    std::ifstream description(binary.substr(0, binary.size() - 3) + ".ttl");
    const std::string text((std::istreambuf_iterator<char>(description)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("lv2:Plugin"), std::string::npos);
    if (text.find("hardRTCapable") != std::string::npos)
        EXPECT_EQ(allocations.load(), 0);
    else
        std::printf("%s: run() allocated %ld times in steady state; no lv2:hardRTCapable claimed\n", variant.name, allocations.load());
}

} // namespace LV2BundlesTests
