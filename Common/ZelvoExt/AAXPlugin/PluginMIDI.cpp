// The render object's two MIDI steps: control changes in at the start of a block, output values
// out (to their host parameters and as control changes) when output data is due.

#include "ZelvoExt/AAXPlugin/PluginRenderer.h"

#include "Zelvo/Audio/Plugin/MIDICCMapping.h"

#include <algorithm>

namespace ZelvoExt {
namespace AAXPlugin {

void CAAXPluginRenderer::ProcessMIDIInput(AAX_IMIDINode* node, int32_t)
{
    const AAX_CMidiStream* stream = node != nullptr ? node->GetNodeBuffer() : nullptr;
    if (stream == nullptr || stream->packets == nullptr)
        return;
    Zelvo::Audio::Plugin::CMIDIController& controller = internals.GetMIDIController();
    const Zelvo::Containers::IVector<Zelvo::Audio::Plugin::IMIDICCSetting>& settings = controller.GetInputCCSettings();
    const int mapped = std::min(settings.GetCount(), inputs.GetCount());

    bool received = false;
    int channel = 0;
    int number = 0;
    int value = 0;
    // Every message of the block takes effect before the block's ramps are made, so a change
    // ramps within the block it came in.
    for (uint32_t p = 0; p < stream->packetCount; ++p)
    {
        const AAX_CMidiPacket& packet = stream->packets[p];
        if (!Zelvo::Audio::Plugin::DecodeControlChange(packet.data[0], packet.data[1], packet.data[2], channel, number, value))
            continue;
        received = true;
        for (int j = 0; j < mapped; ++j)
        {
            const Zelvo::Audio::Plugin::IMIDICCSetting& setting = settings.GetAt(j);
            if (Zelvo::Audio::Plugin::MatchesControlChange(setting, channel, number))
                inputs.GetAdapter(j).SetValue(Zelvo::Audio::Plugin::ControlChangeToValue(setting, value));
        }
    }
    if (received)
        controller.GetReceivedMessage().SetMessage(channel, number, value, true);
}

void CAAXPluginRenderer::ProcessOutputs(AAX_IMIDINode* node)
{
    Zelvo::Audio::DSP::IFilter& dsp = internals.GetDSP();
    dsp.UpdateOutputs();

    Zelvo::Audio::Plugin::CMIDIController& controller = internals.GetMIDIController();
    const Zelvo::Containers::IVector<Zelvo::Audio::Plugin::IMIDICCSetting>& midiSettings = controller.GetOutputCCSettings();
    const Zelvo::Containers::IVector<Zelvo::Audio::Plugin::IAutomationSetting>& automation = controller.GetAutomationSettings();
    const Zelvo::Containers::IConstValueVector<float>& values = dsp.GetOutputParamsValues();
    const int count = std::min(values.GetCount(), outputs.GetCount());
    for (int i = 0; i < count; ++i)
    {
        const float value = values.GetValue(i);
        CAAXPluginParamAdapter& adapter = outputs.GetAdapter(i);
        if (i < automation.GetCount() && automation.GetAt(i).IsEnabled())
            adapter.SetValue(value);
        else
            adapter.SetValuePlain(value);

        if (node == nullptr || i >= midiSettings.GetCount() || !midiSettings.GetAt(i).IsEnabled())
            continue;
        // Only a well-formed control change goes out: a setting whose channel or number lies
        // outside MIDI's ranges sends nothing.
        AAX_CMidiPacket packet = {};
        packet.length = 3;
        if (Zelvo::Audio::Plugin::EncodeControlChange(midiSettings.GetAt(i), value, packet.data))
            node->PostMIDIPacket(&packet);
    }
    internals.UpdateOutputCaptureFactories();
}

} // namespace AAXPlugin
} // namespace ZelvoExt
