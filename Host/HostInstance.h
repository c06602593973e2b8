#pragma once

// One running instance of an effect, with everything the host keeps around its parameter object:
// the controller (stem formats of the effect's first component, sample rate, latency, packets for
// the data-in ports), the automation delegate, the two MIDI nodes, the channel buffers and the
// render-context record. The host runs an instance from one thread: it writes the block's input,
// calls RenderBlock, then reads the output, the MIDI sent and the automation asked for. The
// plug-in may call the automation delegate from threads of its own as well (its model writes
// parameters on the model's thread), so what the delegate keeps, and the problem log, are kept
// under locks.
//
// What the plug-in does wrong is refused where it happens and logged in Problems(): a packet for a
// field that is no data-in port or of the wrong size, a buffer written before or past the block (the
// buffers carry guard samples), a malformed MIDI packet, automation for an unknown parameter or
// with a value outside 0..1, a release without touch. Requests to set a value are granted after the
// block, as a host in write mode does: the value goes back to the plug-in through
// UpdateParameterNormalizedValue.

#include "Host/Description.h"
#include "Host/MIDINodes.h"
#include "Host/ProblemLog.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TesselHost {

// A chunk as the host keeps it: its identifier and its whole record (header included).
struct SChunkRecord
{
    AAX_CTypeID id = 0;
    std::vector<unsigned char> bytes;
};

// One automation call of the plug-in, as the host received it; value only for a set-value request.
struct SAutomationCall
{
    enum EKind
    {
        Touch,
        SetValue,
        Release,
    };
    EKind kind = Touch;
    std::string identifier;
    double normalizedValue = 0.0;
};

struct SAutomationCounts
{
    size_t touches = 0;
    size_t releases = 0;
    size_t requests = 0;
    size_t currentValues = 0;
};

class CHostInstance final : private AAX_IController, private AAX_IAutomationDelegate
{
public:
    static const int32_t MaxChannels = 64;
    static const int32_t MaxChunks = 64;

    // The description must outlive the instance.
    explicit CHostInstance(const SEffectDescription& effect);
    CHostInstance(const CHostInstance&) = delete;
    CHostInstance& operator=(const CHostInstance&) = delete;
    // Deletes the parameter object.
    ~CHostInstance() override;

    // Makes the parameter object through the effect's factory and initialises it at a sample rate
    // from 1 Hz to 768 kHz; false with the reason when that fails.
    bool Create(double sampleRate, std::string& error);

    // Valid after a successful Create.
    AAX_IEffectParameters& Effect() const { return *effect; }
    int32_t InputChannelCount() const { return static_cast<int32_t>(inputs.size()); }
    int32_t OutputChannelCount() const { return static_cast<int32_t>(outputs.size()); }
    double SampleRate() const { return sampleRate; }
    // -1 until the plug-in reported its latency.
    int32_t Latency() const { return latency; }

    // Delivers a value as the host's automation does.
    AAX_Result SetNormalizedValue(const char* identifier, double normalizedValue);

    // The block's samples, AAX_kMaxBlockLength per channel.
    float* InputChannel(int32_t channel) { return inputs[channel].data() + GuardSamples; }
    const float* OutputChannel(int32_t channel) const { return outputs[channel].data() + GuardSamples; }
    // A packet for the input node in the coming block; false when the block is full.
    bool QueueMIDI(const AAX_CMidiPacket& packet) { return midiInput.Queue(packet); }

    // The render context of a block of frames (0 to AAX_kMaxBlockLength) whose input the caller has
    // written; the packets posted since the last block are delivered to their ports first.
    void* BeginBlock(int32_t frames);
    // Checks the guards, keeps the MIDI the plug-in sent and grants the automation it asked for.
    void EndBlock();
    // Grants the values asked for since the last block, as EndBlock does: for an editor's requests
    // while no audio runs. One thread grants at a time; what the plug-in asks for in answer to a
    // grant is granted too, for a few rounds; what another thread asks for meanwhile, at the next call.
    void GrantAutomationRequests();
    AAX_CProcessProc ProcessProc() const { return component != nullptr ? component->processProc : nullptr; }

