// A small plug-in written directly against the AAX library stand-in, for the host's tests: a mono
// gain with a master bypass (delivered through the bypass packet on context field 0), a gain
// parameter in dB (also reachable as MIDI CC 7), one output value (the block's peak, also sent as
// MIDI CC 20), and a state chunk 'tgst' holding the gain as text. Its render context has the seven
// fields the product's adapter declares.
//
// Built with TESSEL_TEST_BROKEN it turns into a faulty plug-in the validation must catch: it divides
// by the block's input peak (silence gives NaN) and copies its chunk text without looking at the
// size of the record it was given. Built with TESSEL_TEST_CRASH it aborts on a silent block. Built
// with TESSEL_TEST_LEAKY it smooths its output with a one-pole filter that keeps whatever it is fed,
// so one non-finite input sample spoils every sample after it: sound otherwise.
//
// Its editor is the framework's editor bridge over a GUI of known picture (GainEditorGUI.h), which
// the parameter object offers as custom data 'igui'.

#include "AAX/Descriptions.h"
#include "AAX/EffectGUI.h"
#include "AAX/EffectParameters.h"
#include "AAX/MIDI.h"
#include "GainEditorGUI.h"
#include "ZelvoExt/AAXPlugin/PluginGUI.h"
#include "ZelvoExt/AAXPlugin/PluginParameters.h"

#include "Zelvo/CoreUtilities/ModuleFileName.h"
#include "Zelvo/CoreUtilities/TypedNumber.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const AAX_CTypeID StateChunk = AAX_FourCharCode("tgst");
const char* const GainID = "P1";
const char* const PeakID = "P2";
const char* const Name = "Tessel Test Gain";

class CGainRenderer;

// A field's index is its position among these pointers, and the ports, the registered bypass
// packet and the posted renderer all take theirs from the member's name. Each member has to stay
// the size of a pointer, as AAX_FIELD_INDEX divides the offset by that size.
struct SGainContext
{
    const float* bypassPacket;
    CGainRenderer* const* rendererPacket;
    float* const* inputs;
    float* const* outputs;
    const int32_t* bufferLength;
    AAX_IMIDINode* midiInput;
    AAX_IMIDINode* midiOutput;
};

// Shows a value with a fixed number of decimals and a unit; reads a typed number back.
class CNumberDisplay : public AAX_IDisplayDelegate<float>
{
public:
    // The unit is kept as a bare pointer, and Clone copies it as such, so it must outlive the
    // delegate and its clones; the uses below pass string literals.
    CNumberDisplay(int decimals, const char* unit, bool sign) : decimals(decimals), unit(unit), sign(sign) {}

    AAX_IDisplayDelegate<float>* Clone() const override { return new CNumberDisplay(*this); }
    bool ValueToString(float value, AAX_CString* text) const override { return ValueToString(value, 0, text); }
    // Builds sign, number and unit in one buffer, then cuts the text to maxChars; zero or less
    // means no limit. With one decimal, the unit " dB" and the sign wanted, 6 gives "+6.0 dB", or
    // "+6.0" when four characters are allowed.
    bool ValueToString(float value, int32_t maxChars, AAX_CString* text) const override
    {
        char buffer[64];
        char* end = buffer;
        if (sign && value >= 0.0f)
            *end++ = '+';
        // The number has to end within the first 32 bytes, which leaves the other 32 for the unit
        // and its terminator. A value such as 1e35 is too long for that: to_chars reports an error
        // and the text stays untouched.
        const std::to_chars_result written = std::to_chars(end, buffer + 32, value, std::chars_format::fixed, decimals);
        if (written.ec != std::errc())
            return false;
        std::strcpy(written.ptr, unit);
        std::string shown(buffer);
        if (maxChars > 0 && shown.size() > static_cast<size_t>(maxChars))
            shown.resize(maxChars);
        text->Set(shown.c_str());
        return true;
    }
    // A number typed bare or with the unit shown after it, as a user types one; nothing else.
    bool StringToValue(const AAX_CString& text, float* value) const override
    {
        const char* shownUnit = unit;
        while (*shownUnit == ' ')
            ++shownUnit;
        // Parsed as a double and limited to the range of float before the cast, because converting
        // a double outside that range is undefined.
        double number = 0.0;
        if (!Zelvo::CoreUtilities::ParseTypedNumber(text.Get(), shownUnit, number))
            return false;
        *value = static_cast<float>(std::min<double>(std::max<double>(number, -FLT_MAX), FLT_MAX));
        return true;
    }

private:
    int decimals;
    const char* unit;
    bool sign;
};

