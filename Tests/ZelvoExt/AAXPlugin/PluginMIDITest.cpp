/*
 * Checks the MIDI that passes between the host and the plug-in in both directions. Incoming
 * control changes are matched with the input settings and move parameters through the host's
 * automation, while the output values of a probe filter leave as control changes or automation
 * requests. The effect's MIDI controller holds the settings for all of this and the last control
 * change received. A test builds an instance around the probe, adjusts the settings, queues
 * messages or sets an output value, and then renders a block, which is what makes the controller
 * act.
 */
#include "AdapterHarness.h"

#include "Zelvo/Audio/Plugin/MIDICCSetting.h"

#include <algorithm>
#include <limits>
#include <string>

namespace PluginMIDITests {

namespace {

using namespace AdapterTest;
using Zelvo::Audio::Plugin::IMIDICCSetting;

// Channels count from 1. On an input setting 0 accepts any channel, while on an output setting it
// sends nothing. The minimum may lie above the maximum, in which case the parameter falls as the
// controller rises.
void Configure(IMIDICCSetting& setting, int channel, int number, float min, float max)
{
    setting.SetEnabled(true);
    setting.SetChannel(channel);
    setting.SetNumber(number);
    setting.SetCurve(Zelvo::Audio::Plugin::kLinearMIDICCCurve);
    setting.SetMin(min);
    setting.SetMax(max);
}

// Input setting 0 belongs to the master bypass, setting 1 to the probe's parameter 0 ("P1").
IMIDICCSetting& InputSetting(CInstance& instance, int index)
{
    return instance.effect->GetInternals().GetMIDIController().GetInputCCSettings().GetAt(index);
}

// The bypass has no entry among the output settings, so index 0 is the probe's output 0.
IMIDICCSetting& OutputSetting(CInstance& instance, int index)
{
    return instance.effect->GetInternals().GetMIDIController().GetOutputCCSettings().GetAt(index);
}

TEST(PluginMIDITest, ControlChangesSetTheirParametersThroughTheHost)
{
    // The low half of a status byte is the channel counted from 0, so 0xB2 is a control change on
    // channel 3. The factor is 1/127: a value of 64 gives about 0.504 of the range, or 5.04 of 10.
    const struct
    {
        int settingChannel;
        unsigned char status;
        unsigned char value;
        float expected;
    } cases[] = {
        {0, 0xB2, 127, 10.0f},
        {0, 0xB2, 64, 64.0f * 0.007874016f * 10.0f},
        {3, 0xB2, 127, 10.0f},
        // A setting on channel 2 ignores channel 3, and note-ons set nothing.
        {2, 0xB2, 127, 0.0f},
        {0, 0x92, 127, 0.0f},
    };
    for (const auto& c : cases)
    {
        // Null only until the product and instance are built; after that it points to the filter
        // inside the instance.
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe));
        Configure(InputSetting(instance, 1), c.settingChannel, 7, 0.0f, 10.0f);
        instance.FillInput(0, 1.0f);
        instance.midiInput.Add(c.status, 7, c.value);
        instance.Render(32);
        EXPECT_FLOAT_EQ(c.expected, instance.effect->GetInputAdapters().GetAt(1).GetValue()) << c.settingChannel << " " << int(c.value);
        // Through the host: the change is recorded as automation, and ramps in the same block.
        EXPECT_EQ(c.expected != 0.0f, !instance.automation.calls.empty());
        // The ramp starts from 0 and rises by 1/32 of the change per frame, so the last of 32
        // frames is one step short: 9.6875 on the way to 10.
        EXPECT_FLOAT_EQ(c.expected * 31.0f / 32.0f, probe->trace.back());
    }
}

