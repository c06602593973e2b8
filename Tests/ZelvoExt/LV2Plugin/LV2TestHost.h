#pragma once

// A small LV2 host for the bundle tests: the bundles loaded with dlopen, instances driven through
// the C interface with control ports, meters and a MIDI atom input of the test's own, a URID map,
// a log that keeps what the plug-in says, a state store, and tessel-host run on the AAX bundles
// of the same products to compare with.

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace LV2TestHost {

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

inline std::string VariantName(const ::testing::TestParamInfo<SVariant>& info)
{
    return info.param.name;
}

const char* const kStateDocument = "https://www.halvard-audio.example/lv2/state#document";
const char* const kStateHeldPorts = "https://www.halvard-audio.example/lv2/state#heldPorts";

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
    LV2_URID Id(const char* uri) { return Map(this, uri); }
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

inline const LV2_Descriptor* Load(const SVariant& variant)
{
    void* module = dlopen(variant.lv2Binary, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(module, "lv2_descriptor"));
    return entry != nullptr ? entry(0) : nullptr;
}

inline std::string Output(const std::string& command)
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
inline std::vector<float> ReadWav(const std::string& path, int& channels)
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

// Interleaved samples as planar channels, and back.
inline std::vector<std::vector<float>> Planar(const std::vector<float>& interleaved, int channels)
{
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    std::vector<std::vector<float>> planar(static_cast<size_t>(channels), std::vector<float>(frames));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            planar[static_cast<size_t>(c)][i] = interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    return planar;
}

// The samples that differ between two planar renders (a length that differs counts them all).
inline size_t Differing(const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b)
{
    if (a.size() != b.size())
        return std::numeric_limits<size_t>::max();
    size_t differing = 0;
    for (size_t c = 0; c < a.size(); ++c)
    {
        if (a[c].size() != b[c].size())
            return std::numeric_limits<size_t>::max();
        for (size_t i = 0; i < a[c].size(); ++i)
            differing += a[c][i] != b[c][i];
    }
    return differing;
}

// Runs tessel-host (signal, render ...) with the arguments, quietly; true when it succeeded.
inline bool RunHost(const std::string& arguments)
{
    return std::system((std::string(TESSEL_HOST) + " " + arguments + " > /dev/null").c_str()) == 0;
}

// Port indices by symbol order: audio ins, outs, parameters, enabled, meters, latency, MIDI.
struct SPorts
{
    int channels;
    uint32_t parameters;
    uint32_t meters;
    uint32_t FirstParameter() const { return 2 * static_cast<uint32_t>(channels); }
    uint32_t Enabled() const { return FirstParameter() + parameters; }
    uint32_t Latency() const { return Enabled() + 1 + meters; }
    uint32_t MIDI() const { return Latency() + 1; }
};

inline SPorts Layout(const SVariant& variant)
{
    // From the product: Mono 51 parameters and 24 meters, Dual 92 and 48, Stereo 66 and 48.
    const std::string name = variant.name;
    if (name == "Mono")
        return {1, 51, 24};
    if (name == "Dual")
        return {2, 92, 48};
    return {2, 66, 48};
}

// A parameter as the host names it and as the port index (DSP order) holds it.
struct SSetting
{
    const char* hostName;
    uint32_t parameter;
    float value;
};

// "Bands" and the first band's gain of each variant, at 3 bands and -12 dB.
inline std::vector<SSetting> Settings(const SVariant& variant)
{
    const std::string name = variant.name;
    if (name == "Dual")
        return {{"Bands", 1, 3.0f}, {"B1 Gain Ch1", 5, -12.0f}};
    return {{"Bands", 0, 3.0f}, {"B1 Gain", 4, -12.0f}};
}

// The DSP index of the parameter that tessel-host describe names name ("P<index + 1>"), or -1.
inline int ParameterIndex(const SVariant& variant, const std::string& name)
{
    static std::map<std::string, std::string> descriptions;
    std::string& description = descriptions[variant.name];
    if (description.empty())
        description = Output(std::string(TESSEL_HOST) + " describe '" + variant.aaxBinary + "' 2>/dev/null");
    const size_t found = description.find(" \"" + name + "\": ");
    const size_t start = description.rfind(" P", found);
    if (found == std::string::npos || start == std::string::npos)
        return -1;
    return std::atoi(description.c_str() + start + 2) - 1;
}

// An atom sequence of MIDI events for the MIDI input, as a host fills it before each run().
class CMIDIInput
{
public:
    explicit CMIDIInput(SHost& host)
        : sequenceType(host.Id(LV2_ATOM__Sequence)), midiType(host.Id(LV2_MIDI__MidiEvent))
    {
        Clear();
    }
    void Clear()
    {
        std::memset(storage, 0, sizeof storage);
        Sequence()->atom.type = sequenceType;
        Sequence()->atom.size = sizeof(LV2_Atom_Sequence_Body);
    }
    // A control change (channel 1 to 16) at a frame of the next cycle; events in frame order.
    void AddControlChange(int64_t frame, int channel, int number, int value)
    {
        LV2_Atom_Sequence* sequence = Sequence();
        uint8_t* end = reinterpret_cast<uint8_t*>(LV2_ATOM_BODY(sequence)) + lv2_atom_pad_size(sequence->atom.size);
        LV2_Atom_Event* event = reinterpret_cast<LV2_Atom_Event*>(end);
        event->time.frames = frame;
        event->body.type = midiType;
        event->body.size = 3;
        uint8_t* message = reinterpret_cast<uint8_t*>(event + 1);
        message[0] = static_cast<uint8_t>(0xB0 | ((channel - 1) & 0x0F));
        message[1] = static_cast<uint8_t>(number);
        message[2] = static_cast<uint8_t>(value);
        sequence->atom.size += static_cast<uint32_t>(lv2_atom_pad_size(sizeof(LV2_Atom_Event) + 3));
    }
    LV2_Atom_Sequence* Sequence() { return reinterpret_cast<LV2_Atom_Sequence*>(storage); }

private:
    LV2_URID sequenceType;
    LV2_URID midiType;
    alignas(8) uint8_t storage[4096];
};

// An instance with every control port at its default (NaN until set: the plug-in's default), a
// few set as the test asks, its meters and latency connected, activated.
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
    CInstance(const CInstance&) = delete;
    CInstance& operator=(const CInstance&) = delete;

    bool Valid() const { return handle != nullptr; }
    // Parameter i (DSP order); NaN leaves the plug-in's default.
    void Set(uint32_t parameter, float value) { controls[parameter] = value; }
    void ConnectMIDI(CMIDIInput& input) { descriptor->connect_port(handle, ports.MIDI(), input.Sequence()); }
    // One cycle over frames [position, position + n) of planar buffers.
    void RunCycle(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, size_t position, uint32_t n)
    {
        for (int c = 0; c < ports.channels; ++c)
        {
            descriptor->connect_port(handle, static_cast<uint32_t>(c), &in[static_cast<size_t>(c)][position]);
            descriptor->connect_port(handle, static_cast<uint32_t>(ports.channels + c), &out[static_cast<size_t>(c)][position]);
        }
        descriptor->run(handle, n);
    }
    // Renders planar channels in place or into outputs, in cycles of block frames.
    void Render(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, uint32_t block, bool inPlace)
    {
        const size_t frames = in[0].size();
        for (int c = 0; c < ports.channels; ++c)
            out[static_cast<size_t>(c)] = inPlace ? in[static_cast<size_t>(c)] : std::vector<float>(frames);
        for (size_t position = 0; position < frames; position += block)
            RunCycle(inPlace ? out : in, out, position, static_cast<uint32_t>(std::min<size_t>(block, frames - position)));
    }
    const LV2_State_Interface* State() const
    {
        return static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
    }
    LV2_State_Status Save(SStore& store) { return State()->save(handle, SStore::Store, &store, 0, nullptr); }
    LV2_State_Status Restore(SStore& store) { return State()->restore(handle, SStore::Retrieve, &store, 0, nullptr); }
    LV2_Handle Handle() const { return handle; }

    const LV2_Descriptor* descriptor;
    SPorts ports;
    LV2_Handle handle = nullptr;
    std::vector<float> controls;
    std::vector<float> meters;
};

