// The plug-in model published on another thread through multi-thread proxies, as the editor
// publishes it: names, flags and kinds, a model reloaded under its proxies, and a collection of
// the plug-in model resized on its thread while the publishing thread reads.

#include "Zelvo/DataModel/Collection.h"
#include "Zelvo/SkinEngine/ModelPublishing.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Audio/Plugin/PluginModelTestSupport.h"
#include "System/PumpedInvoker.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace PluginModelPublishingConcurrencyTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::SkinEngine::CSkinModel;
using Zelvo::SkinEngine::IConstParamObject;
using Zelvo::SkinEngine::IParamObject;

namespace {

// The round number doubles as the value written to x, so the last one, 20, has to stay within x's
// range of 0 to 100.
const int kRounds = 20;

using ZelvoTest::CPumpedInvoker;

// The test's own thread plays the publishing thread: it owns the target and reads the proxies,
// while the source model is touched through OnModelThread or a command sent to the model's thread.
class PluginModelPublishingTest : public ::testing::Test
{
protected:
    // The model text must be on disk before Connect, because the instance reads whatever its data
    // folder holds at that moment.
    PluginModelPublishingTest()
    {
        PluginTest::WriteModelText(PluginTest::ModelFile(folders),
                              "<MODEL id=\"m\">"
                              "<PARAM id=\"x\" min=\"0\" max=\"100\"/>"
                              "<PARAM_LINK from=\"dsp.output1\" to=\"x\"/>"
                              "<STRING id=\"s\" default=\"text\"/>"
                              "<COLLECTION id=\"items\" count=\"4\" max_count=\"64\"><PARAM id=\"$item_id$.p\"/></COLLECTION>"
                              "</MODEL>");
        instance.reset(new PluginTest::CModelInstance(settings));
        instance->Connect();
        target.reset(new CSkinModel(&timers, &invoker, nullptr));
    }
    // The target goes first, so that its proxies are released while the source model still exists.
    // Left to member order, the invoker and the timers would be destroyed before the instance.
    ~PluginModelPublishingTest() override
    {
        target.reset();
        instance.reset();
    }

    // The names of the collection items' parameters published in the target.
    std::vector<std::string> ItemParams()
    {
        std::vector<std::string> names;
        for (const std::string& id : PluginTest::IdsStartingWith(target->GetObjects(), "m.items["))
        {
            // The suffix keeps one id per item and drops longer ones, such as an id ending in
            // "].p.info". The size check keeps size() - 3 from wrapping round.
            if (id.size() > 3 && id.compare(id.size() - 3, 3, "].p") == 0)
                names.push_back(id);
        }
        return names;
    }

    // Looked up on every call, since connecting again replaces the model; a reference kept across
    // Connect would point at the old one. The model must have loaded, as the pointer is not
    // checked.
    CSkinModel& Source() { return static_cast<CSkinModel&>(*instance->Model().GetModel()); }

