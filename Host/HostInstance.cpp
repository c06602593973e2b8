/*
 * Runs one AAX effect instance from the host's side: makes it, lays out the context its render
 * procedure reads, and answers its calls as controller and automation delegate. Create has to
 * succeed before the calls that use the effect. A block goes through BeginBlock, the render
 * procedure and EndBlock: packets posted wait for the next BeginBlock, and values asked for are
 * granted in EndBlock. The automation queues, counts and records are shared between threads under
 * automationLock. Misuse during these calls is noted in problems, while the chunk functions hand
 * their failures back in error.
 */
#include "Host/HostInstance.h"

#include "Host/Texts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace TesselHost {

namespace {

// A signalling NaN with a pattern no arithmetic produces, written where the plug-in must not write.
const uint32_t GuardPattern = 0x7FA5A5A5u;
const unsigned char GuardByte = 0xA5;
// Rounds of values the plug-in asks for in answer to a grant before the host stops granting.
const int MaxGrantRounds = 8;
// Holds for each of the two queues, requests and answers, so that a plug-in asking without end
// cannot fill the memory.
const size_t MaxPendingRequests = 65536;

std::string ChunkName(AAX_CTypeID id)
{
    return "chunk " + FormatFourCharCode(id);
}

std::string ResultText(AAX_Result result)
{
    return "result " + std::to_string(result);
}

// The bytes seen as a chunk. The vector must hold at least a whole AAX_SPlugInChunk, and the
// pointer is good only until the vector is resized.
AAX_SPlugInChunk* AsChunk(std::vector<unsigned char>& bytes)
{
    return reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
}

// A copy of a saved record that the plug-in may read in full, whose header gives its true size.
std::vector<unsigned char> ReadableRecord(const SChunkRecord& chunk)
{
    // A record shorter than the struct is filled up with zeros, so reading the header's fields
    // stays within the buffer. The size written below is still that of the record: 10 saved bytes
    // say 10, whatever the padding.
    std::vector<unsigned char> bytes(std::max(chunk.bytes.size(), sizeof(AAX_SPlugInChunk)), 0);
    std::copy(chunk.bytes.begin(), chunk.bytes.end(), bytes.begin());
    AsChunk(bytes)->size = static_cast<uint32_t>(chunk.bytes.size());
    return bytes;
}

} // namespace

// In the initialisers, effect is the argument, not the member of that name. component points into
// the caller's list of components, so that list must outlive the instance and stay unchanged. Only
// the first component is used; with none, Create fails.
CHostInstance::CHostInstance(const SEffectDescription& effect)
    : description(effect),
      component(effect.components.empty() ? nullptr : &effect.components.front()),
      midiOutput(problems)
{
}

CHostInstance::~CHostInstance()
{
    // A host stops listening before it deletes the instance.
    if (effect != nullptr)
        effect->SetAutomationDelegate(nullptr);
    // Done here rather than left to the members' own destruction, so that problems, the queues and
    // the MIDI nodes still exist if the plug-in calls its controller while it is being deleted.
    effect.reset();
}

