// MIDI and the values the plug-in holds against its host's ports, through the three LV2 bundles:
// a control change mapped through the product's own MIDI settings moves its parameter at its frame
// and holds until the host's port moves; a saved session gives back what was heard; exclusive solo
// follows the same rule; without urid:map MIDI is off and harmless.

#include "ZelvoExt/LV2Plugin/LV2TestHost.h"

#include <chrono>
#include <thread>

namespace LV2MIDIBundlesTests {

using namespace LV2TestHost;

class LV2MIDIBundlesTest : public ::testing::TestWithParam<SVariant>
{
};

INSTANTIATE_TEST_SUITE_P(Variants, LV2MIDIBundlesTest, ::testing::ValuesIn(kVariants), VariantName);

const double kRate = 48000.0;
const uint32_t kBlock = 480;
// The control change, at 0.5 s, comes in the middle of a cycle twice the host's block.
const size_t kChangeFrame = 24000;
// The host's port moves at 0.76 s.
const size_t kPortFrame = 36480;
const int kNumber = 20;
const int kValue = 100;

// The test signal through tessel-host (the AAX bundle): one second, channels of the variant.
std::vector<std::vector<float>> Signal(const SVariant& variant)
{
    const std::string input = ::testing::TempDir() + "lv2-midi-" + variant.name + "-in.wav";
    if (!RunHost("signal '" + input + "' --seconds 1 --channels " + std::to_string(variant.channels)))
        return {};
    int channels = 0;
    return Planar(ReadWav(input, channels), variant.channels);
}

// The gain follows control change 20 on channel 1 (mapped through the plug-in's own settings by
// the host program), which comes at 0.5 s; the host sets the gain to 6 dB at 0.76 s.
std::vector<std::vector<float>> HostRender(const SVariant& variant, bool withChange)
{
    const SSetting gain = Settings(variant)[1];
    const std::string input = ::testing::TempDir() + "lv2-midi-" + variant.name + "-in.wav";
    const std::string output = ::testing::TempDir() + "lv2-midi-" + variant.name + "-host.wav";
    std::string options = " -b " + std::to_string(kBlock);
    for (const SSetting& setting : Settings(variant))
        options += std::string(" -p '") + setting.hostName + "=" + std::to_string(static_cast<int>(setting.value)) + "'";
    options += std::string(" -m '") + gain.hostName + "=1:" + std::to_string(kNumber) + "'";
    if (withChange)
        options += " -c '1:" + std::to_string(kNumber) + "=" + std::to_string(kValue) + "@0.5'";
    options += std::string(" -p '") + gain.hostName + "=6@0.76'";
    if (!RunHost(std::string("render '") + variant.aaxBinary + "' '" + input + "' '" + output + "'" + options))
        return {};
    int channels = 0;
    return Planar(ReadWav(output, channels), variant.channels);
}

// The same through the LV2 bundle: cycles of the host's block, but the one that holds the
// control change twice as long, the change at its middle.
void RenderWithChange(CInstance& instance, CMIDIInput& midi, std::vector<std::vector<float>>& in,
                      std::vector<std::vector<float>>& out, uint32_t gainPort)
{
    for (size_t position = 0; position < in[0].size();)
    {
        midi.Clear();
        uint32_t n = kBlock;
        if (position + kBlock == kChangeFrame)
        {
            n = 2 * kBlock;
            midi.AddControlChange(kBlock, 1, kNumber, kValue);
        }
        if (position == kPortFrame)
            instance.Set(gainPort, 6.0f);
        instance.RunCycle(in, out, position, n);
        position += n;
    }
}

// A mapped control change sets its parameter from its frame on, as tessel-host's render with the
// same change at the same sample; the value holds while the host's port stays, and the port wins
// once it moves. What the change set is what a saved state holds, and a new instance restored from
// it (its ports as the host restores them) sounds as one whose port was at that value from the
// start; the mapping is in the state too and goes on working.
TEST_P(LV2MIDIBundlesTest, MappedControlChangeHoldsUntilThePortMoves)
{
    const SVariant& variant = GetParam();
    const SSetting gain = Settings(variant)[1];
    std::vector<std::vector<float>> source = Signal(variant);
    ASSERT_FALSE(source.empty());
    const std::vector<std::vector<float>> reference = HostRender(variant, true);
    const std::vector<std::vector<float>> unchanged = HostRender(variant, false);
    ASSERT_EQ(reference.size(), source.size());
    ASSERT_GT(Differing(reference, unchanged), 0u) << "the control change is not heard in the host's render";

    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    CInstance instance(descriptor, variant, kRate, host.features);
    ASSERT_TRUE(instance.Valid());
    for (const SSetting& setting : Settings(variant))
        instance.Set(setting.parameter, setting.value);
    ASSERT_TRUE(MapControlChange(instance, host, gain.parameter, 1, kNumber));
    CMIDIInput midi(host);
    instance.ConnectMIDI(midi);
    std::vector<std::vector<float>> out(source.size(), std::vector<float>(source[0].size()));
    RenderWithChange(instance, midi, source, out, gain.parameter);
    EXPECT_EQ(Differing(out, reference), 0u);
    EXPECT_EQ(StateValue(instance, host, gain.parameter), 6.0f);

    // A session saved while the change holds: the host's port still says -12.
    CInstance first(descriptor, variant, kRate, host.features);
    for (const SSetting& setting : Settings(variant))
        first.Set(setting.parameter, setting.value);
    ASSERT_TRUE(MapControlChange(first, host, gain.parameter, 1, kNumber));
    first.ConnectMIDI(midi);
    midi.Clear();
    midi.AddControlChange(10, 1, kNumber, kValue);
    std::vector<std::vector<float>> in(source.size(), std::vector<float>(512, 0.1f)), scratch = in;
    first.RunCycle(in, scratch, 0, 512);
    midi.Clear();
    first.RunCycle(in, scratch, 0, 512);
    const float held = StateValue(first, host, gain.parameter);
    EXPECT_GT(held, 30.0f);
    SStore session;
    ASSERT_EQ(first.Save(session), LV2_STATE_SUCCESS);

    // Reloaded: the ports as saved, then the state. It sounds as the held value.
    CInstance reloaded(descriptor, variant, kRate, host.features);
    CInstance direct(descriptor, variant, kRate, host.features);
    for (const SSetting& setting : Settings(variant))
    {
        reloaded.Set(setting.parameter, setting.value);
        direct.Set(setting.parameter, setting.value);
    }
    direct.Set(gain.parameter, held);
    ASSERT_EQ(reloaded.Restore(session), LV2_STATE_SUCCESS);
    std::vector<std::vector<float>> a(source.size()), b(source.size());
    reloaded.Render(source, a, 512, false);
    direct.Render(source, b, 512, false);
    EXPECT_EQ(Differing(a, b), 0u);
    EXPECT_EQ(StateValue(reloaded, host, gain.parameter), held);

    // The mapping came back with the state: another change moves the gain; then the port wins.
    reloaded.ConnectMIDI(midi);
    midi.Clear();
    midi.AddControlChange(0, 1, kNumber, 0);
    reloaded.RunCycle(in, scratch, 0, 512);
    EXPECT_EQ(StateValue(reloaded, host, gain.parameter), -60.0f);
    midi.Clear();
    reloaded.Set(gain.parameter, 3.0f);
    reloaded.RunCycle(in, scratch, 0, 512);
    EXPECT_EQ(StateValue(reloaded, host, gain.parameter), 3.0f);
    EXPECT_TRUE(host.messages.empty());
}

// Waits (running cycles, as a host does) until the state says parameter holds value.
bool WaitForStateValue(CInstance& instance, SHost& host, uint32_t parameter, float value)
{
    std::vector<std::vector<float>> in(static_cast<size_t>(instance.ports.channels), std::vector<float>(256, 0.1f)), out = in;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        instance.RunCycle(in, out, 0, 256);
        if (StateValue(instance, host, parameter) == value)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Runs cycles of a constant input of 0.1, as a host that only plays does (no save, which would
// have the model answer at once), until every output channel ends a cycle within 0.01 of level.
// Only the first band passes a constant: the output settles at 0.1 while it is heard, at 0 while
// only higher bands are soloed.
bool WaitForLevel(CInstance& instance, float level)
{
    std::vector<std::vector<float>> in(static_cast<size_t>(instance.ports.channels), std::vector<float>(256, 0.1f)), out = in;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        instance.RunCycle(in, out, 0, 256);
        bool settled = true;
        for (const std::vector<float>& channel : out)
            settled = settled && std::fabs(channel.back() - level) < 0.01f;
        if (settled)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// With exclusive solo on, soloing a band through its port releases the band soloed before: the
// plug-in's value, held against that band's port, which still says on. The model answers on its
// own thread while the host only plays: the release is heard without a save. A saved session keeps
// the exclusive solo and the held value; there, moving the first band's port wins, and releases
// the other band in turn.
TEST_P(LV2MIDIBundlesTest, ExclusiveSoloLinksHoldUntilThePortMoves)
{
    const SVariant& variant = GetParam();
    const int first = ParameterIndex(variant, "B1 Solo");
    const int second = ParameterIndex(variant, "B2 Solo");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    CInstance instance(descriptor, variant, kRate, host.features);
    ASSERT_TRUE(SetExclusiveSolo(instance, host, true));
    instance.Set(static_cast<uint32_t>(first), 1.0f);
    instance.Set(static_cast<uint32_t>(second), 0.0f);
    ASSERT_TRUE(WaitForLevel(instance, 0.1f)) << "the first band alone is not heard";
    // The model has heard of the first solo (a save has it answer), so that the second one comes
    // after it: two solos within one tick of the model's are answered in band order.
    ASSERT_EQ(StateValue(instance, host, static_cast<uint32_t>(first)), 1.0f);
    instance.Set(static_cast<uint32_t>(second), 1.0f);
    ASSERT_TRUE(WaitForLevel(instance, 0.0f)) << "the first band stayed soloed";
    EXPECT_EQ(StateValue(instance, host, static_cast<uint32_t>(first)), 0.0f);
    EXPECT_EQ(StateValue(instance, host, static_cast<uint32_t>(second)), 1.0f);

    SStore session;
    ASSERT_EQ(instance.Save(session), LV2_STATE_SUCCESS);
    CInstance reloaded(descriptor, variant, kRate, host.features);
    reloaded.Set(static_cast<uint32_t>(first), 1.0f);
    reloaded.Set(static_cast<uint32_t>(second), 1.0f);
    ASSERT_EQ(reloaded.Restore(session), LV2_STATE_SUCCESS);
    const std::string document = session.values[host.Id(kStateDocument)].second;
    EXPECT_NE(document.find("<name>exclusive_solo</name><value>1</value>"), std::string::npos);
    std::vector<std::vector<float>> in(static_cast<size_t>(variant.channels), std::vector<float>(256, 0.1f)), out = in;
    for (int cycle = 0; cycle < 10; ++cycle)
        reloaded.RunCycle(in, out, 0, 256);
    EXPECT_EQ(StateValue(reloaded, host, static_cast<uint32_t>(first)), 0.0f);
    EXPECT_EQ(StateValue(reloaded, host, static_cast<uint32_t>(second)), 1.0f);

    // The host moves the first band's port off and on again: the port wins, the link answers.
    reloaded.Set(static_cast<uint32_t>(first), 0.0f);
    reloaded.RunCycle(in, out, 0, 256);
    reloaded.Set(static_cast<uint32_t>(first), 1.0f);
    ASSERT_TRUE(WaitForStateValue(reloaded, host, static_cast<uint32_t>(second), 0.0f)) << "the second band stayed soloed";
    EXPECT_EQ(StateValue(reloaded, host, static_cast<uint32_t>(first)), 1.0f);
    EXPECT_TRUE(host.messages.empty());
}

// The held entry of DSP parameter i in a saved state's list of held values, or "".
std::string HeldEntry(SStore& session, SHost& host, int parameter)
{
    const std::string& held = session.values[host.Id(kStateHeldPorts)].second;
    const std::string entry = "param" + std::to_string(parameter) + " ";
    const size_t at = held.find(entry);
    return at == std::string::npos || (at > 0 && held[at - 1] != '\n') ? "" : held.substr(at, held.find('\n', at) - at);
}

// A mapped control change is a change the plug-in model hears like a port's: soloing a band by
// MIDI releases the band the ports soloed, under exclusive solo. One saved session carries all
// of it (the mapping, exclusive solo, the values held against the ports); restored into a new
// instance whose ports the host set as it saved them, it sounds as an instance whose ports say
// what was heard, and the mapping and the links go on working there.
TEST_P(LV2MIDIBundlesTest, MappedSoloAndExclusiveSoloRoundTripWithHeldValues)
{
    const SVariant& variant = GetParam();
    const int solos[] = {ParameterIndex(variant, "B1 Solo"), ParameterIndex(variant, "B2 Solo"), ParameterIndex(variant, "B3 Solo")};
    for (const int solo : solos)
        ASSERT_GE(solo, 0);
    const auto port = [&](int band) { return static_cast<uint32_t>(solos[band]); };
    const int kSoloNumber = 21;
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    CInstance instance(descriptor, variant, kRate, host.features);
    ASSERT_TRUE(MapControlChange(instance, host, port(2), 1, kSoloNumber));
    ASSERT_TRUE(SetExclusiveSolo(instance, host, true));
    CMIDIInput midi(host);
    instance.ConnectMIDI(midi);
    instance.Set(port(0), 1.0f);
    instance.Set(port(1), 0.0f);
    instance.Set(port(2), 0.0f);
    ASSERT_TRUE(WaitForLevel(instance, 0.1f));
    ASSERT_EQ(StateValue(instance, host, port(0)), 1.0f);
    instance.Set(port(1), 1.0f);
    ASSERT_TRUE(WaitForLevel(instance, 0.0f)) << "the first band stayed soloed";
    // The third band soloed by its control change: the second band, soloed by its port, goes.
    std::vector<std::vector<float>> in(static_cast<size_t>(variant.channels), std::vector<float>(256, 0.1f)), out = in;
    midi.AddControlChange(0, 1, kSoloNumber, 127);
    instance.RunCycle(in, out, 0, 256);
    midi.Clear();
    ASSERT_TRUE(WaitForStateValue(instance, host, port(1), 0.0f)) << "the second band stayed soloed";
    EXPECT_EQ(StateValue(instance, host, port(2)), 1.0f);
    EXPECT_EQ(StateValue(instance, host, port(0)), 0.0f);

    SStore session;
    ASSERT_EQ(instance.Save(session), LV2_STATE_SUCCESS);
    // Each value held against the port value the host saved.
    EXPECT_EQ(HeldEntry(session, host, solos[0]), "param" + std::to_string(solos[0]) + " 1");
    EXPECT_EQ(HeldEntry(session, host, solos[1]), "param" + std::to_string(solos[1]) + " 1");
    EXPECT_EQ(HeldEntry(session, host, solos[2]), "param" + std::to_string(solos[2]) + " 0");
    const std::string document = session.values[host.Id(kStateDocument)].second;
    EXPECT_NE(document.find("<name>exclusive_solo</name><value>1</value>"), std::string::npos);

    // Restored with the ports as saved, it sounds as the ports of what was heard.
    CInstance reloaded(descriptor, variant, kRate, host.features);
    CInstance direct(descriptor, variant, kRate, host.features);
    const float saved[] = {1.0f, 1.0f, 0.0f};
    const float heard[] = {0.0f, 0.0f, 1.0f};
    for (int band = 0; band < 3; ++band)
    {
        reloaded.Set(port(band), saved[band]);
        direct.Set(port(band), heard[band]);
    }
    ASSERT_EQ(reloaded.Restore(session), LV2_STATE_SUCCESS);
    std::vector<std::vector<float>> source(static_cast<size_t>(variant.channels), std::vector<float>(8192));
    for (std::vector<float>& channel : source)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = static_cast<float>(0.3 * std::sin(0.01 * static_cast<double>(i)) + 0.2 * std::sin(0.2 * static_cast<double>(i)));
    std::vector<std::vector<float>> a(source.size()), b(source.size());
    reloaded.Render(source, a, 256, false);
    direct.Render(source, b, 256, false);
    EXPECT_EQ(Differing(a, b), 0u);

    // The mapping came back: the second band's port moves and releases the third band; its
    // control change solos it again and releases the second. The model has first heard what the
    // restore set (a save has it answer): otherwise its answer to the restored solo could come
    // after the port's and release the second band again.
    ASSERT_EQ(StateValue(reloaded, host, port(2)), 1.0f);
    reloaded.ConnectMIDI(midi);
    reloaded.Set(port(1), 0.0f);
    reloaded.RunCycle(in, out, 0, 256);
    reloaded.Set(port(1), 1.0f);
    ASSERT_TRUE(WaitForStateValue(reloaded, host, port(2), 0.0f)) << "the third band stayed soloed";
    midi.AddControlChange(0, 1, kSoloNumber, 127);
    reloaded.RunCycle(in, out, 0, 256);
    midi.Clear();
    ASSERT_TRUE(WaitForStateValue(reloaded, host, port(1), 0.0f)) << "the mapping did not come back";
    EXPECT_EQ(StateValue(reloaded, host, port(2)), 1.0f);
    EXPECT_TRUE(host.messages.empty());
}

// A host without urid:map (lv2apply) cannot tell a MIDI event: MIDI is off, whatever the atom input
// holds, and the output is that of an instance without it.
TEST_P(LV2MIDIBundlesTest, WithoutURIDMapMIDIIsOff)
{
    const SVariant& variant = GetParam();
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    const LV2_Feature* none[] = {nullptr};
    CInstance plain(descriptor, variant, kRate, none);
    CInstance fed(descriptor, variant, kRate, none);
    ASSERT_TRUE(plain.Valid());
    ASSERT_TRUE(fed.Valid());
    // Control changes under the identifiers a host's map might have given.
    SHost guess;
    CMIDIInput midi(guess);
    fed.ConnectMIDI(midi);
    std::vector<std::vector<float>> in(static_cast<size_t>(variant.channels), std::vector<float>(4096)), a = in, b = in;
    for (std::vector<float>& channel : in)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = static_cast<float>(0.5 * std::sin(0.02 * static_cast<double>(i)));
    for (size_t position = 0; position < 4096; position += 512)
    {
        midi.Clear();
        for (int k = 0; k < 8; ++k)
            midi.AddControlChange(64 * k, 1 + k, k, 127);
        // One cycle's sequence says it is empty, though events follow.
        if (position == 2048)
            midi.Sequence()->atom.size = sizeof(LV2_Atom_Sequence_Body);
        plain.RunCycle(in, a, position, 512);
        fed.RunCycle(in, b, position, 512);
    }
    EXPECT_EQ(Differing(a, b), 0u);
}

} // namespace LV2MIDIBundlesTests