class COnOffDisplay : public AAX_IDisplayDelegate<float>
{
public:
    AAX_IDisplayDelegate<float>* Clone() const override { return new COnOffDisplay(*this); }
    bool ValueToString(float value, AAX_CString* text) const override
    {
        text->Set(value > 0.5f ? "On" : "Off");
        return true;
    }
    bool ValueToString(float value, int32_t, AAX_CString* text) const override { return ValueToString(value, text); }
    bool StringToValue(const AAX_CString& text, float* value) const override
    {
        // The match is exact, so "on" is refused and value keeps what it held.
        const std::string shown = text.Get();
        if (shown != "On" && shown != "Off")
            return false;
        *value = shown == "On" ? 1.0f : 0.0f;
        return true;
    }
};

// The audio-thread side of an instance.
class CGainRenderer
{
public:
    // Has to run before the first Render, which uses both pointers without a test. They are
    // borrowed: the parameter manager holds the objects.
    void Connect(AAX_CParameter<float>* gainParameter, AAX_CParameter<float>* peakParameter)
    {
        gain = gainParameter;
        peak = peakParameter;
    }

    void Render(const SGainContext& context)
    {
        const int32_t frames = context.bufferLength != nullptr ? *context.bufferLength : 0;
        // Read before the gain, so that a controller value already in force when SetValue returns
        // applies to the whole block.
        FollowMIDI(context.midiInput);
        const bool bypassed = context.bypassPacket != nullptr && *context.bypassPacket > 0.5f;
        // Decibels to amplitude, computed once and held for the block: 0 dB gives 1, 6 dB about
        // 1.995, -24 dB about 0.063.
        const float factor = static_cast<float>(std::pow(10.0, gain->GetValue() / 20.0));
        const float* input = context.inputs[0];
        float* output = context.outputs[0];
#ifdef TESSEL_TEST_BROKEN
        float inputPeak = 0.0f;
        for (int32_t i = 0; i < frames; ++i)
            inputPeak = std::fmax(inputPeak, std::fabs(input[i]));
        for (int32_t i = 0; i < frames; ++i)
            output[i] = bypassed ? input[i] : input[i] / inputPeak * factor;
#elif defined(TESSEL_TEST_LEAKY)
        for (int32_t i = 0; i < frames; ++i)
        {
            // The filter is fed during bypass too, so its state is current when bypass ends. From
            // rest, a steady input of 1 gives 0.5, 0.75, 0.875.
            smoothed = 0.5f * smoothed + 0.5f * input[i];
            output[i] = bypassed ? input[i] : smoothed * factor;
        }
#else
        for (int32_t i = 0; i < frames; ++i)
            output[i] = bypassed ? input[i] : input[i] * factor;
#endif
#ifdef TESSEL_TEST_CRASH
        // all_of is true for an empty range, hence the test for frames: a block of length 0
        // doesn't count as silence.
        if (frames > 0 && std::all_of(input, input + frames, [](float sample) { return sample == 0.0f; }))
            std::abort();
#endif
        // fmax drops a NaN operand, so NaN samples don't reach the peak, and fmin brings an
        // infinite one down to 1. The result lies within 0 to 1, which the normalized update and
        // SendPeak's conversion to an integer rely on.
        float blockPeak = 0.0f;
        for (int32_t i = 0; i < frames; ++i)
            blockPeak = std::fmax(blockPeak, std::fabs(output[i]));
        const float shownPeak = std::fmin(blockPeak, 1.0f);
        peak->UpdateNormalizedValueWithoutAutomation(shownPeak);
        SendPeak(context.midiOutput, shownPeak);
    }

private:
    // CC 7 on any channel sets the gain over its range, as a knob would: through the host.
    void FollowMIDI(AAX_IMIDINode* node)
    {
        const AAX_CMidiStream* stream = node != nullptr ? node->GetNodeBuffer() : nullptr;
        if (stream == nullptr)
            return;
        for (uint32_t i = 0; i < stream->packetCount; ++i)
        {
            const AAX_CMidiPacket& packet = stream->packets[i];
            // The upper four bits mark a control change; the lower four, the channel, are masked
            // off. Data 0 asks for -24 dB, 127 for 24 and 64 for about 0.19, so no controller
            // value lands exactly on 0 dB. Several such packets in a block are applied in order.
            if ((packet.data[0] & 0xF0) == 0xB0 && packet.data[1] == 7)
                gain->SetValue(-24.0f + 48.0f * (packet.data[2] & 0x7F) / 127.0f);
        }
    }