// Checks everything that can be checked without the plug-in first, then builds buffers and
// context, and makes the object last. An instance that does not initialise is deleted again, which
// leaves effect null.
bool CHostInstance::Create(double rate, std::string& error)
{
    if (effect != nullptr)
    {
        error = "the instance exists already";
        return false;
    }
    if (component == nullptr || component->processProc == nullptr)
    {
        error = "the effect has no component with a render procedure";
        return false;
    }
    if (description.parametersFactory == nullptr)
    {
        error = "the effect has no parameter factory";
        return false;
    }
    // The negated form refuses a NaN as well.
    if (!(rate >= MinSampleRate && rate <= MaxSampleRate))
    {
        error = "the sample rate " + FormatNumber(rate) + " Hz is outside 1 Hz to 768 kHz";
        return false;
    }
    const int32_t inputCount = AAX_StemFormatChannelCount(component->InputStemFormat());
    const int32_t outputCount = AAX_StemFormatChannelCount(component->OutputStemFormat());
    if (inputCount > MaxChannels || outputCount > MaxChannels)
    {
        error = "the effect's stem formats ask for more than " + std::to_string(MaxChannels) + " channels";
        return false;
    }
    // Room for the longest block with a guard on both sides. The samples of a block begin at
    // GuardSamples, whatever its length.
    const size_t channelLength = GuardSamples + AAX_kMaxBlockLength + GuardSamples;
    inputs.assign(inputCount, std::vector<float>(channelLength, 0.0f));
    outputs.assign(outputCount, std::vector<float>(channelLength, 0.0f));
    sampleRate = rate;
    // Comes before Initialize, because the plug-in may ask for the sample rate or post packets
    // from there: PostPacket finds a field only once its port exists.
    BuildContext();

    effect.reset(description.parametersFactory());
    if (effect == nullptr)
    {
        error = "the parameter factory made no object";
        return false;
    }
    effect->SetAutomationDelegate(this);
    const AAX_Result initialized = effect->Initialize(this);
    if (initialized != AAX_SUCCESS)
    {
        error = "the instance did not initialise: " + ResultText(initialized);
        effect.reset();
        return false;
    }
    // Values asked for during Initialize are granted now, before the first block.
    GrantAutomationRequests();
    return true;
}

// Fills the context, a table of pointers by field index. Audio, length and MIDI slots are set once
// and stay; a data-in port's slot is null until BeginBlock sets it. Fields of other kinds keep
// null. The buffers must have their final size first, since their addresses are taken here.
void CHostInstance::BuildContext()
{
    // One entry more than there are channels: the list ends in null, and an effect with no inputs
    // still gets a valid list.
    inputPointers.assign(inputs.size() + 1, nullptr);
    for (size_t c = 0; c < inputs.size(); ++c)
        inputPointers[c] = inputs[c].data() + GuardSamples;
    outputPointers.assign(outputs.size() + 1, nullptr);
    for (size_t c = 0; c < outputs.size(); ++c)
        outputPointers[c] = outputs[c].data() + GuardSamples;

    AAX_CFieldIndex lastField = 0;
    size_t portCount = 0;
    for (const SFieldDescription& field : component->fields)
    {
        lastField = std::max(lastField, field.index);
        portCount += field.kind == AAX_eFieldKind_DataInPort ? 1 : 0;
    }
    // Sized by the highest index and not by the number of fields, as indexes may leave gaps:
    // fields 0, 1 and 5 give six slots, with 2 to 4 null.
    context.assign(lastField + 1, nullptr);
    ports.clear();
    ports.reserve(portCount);
    for (const SFieldDescription& field : component->fields)
    {
        void*& slot = context[field.index];
        switch (field.kind)
        {
        case AAX_eFieldKind_DataInPort:
            ports.emplace_back();
            ports.back().field = field.index;
            // The number of bytes that PostPacket demands and BeginBlock copies, held to the
            // largest packet AAX allows.
            ports.back().packetSize = std::min<uint32_t>(field.packetSize, AAX_kMaxPacketSize);
            break;
        case AAX_eFieldKind_AudioIn: slot = inputPointers.data(); break;
        case AAX_eFieldKind_AudioOut: slot = outputPointers.data(); break;
        // The address of the member, so each BeginBlock changes the length the plug-in sees
        // without building the context again.
        case AAX_eFieldKind_AudioBufferLength: slot = &blockLength; break;
        case AAX_eFieldKind_MIDINode:
            if (field.nodeType == AAX_eMIDINodeType_LocalInput)
                slot = static_cast<AAX_IMIDINode*>(&midiInput);
            else if (field.nodeType == AAX_eMIDINodeType_LocalOutput)
                slot = static_cast<AAX_IMIDINode*>(&midiOutput);
            break;
        }
    }
}

// Sets the value at once, past the request queue, so the parameter does not count among the
// automated ones.
AAX_Result CHostInstance::SetNormalizedValue(const char* identifier, double normalizedValue)
{
    return effect->UpdateParameterNormalizedValue(identifier, normalizedValue);
}

