/*
 * Runs one plug-in instance for an LV2 host, from port pointers to rendered audio and saved state.
 * Run takes the control ports, then renders the cycle in stretches that end at each control
 * change, so that the change acts from its frame on, and last writes meters and latency. The input
 * adapters are the shared state: ports, MIDI, the plug-in model and the state calls meet in them.
 * Activate clears started, and the next chunk starts the DSP from the host's values. Save and
 * Restore carry a preset document and, beside it, the port values that held parameters override.
 */
#include "ZelvoExt/LV2Plugin/PluginInstance.h"

#include "Zelvo/Audio/Plugin/AudioPluginPresets.h"
#include "Zelvo/Audio/Plugin/MIDICCMapping.h"
#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ZelvoExt {
namespace LV2Plugin {

namespace {

using Zelvo::Audio::DSP::CAudioStream;

// The longest held-ports text a state may hand back: a line per parameter at most.
const size_t kMaxHeldPortsText = 64 * 1024;

// The feature array ends with a null pointer. A null result means that the feature is absent or
// that it carries no data; callers treat both alike.
const void* FindFeature(const LV2_Feature* const* features, const char* uri)
{
    if (features == nullptr)
        return nullptr;
    for (const LV2_Feature* const* feature = features; *feature != nullptr; ++feature)
        if ((*feature)->URI != nullptr && std::strcmp((*feature)->URI, uri) == 0)
            return (*feature)->data;
    return nullptr;
}

// The entry name of input adapter i in the state document: "bypass", else "param<i - 1>".
std::string AdapterEntry(int i)
{
    return i == 0 ? std::string("bypass") : "param" + std::to_string(i - 1);
}

// The adapter index of an entry name, or -1.
int AdapterIndex(const std::string& entry, int count)
{
    if (entry == "bypass")
        return 0;
    const std::string prefix = "param";
    // At most six digits may follow the prefix, so the sum below stays within 999999 and cannot
    // overflow an int.
    if (entry.compare(0, prefix.size(), prefix) != 0 || entry.size() == prefix.size() || entry.size() > prefix.size() + 6)
        return -1;
    int index = 0;
    for (size_t i = prefix.size(); i < entry.size(); ++i)
    {
        if (entry[i] < '0' || entry[i] > '9')
            return -1;
        index = index * 10 + (entry[i] - '0');
    }
    // Comparing with the number printed back refuses leading zeros: "param007" parses to 7, but
    // "7" is not "007". With a count of 5, "param3" gives adapter 4 and "param4" gives -1, since
    // adapter 0 is the bypass.
    return std::to_string(index) == entry.substr(prefix.size()) && index + 1 < count ? index + 1 : -1;
}

} // namespace

CLV2PluginInstance* CLV2PluginInstance::Create(double sampleRate, const LV2_Feature* const* features)
{
    // Written as a negated range so that a NaN rate, for which both comparisons are false, is
    // refused too.
    if (!(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate))
    {
        // No instance exists yet, so the features are searched here and not taken from the members
        // that Log uses.
        LV2_Log_Log* log = static_cast<LV2_Log_Log*>(const_cast<void*>(FindFeature(features, LV2_LOG__log)));
        LV2_URID_Map* map = static_cast<LV2_URID_Map*>(const_cast<void*>(FindFeature(features, LV2_URID__map)));
        if (log != nullptr && map != nullptr)
            log->printf(log->handle, map->map(map->handle, LV2_LOG__Error),
                        "%s: the sample rate of %g Hz is not one it takes (%g to %g Hz)\n",
                        Zelvo::Audio::Plugin::GetPluginProductInfo().GetName(), sampleRate, kMinSampleRate, kMaxSampleRate);
        return nullptr;
    }
    return new CLV2PluginInstance(sampleRate, features);
}

CLV2PluginInstance::CLV2PluginInstance(double rate, const LV2_Feature* const* features)
    : sampleRate(rate),
      map(static_cast<LV2_URID_Map*>(const_cast<void*>(FindFeature(features, LV2_URID__map)))),
      log(static_cast<LV2_Log_Log*>(const_cast<void*>(FindFeature(features, LV2_LOG__log)))),
      internals(Zelvo::Audio::Plugin::CreatePluginFilter(), nullptr, &Zelvo::Audio::Plugin::GetPluginProductInfo(),
                Zelvo::Audio::Plugin::GetDefaultOutputRefreshRate()),
      dspInputChannels(internals.GetDSP().GetProcessInfo().GetInputs().GetCount()),
      dspOutputChannels(internals.GetDSP().GetProcessInfo().GetOutputs().GetCount()),
      paramCount(internals.GetDSP().GetInputParamsInfo().GetCount()),
      relay(inputAdapters, internals.GetMIDIController()),
      blocks(internals, inputAdapters)
{
    if (map != nullptr)
    {
        midiEvent = map->map(map->handle, LV2_MIDI__MidiEvent);
        atomString = map->map(map->handle, LV2_ATOM__String);
        logError = map->map(map->handle, LV2_LOG__Error);
    }
    FillAdapters(inputAdapters.GetStorage(), internals.GetInputParamsInfo(), true);
    FillAdapters(outputAdapters.GetStorage(), internals.GetOutputParamsInfo(), false);
    layout.audioInputs = static_cast<uint32_t>(dspInputChannels);
    layout.audioOutputs = static_cast<uint32_t>(dspOutputChannels);
    layout.parameters = static_cast<uint32_t>(paramCount);
    layout.meters = static_cast<uint32_t>(outputAdapters.GetCount());
    // A null pointer stands for a port the host has not connected; each use of these arrays tests
    // for it.
    audioInputs.assign(layout.audioInputs, nullptr);
    audioOutputs.assign(layout.audioOutputs, nullptr);
    // The extra slot at the end is for the "enabled" port, which ReadControlPorts reads at index
    // layout.parameters.
    controls.assign(layout.parameters + 1, nullptr);
    meters.assign(layout.meters, nullptr);
    // The copies get their full size here so that RenderChunk need not allocate. Their length is
    // also why Render cuts its pieces to kMaxChunk.
    inputCopies.assign(static_cast<size_t>(dspInputChannels), std::vector<float>(kMaxChunk));

    Zelvo::Audio::DSP::CInitOptions options;
    options.loadDefaults = true;
    internals.Initialize(options, sampleRate);
    // The adapters must be filled before they are connected, and the relay that announces their
    // changes starts last. The destructor undoes these two steps in reverse order.
    internals.Connect(&inputAdapters, &outputAdapters);
    relay.Start();
}

CLV2PluginInstance::~CLV2PluginInstance()
{
    // Nothing is announced any more, then the model lets go of the adapters before they go.
    relay.Stop();
    internals.Disconnect();
}

void CLV2PluginInstance::Log(const std::string& message) const
{
    // Without the log feature or a mapped error type the message is dropped.
    if (log != nullptr && logError != 0)
        log->printf(log->handle, logError, "%s: %s\n", internals.GetProductInfo().GetName(), message.c_str());
}

void CLV2PluginInstance::ConnectPort(uint32_t port, void* data)
{
    // Each test relies on the ones before it having failed, so the order of the branches is the
    // order of the port ranges. If FirstParameter() is 4, port 6 lands in controls[2]. The
    // "enabled" port is let in by the <= and takes the last slot of controls. A number that
    // matches nothing is ignored.
    if (port < layout.FirstAudioOutput())
        audioInputs[port] = static_cast<const float*>(data);
    else if (port < layout.FirstParameter())
        audioOutputs[port - layout.FirstAudioOutput()] = static_cast<float*>(data);
    else if (port <= layout.EnabledPort())
        controls[port - layout.FirstParameter()] = static_cast<const float*>(data);
    else if (port < layout.LatencyPort())
        meters[port - layout.FirstMeter()] = static_cast<float*>(data);
    else if (port == layout.LatencyPort())
        latency = static_cast<float*>(data);
    else if (port == layout.MIDIPort())
        midiInput = data;
}

void CLV2PluginInstance::Activate()
{
    // The work buffers grow here rather than in run(); then the DSP starts afresh from the values
    // of the first cycle, as after a change of rate.
    internals.GrowBuffers(kMaxChunk);
    Zelvo::Audio::DSP::CInitOptions options;
    options.loadDefaults = false;
    internals.Initialize(options, sampleRate);
    // Makes the next call of Render start the DSP from the host's values, even when that cycle has
    // no frames.
    started = false;
}

void CLV2PluginInstance::ReadControlPorts()
{
    for (uint32_t p = 0; p < layout.parameters; ++p)
    {
        const float* port = controls[p];
        // A port that is not connected or holds NaN or an infinity is passed over, and the adapter
        // keeps its value.
        if (port == nullptr || !std::isfinite(*port))
            continue;
        // Adapter 0 is the master bypass, so parameter p lives in adapter p + 1.
        CLV2ParamAdapter& adapter = inputAdapters.GetAdapter(static_cast<int>(p) + 1);
        // The limit is applied here because TakePortValue stores what it is given, and because it
        // compares with the last port value in this limited form.
        adapter.TakePortValue(Zelvo::Audio::DSP::LimitToParamRange(*port, adapter.GetInfo()));
    }
    // "enabled" is the master bypass turned round: 1 processes.
    const float* enabled = controls[layout.parameters];
    // A port value of 0.5 gives bypass 0, and 0.4 gives bypass 1.
    if (enabled != nullptr && std::isfinite(*enabled))
        inputAdapters.GetAdapter(0).TakePortValue(*enabled >= 0.5f ? 0.0f : 1.0f);
}

void CLV2PluginInstance::Run(uint32_t frames)
{
    // The ports come first, so a mapped control change in the same cycle has the last word, and
    // the output ports come last, so they show what this cycle measured.
    ReadControlPorts();
    ReadMIDIAndRender(frames);
    WriteOutputPorts();
}

void CLV2PluginInstance::ReadMIDIAndRender(uint32_t frames)
{
    uint32_t position = 0;
    const LV2_Atom_Sequence* sequence = static_cast<const LV2_Atom_Sequence*>(midiInput);
    // The atom's size counts the sequence body but not the atom header. A size below that of the
    // body would make the subtraction for length wrap round to a huge number.
    if (sequence != nullptr && midiEvent != 0 && sequence->atom.size >= sizeof(LV2_Atom_Sequence_Body))
    {
        // The events are read through copies of their headers: a host may place the sequence at
        // an address of 4 bytes' alignment (jalv does), where an event's 64-bit time is not
        // aligned; and an event that claims more bytes than the sequence holds ends the reading.
        const uint8_t* events = reinterpret_cast<const uint8_t*>(sequence) + sizeof(LV2_Atom_Sequence);
        const uint32_t length = sequence->atom.size - uint32_t(sizeof(LV2_Atom_Sequence_Body));
        uint32_t offset = 0;
        // offset never passes length, so this unsigned difference cannot wrap.
        while (length - offset >= sizeof(LV2_Atom_Event))
        {
            LV2_Atom_Event event;
            std::memcpy(&event, events + offset, sizeof event);
            if (event.body.size > length - offset - sizeof(LV2_Atom_Event))
                break;
            const uint8_t* message = events + offset + sizeof(LV2_Atom_Event);
            // Events are padded to 8 bytes, but the last one may come without its padding. A
            // 3-byte message takes 16 + 3 = 19 bytes, padded to 24; if just 19 are left, the step
            // is cut to 19 and the loop ends.
            offset += std::min<uint32_t>(length - offset, lv2_atom_pad_size(uint32_t(sizeof(LV2_Atom_Event)) + event.body.size));
            // offset already points past this event, so continue skips it alone.
            if (event.body.type != midiEvent || event.body.size < 3)
                continue;
            int channel = 0;
            int number = 0;
            int value = 0;
            if (!Zelvo::Audio::Plugin::DecodeControlChange(message[0], message[1], message[2], channel, number, value))
                continue;
            // The relay is told of each decoded control change, whether or not a parameter is
            // mapped to it.
            relay.NoteControlChange(channel, number, value);
            // Events out of order or beyond the cycle take effect where the cycle stands.
            const int64_t when = event.time.frames;
            // With 256 frames and position at 64, an event at frame 100 renders 36 frames and
            // moves position to 100. One at 80 after it renders nothing more and acts at 100, and
            // one at 300 acts after frame 255.
            const uint32_t at = when <= static_cast<int64_t>(position) ? position
                              : when >= static_cast<int64_t>(frames) ? frames
                                                                      : static_cast<uint32_t>(when);
            // Rendering comes before the change is applied, so the frames ahead of the event still
            // use the old value.
            Render(position, at - position);
            position = at;
            ApplyControlChange(channel, number, value);
        }
    }
    // The rest of the cycle after the last event, or all of it when there was none. The call is
    // made even with no frames left, because Render may still have to start the DSP.
    Render(position, frames - position);
}

void CLV2PluginInstance::ApplyControlChange(int channel, int number, int value)
{
    const Zelvo::Containers::IVector<Zelvo::Audio::Plugin::IMIDICCSetting>& settings =
        internals.GetMIDIController().GetInputCCSettings();
    // Setting j belongs to adapter j, and the smaller count keeps the index valid in both lists.
    const int mapped = std::min(settings.GetCount(), inputAdapters.GetCount());
    for (int j = 0; j < mapped; ++j)
    {
        const Zelvo::Audio::Plugin::IMIDICCSetting& setting = settings.GetAt(j);
        // The loop goes on after a match, so one control change can set several parameters.
        // TakeOwnValue marks a changed value as held, so an unchanged port does not undo it in the
        // next cycle.
        if (Zelvo::Audio::Plugin::MatchesControlChange(setting, channel, number))
            inputAdapters.GetAdapter(j).TakeOwnValue(Zelvo::Audio::Plugin::ControlChangeToValue(setting, value));
    }
}

void CLV2PluginInstance::Render(uint32_t offset, uint32_t frames)
{
    if (frames == 0)
    {
        // A cycle of no frames still starts the DSP from the host's values.
        if (!started)
            RenderChunk(offset, 0);
        return;
    }
    while (frames > 0)
    {
        // No piece may be longer than the input copies. If kMaxChunk were 1024, a stretch of 2500
        // frames would go as 1024, 1024 and 452.
        const int piece = static_cast<int>(std::min<uint32_t>(frames, kMaxChunk));
        RenderChunk(offset, piece);
        offset += static_cast<uint32_t>(piece);
        frames -= static_cast<uint32_t>(piece);
    }
}

void CLV2PluginInstance::RenderChunk(uint32_t offset, int frames)
{
    if (!started)
    {
        // Values set before the first cycle (ports, a restored state) are where the DSP starts:
        // no ramp and no fade from the defaults.
        blocks.StartFromHostValues(sampleRate);
        started = true;
    }

    // Inputs are read from copies, so that an output buffer that is also an input may be written.
    static float zero = 0.0f;
    // Together with a stride of 0, this one sample takes all the output of a port that is not
    // connected, as zero above feeds each frame of an unconnected input.
    float dummy = 0.0f;
    // Only connected inputs can clear this, so with none connected the chunk counts as silent.
    bool silent = true;
    for (int c = 0; c < dspInputChannels; ++c)
    {
        CAudioStream& record = blocks.GetInputRecords()[c];
        record.offset = 0;
        record.size = frames;
        const float* host = audioInputs[static_cast<size_t>(c)];
        if (host == nullptr)
        {
            record.data = &zero;
            record.stride = 0;
            continue;
        }
        float* copy = inputCopies[static_cast<size_t>(c)].data();
        std::memcpy(copy, host + offset, sizeof(float) * static_cast<size_t>(frames));
        // The samples are repaired in place in the copy, before the silence test, and the host's
        // buffer is left as it was.
        if (!Zelvo::Audio::Plugin::AreFinite(copy, frames))
            Zelvo::Audio::Plugin::CopyFinite(copy, frames, copy);
        silent = silent && Zelvo::Audio::Plugin::IsSilent(copy, frames);
        record.data = copy;
        record.stride = 1;
    }
    for (int c = 0; c < dspOutputChannels; ++c)
    {
        CAudioStream& record = blocks.GetOutputRecords()[c];
        float* host = audioOutputs[static_cast<size_t>(c)];
        // The position in the cycle is added to the pointer, so the record's own offset stays 0.
        record.data = host != nullptr ? host + offset : &dummy;
        record.offset = 0;
        record.size = frames;
        record.stride = host != nullptr ? 1 : 0;
    }
    // A chunk of no frames, used just to start the DSP, is passed as silent whatever the inputs
    // were.
    blocks.Process(frames, silent || frames == 0);
    Zelvo::Audio::DSP::IFilter& dsp = internals.GetDSP();

    Zelvo::Audio::DSP::IOutputDataSync& outputTiming = internals.GetOutputDataSync();
    // Between two due times the adapters keep the values last measured, and WriteOutputPorts
    // writes those again in each cycle.
    if (outputTiming.IsDue())
    {
        outputTiming.Reset();
        dsp.UpdateOutputs();
        const Zelvo::Containers::IConstValueVector<float>& values = dsp.GetOutputParamsValues();
        const int count = std::min(values.GetCount(), outputAdapters.GetCount());
        for (int i = 0; i < count; ++i)
            outputAdapters.GetAdapter(i).TakeMeasuredValue(values.GetValue(i));
    }
}

void CLV2PluginInstance::WriteOutputPorts()
{
    for (uint32_t i = 0; i < layout.meters; ++i)
        if (meters[i] != nullptr)
            *meters[i] = outputAdapters.GetAdapter(static_cast<int>(i)).GetValue();
    // Written in each cycle, so a latency that changes while running reaches the host.
    if (latency != nullptr)
        *latency = static_cast<float>(internals.GetDSP().GetLatency());
}

LV2_State_Status CLV2PluginInstance::Save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    // Without the map feature the entries' keys cannot be turned into URIDs, so there is nothing
    // to store under.
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    // The state is one the model has answered: what the latest cycles took reaches it, and its
    // links write what they write, before the document is made.
    relay.DeliverNow();
    internals.GetPluginModel().CatchUp();
    std::string document;
    // The product's name first, as in a preset file, so that another product refuses the state.
    if (store == nullptr || !internals.MakeStateText(document, true))
    {
        Log("the state could not be written");
        return LV2_STATE_ERR_UNKNOWN;
    }
    // The held values are in the document; beside it, the port value each one overrides.
    std::string held;
    for (int i = 0; i < inputAdapters.GetCount(); ++i)
    {
        const CLV2ParamAdapter& adapter = inputAdapters.GetAdapter(i);
        // A held value with no known port value gets no line; on Restore its entry stays NaN, and
        // the next port value is taken.
        if (!adapter.IsHeld() || std::isnan(adapter.GetLastPortValue()))
            continue;
        char number[32];
        // Nine significant digits bring a float back exactly, which the equality test in
        // TakePortValue needs after a restore. Adapter 3 held against 0.1f gives the line "param2
        // 0.100000001".
        std::snprintf(number, sizeof number, "%.9g", static_cast<double>(adapter.GetLastPortValue()));
        held += AdapterEntry(i) + " " + number + "\n";
    }
    const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    // The size counts the terminating zero, as a string atom's does; Restore takes it off again.
    LV2_State_Status status = store(handle, map->map(map->handle, kStateDocumentURI), document.c_str(), document.size() + 1,
                                    atomString, flags);
    // The list is stored even when it is empty, but only once the document has been accepted.
    if (status == LV2_STATE_SUCCESS)
        status = store(handle, map->map(map->handle, kStateHeldPortsURI), held.c_str(), held.size() + 1, atomString, flags);
    if (status != LV2_STATE_SUCCESS)
        Log("the host did not store the state");
    return status;
}