    void SendPeak(AAX_IMIDINode* node, float shownPeak)
    {
        // Adding 0.5 rounds to the nearest step: a peak of 0.5 gives 64. A value equal to the last
        // one sent is dropped, so a steady level doesn't repeat its message.
        const int value = static_cast<int>(shownPeak * 127.0f + 0.5f);
        if (node == nullptr || value == lastSent)
            return;
        const AAX_CMidiPacket packet = {0, 3, {0xB0, 20, static_cast<unsigned char>(value), 0}, false};
        // Remembered only on success, so a value the node refuses is tried again in the next block
        // that shows it.
        if (node->PostMIDIPacket(&packet) == AAX_SUCCESS)
            lastSent = value;
    }

    AAX_CParameter<float>* gain = nullptr;
    AAX_CParameter<float>* peak = nullptr;
    // No controller value is -1, so the first block sends its peak even when that is 0.
    int lastSent = -1;
    float smoothed = 0.0f;
};

// Owns the renderer and the editor picture and hands out the address of each, the first in a
// packet, the second as custom data. Both addresses hold only while this object lives.
class CGainParameters : public AAX_CEffectParameters
{
public:
    static AAX_IEffectParameters* Create() { return new CGainParameters(); }

    AAX_Result GetCustomData(AAX_CTypeID block, uint32_t size, void* data, uint32_t* written) override
    {
        if (block != ZelvoExt::AAXPlugin::kPluginGUIDataID)
            return AAX_CEffectParameters::GetCustomData(block, size, data, written);
        // Converted to the interface type first, because copying bytes makes no pointer
        // adjustment: what the caller receives has to be the IPluginGUI address already.
        Zelvo::Audio::Plugin::IPluginGUI* address = &gui;
        if (written == nullptr || data == nullptr || size != sizeof address)
            return AAX_ERROR_NULL_OBJECT;
        std::memcpy(data, &address, sizeof address);
        *written = sizeof address;
        return AAX_SUCCESS;
    }

    AAX_Result GetNumberOfChunks(int32_t* count) override
    {
        const AAX_Result result = AAX_CEffectParameters::GetNumberOfChunks(count);
        if (result == AAX_SUCCESS)
            ++*count;
        return result;
    }

    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) override
    {
        // Index 1 follows the base class's chunk at index 0, which fits the count above as long as
        // the base class reports one chunk.
        if (index != 1 || chunkID == nullptr)
            return AAX_CEffectParameters::GetChunkIDFromIndex(index, chunkID);
        *chunkID = StateChunk;
        return AAX_SUCCESS;
    }

    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override
    {
        if (chunkID != StateChunk || size == nullptr)
            return AAX_CEffectParameters::GetChunkSize(chunkID, size);
        // Kept for the GetChunk that follows, since the gain may move in between: going from 6 to
        // -12 lengthens the text from 7 to 9 characters. The 1 added to the size is for the
        // terminating zero.
        keptText = StateText();
        *size = static_cast<uint32_t>(AAX_kChunkHeaderSize + keptText.size() + 1);
        return AAX_SUCCESS;
    }

    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override
    {
        if (chunkID != StateChunk || chunk == nullptr)
            return AAX_CEffectParameters::GetChunk(chunkID, chunk);
#ifdef TESSEL_TEST_BROKEN
        const std::string text = StateText();
#else
        // The text sized for the host, so that the record it allocated holds it.
        const std::string text = keptText.empty() ? StateText() : keptText;
        // On entry size tells how much room the record has, header included; on success it is
        // replaced by the size written. A refusal leaves keptText in place for another try.
        if (chunk->size < AAX_kChunkHeaderSize + text.size() + 1)
            return AAX_ERROR_CHUNK;
#endif
        chunk->size = static_cast<uint32_t>(AAX_kChunkHeaderSize + text.size() + 1);
        AAX_SetChunkName(*chunk, "Test Gain State");
        std::memcpy(chunk->data, text.c_str(), text.size() + 1);
        // Cleared once delivered, so that a later GetChunk without a size request writes the
        // current gain, not an old one.
        keptText.clear();
        return AAX_SUCCESS;
    }

    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override
    {
        if (chunkID != StateChunk || chunk == nullptr)
            return AAX_CEffectParameters::SetChunk(chunkID, chunk);
        float value = 0.0f;
        // Parsed in full before anything is changed, so a refused chunk leaves the gain as it was.
        if (!ReadStateText(chunk, value))
            return AAX_ERROR_CHUNK;
        return UpdateParameterNormalizedValue(GainID, FindParameter(GainID)->GetNormalizedFromReal(value));
    }

    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override
    {
        if (chunk == nullptr || isEqual == nullptr || chunk->chunkID != StateChunk)
            return AAX_CEffectParameters::CompareActiveChunk(chunk, isEqual);
        // Compares bytes with a freshly built text, so equality rests on StateText writing equal
        // gains alike. The sizes are compared first, which keeps memcmp within the chunk's data.
        const std::string text = StateText();
        *isEqual = chunk->size == AAX_kChunkHeaderSize + text.size() + 1 && std::memcmp(chunk->data, text.c_str(), text.size() + 1) == 0;
        return AAX_SUCCESS;
    }

