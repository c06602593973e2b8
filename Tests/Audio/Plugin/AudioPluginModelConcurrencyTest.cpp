// The plug-in model at work among the threads of a running instance: the render publishes
// output values and curves, the model's thread ticks and writes parameters, the host writes
// parameters, and the host's state thread saves and restores the whole state, model included.
// Every wait on the model's thread is bounded by a watchdog: a deadlock fails the test.

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/System/MTEventProvider.h"

#include "Audio/Plugin/PluginModelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace AudioPluginModelConcurrencyTests {

using namespace Zelvo::Audio::Plugin;

namespace {

const int kRounds = 400;

// Host parameters as the host adapter keeps them: the value whole in one atomic, each event
// notifying under its own lock.
typedef PluginTest::THostParam<std::atomic<float>, Zelvo::System::CMTEventProvider> CAtomicParam;

typedef PluginTest::THostParams<CAtomicParam> CAtomicParams;

// Aborts the process when the test has not finished in time: a deadlock would hang it instead.
class CWatchdog
{
public:
    explicit CWatchdog(std::chrono::seconds limit)
        : thread([this, limit] {
              std::unique_lock<std::mutex> guard(lock);
              if (!finished.wait_for(guard, limit, [this] { return done; }))
              {
                  std::fputs("deadlock: the plug-in model's threads did not finish\n", stderr);
                  std::abort();
              }
          })
    {
    }
    ~CWatchdog()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            done = true;
        }
        finished.notify_all();
        thread.join();
    }

private:
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};

TEST(AudioPluginModelConcurrency, RenderTicksHostWritesAndStateRoundTripsRunTogether)
{
    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    PluginTest::WriteModelText(PluginTest::ModelFile(folders),
                          "<MODEL id=\"tessel\">"
                          "<PARAM id=\"follow\" min=\"-2\" max=\"20\" persistent=\"true\"/>"
                          "<PARAM_LINK from=\"dsp.input1\" to=\"follow\"/>"
                          "<PARAM_LINK from=\"follow\" to=\"dsp.input2\"/>"
                          "<PARAM id=\"meter\" min=\"-100\" max=\"100\"/>"
                          "<PARAM_LINK from=\"dsp.output0\" to=\"meter\"/>"
                          "<CURVE id=\"shape\"/>"
                          "<CURVE_LINK from=\"dsp.output_curve0\" to=\"shape\"/>"
                          "<PARAM id=\"cc\" min=\"0\" max=\"127\"/>"
                          "<PARAM_LINK from=\"midi.input1.cc\" to=\"cc\"/>"
                          "</MODEL>");
    auto* dsp = new PluginTest::CFakeDSP(4, 2, 1, 1);
    CAudioPluginInternalsBase instance(dsp, nullptr, nullptr, 50.0, &settings);
    instance.Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
    CAtomicParams inputs(instance.GetInputParamsInfo());
    PluginTest::THostOutputs<CAtomicParams> outputs(instance.GetOutputParamsInfo());
    CWatchdog watchdog(std::chrono::seconds(300));
    instance.Connect(&inputs, &outputs);
    ASSERT_NE(nullptr, instance.GetPluginModel().GetModel()) << instance.GetPluginModel().GetLoadMessages();

    std::atomic<bool> done{false};
    std::thread render([&] {
        for (int round = 0; !done; ++round)
        {
            dsp->ChangeCurve(0, static_cast<float>(round % 100));
            instance.AdvanceOutputTime(64);
            Zelvo::Audio::DSP::IOutputDataSync& timing = instance.GetOutputDataSync();
            if (timing.IsDue())
                timing.Reset();
            outputs.Writable(0).SetValue(static_cast<float>(round % 50));
            instance.UpdateOutputCaptureFactories();
        }
    });
    std::thread host([&] {
        for (int round = 0; !done; ++round)
        {
            inputs.GetAt(1).SetValue(static_cast<float>(round % 20));
            inputs.GetAt(3).SetValue(static_cast<float>(round % 7));
        }
    });
    for (int round = 0; round < kRounds; ++round)
    {
        const std::string saved = PluginTest::XmlText(instance, "Preset");
        Zelvo::Serialization::CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
        ASSERT_TRUE(xml.Parse(saved.c_str(), static_cast<int>(saved.size())));
        EXPECT_TRUE(instance.DeSerialize(xml));
        if (round % 100 == 99)
            instance.Connect(&inputs, &outputs);
    }
    done = true;
    render.join();
    host.join();
    instance.Disconnect();
    EXPECT_EQ(nullptr, instance.GetPluginModel().GetModel());
}

// The editor saves the state for its undo history on its own thread while the host reconnects the
// instance from another, which replaces the model: the save finds the old model or the new one.
TEST(AudioPluginModelConcurrency, AStateSavedWhileTheHostReconnectsFindsAModelOrNone)
{
    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    PluginTest::WriteModelText(PluginTest::ModelFile(folders),
                               "<MODEL id=\"tessel\"><PARAM id=\"kept\" persistent=\"true\" default=\"0.25\"/></MODEL>");
    CAudioPluginInternalsBase instance(new PluginTest::CFakeDSP(2, 1, 0, 0), nullptr, nullptr, 50.0, &settings);
    instance.Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
    CAtomicParams inputs(instance.GetInputParamsInfo());
    PluginTest::THostOutputs<CAtomicParams> outputs(instance.GetOutputParamsInfo());
    CWatchdog watchdog(std::chrono::seconds(300));
    instance.Connect(&inputs, &outputs);
    ASSERT_NE(nullptr, instance.GetPluginModel().GetModel()) << instance.GetPluginModel().GetLoadMessages();

    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int round = 0; round < kRounds / 4; ++round)
            instance.Connect(round % 5 == 4 ? nullptr : &inputs, round % 5 == 4 ? nullptr : &outputs);
        done = true;
    });
    int saves = 0;
    while (!done || saves == 0)
    {
        const std::string saved = PluginTest::XmlText(instance, "Preset");
        Zelvo::Serialization::CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
        ASSERT_TRUE(xml.Parse(saved.c_str(), static_cast<int>(saved.size()))) << saved;
        EXPECT_TRUE(instance.GetPluginModel().DeSerialize(xml));
        ++saves;
    }
    host.join();
    instance.Disconnect();
}

} // namespace

} // namespace AudioPluginModelConcurrencyTests