TEST(PluginMIDITest, EveryMatchingSettingFollowsAndTheLastControlChangeIsKept)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe, 1, 1, 2));
    Configure(InputSetting(instance, 1), 0, 7, 0.0f, 10.0f);
    // Listens to the same controller as the setting above, but on channel 1 alone and with a
    // falling range, so one message must drive the two parameters to opposite ends.
    Configure(InputSetting(instance, 2), 1, 7, 0.0f, -10.0f);
    // Taken once and read after each render, so the controller has to update this same message
    // object.
    const Zelvo::Audio::Plugin::IConstMIDICCMessage& last =
        instance.effect->GetInternals().GetMIDIController().GetLastMessage();

    instance.midiInput.Add(0x90, 60, 100);
    instance.Render(16);
    // A note-on is not a control change, so the message still has its initial channel of 0.
    EXPECT_EQ(0, last.GetChannel());

    // All three arrive in one block. The first moves both parameters, the second matches no
    // setting but is still kept as the last control change, and the note-on after it does not
    // replace it.
    instance.midiInput.Add(0xB0, 7, 127);
    instance.midiInput.Add(0xB5, 20, 33);
    instance.midiInput.Add(0x90, 61, 100);
    instance.Render(16);
    EXPECT_FLOAT_EQ(10.0f, instance.effect->GetInputAdapters().GetAt(1).GetValue());
    EXPECT_FLOAT_EQ(-10.0f, instance.effect->GetInputAdapters().GetAt(2).GetValue());
    // The low half of 0xB5 is 5, which is channel 6.
    EXPECT_EQ(6, last.GetChannel());
    EXPECT_EQ(20, last.GetNumber());
    EXPECT_EQ(33, last.GetValue());
}

TEST(PluginMIDITest, OutputValuesGoOutAsControlChanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The value's place between the limits is scaled to 127 and rounded, so 0.5 gives 63.5 and is
    // sent as 64. With equal limits 10.5 lies 0.5 above the minimum and also gives 64. Values
    // outside the limits stop at 0 or 127, and NaN goes out as 127.
    const struct
    {
        int channel;
        int number;
        float min;
        float max;
        float value;
        // -1: nothing sent.
        int status;
        int data;
    } cases[] = {
        {1, 20, 0.0f, 1.0f, 0.5f, 0xB0, 64},
        {16, 20, 0.0f, 1.0f, 0.5f, 0xBF, 64},
        // Equal limits: only the distance from the minimum counts.
        {3, 21, 10.0f, 10.0f, 10.5f, 0xB2, 64},
        {3, 21, 0.0f, 1.0f, 2.0f, 0xB2, 127},
        {3, 21, 0.0f, 1.0f, -1.0f, 0xB2, 0},
        {3, 21, 0.0f, 1.0f, nan, 0xB2, 127},
        // Settings no control change can carry send nothing.
        {0, 21, 0.0f, 1.0f, 0.5f, -1, 0},
        {17, 21, 0.0f, 1.0f, 0.5f, -1, 0},
        {3, 128, 0.0f, 1.0f, 0.5f, -1, 0},
        {3, -1, 0.0f, 1.0f, 0.5f, -1, 0},
    };
    for (const auto& c : cases)
    {
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe, 1, 1, 1, 1));
        Configure(OutputSetting(instance, 0), c.channel, c.number, c.min, c.max);
        probe->SetOutputValue(0, c.value);
        instance.Render(16);
        if (c.status < 0)
        {
            EXPECT_TRUE(instance.midiOutput.sent.empty()) << c.channel << " " << c.number;
            continue;
        }
        // The packet is read next, so the test must stop if none was sent.
        ASSERT_EQ(1u, instance.midiOutput.sent.size()) << c.channel << " " << c.value;
        const AAX_CMidiPacket& packet = instance.midiOutput.sent[0];
        EXPECT_EQ(3u, packet.length);
        EXPECT_EQ(0u, packet.timestamp);
        EXPECT_EQ(c.status, packet.data[0]) << c.channel;
        EXPECT_EQ(c.number, packet.data[1]);
        EXPECT_EQ(c.data, packet.data[2]) << c.value;
    }
}

TEST(PluginMIDITest, OutputValuesAreAutomationOnlyWhenItsSettingIsOn)
{
    for (const bool automated : {false, true})
    {
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe, 1, 1, 1, 1));
        instance.effect->GetInternals().GetMIDIController().GetAutomationSettings().GetAt(0).SetEnabled(automated);
        probe->SetOutputValue(0, 0.5f);
        instance.Render(16);
        // The adapter takes the value whether or not automation is on; the setting decides only
        // about the request.
        EXPECT_FLOAT_EQ(0.5f, instance.effect->GetOutputAdapters().GetAt(0).GetValue());
        // With a single input as P1, the first output is P2. Only the start of the recorded call
        // is compared, so whatever follows the identifier does not matter.
        const bool requested = std::any_of(instance.automation.calls.begin(), instance.automation.calls.end(),
                                           [](const std::string& call) { return call.rfind("request P2", 0) == 0; });
        EXPECT_EQ(automated, requested);
    }
}

} // namespace

} // namespace PluginMIDITests