    template <class F>
    void OnModelThread(F function)
    {
        // The command lives on this stack frame and callers capture locals by reference, so the
        // call has to be synchronous.
        ZelvoTest::CFunctionCommand command(function);
        instance->Model().GetThread()->InvokeSync(&command, false);
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    std::unique_ptr<PluginTest::CModelInstance> instance;
    ZelvoTest::CFakeTimerProvider timers;
    // Changes coming from the model's thread reach the target when the test calls Pump, which lets
    // a test choose the moment.
    CPumpedInvoker invoker;
    std::unique_ptr<CSkinModel> target;
};

TEST_F(PluginModelPublishingTest, EveryObjectIsPublishedUnderTheModelsNameWithAllItsFaces)
{
    ASSERT_NE(nullptr, instance->Model().GetModel()) << instance->Model().GetLoadMessages();
    // A null exposure sets no filter, so every object is published.
    ASSERT_TRUE(Zelvo::SkinEngine::ExposeModelThroughMTProxies(*target, Source(), nullptr));
    Zelvo::Runtime::IDynamicObjectsDictionary& objects = target->GetObjects();
    for (const char* id : {"m.x", "m.x.info", "m.x.default", "m.x.min", "m.x.max", "m.s", "m.dsp.output1"})
        EXPECT_NE(nullptr, objects.Get(id)) << id;
    // Published ids carry the model's id as a prefix: "x" in the source is "m.x" here.
    EXPECT_EQ(nullptr, objects.Get("x"));
    EXPECT_NE(nullptr, PluginTest::Find<IParamObject>(objects, "m.x"));
    // A DSP output is read-only to the model, so only the const facet may be found.
    EXPECT_EQ(nullptr, PluginTest::Find<IParamObject>(objects, "m.dsp.output1"));
    EXPECT_NE(nullptr, PluginTest::Find<IConstParamObject>(objects, "m.dsp.output1"));
    EXPECT_EQ(4u, ItemParams().size());

    // Values travel both ways.
    PluginTest::Find<IParamObject>(objects, "m.x")->SetValue(30.0f);
    float source = 0.0f;
    // No Pump is needed in this direction: the write has arrived by the time this synchronous read
    // runs.
    OnModelThread([&] { source = PluginTest::Find<IConstParamObject>(Source().GetObjects(), "x")->GetValue(); });
    EXPECT_EQ(30.0f, source);
    OnModelThread([&] { PluginTest::Find<IParamObject>(Source().GetObjects(), "x")->SetValue(40.0f); });
    invoker.Pump();
    EXPECT_EQ(40.0f, PluginTest::Find<IConstParamObject>(objects, "m.x")->GetValue());
}

TEST_F(PluginModelPublishingTest, WithAnExposureOnlyTheNamesItRefersToArePublishedWithItsFlags)
{
    Zelvo::SkinEngine::CSkinModelExposure exposure;
    // References use the published names, with the "m." prefix, not the source's own.
    for (const char* name : {"m.x", "m.x.info", "m.s", "m.s.info"})
        exposure.AddReference(name);
    ASSERT_TRUE(Zelvo::SkinEngine::ExposeModelThroughMTProxies(*target, Source(), &exposure));
    Zelvo::Runtime::IDynamicObjectsDictionary& objects = target->GetObjects();
    EXPECT_NE(nullptr, objects.Get("m.x"));
    EXPECT_NE(nullptr, objects.Get("m.x.info"));
    EXPECT_EQ(nullptr, objects.Get("m.x.default"));
    EXPECT_NE(nullptr, objects.Get("m.s"));
    EXPECT_EQ(nullptr, objects.Get("m.dsp.output1"));
    EXPECT_TRUE(ItemParams().empty());
}

// The plug-in model loaded anew (the instance connected again) while the target holds proxies of
// the old one, as the editor does through the plug-in model: the proxies leave the old objects
// before those go and are withdrawn from the target; one that a binder still holds keeps its
// value and description and reaches nothing. The new model is then published in its place.
TEST_F(PluginModelPublishingTest, TheProxiesOfAReloadedModelAreWithdrawn)
{
    // Published through the plug-in model rather than directly, because it is the one that reloads
    // and must withdraw the proxies.
    ASSERT_TRUE(instance->Model().PublishModels(*target, nullptr));
    IParamObject* held = PluginTest::Find<IParamObject>(target->GetObjects(), "m.x");
    ASSERT_NE(nullptr, held);
    held->SetValue(30.0f);

    instance->Connect();
    invoker.Pump();
    EXPECT_EQ(std::vector<std::string>(), PluginTest::IdsStartingWith(target->GetObjects(), "m."));
    EXPECT_EQ(30.0f, held->GetValue());
    EXPECT_EQ(100.0f, held->GetInfo().GetMax());
    held->BeginCapture();
    held->SetValue(70.0f);
    held->EndCapture();
    // Starts outside x's range, so the 0 expected below can only come from the read. It also shows
    // that neither 30 nor 70 reached the new model.
    float reloaded = -1.0f;
    OnModelThread([&] { reloaded = PluginTest::Find<IConstParamObject>(Source().GetObjects(), "x")->GetValue(); });
    EXPECT_EQ(0.0f, reloaded) << "the new model's own value";

    ASSERT_TRUE(instance->Model().PublishModels(*target, nullptr));
    // Found afresh, since the earlier pointer belongs to the old model's proxy.
    IParamObject* x = PluginTest::Find<IParamObject>(target->GetObjects(), "m.x");
    ASSERT_NE(nullptr, x);
    x->SetValue(40.0f);
    OnModelThread([&] { reloaded = PluginTest::Find<IConstParamObject>(Source().GetObjects(), "x")->GetValue(); });
    EXPECT_EQ(40.0f, reloaded);
}

TEST_F(PluginModelPublishingTest, ACollectionResizedOnItsThreadWhileTheTargetReads)
{
    ASSERT_TRUE(Zelvo::SkinEngine::ExposeModelThroughMTProxies(*target, Source(), nullptr));
    std::vector<IConstParamObject*> items;
    for (const std::string& id : ItemParams())
    {
        if (IConstParamObject* item = PluginTest::Find<IConstParamObject>(target->GetObjects(), id.c_str()))
            items.push_back(item);
    }
    ASSERT_EQ(4u, items.size());
    IConstParamObject* x = PluginTest::Find<IConstParamObject>(target->GetObjects(), "m.x");

    // Written only on the model's thread and polled here; it counts the finished rounds.
    std::atomic<int> resized{0};
    ZelvoTest::CFunctionCommand resize([&] {
        Zelvo::DataModel::ICollection* collection =
            PluginTest::Find<Zelvo::DataModel::ICollection>(Source().GetObjects(), "items");
        const int round = resized + 1;
        // Odd rounds empty the collection and even ones grow it to 8: 4 items become 0, 8, 0 and
        // so on, ending at 8 after round 20.
        collection->SetCount(round % 2 == 0 ? 8 : 0);
        PluginTest::Find<IParamObject>(Source().GetObjects(), "x")->SetValue(static_cast<float>(round));
        // Stored last, so that a reader who sees the new number knows the resize and the write to
        // x are done.
        resized = round;
    });
    float sum = 0.0f;
    for (int round = 0; round < kRounds; ++round)
    {
        instance->Model().GetThread()->InvokeAsync(&resize, false);
        // Round 0 waits for resized to become 1. The same command object is sent each time, so the
        // next send must wait for this one.
        while (resized <= round)
        {
            for (IConstParamObject* item : items)
                sum += item->GetValue();
            sum += x->GetValue();
            invoker.Pump();
        }
    }
    // The last resize sets its counter before it returns. This empty command runs after it, so the
    // local command is no longer in use and the Pump below delivers the final value.
    OnModelThread([] {});
    invoker.Pump();
    // Uses the sum of the reads; no value in range can make it negative.
    EXPECT_LE(0.0f, sum);
    EXPECT_EQ(static_cast<float>(kRounds), x->GetValue());
    // The first shrink withdrew the published items; later items are not published.
    EXPECT_TRUE(PluginTest::IdsStartingWith(target->GetObjects(), "m.items[").empty());
}

} // namespace

} // namespace PluginModelPublishingConcurrencyTests