protected:
    AAX_Result EffectInit() override
    {
        const AAX_CLinearTaperDelegate<float, 1> unit(0.0f, 1.0f);
        AAX_CParameter<float>* bypass = new AAX_CParameter<float>(GetMasterBypassParameterID(), "Master Bypass", 0.0f, unit, COnOffDisplay(), true);
        bypass->SetNumberOfSteps(2);
        bypass->SetType(AAX_eParameterType_Discrete);
        AAX_CParameter<float>* gain = new AAX_CParameter<float>(GainID, "Gain", 0.0f, AAX_CLinearTaperDelegate<float, 1>(-24.0f, 24.0f),
                                                                CNumberDisplay(1, " dB", true), true);
        gain->SetNumberOfSteps(1024);
        AAX_CParameter<float>* peak = new AAX_CParameter<float>(PeakID, "OUT:Peak", 0.0f, unit, CNumberDisplay(3, "", false), true);
        peak->SetNumberOfSteps(1024);
        ParameterManager().AddParameter(bypass);
        ParameterManager().AddParameter(gain);
        ParameterManager().AddParameter(peak);
        // The renderer gets its parameters before its address is posted at the end, so a Render
        // call that comes through the packet finds it connected.
        renderer.Connect(gain, peak);
        gui.SetGainParameter(gain);
        // The peak is measured anew in each block, so there would be nothing to restore.
        ExcludeParameterFromChunk(PeakID);
        PacketDispatcher().RegisterPacket(GetMasterBypassParameterID(), AAX_FIELD_INDEX(SGainContext, bypassPacket));

        AAX_IController* controller = Controller();
        // None has no channels, so a query that writes nothing ends in the refusal below. Render
        // handles channel 0 alone, hence exactly one channel on each side.
        AAX_EStemFormat input = AAX_eStemFormat_None;
        AAX_EStemFormat output = AAX_eStemFormat_None;
        controller->GetInputStemFormat(&input);
        controller->GetOutputStemFormat(&output);
        if (AAX_StemFormatChannelCount(input) != 1 || AAX_StemFormatChannelCount(output) != 1)
            return AAX_ERROR_INVALID_ARGUMENT;
        controller->SetSignalLatency(0);
        // The packet carries the pointer's value, not the renderer, so its size matches the port
        // declared in DescribeComponent.
        CGainRenderer* address = &renderer;
        return controller->PostPacket(AAX_FIELD_INDEX(SGainContext, rendererPacket), &address, sizeof address);
    }

