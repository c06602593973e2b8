/*
 * Runs one plug-in instance under four threads at once and checks what a reader sees of its
 * published outputs. The render thread puts the round number into the curve and one repeated digit
 * into the text, so that a stale or mixed copy can be told from a whole one. The render also
 * decides the end: it sets the shared done flag after its last round, and the other loops stop on
 * it.
 */
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"

#include "Audio/Plugin/PluginInstanceSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace AudioPluginOutputsConcurrencyTests {

using namespace Zelvo::Audio::Plugin;
using PluginTest::CFakeDSP;

namespace {

const int kRounds = 3000;

class CCounter : public Zelvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    std::atomic<int> count{0};
};

// The render publishes a new curve and text after every block and reads the MIDI settings, while
// the editor copies the published values out, the model's thread keeps attaching and detaching
// listeners, and the settings dialog changes the global refresh rate and MIDI defaults: every copy
// is a whole, published value, and nothing races.
TEST(AudioPluginOutputsConcurrency, TheRenderPublishesWhileOtherThreadsReadAndChangeTheDefaults)
{
    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    // The test keeps this pointer as well, since the render thread changes the curve and the text
    // through it.
    auto* dsp = new CFakeDSP(2, 1, 1, 1);
    // Four equal characters from the start, so that a copy taken before the first round passes the
    // reader's check too.
    dsp->SetText(0, "0000");
    CAudioPluginInternalsBase instance(dsp, new CHeadlessPluginGUI(), nullptr, 50.0, &settings);
    instance.Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
    instance.Connect(nullptr, nullptr);
    IPluginOutputCurves& curves = *instance.GetGUIConnections().GetOutputCurves();
    IPluginOutputStrings& texts = *instance.GetGUIConnections().GetOutputStrings();
    CCounter published;
    curves.GetAt(0).GetValueChangedEvent().AddListener(&published);
    std::atomic<bool> done{false};

    std::thread render([&] {
        int mappedTo = 0;
        for (int round = 1; round <= kRounds; ++round)
        {
            dsp->ChangeCurve(0, static_cast<float>(round));
            const std::string text(4, static_cast<char>('0' + round % 10));
            dsp->SetText(0, text.c_str());
            instance.AdvanceOutputTime(64);
            Zelvo::Audio::DSP::IOutputDataSync& timing = instance.GetOutputDataSync();
            // Only the reset waits until it is due; the update runs in each round, hence kRounds
            // change events at the end.
            if (timing.IsDue())
                timing.Reset();
            instance.UpdateOutputCaptureFactories();
            mappedTo += instance.GetMIDIController().GetInputCCSettings().GetAt(1).GetNumber();
        }
        EXPECT_LE(0, mappedTo);
        done = true;
    });
    std::thread model([&] {
        CCounter listener;
        while (!done)
        {
            texts.GetAt(0).GetValueChangedEvent().AddListener(&listener);
            // Taken off again in the same turn, so no registration is left when listener goes out
            // of scope.
            texts.GetAt(0).GetValueChangedEvent().RemoveListener(&listener);
        }
    });
    std::thread dialog([&] {
        CAudioPluginDefaultSettings& defaults = settings.GetDefaultSettings();
        CMIDICCSettings inputs(3);
        for (int change = 0; !done; ++change)
        {
            defaults.SetOutputRefreshRate(change % 2 == 0 ? 20.0 : 40.0);
            defaults.GetInputCCSettings(inputs);
            inputs.GetAt(1).SetNumber(change % 128);
            defaults.SetInputCCSettings(inputs);
        }
    });

    float last = 0.0f;
    while (!done)
    {
        std::unique_ptr<Zelvo::Math::IFunction> curve(curves.GetAt(0).CreateValue());
        const float value = curve->Evaluate(0.0f);
        // Rounds only count up, so a copy older than the one before it fails here.
        EXPECT_LE(last, value);
        last = value;
        std::unique_ptr<char[]> text(texts.GetAt(0).CreateValue());
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(4u, std::string(text.get()).size());
        // A text of 7777 equals four times its first character; 7778, a mix of two rounds, does
        // not.
        EXPECT_EQ(std::string(4, text[0]), text.get());
    }
    render.join();
    model.join();
    dialog.join();

    EXPECT_EQ(kRounds, published.count);
    std::unique_ptr<Zelvo::Math::IFunction> curve(curves.GetAt(0).CreateValue());
    EXPECT_EQ(static_cast<float>(kRounds), curve->Evaluate(0.0f));
    // published is destroyed before instance, so it has to leave the event first.
    curves.GetAt(0).GetValueChangedEvent().RemoveListener(&published);
}

} // namespace

} // namespace AudioPluginOutputsConcurrencyTests
