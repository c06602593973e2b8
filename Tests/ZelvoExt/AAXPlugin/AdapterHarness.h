#pragma once

// Drives the AAX adapter as a host does, in process and without a bundle: a controller with the
// host's stem formats, sample rate and packets, an automation delegate that records every call,
// MIDI nodes, channel buffers and the render context, around one parameter object. The parameter
// object is made over a test DSP (usually CProbeFilter, whose output shows its parameter 0) or over
// the Mono deliverable, and initialised as a host initialises it.

#include "Host/HostInstance.h"
#include "Platform/AAX/FakeHost.h"
#include "Support/ProbeFilter.h"

#include "ZelvoExt/AAXPlugin/PluginParameters.h"
#include "ZelvoExt/AAXPlugin/RenderContext.h"

#include "Zelvo/Audio/Plugin/PluginGUI.h"

#include "AAX/Collection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace AdapterTest {

using ZelvoExt::AAXPlugin::CAAXPluginParameters;
using ZelvoExt::AAXPlugin::SAAXPluginProduct;

class CMIDIInput : public AAX_IMIDINode
{
public:
    const AAX_CMidiStream* GetNodeBuffer() const override
    {
        stream.packetCount = static_cast<uint32_t>(packets.size());
        stream.packets = packets.empty() ? nullptr : packets.data();
        return &stream;
    }
    AAX_Result PostMIDIPacket(const AAX_CMidiPacket*) override { return AAX_ERROR_INVALID_ARGUMENT; }

    void Add(unsigned char status, unsigned char data1, unsigned char data2)
    {
        packets.push_back(AAX_CMidiPacket{0, 3, {status, data1, data2, 0}, false});
    }

    std::vector<AAX_CMidiPacket> packets;

private:
    mutable AAX_CMidiStream stream = {};
};

class CMIDIOutput : public AAX_IMIDINode
{
public:
    const AAX_CMidiStream* GetNodeBuffer() const override { return nullptr; }
    AAX_Result PostMIDIPacket(const AAX_CMidiPacket* packet) override
    {
        sent.push_back(*packet);
        return AAX_SUCCESS;
    }

    std::vector<AAX_CMidiPacket> sent;
};

// A probe DSP with `params` parameters (range -100 to 100, default 0), handed to a product.
inline SAAXPluginProduct ProbeProduct(CProbeFilter*& probe, int inputs = 1, int outputs = 1, int params = 1,
                                      int outputValues = 0)
{
    probe = new CProbeFilter(inputs, outputs, std::vector<float>(static_cast<size_t>(params), 0.0f), 0, outputValues);
    static const Zelvo::DataModel::Objects::CProductInfo info("Halvard's Probe (Mono)", "1.0", "", "");
    SAAXPluginProduct product;
    product.dsp = probe;
    product.gui = new Zelvo::Audio::Plugin::CHeadlessPluginGUI();
    product.productInfo = &info;
    product.defaultOutputRefreshRate = 50.0;
    return product;
}

// One initialised instance with host channels of the controller's formats, and its render context.
class CInstance
{
public:
    static const int MaxFrames = 4096;

    // Formats and rate of controller are set before; Initialize's result is kept in initResult.
    explicit CInstance(const SAAXPluginProduct& product, AAX_EStemFormat inputFormat = AAX_eStemFormat_Mono,
                       AAX_EStemFormat outputFormat = AAX_eStemFormat_Mono, AAX_Result postResult = AAX_SUCCESS)
        : effect(new CAAXPluginParameters(product))
    {
        controller.inputFormat = inputFormat;
        controller.outputFormat = outputFormat;
        controller.postResult = postResult;
        effect->SetAutomationDelegate(&automation);
        initResult = effect->Initialize(&controller);
        inputs.assign(static_cast<size_t>(AAX_StemFormatChannelCount(inputFormat)), std::vector<float>(MaxFrames, 0.0f));
        outputs.assign(static_cast<size_t>(AAX_StemFormatChannelCount(outputFormat)), std::vector<float>(MaxFrames, 0.0f));
    }