// The text of element name inside the first element from (an element of the state document such
// as "setting5"), replaced by value; false when either is missing.
inline bool ReplaceElement(std::string& document, const std::string& from, const std::string& name, const std::string& value)
{
    const size_t begin = document.find("<" + from + ">");
    const size_t end = document.find("</" + from + ">", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return false;
    const size_t open = document.find("<" + name + ">", begin);
    const size_t close = document.find("</" + name + ">", open);
    if (open == std::string::npos || close == std::string::npos || close > end)
        return false;
    const size_t text = open + name.size() + 2;
    document.replace(text, close - text, value);
    return true;
}

// Saves the instance's state, lets edit change its document, and restores it: the product's own
// settings (MIDI, exclusive solo) set as a user's saved session would hold them.
template <class FEdit>
bool EditState(CInstance& instance, SHost& host, FEdit edit)
{
    SStore store;
    if (instance.Save(store) != LV2_STATE_SUCCESS)
        return false;
    std::string& document = store.values[host.Id(kStateDocument)].second;
    document.resize(std::strlen(document.c_str()));
    if (!edit(document))
        return false;
    document.push_back('\0');
    return instance.Restore(store) == LV2_STATE_SUCCESS;
}

// Makes DSP parameter follow control change number on channel (1 to 16) through the instance's
// own MIDI settings, as the editor's MIDI page does: the instance stops following the global
// defaults (its settings become a copy of them), then the parameter's setting is enabled.
inline bool MapControlChange(CInstance& instance, SHost& host, uint32_t parameter, int channel, int number)
{
    if (!EditState(instance, host, [](std::string& document) { return ReplaceElement(document, "Preset", "MIDIInputDefault", "0"); }))
        return false;
    const std::string setting = "setting" + std::to_string(parameter + 1);
    return EditState(instance, host, [&](std::string& document) {
        return ReplaceElement(document, setting, "enabled", "1") && ReplaceElement(document, setting, "channel", std::to_string(channel))
               && ReplaceElement(document, setting, "number", std::to_string(number));
    });
}

// Turns the mixer's exclusive solo on or off (the plug-in model's "exclusive_solo").
inline bool SetExclusiveSolo(CInstance& instance, SHost& host, bool on)
{
    return EditState(instance, host, [on](std::string& document) {
        const size_t name = document.find("<name>exclusive_solo</name>");
        const size_t open = document.find("<value>", name);
        const size_t close = document.find("</value>", open);
        if (name == std::string::npos || open == std::string::npos || close == std::string::npos)
            return false;
        document.replace(open + 7, close - open - 7, on ? "1" : "0");
        return true;
    });
}

// The value of DSP parameter i in the instance's state document, or NaN.
inline float StateValue(CInstance& instance, SHost& host, uint32_t parameter)
{
    SStore store;
    if (instance.Save(store) != LV2_STATE_SUCCESS)
        return std::numeric_limits<float>::quiet_NaN();
    const std::string& document = store.values[host.Id(kStateDocument)].second;
    const std::string element = "<param" + std::to_string(parameter) + ">";
    const size_t begin = document.find(element, document.find("<inputParams>"));
    if (begin == std::string::npos)
        return std::numeric_limits<float>::quiet_NaN();
    return std::strtof(document.c_str() + begin + element.size(), nullptr);
}

} // namespace LV2TestHost