// Marks the samples just before and just after the block. The second guard moves with the length:
// for 64 frames it starts at GuardSamples + 64, inside the room a longer block would use. The
// block's own samples are untouched, so input may be filled in beforehand.
void CHostInstance::WriteGuards(std::vector<float>& channel, int32_t frames)
{
    for (int32_t i = 0; i < GuardSamples; ++i)
    {
        std::memcpy(&channel[i], &GuardPattern, sizeof GuardPattern);
        std::memcpy(&channel[GuardSamples + frames + i], &GuardPattern, sizeof GuardPattern);
    }
}

bool CHostInstance::GuardsIntact(const std::vector<float>& channel, int32_t frames) const
{
    // Compared as bytes, because a NaN is unequal even to itself as a float.
    for (int32_t i = 0; i < GuardSamples; ++i)
        if (std::memcmp(&channel[i], &GuardPattern, sizeof GuardPattern) != 0
            || std::memcmp(&channel[GuardSamples + frames + i], &GuardPattern, sizeof GuardPattern) != 0)
            return false;
    return true;
}

// Makes the context ready for one block and returns it. EndBlock must follow before the next one,
// as it checks the guards against the blockLength set here.
void* CHostInstance::BeginBlock(int32_t frames)
{
    // A negative count becomes 0 and one above AAX_kMaxBlockLength becomes that maximum, which
    // keeps the guard after the block within the channel's buffer.
    blockLength = std::max(0, std::min<int32_t>(frames, AAX_kMaxBlockLength));
    for (SPort& port : ports)
    {
        // Packets change only here, between blocks, so one posted during a block does not alter
        // what the render procedure is reading.
        if (port.pending)
        {
            std::memcpy(port.packet, port.pendingPacket, port.packetSize);
            port.pending = false;
            port.delivered = true;
        }
        // Null until the port's first packet; from then on the last packet is shown again in each
        // block, also when nothing new was posted.
        context[port.field] = port.delivered ? port.packet : nullptr;
    }
    for (std::vector<float>& channel : inputs)
        WriteGuards(channel, blockLength);
    for (std::vector<float>& channel : outputs)
        WriteGuards(channel, blockLength);
    midiInput.BeginBlock();
    midiOutput.BeginBlock(blockLength);
    return context.data();
}

void CHostInstance::EndBlock()
{
    // The guards are checked before anything else is granted or written, so a fault is laid to the
    // block that caused it.
    for (size_t c = 0; c < inputs.size(); ++c)
        if (!GuardsIntact(inputs[c], blockLength))
            problems.Add("wrote outside the block in input channel " + std::to_string(c));
    for (size_t c = 0; c < outputs.size(); ++c)
        if (!GuardsIntact(outputs[c], blockLength))
            problems.Add("wrote outside the block in output channel " + std::to_string(c));
    midiInput.EndBlock();
    GrantAutomationRequests();
}

// Gives the plug-in the values it asked for since the last call. The queue is taken whole under
// the lock and worked through without it; automationLock is held again only to note a parameter
// and to fetch the next round.
void CHostInstance::GrantAutomationRequests()
{
    std::vector<std::pair<std::string, double>> granted;
    {
        const std::lock_guard<std::mutex> guard(automationLock);
        granted.swap(requests);
        if (granted.empty())
            return;
        // Lets PostSetValueRequest tell an answer made from within a grant, on this thread, from a
        // request made by another thread.
        grantingThread = std::this_thread::get_id();
    }
    // A value granted may make the plug-in ask again from within the grant: its answers are granted
    // in further rounds, up to MaxGrantRounds. What other threads ask for meanwhile waits for the
    // next call.
    for (int round = 0; !granted.empty(); ++round)
    {
        // Rounds 0 to 7 are granted. If the eighth still brought answers, they are dropped here
        // and reported; otherwise two parameters that keep setting each other would hold the host
        // forever.
        if (round == MaxGrantRounds)
        {
            problems.Add("keeps asking for new values while the host grants the last ones");
            break;
        }
        // Without the lock: the plug-in calls the delegate from within.
        for (const std::pair<std::string, double>& request : granted)
        {
            const AAX_Result result = effect->UpdateParameterNormalizedValue(request.first.c_str(), request.second);
            if (result != AAX_SUCCESS)
                problems.Add("refused the value it asked for on " + Quote(request.first.c_str()) + ": " + ResultText(result));
            const std::lock_guard<std::mutex> guard(automationLock);
            // Noted also when the plug-in refused the value: the set tells what was asked for and
            // passed on, not what was taken.
            automated.insert(request.first);
        }
        granted.clear();
        const std::lock_guard<std::mutex> guard(automationLock);
        granted.swap(answers);
    }
    const std::lock_guard<std::mutex> guard(automationLock);
    // A default thread id stands for no running thread, so requests go to the ordinary queue
    // again.
    grantingThread = std::thread::id();
    answers.clear();
}