    ~CInstance()
    {
        effect->SetAutomationDelegate(nullptr);
    }

    // Delivers a value to a host parameter as the host's automation does.
    void Set(const char* identifier, double normalized)
    {
        ASSERT_EQ(AAX_SUCCESS, effect->UpdateParameterNormalizedValue(identifier, normalized));
    }

    // The render context of a block as the host hands it over, with the packets posted so far.
    ZelvoExt::AAXPlugin::SAAXPluginRenderContext Context(int32_t& frames)
    {
        inputPointers.clear();
        for (std::vector<float>& channel : inputs)
            inputPointers.push_back(channel.data());
        outputPointers.clear();
        for (std::vector<float>& channel : outputs)
            outputPointers.push_back(channel.data());
        inputPointers.push_back(nullptr);
        outputPointers.push_back(nullptr);
        std::memset(&rendererPacket, 0, sizeof rendererPacket);
        const AAXTest::SPostedPacket* posted = controller.LastPacket(ZelvoExt::AAXPlugin::kRendererField);
        if (posted != nullptr && posted->bytes.size() == sizeof rendererPacket)
            std::memcpy(&rendererPacket, posted->bytes.data(), sizeof rendererPacket);
        ZelvoExt::AAXPlugin::SAAXPluginRenderContext context = {};
        context.renderer = posted != nullptr ? &rendererPacket : nullptr;
        context.inputs = inputPointers.data();
        context.outputs = outputPointers.data();
        context.bufferLength = &frames;
        context.midiInput = &midiInput;
        context.midiOutput = &midiOutput;
        return context;
    }

    // One block of frames through the render procedure; the MIDI input is used up.
    void Render(int32_t frames)
    {
        ZelvoExt::AAXPlugin::SAAXPluginRenderContext context = Context(frames);
        void* contexts[] = {&context};
        ZelvoExt::AAXPlugin::AAXProcess(contexts, contexts + 1);
        midiInput.packets.clear();
    }

    void FillInput(int channel, float value, int frames = MaxFrames)
    {
        std::fill(inputs[static_cast<size_t>(channel)].begin(), inputs[static_cast<size_t>(channel)].begin() + frames, value);
    }

    const AAX_IParameter& Parameter(const char* identifier) const { return *effect->FindParameter(identifier); }

    AAXTest::CFakeController controller;
    AAXTest::CRecordingAutomation automation;
    CMIDIInput midiInput;
    CMIDIOutput midiOutput;
    std::unique_ptr<CAAXPluginParameters> effect;
    AAX_Result initResult = AAX_SUCCESS;
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;

private:
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    ZelvoExt::AAXPlugin::CAAXPluginRenderer* rendererPacket = nullptr;
};

// The deliverable's description as the library makes it in a bundle, and as the host copies it,
// with the factories filled in.
inline void DescribeInProcess(AAX_CCollection& collection, TesselHost::SBundleDescription& description)
{
    ASSERT_EQ(AAX_SUCCESS, GetEffectDescriptions(&collection));
    std::string error;
    ASSERT_TRUE(TesselHost::CopyCollection(collection, description, error)) << error;
    ASSERT_EQ(1u, description.effects.size());
    const AAX_CEffectDescriptor* effect = collection.GetEffectDescriptor(0);
    ASSERT_TRUE(TesselHost::CopyEffect(*effect, description.effects[0], error)) << error;
    description.effects[0].parametersFactory =
        reinterpret_cast<AAX_CEffectParametersFactory>(effect->GetProcPtr(AAX_eProcPtrID_EffectParameters));
    description.effects[0].guiFactory = reinterpret_cast<AAX_CEffectGUIFactory>(effect->GetProcPtr(AAX_eProcPtrID_EffectGUI));
}

} // namespace AdapterTest
