// The host parameters of one instance used from the audio thread and the main thread at once, as
// hosts do: the render reads input values and publishes output values while the editor edits a
// parameter and the host's automation delivers values.

#include "AdapterHarness.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PluginParamAdapterConcurrencyTests {

namespace {

using namespace AdapterTest;

// The host's automation, called from any thread.
class CCountingAutomation : public AAX_IAutomationDelegate
{
public:
    AAX_Result TouchParameter(const char*) override { return Count(touches); }
    AAX_Result ReleaseParameter(const char*) override { return Count(releases); }
    AAX_Result PostSetValueRequest(const char*, double) override { return Count(requests); }
    AAX_Result PostCurrentValue(const char*, double) override { return AAX_SUCCESS; }

    int Requests()
    {
        std::lock_guard<std::mutex> guard(lock);
        return requests;
    }

private:
    AAX_Result Count(int& counter)
    {
        std::lock_guard<std::mutex> guard(lock);
        ++counter;
        return AAX_SUCCESS;
    }

    std::mutex lock;
    int touches = 0;
    int releases = 0;
    int requests = 0;
};

TEST(PluginParamAdapterConcurrencyTest, EditsReachTheHostWhileTheRenderPublishesOutputs)
{
    const int edits = 2000;
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe, 1, 1, 1, 1));
    probe->record = false;
    CCountingAutomation automation;
    instance.effect->SetAutomationDelegate(&automation);
    instance.FillInput(0, 0.5f);
    ZelvoExt::AAXPlugin::CAAXPluginParamAdapter& edited = instance.effect->GetInputAdapters().GetAdapter(1);
    const AAX_IParameter& meter = instance.Parameter("P2");

    std::atomic<bool> editing{true};
    std::thread audio([&] {
        for (int block = 0; editing.load(); ++block)
        {
            // An output value that changes at every publication, shown by the host only.
            probe->SetOutputValue(0, static_cast<float>(block % 100));
            instance.Render(256);
        }
    });
    for (int i = 0; i < edits; ++i)
    {
        // The editor's values and the host's never meet, so every edit is a change.
        edited.SetValue(50.0f + static_cast<float>(i % 40));
        ASSERT_EQ(AAX_SUCCESS, instance.effect->UpdateParameterNormalizedValue("P1", 0.1 + 0.0001 * (i % 100)));
        const double shown = meter.GetNormalizedValue();
        ASSERT_TRUE(shown >= 0.0 && shown <= 1.0) << shown;
    }
    editing.store(false);
    audio.join();

    // Showing output values never kept an edit from being recorded.
    EXPECT_EQ(edits, automation.Requests());
    instance.effect->SetAutomationDelegate(nullptr);
}

// The host program's instance hears automation from a thread of the plug-in's own (its model
// writes parameters on the model's thread) while it takes the calls and grants the values on its
// own thread.
TEST(PluginParamAdapterConcurrencyTest, TheHostTakesAutomationFromThePluginsThreadWhileItGrants)
{
    AAX_CCollection collection;
    TesselHost::SBundleDescription description;
    DescribeInProcess(collection, description);
    TesselHost::CHostInstance host(description.effects[0]);
    std::string error;
    ASSERT_TRUE(host.Create(48000.0, error)) << error;
    host.RecordAutomationCalls();
    auto& parameters = dynamic_cast<CAAXPluginParameters&>(host.Effect());
    ASSERT_STREQ("B1 Gain", host.Effect().FindParameter("P5")->GetName());
    ZelvoExt::AAXPlugin::CAAXPluginParamAdapter& gain = parameters.GetInputAdapters().GetAdapter(5);

    std::atomic<bool> writing{true};
    std::thread model([&] {
        for (int i = 0; i < 2000; ++i)
            gain.SetValue(static_cast<float>(i % 24 - 12));
        writing.store(false);
    });
    std::vector<TesselHost::SAutomationCall> calls;
    for (bool last = false; !last;)
    {
        last = !writing.load();
        for (const TesselHost::SAutomationCall& call : host.TakeAutomationCalls())
            calls.push_back(call);
        host.GrantAutomationRequests();
    }
    model.join();

    // Every write a whole gesture, each counted.
    const TesselHost::SAutomationCounts counts = host.AutomationCounts();
    ASSERT_GT(counts.requests, 0u);
    EXPECT_EQ(counts.touches, counts.requests);
    EXPECT_EQ(counts.releases, counts.requests);
    ASSERT_EQ(3 * counts.requests, calls.size());
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(i % 3 == 0 ? TesselHost::SAutomationCall::Touch
                  : i % 3 == 1 ? TesselHost::SAutomationCall::SetValue
                               : TesselHost::SAutomationCall::Release,
                  calls[i].kind)
            << "call " << i;
    for (const std::string& problem : host.Problems().Kept())
        ADD_FAILURE() << problem;
}