    // The packets the plug-in sent in the last block.
    const std::vector<AAX_CMidiPacket>& SentMIDI() const { return midiOutput.BlockPackets(); }
    SAutomationCounts AutomationCounts() const;
    // The touches, set-value requests and releases in the order they came, once RecordAutomationCalls
    // asked for them; the first MaxRecordedCalls only.
    static const size_t MaxRecordedCalls = 100000;
    void RecordAutomationCalls();
    std::vector<SAutomationCall> AutomationCalls() const;
    // The calls recorded so far, which are forgotten: a session that runs long takes them as they
    // come, and so never reaches the limit.
    std::vector<SAutomationCall> TakeAutomationCalls();
    // The parameters whose values the plug-in asked the host to record.
    std::set<std::string> AutomatedParameters() const;
    CProblemLog& Problems() { return problems; }

    // The identifiers of the chunks the plug-in offers, in its order.
    bool OfferedChunks(std::vector<AAX_CTypeID>& ids, std::string& error);
    // Every chunk the plug-in offers, sized and filled as a host saves them.
    bool SaveChunks(std::vector<SChunkRecord>& chunks, std::string& error);
    // Hands every chunk to the plug-in, also after one was refused; false when any was, with what the
    // plug-in reported for each refusal.
    bool RestoreChunks(const std::vector<SChunkRecord>& chunks, std::string& error);
    // The identifiers of the chunks the plug-in finds different from its state, and when asked for,
    // what the plug-in said of each (quoted, separated by ", "; empty when it said nothing).
    bool CompareChunks(const std::vector<SChunkRecord>& chunks, std::vector<AAX_CTypeID>& differing, std::string& error,
                       std::vector<std::string>* reasons = nullptr);
    // Asks for a chunk into a record of capacity bytes. False with the reason when the plug-in wrote
    // past the record or reported a size the record cannot hold; result is GetChunk's.
    bool GetChunkInto(AAX_CTypeID id, uint32_t capacity, SChunkRecord& chunk, AAX_Result& result, std::string& error);

private:
    // What the plug-in reported since the host's current call began, each followed by ", ".
    std::string ReportedReasons() const;
    // Guard samples before and after each channel's block, and guard bytes after a chunk record.
    static const int32_t GuardSamples = 16;
    static const size_t GuardBytes = 64;

    struct SPort
    {
        AAX_CFieldIndex field = 0;
        uint32_t packetSize = 0;
        bool pending = false;
        bool delivered = false;
        alignas(8) unsigned char pendingPacket[AAX_kMaxPacketSize] = {};
        alignas(8) unsigned char packet[AAX_kMaxPacketSize] = {};
    };

    void BuildContext();
    void WriteGuards(std::vector<float>& channel, int32_t frames);
    bool GuardsIntact(const std::vector<float>& channel, int32_t frames) const;
    void Record(SAutomationCall::EKind kind, const char* identifier, double normalizedValue = 0.0);
    void FillChunkHeader(AAX_SPlugInChunk& chunk, AAX_CTypeID id) const;
    bool KnowsParameter(const char* identifier, const char* call);

    // AAX_IController
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetSampleRate(float* rate) const override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;
    void ReportProblem(const char* description) override;

    // AAX_IAutomationDelegate
    AAX_Result TouchParameter(const char* identifier) override;
    AAX_Result ReleaseParameter(const char* identifier) override;
    AAX_Result PostSetValueRequest(const char* identifier, double normalizedValue) override;
    AAX_Result PostCurrentValue(const char* identifier, double normalizedValue) override;

    const SEffectDescription& description;
    const SComponentDescription* component;
    std::unique_ptr<AAX_IEffectParameters> effect;
    double sampleRate = 0.0;
    int32_t latency = -1;

    CProblemLog problems;
    // What the plug-in reported since the host's current call began: why it fails that call.
    std::vector<std::string> reported;
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;
    // One entry more than channels, so that the arrays have an address even without channels.
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    int32_t blockLength = 0;
    std::vector<SPort> ports;
    CHostMIDIInput midiInput;
    CHostMIDIOutput midiOutput;
    std::vector<void*> context;

    // Guards what the automation delegate keeps, from here on.
    mutable std::mutex automationLock;
    SAutomationCounts automationCounts;
    std::map<std::string, int> touchDepths;
    std::vector<std::pair<std::string, double>> requests;
    // While a thread grants requests: that thread, and what the plug-in asked for on it meanwhile.
    std::thread::id grantingThread;
    std::vector<std::pair<std::string, double>> answers;
    std::set<std::string> automated;
    bool recordCalls = false;
    std::vector<SAutomationCall> calls;
};

// Runs one block of several instances of one effect through a single call of its render procedure,
// as a host does with the instances that share a block; at most 16 instances.
void RenderBlock(CHostInstance* const* instances, size_t count, int32_t frames);

} // namespace TesselHost
