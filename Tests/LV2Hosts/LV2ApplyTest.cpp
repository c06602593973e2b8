// lilv's own command-line host, lv2apply, runs each bundle over a WAV file: a host that passes the
// plug-in no features at all and runs it one frame per call. Its output must equal what tessel-host
// renders through the AAX bundle of the same variant from the same input and parameters.

#include "LV2HostRun.h"

namespace LV2ApplyTests {

using namespace LV2HostTest;

struct SSetting
{
    const char* name; // as tessel-host describe shows it, and the LV2 port's name
    const char* value;
};

// A parameter set per variant that changes what is heard: bands, band gains, the master.
std::vector<SSetting> Settings(const SVariant& variant)
{
    if (std::string(variant.name) == "Dual")
        return {{"Bands", "3"}, {"M/S", "1"}, {"B1 Gain Ch2", "-12"}, {"B3 Gain Ch1", "6"}, {"Gain Ch1", "-3"}};
    if (std::string(variant.name) == "Stereo")
        return {{"Bands", "3"}, {"B1 Spread", "-100"}, {"B3 Gain", "6"}, {"Gain", "-3"}, {"Spread", "-30"}};
    return {{"Bands", "3"}, {"B1 Gain", "-12"}, {"B3 Gain", "6"}, {"Gain", "-3"}};
}

void CheckMatchesHostRender(const SVariant& variant)
{
    LV2_REQUIRE_PROGRAM(lv2apply, "lv2apply", "lilv-utils");
    LV2_REQUIRE_PROGRAM(lv2info, "lv2info", "lilv-utils");
    CScratch scratch(std::string("LV2Apply") + variant.name);

    const SRun info = Run({lv2info, PluginUri(variant)}, scratch / "lv2info", scratch.HostEnvironment(CScratch::ESanitizers::none));
    ASSERT_EQ(info.status, 0) << info.out << info.err;
    const std::vector<SPort> ports = ParsePorts(info.out);

    // Half a second of noise, a different one in each channel.
    const size_t frames = 24000;
    std::vector<float> input(frames * size_t(variant.channels));
    for (int channel = 0; channel < variant.channels; ++channel)
    {
        const std::vector<float> noise = Noise(frames, unsigned(channel + 1));
        for (size_t frame = 0; frame < frames; ++frame)
            input[frame * size_t(variant.channels) + size_t(channel)] = noise[frame];
    }
    const fs::path inputPath = scratch / "input.wav";
    ASSERT_TRUE(WriteWav(inputPath, input, 48000, variant.channels));

    std::vector<std::string> lv2Words = {lv2apply, "-i", inputPath.string(), "-o", (scratch / "lv2.wav").string()};
    std::vector<std::string> hostArguments = {"render", variant.aaxBinary, inputPath.string(), (scratch / "host.wav").string()};
    for (const SSetting& setting : Settings(variant))
    {
        const SPort* port = ControlNamed(ports, setting.name);
        ASSERT_NE(port, nullptr) << "no control input named \"" << setting.name << "\"\n" << info.out;
        lv2Words.insert(lv2Words.end(), {"-c", port->symbol, setting.value});
        hostArguments.insert(hostArguments.end(), {"-p", std::string(setting.name) + "=" + setting.value});
    }
    lv2Words.push_back(PluginUri(variant));

    const SRun applied = Run(lv2Words, scratch / "lv2apply", scratch.HostEnvironment());
    ASSERT_EQ(applied.status, 0) << applied.out << applied.err;
    // Instantiating opens nothing and prints nothing.
    EXPECT_EQ(applied.out, "");
    const SRun rendered = RunTesselHost(hostArguments, scratch, "render");
    ASSERT_EQ(rendered.status, 0) << rendered.out << rendered.err;

    const SAudio lv2 = ReadWav(scratch / "lv2.wav");
    const SAudio host = ReadWav(scratch / "host.wav");
    ASSERT_EQ(lv2.channels, variant.channels);
    ASSERT_EQ(host.channels, variant.channels);
    ASSERT_EQ(lv2.Frames(), frames);
    ASSERT_EQ(host.Frames(), frames);
    const SDifference difference = Compare(lv2, host, 1.0);
    EXPECT_GT(difference.peak, 0.01) << "the render is silent";
    // The same DSP, the same parameters from the first frame, samples passed through untouched:
    // the same samples, however the host cuts the blocks.
    EXPECT_EQ(difference.largest, 0.0) << difference.Describe();
}

TEST(LV2Apply, MonoMatchesHostRender) { CheckMatchesHostRender(kMono); }
TEST(LV2Apply, DualMatchesHostRender) { CheckMatchesHostRender(kDual); }
TEST(LV2Apply, StereoMatchesHostRender) { CheckMatchesHostRender(kStereo); }

} // namespace LV2ApplyTests