// The deliverable, made to ask for a value again each time the host grants it one: from within the
// grant, or from a thread of its own that the grant waits for.
class CAskingAgain : public CAAXPluginParameters
{
public:
    enum EAsking
    {
        Never,
        WithinTheGrant,
        FromAnotherThread
    };

    static std::atomic<EAsking> asking;
    static std::atomic<int> grants;

    static AAX_IEffectParameters* Create() { return new CAskingAgain(); }

    CAskingAgain() : CAAXPluginParameters(ZelvoExt::AAXPlugin::MakeDeliverableProduct()) {}

    AAX_Result SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override
    {
        automation = delegate;
        return CAAXPluginParameters::SetAutomationDelegate(delegate);
    }

    AAX_Result UpdateParameterNormalizedValue(const char* identifier, double normalizedValue) override
    {
        const AAX_Result result = CAAXPluginParameters::UpdateParameterNormalizedValue(identifier, normalizedValue);
        ++grants;
        const std::string asked(identifier);
        const auto askAgain = [&] { automation->PostSetValueRequest(asked.c_str(), 1.0 - normalizedValue); };
        if (asking == WithinTheGrant)
            askAgain();
        else if (asking == FromAnotherThread)
            std::thread(askAgain).join();
        return result;
    }

private:
    AAX_IAutomationDelegate* automation = nullptr;
};

std::atomic<CAskingAgain::EAsking> CAskingAgain::asking{CAskingAgain::Never};
std::atomic<int> CAskingAgain::grants{0};

// A plug-in that answers each grant with a new request would keep the host granting forever: the
// host stops it after a few rounds and tells. A request from another thread while the host grants
// is no such answer: it waits for the host's next grant, as the requests of a model's thread do.
TEST(PluginParamAdapterConcurrencyTest, TheHostStopsOnlyAPlugInThatAsksAgainInAnswerToEachGrant)
{
    const struct
    {
        CAskingAgain::EAsking asking;
        bool stopped;
    } cases[] = {{CAskingAgain::WithinTheGrant, true}, {CAskingAgain::FromAnotherThread, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stopped ? "asking within the grant" : "asking from another thread");
        AAX_CCollection collection;
        TesselHost::SBundleDescription description;
        DescribeInProcess(collection, description);
        description.effects[0].parametersFactory = &CAskingAgain::Create;
        TesselHost::CHostInstance host(description.effects[0]);
        std::string error;
        ASSERT_TRUE(host.Create(48000.0, error)) << error;
        CAskingAgain::asking = c.asking;
        CAskingAgain::grants = 0;
        auto& parameters = dynamic_cast<CAAXPluginParameters&>(host.Effect());
        parameters.GetInputAdapters().GetAdapter(5).SetValue(6.0f);

        host.GrantAutomationRequests();
        const int firstCall = CAskingAgain::grants;
        const double granted = host.Effect().FindParameter("P5")->GetNormalizedValue();
        host.GrantAutomationRequests();
        const int secondCall = CAskingAgain::grants - firstCall;
        CAskingAgain::asking = CAskingAgain::Never;

        const std::vector<std::string> problems = host.Problems().Kept();
        if (c.stopped)
        {
            EXPECT_GT(firstCall, 1) << "its answers are granted for a few rounds";
            EXPECT_EQ(0, secondCall) << "the answer left when it stopped is not granted later";
            ASSERT_EQ(1u, problems.size());
            EXPECT_EQ("keeps asking for new values while the host grants the last ones", problems[0]);
        }
        else
        {
            EXPECT_EQ(1, firstCall);
            EXPECT_EQ(1, secondCall) << "the request of the other thread is granted at the next call";
            EXPECT_DOUBLE_EQ(1.0 - granted, host.Effect().FindParameter("P5")->GetNormalizedValue());
            for (const std::string& problem : problems)
                ADD_FAILURE() << problem;
        }
    }
}

} // namespace

} // namespace PluginParamAdapterConcurrencyTests