SAutomationCounts CHostInstance::AutomationCounts() const
{
    const std::lock_guard<std::mutex> guard(automationLock);
    return automationCounts;
}

void CHostInstance::RecordAutomationCalls()
{
    const std::lock_guard<std::mutex> guard(automationLock);
    recordCalls = true;
}

std::vector<SAutomationCall> CHostInstance::AutomationCalls() const
{
    const std::lock_guard<std::mutex> guard(automationLock);
    return calls;
}

// Hands the calls over and leaves the list empty, which makes room for more under
// MaxRecordedCalls. AutomationCalls gives a copy and leaves the list as it is.
std::vector<SAutomationCall> CHostInstance::TakeAutomationCalls()
{
    const std::lock_guard<std::mutex> guard(automationLock);
    return std::exchange(calls, {});
}

std::set<std::string> CHostInstance::AutomatedParameters() const
{
    const std::lock_guard<std::mutex> guard(automationLock);
    return automated;
}

// The common check of the automation calls; call is the wording for the problem. effect is still
// null while the factory is running, so a call made from there is reported as unknown.
bool CHostInstance::KnowsParameter(const char* identifier, const char* call)
{
    if (identifier != nullptr && effect != nullptr && effect->FindParameter(identifier) != nullptr)
        return true;
    problems.Add(std::string(call) + " for the unknown parameter " + Quote(identifier));
    return false;
}

// --- controller --------------------------------------------------------------------------------