private:
    std::string StateText() const
    {
        const AAX_IParameter* gain = FindParameter(GainID);
        char number[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float, whatever the locale, and 32 characters are ample for that.
        char* end = std::to_chars(number, number + sizeof number, static_cast<float>(gain->GetRealValue(gain->GetNormalizedValue()))).ptr;
        return "gain=" + std::string(number, end) + "\n";
    }

    static bool ReadStateText(const AAX_SPlugInChunk* chunk, float& value)
    {
        // At least one byte must follow the five of "gain=", which also keeps the subtraction
        // below from wrapping.
        if (chunk->size <= AAX_kChunkHeaderSize + 5 || chunk->size > AAX_kMaxChunkSize)
            return false;
        const char* text = chunk->data;
        const size_t length = chunk->size - AAX_kChunkHeaderSize;
        const char* end = static_cast<const char*>(std::memchr(text, '\n', length));
        if (end == nullptr || std::strncmp(text, "gain=", 5) != 0)
            return false;
        const std::from_chars_result read = std::from_chars(text + 5, end, value);
        // The number must run right up to the newline, so "gain=6x" fails. from_chars also accepts
        // "inf" and "nan", which isfinite turns away.
        return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
    }

    CGainRenderer renderer;
    std::string keptText;
    TesselTest::CGainEditorGUI gui;
};

// Walks a list of context pointers, with instancesEnd just past the last. An instance whose
// renderer pointer is still null is skipped and its output left as it was.
void RenderGain(void* const instancesBegin[], const void* instancesEnd)
{
    for (void* const* instance = instancesBegin; instance != instancesEnd; ++instance)
    {
        const SGainContext* context = static_cast<const SGainContext*>(*instance);
        if (context != nullptr && context->rendererPacket != nullptr && *context->rendererPacket != nullptr)
            (*context->rendererPacket)->Render(*context);
    }
}

AAX_Result DescribeComponent(AAX_IComponentDescriptor& component)
{
    component.AddDataInPort(AAX_FIELD_INDEX(SGainContext, bypassPacket), sizeof(float), 1);
    component.AddDataInPort(AAX_FIELD_INDEX(SGainContext, rendererPacket), sizeof(CGainRenderer*), 1);
    component.AddAudioIn(AAX_FIELD_INDEX(SGainContext, inputs));
    component.AddAudioOut(AAX_FIELD_INDEX(SGainContext, outputs));
    component.AddAudioBufferLength(AAX_FIELD_INDEX(SGainContext, bufferLength));
    // 0xFFFF has a bit set for each of the 16 MIDI channels, in keeping with FollowMIDI, which
    // ignores the channel.
    component.AddMIDINode(AAX_FIELD_INDEX(SGainContext, midiInput), AAX_eMIDINodeType_LocalInput, Name, 0xFFFF);
    component.AddMIDINode(AAX_FIELD_INDEX(SGainContext, midiOutput), AAX_eMIDINodeType_LocalOutput, (std::string(Name) + " Out").c_str(), 0xFFFF);
    AAX_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    properties->AddProperty(AAX_eProperty_ManufacturerCode, AAX_FourCharCode("tstm"));
    properties->AddProperty(AAX_eProperty_ProductCode, AAX_FourCharCode("gain"));
    properties->AddProperty(60, 1);
    properties->AddProperty(AAX_eProperty_InputStemFormat, AAX_eStemFormat_Mono);
    properties->AddProperty(AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Mono);
    properties->AddProperty(AAX_eProperty_NativePlugInIDIndex, 0);
    return component.AddProcessProc_Native(&RenderGain, properties);
}

} // namespace

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    AAX_IEffectDescriptor* effect = collection->NewDescriptor();
    AAX_IComponentDescriptor* component = effect != nullptr ? effect->NewComponentDescriptor() : nullptr;
    if (component == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    for (const char* name : {Name, "TsslTstGain", "TstGain"})
    {
        effect->AddName(name);
        collection->AddPackageName(name);
    }
    // Both functions are passed as untyped pointers, and the id beside each tells which kind it
    // is; swapped ids would still compile.
    effect->AddProcPtr(reinterpret_cast<void*>(&CGainParameters::Create), AAX_eProcPtrID_EffectParameters);
    effect->AddProcPtr(reinterpret_cast<void*>(&ZelvoExt::AAXPlugin::CAAXPluginGUI::Create), AAX_eProcPtrID_EffectGUI);
    const AAX_Result described = DescribeComponent(*component);
    if (described != AAX_SUCCESS)
        return described;
    effect->AddComponent(component);
    collection->SetManufacturerName("Tessel Test");
    collection->SetPackageVersion(1);
    // The effect's id ends in the module's file name, so differently named bundles built from this
    // source get different ids.
    const Zelvo::CoreUtilities::CModuleFileName module;
    return collection->AddEffect((std::string("org.tessel.test.") + module.GetFileName()).c_str(), effect);
}