LV2_State_Status CLV2PluginInstance::Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    if (retrieve == nullptr)
        return LV2_STATE_ERR_UNKNOWN;
    // Each refusal happens before DeSerialize and SetHeldAgainst, so a state that is turned down
    // leaves the parameters as they were.
    const auto refuse = [this](const std::string& reason) {
        Log("the saved state was not restored: " + reason);
        return LV2_STATE_ERR_UNKNOWN;
    };
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const char* text = static_cast<const char*>(retrieve(handle, map->map(map->handle, kStateDocumentURI), &size, &type, &flags));
    // A held list without its document is a damaged state and not an empty one, hence the second
    // look-up before success is returned.
    if (text == nullptr)
    {
        // A state with none of our entries is what a host restores from the plug-in's description
        // alone (jalv at every start, a preset of port values only): the ports are all it says, and
        // the host sets those itself.
        if (retrieve(handle, map->map(map->handle, kStateHeldPortsURI), &size, &type, &flags) == nullptr)
            return LV2_STATE_SUCCESS;
        return refuse("it holds no state document");
    }
    if (type != atomString)
        return refuse("its state document is not text");
    // Text atoms end with their zero; one inside means the text was cut short.
    const size_t length = size > 0 && text[size - 1] == '\0' ? size - 1 : size;
    if (length == 0)
        return refuse("its state document is empty");
    // The upper bound is there because the parser takes the length as an int.
    if (std::memchr(text, '\0', length) != nullptr || length > static_cast<size_t>(INT32_MAX))
        return refuse("its state document is cut short");
    Zelvo::Serialization::CXmlDataObject document("Preset", Zelvo::Serialization::kXmlElements);
    if (!document.ParseWellFormed(text, static_cast<int>(length)))
        return refuse("its state document cannot be read: " + document.GetParseError());
    if (std::strcmp(document.GetRootName(), "Preset") != 0)
        return refuse(std::string("its state document is no preset: its root element is <") + document.GetRootName() + ">");
    std::string reason;
    if (!Zelvo::Audio::Plugin::IsPresetOfThisProduct(document, internals.GetProductInfo().GetName(), paramCount, reason))
        return refuse(reason);

    // The held values: "<entry> <port value>" lines.
    std::vector<float> heldAgainst(static_cast<size_t>(inputAdapters.GetCount()), std::numeric_limits<float>::quiet_NaN());
    // A state without this list is accepted: the entries stay NaN, so no parameter is held
    // afterwards.
    const char* heldText = static_cast<const char*>(retrieve(handle, map->map(map->handle, kStateHeldPortsURI), &size, &type, &flags));
    if (heldText != nullptr)
    {
        if (type != atomString || size > kMaxHeldPortsText)
            return refuse("its list of held parameters is not text");
        // The host's text need not end in a zero, so it is copied by its size before it is
        // searched and split.
        std::string lines(heldText, size > 0 && heldText[size - 1] == '\0' ? size - 1 : size);
        size_t start = 0;
        while (start < lines.size())
        {
            size_t end = lines.find('\n', start);
            if (end == std::string::npos)
                end = lines.size();
            const std::string line = lines.substr(start, end - start);
            start = end + 1;
            const size_t space = line.find(' ');
            // A line without a space, an empty one included, gets index -1 and is refused.
            const int index = space == std::string::npos ? -1 : AdapterIndex(line.substr(0, space), inputAdapters.GetCount());
            char* after = nullptr;
            const float value = index < 0 ? 0.0f : std::strtof(line.c_str() + space + 1, &after);
            // index is tested first because after is still null when nothing was parsed. The
            // number must reach the end of the line: "param2 0.5" passes, "param2 0.5x" does not.
            if (index < 0 || after == line.c_str() + space + 1 || *after != '\0' || !std::isfinite(value))
                return refuse("its list of held parameters is damaged (\"" + line.substr(0, 64) + "\")");
            heldAgainst[static_cast<size_t>(index)] = value;
        }
    }

    internals.DeSerialize(document);
    // This must follow DeSerialize, since SetHeldAgainst marks the value the adapter has at that
    // moment. A value of 0.7 held against 0.2 stays while the port says 0.2 and gives way when the
    // port moves to 0.3.
    for (int i = 0; i < inputAdapters.GetCount(); ++i)
        inputAdapters.GetAdapter(i).SetHeldAgainst(heldAgainst[static_cast<size_t>(i)]);
    return LV2_STATE_SUCCESS;
}

} // namespace LV2Plugin
} // namespace ZelvoExt