AAX_Result CHostInstance::GetInputStemFormat(AAX_EStemFormat* format) const
{
    if (format == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *format = component->InputStemFormat();
    return AAX_SUCCESS;
}

AAX_Result CHostInstance::GetOutputStemFormat(AAX_EStemFormat* format) const
{
    if (format == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *format = component->OutputStemFormat();
    return AAX_SUCCESS;
}

AAX_Result CHostInstance::GetSampleRate(float* rate) const
{
    if (rate == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *rate = static_cast<float>(sampleRate);
    return AAX_SUCCESS;
}

AAX_Result CHostInstance::SetSignalLatency(int32_t samples)
{
    // A negative latency is refused and the one reported before stays in force.
    if (samples < 0)
    {
        problems.Add("reported a negative latency of " + std::to_string(samples) + " samples");
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    latency = samples;
    return AAX_SUCCESS;
}

// Keeps a copy of the packet for the next BeginBlock. A second packet posted before then replaces
// the first, so the port delivers only the newest. A refused packet leaves one already waiting as
// it is.
AAX_Result CHostInstance::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    for (SPort& port : ports)
        if (port.field == field)
        {
            if (data == nullptr)
            {
                problems.Add("posted a null packet to field " + std::to_string(field));
                return AAX_ERROR_NULL_OBJECT;
            }
            if (size != port.packetSize)
            {
                problems.Add("posted " + std::to_string(size) + " bytes to field " + std::to_string(field) + ", whose packets are "
                             + std::to_string(port.packetSize) + " bytes");
                return AAX_ERROR_PACKET_SIZE;
            }
            std::memcpy(port.pendingPacket, data, size);
            port.pending = true;
            return AAX_SUCCESS;
        }
    problems.Add("posted a packet to field " + std::to_string(field) + ", which is no data-in port");
    return AAX_ERROR_INVALID_FIELD;
}

// Collects what the plug-in says is wrong, for RestoreChunks and CompareChunks to add to their
// messages. They empty the list before each chunk, so at most 8 reports of 500 bytes, 4000 in all,
// stand for one chunk.
void CHostInstance::ReportProblem(const char* description)
{
    // A plug-in that reports without end is heard a few times per call, each time briefly.
    const size_t MaxReports = 8;
    const size_t MaxLength = 500;
    if (reported.size() < MaxReports)
        reported.push_back(Quote(description).substr(0, MaxLength));
}

// --- automation --------------------------------------------------------------------------------

AAX_Result CHostInstance::TouchParameter(const char* identifier)
{
    if (!KnowsParameter(identifier, "touch"))
        return AAX_ERROR_UNKNOWN_ID;
    const std::lock_guard<std::mutex> guard(automationLock);
    ++automationCounts.touches;
    // Touches nest: a parameter touched twice needs two releases.
    ++touchDepths[identifier];
    Record(SAutomationCall::Touch, identifier);
    return AAX_SUCCESS;
}

AAX_Result CHostInstance::ReleaseParameter(const char* identifier)
{
    if (!KnowsParameter(identifier, "release"))
        return AAX_ERROR_UNKNOWN_ID;
    const std::lock_guard<std::mutex> guard(automationLock);
    // Counted and recorded before the depth is checked, so a release without a touch shows in the
    // counts and calls too.
    ++automationCounts.releases;
    Record(SAutomationCall::Release, identifier);
    int& depth = touchDepths[identifier];
    if (depth == 0)
    {
        problems.Add("released " + Quote(identifier) + " without touching it");
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    --depth;
    return AAX_SUCCESS;
}

// Queues a value to be granted later instead of setting it now. The request is counted and
// recorded first, so those refused for range or number still appear there.
AAX_Result CHostInstance::PostSetValueRequest(const char* identifier, double normalizedValue)
{
    if (!KnowsParameter(identifier, "a set-value request"))
        return AAX_ERROR_UNKNOWN_ID;
    const std::lock_guard<std::mutex> guard(automationLock);
    ++automationCounts.requests;
    Record(SAutomationCall::SetValue, identifier, normalizedValue);
    // A NaN fails this test too and never reaches the queue.
    if (!(normalizedValue >= 0.0 && normalizedValue <= 1.0))
    {
        problems.Add("asked to set " + Quote(identifier) + " to " + FormatNumber(normalizedValue) + ", outside 0..1");
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    // Asked from within a grant, on the thread that grants: an answer to it.
    std::vector<std::pair<std::string, double>>& queue = std::this_thread::get_id() == grantingThread ? answers : requests;
    if (queue.size() >= MaxPendingRequests)
    {
        problems.Add("asked for more than " + std::to_string(MaxPendingRequests) + " values in one block");
        return AAX_ERROR_LIMIT;
    }
    queue.emplace_back(identifier, normalizedValue);
    return AAX_SUCCESS;
}

// Under the automation lock.
void CHostInstance::Record(SAutomationCall::EKind kind, const char* identifier, double normalizedValue)
{
    // Nothing is kept until RecordAutomationCalls was called, and calls past the limit are
    // dropped; the automation counts go on regardless.
    if (!recordCalls || calls.size() >= MaxRecordedCalls)
        return;
    SAutomationCall call;
    call.kind = kind;
    call.identifier = identifier;
    call.normalizedValue = normalizedValue;
    calls.push_back(std::move(call));
}

// Only counts and checks the value: it is not stored, and no call is recorded for it.
AAX_Result CHostInstance::PostCurrentValue(const char* identifier, double normalizedValue)
{
    if (!KnowsParameter(identifier, "a current value"))
        return AAX_ERROR_UNKNOWN_ID;
    const std::lock_guard<std::mutex> guard(automationLock);
    ++automationCounts.currentValues;
    if (!(normalizedValue >= 0.0 && normalizedValue <= 1.0))
    {
        problems.Add("reported " + FormatNumber(normalizedValue) + " as the value of " + Quote(identifier) + ", outside 0..1");
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    return AAX_SUCCESS;
}

// --- chunks ------------------------------------------------------------------------------------

void CHostInstance::FillChunkHeader(AAX_SPlugInChunk& chunk, AAX_CTypeID id) const
{
    AAX_CPropertyValue value = 0;
    chunk.chunkID = id;
    // The host writes the identifiers itself, from the component's properties, whatever the
    // plug-in put there. A property that is missing gives 0.
    chunk.manufacturerID = component->FindProperty(AAX_eProperty_ManufacturerCode, value) ? static_cast<AAX_CTypeID>(value) : 0;
    chunk.productID = component->FindProperty(AAX_eProperty_ProductCode, value) ? static_cast<AAX_CTypeID>(value) : 0;
    chunk.plugInID = component->FindProperty(AAX_eProperty_NativePlugInIDIndex, value) ? static_cast<AAX_CTypeID>(value) : 0;
}

// Has the plug-in write one chunk into a guarded buffer. False means it broke the rules of the
// record, with error set. True with a result other than AAX_SUCCESS means it declined; chunk is
// then unchanged and the caller judges the result.
bool CHostInstance::GetChunkInto(AAX_CTypeID id, uint32_t capacity, SChunkRecord& chunk, AAX_Result& result, std::string& error)
{
    // At least a whole struct, even for a smaller capacity, since the header is read and written
    // through it.
    const size_t recordBytes = std::max<size_t>(capacity, sizeof(AAX_SPlugInChunk));
    std::vector<unsigned char> bytes(recordBytes + GuardBytes, GuardByte);
    std::fill(bytes.begin(), bytes.begin() + recordBytes, 0);
    AsChunk(bytes)->size = capacity;
    result = effect->GetChunk(id, AsChunk(bytes));
    // Checked before the result is looked at: a write past the record counts even when the call
    // itself failed.
    if (std::count(bytes.begin() + recordBytes, bytes.end(), GuardByte) != static_cast<std::ptrdiff_t>(GuardBytes))
    {
        error = "wrote past the record of " + std::to_string(capacity) + " bytes it was given for " + ChunkName(id);
        return false;
    }
    if (result != AAX_SUCCESS)
        return true;
    const uint32_t written = AsChunk(bytes)->size;
    // The size covers header and data together. For a capacity of 1000, a reported 1200 is
    // refused, while 600 passes and the record is cut to 600 bytes below.
    if (written < AAX_kChunkHeaderSize || written > capacity)
    {
        error = "reports " + std::to_string(written) + " bytes in a record of " + std::to_string(capacity) + " bytes for " + ChunkName(id);
        return false;
    }
    FillChunkHeader(*AsChunk(bytes), id);
    bytes.resize(written);
    chunk.id = id;
    chunk.bytes.swap(bytes);
    return true;
}

bool CHostInstance::OfferedChunks(std::vector<AAX_CTypeID>& ids, std::string& error)
{
    ids.clear();
    int32_t count = 0;
    AAX_Result result = effect->GetNumberOfChunks(&count);
    // The count is bounded before the loop relies on it; 0 is allowed and gives an empty list.
    if (result != AAX_SUCCESS || count < 0 || count > MaxChunks)
    {
        error = "gives no chunk count from 0 to " + std::to_string(MaxChunks) + " (" + ResultText(result) + ", " + std::to_string(count) + " chunks)";
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CTypeID id = 0;
        if ((result = effect->GetChunkIDFromIndex(i, &id)) != AAX_SUCCESS)
        {
            error = "gives no identifier for chunk " + std::to_string(i) + ": " + ResultText(result);
            return false;
        }
        ids.push_back(id);
    }
    return true;
}

// Saves each chunk on offer, in the plug-in's order, and stops at the first failure. chunks then
// holds those saved before it, so it is complete only when this returns true.
bool CHostInstance::SaveChunks(std::vector<SChunkRecord>& chunks, std::string& error)
{
    chunks.clear();
    std::vector<AAX_CTypeID> ids;
    if (!OfferedChunks(ids, error))
        return false;
    for (const AAX_CTypeID id : ids)
    {
        AAX_Result result = AAX_SUCCESS;
        uint32_t size = 0;
        if ((result = effect->GetChunkSize(id, &size)) != AAX_SUCCESS || size < AAX_kChunkHeaderSize || size > AAX_kMaxChunkSize)
        {
            error = "gives no usable size for " + ChunkName(id) + " (" + ResultText(result) + ", " + std::to_string(size) + " bytes)";
            return false;
        }
        SChunkRecord chunk;
        if (!GetChunkInto(id, size, chunk, result, error))
            return false;
        if (result != AAX_SUCCESS)
        {
            error = "did not fill " + ChunkName(id) + ": " + ResultText(result);
            return false;
        }
        chunks.push_back(std::move(chunk));
    }
    return true;
}

std::string CHostInstance::ReportedReasons() const
{
    std::string reasons;
    for (const std::string& reason : reported)
        reasons += reason + ", ";
    return reasons;
}

// Goes on after a refusal, so the other chunks are still set and error names every refused one.
// Two refusals read "refused chunk A: reason, result -1; chunk B: result -2".
bool CHostInstance::RestoreChunks(const std::vector<SChunkRecord>& chunks, std::string& error)
{
    std::string refused;
    for (const SChunkRecord& chunk : chunks)
    {
        std::vector<unsigned char> bytes = ReadableRecord(chunk);
        // What was reported earlier must not be given as this chunk's reason, nor use up the few
        // places ReportProblem has.
        reported.clear();
        const AAX_Result result = effect->SetChunk(chunk.id, AsChunk(bytes));
        if (result == AAX_SUCCESS)
            continue;
        refused += (refused.empty() ? "" : "; ") + ChunkName(chunk.id) + ": " + ReportedReasons() + ResultText(result);
    }
    reported.clear();
    // Setting a chunk may make the plug-in ask for values; they are granted before this returns,
    // also when a chunk was refused.
    GrantAutomationRequests();
    if (refused.empty())
        return true;
    error = "refused " + refused;
    return false;
}

// Unlike RestoreChunks, it stops at the first chunk that cannot be compared. When reasons is given
// it gets one entry for each entry of differing, at the same index, empty where the plug-in gave
// no reason.
bool CHostInstance::CompareChunks(const std::vector<SChunkRecord>& chunks, std::vector<AAX_CTypeID>& differing, std::string& error,
                                  std::vector<std::string>* reasons)
{
    differing.clear();
    if (reasons != nullptr)
        reasons->clear();
    for (const SChunkRecord& chunk : chunks)
    {
        std::vector<unsigned char> bytes = ReadableRecord(chunk);
        // Starts as false, so a plug-in that succeeds without setting it counts as differing.
        bool equal = false;
        reported.clear();
        const AAX_Result result = effect->CompareActiveChunk(AsChunk(bytes), &equal);
        if (result != AAX_SUCCESS)
        {
            error = "could not compare " + ChunkName(chunk.id) + ": " + ReportedReasons() + ResultText(result);
            reported.clear();
            return false;
        }
        if (equal)
            continue;
        differing.push_back(chunk.id);
        if (reasons != nullptr)
        {
            std::string said;
            for (const std::string& reason : reported)
                said += (said.empty() ? "" : ", ") + reason;
            reasons->push_back(said);
        }
    }
    reported.clear();
    return true;
}

// Renders one block for up to 16 instances in a single call. The render procedure of the first
// serves all of them, so they must be instances of the same component.
void RenderBlock(CHostInstance* const* instances, size_t count, int32_t frames)
{
    const size_t MaxInstances = 16;
    void* contexts[MaxInstances];
    count = std::min(count, MaxInstances);
    // The count is tested first, as instances[0] does not exist when it is 0.
    if (count == 0 || instances[0]->ProcessProc() == nullptr)
        return;
    for (size_t i = 0; i < count; ++i)
        contexts[i] = instances[i]->BeginBlock(frames);
    // The procedure takes the list as a begin and an end pointer, the end being one past the last
    // context. All contexts must be ready before it, and EndBlock may run only once it has
    // returned.
    instances[0]->ProcessProc()(contexts, contexts + count);
    for (size_t i = 0; i < count; ++i)
        instances[i]->EndBlock();
}

} // namespace TesselHost
