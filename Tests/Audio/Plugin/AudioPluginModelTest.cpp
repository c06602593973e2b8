/*
 * Checks how a plug-in instance loads its model file, saves its state and shares a thread and a
 * shared model with other instances. Each test writes its model text before connecting, since
 * connecting is what loads it, and then watches linked parameters, the keys written by Serialize,
 * the use counts and the text on stderr. The skin model's objects live on the model's thread, so
 * the tests reach them through OnModelThread, which waits for the result. The thread's user count
 * belongs to the whole process, so the expected counts hold only if earlier tests have released
 * their instances.
 */
#include "Zelvo/Audio/Plugin/AudioPluginModel.h"

#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Audio/Plugin/PluginModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AudioPluginModelTests {

using namespace Zelvo::Audio::Plugin;
using PluginTest::CModelInstance;
using Zelvo::SkinEngine::IConstParamObject;
using Zelvo::SkinEngine::IParamObject;

namespace {

// The default of 0.25 acts as a marker: a parameter linked to shared.depth that reads 0.25 shows
// that this file was loaded and the link followed.
const char* const kSharedModel = "<MODEL id=\"shared\"><PARAM id=\"depth\" max=\"1\" default=\"0.25\" exposed=\"true\"/></MODEL>";

class AudioPluginModelTest : public ::testing::Test
{
protected:
    // The id goes into the attribute as it stands, so a caller must escape it for XML: "a&lt;b"
    // gives the model the name a<b.
    void WriteModel(const std::string& body, const char* id = "tessel")
    {
        PluginTest::WriteModelText(PluginTest::ModelFile(folders), std::string("<MODEL id=\"") + id + "\">" + body + "</MODEL>");
    }

    // Every call makes another instance on the same settings, and it reads the model file as it is
    // at that moment.
    std::unique_ptr<CModelInstance> Connected()
    {
        auto instance = std::make_unique<CModelInstance>(settings);
        instance->Connect();
        return instance;
    }

    // Runs function on the model's thread, where its skin models live.
    template <class F>
    void OnModelThread(CAudioPluginModel& model, F function)
    {
        // The command refers to function instead of copying it. That works because InvokeSync
        // returns after the command has run, while both are still on this stack.
        ZelvoTestCommand<F> command(function);
        // A failed assertion leaves just this helper: function is not run, but the calling test
        // goes on.
        ASSERT_NE(nullptr, model.GetThread());
        model.GetThread()->InvokeSync(&command, false);
    }

    // Can stand below its use in OnModelThread because member function bodies are compiled as if
    // the class were complete.
    template <class F>
    class ZelvoTestCommand : public Zelvo::Core::ICommand
    {
    public:
        explicit ZelvoTestCommand(F& function) : function(function) {}
        void Execute() override { function(); }

    private:
        F& function;
    };

    static std::string StateText(const CAudioPluginInternalsBase& internals)
    {
        return PluginTest::XmlText(internals, "Preset");
    }

    // Parses the text under the same root name that StateText writes, then restores the whole
    // instance and not the model alone. It returns void because ASSERT_TRUE needs that.
    static void Restore(const std::string& text, CAudioPluginInternalsBase& internals)
    {
        Zelvo::Serialization::CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
        ASSERT_TRUE(xml.Parse(text.c_str(), static_cast<int>(text.size())));
        EXPECT_TRUE(internals.DeSerialize(xml));
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
};

TEST_F(AudioPluginModelTest, WithoutAModelFileNoThreadStarts)
{
    // The report is written while connecting, so capturing has to begin before the instance
    // exists.
    testing::internal::CaptureStderr();
    auto instance = Connected();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nullptr, instance->Model().GetModel());
    EXPECT_EQ(nullptr, instance->Model().GetSharedModel());
    EXPECT_EQ(0, CAudioPluginModel::GetThreadUserCount());
    // The message has to name both the product and the path that was tried, so a user can tell
    // which plug-in lacks which file.
    EXPECT_NE(std::string::npos, reported.find("Fake DSP")) << reported;
    EXPECT_NE(std::string::npos, reported.find(PluginTest::ModelFile(folders))) << reported;

    PluginTest::CKeyRecorder recorder;
    // Having no model is not an error when saving: Serialize succeeds and writes no keys.
    EXPECT_TRUE(instance->Model().Serialize(recorder));
    EXPECT_EQ("", recorder.Keys());
}

TEST_F(AudioPluginModelTest, TwoInstancesShareOneThreadAndOneSharedModel)
{
    // Both files must be in place before the first instance connects, or the link to shared.depth
    // would have nothing to refer to.
    PluginTest::WriteModelText(PluginTest::SharedModelFile(folders), kSharedModel);
    WriteModel("<PARAM id=\"mix\" max=\"1\"/><PARAM_LINK from=\"shared.depth\" to=\"mix\"/>");
    auto firstInstance = Connected();
    auto secondInstance = Connected();
    CAudioPluginModel& first = firstInstance->Model();
    CAudioPluginModel& second = secondInstance->Model();

    EXPECT_EQ(2, CAudioPluginModel::GetThreadUserCount());
    EXPECT_EQ(first.GetThread(), second.GetThread());
    ASSERT_NE(nullptr, first.GetSharedModel());
    EXPECT_EQ(first.GetSharedModel(), second.GetSharedModel());
    EXPECT_EQ(2, first.GetSharedModelUseCount());
    ASSERT_NE(nullptr, first.GetModel()) << first.GetLoadMessages();
    ASSERT_NE(nullptr, second.GetModel());
    // The thread and the shared model are common to both instances, but each has a model of its
    // own, so their parameter values are independent.
    EXPECT_NE(first.GetModel(), second.GetModel());
    OnModelThread(first, [&] {
        EXPECT_EQ(0.25f, PluginTest::Find<IConstParamObject>(first.GetModel()->GetObjects(), "mix")->GetValue());
    });

    // Connecting again reloads the model but keeps the shared one.
    firstInstance->Connect();
    EXPECT_NE(nullptr, first.GetModel());
    // Still 2: the reload neither takes a second use of the shared model nor loses the one it had.
    EXPECT_EQ(2, first.GetSharedModelUseCount());

    // Destroys the object behind first, so from here on only second and the static count may be
    // used.
    firstInstance.reset();
    EXPECT_EQ(1, CAudioPluginModel::GetThreadUserCount());
    EXPECT_EQ(1, second.GetSharedModelUseCount());
    secondInstance.reset();
    EXPECT_EQ(0, CAudioPluginModel::GetThreadUserCount());
}

TEST_F(AudioPluginModelTest, TheStateIsKeptUnderTheModelsName)
{
    WriteModel("<PARAM id=\"mix\" min=\"0\" max=\"10\" persistent=\"true\"/>");
    auto instance = Connected();
    CAudioPluginModel& model = instance->Model();
    ASSERT_NE(nullptr, model.GetModel()) << model.GetLoadMessages();

    PluginTest::CKeyRecorder recorder;
    EXPECT_TRUE(model.Serialize(recorder));
    // rfind with position 0 matches at the very start or not at all, so the model's entry has to
    // be the first thing written.
    EXPECT_EQ(0u, recorder.Keys().rfind("tessel{state{", 0)) << recorder.Keys();

    // 7 lies inside the range 0 to 10, so it isn't clamped on the way and must come back exactly.
    OnModelThread(model, [&] { PluginTest::Find<IParamObject>(model.GetModel()->GetObjects(), "mix")->SetValue(7.0f); });
    const std::string saved = StateText(instance->internals);
    EXPECT_NE(std::string::npos, saved.find("tessel")) << saved;

    // A separate instance with its own model is used, so the 7 found there can have come from the
    // saved text alone.
    auto restored = Connected();
    Restore(saved, restored->internals);
    OnModelThread(restored->Model(), [&] {
        EXPECT_EQ(7.0f,
                  PluginTest::Find<IConstParamObject>(restored->Model().GetModel()->GetObjects(), "mix")->GetValue());
    });

    // A document without the model's entry leaves the values alone.
    Restore("<Preset><progName>x</progName></Preset>", restored->internals);
    OnModelThread(restored->Model(), [&] {
        EXPECT_EQ(7.0f,
                  PluginTest::Find<IConstParamObject>(restored->Model().GetModel()->GetObjects(), "mix")->GetValue());
    });
}

// CatchUp has the model answer the parameters' changes before it returns, not at its next tick: a
// link has followed by then. A paused parameter keeps its change for later.
TEST_F(AudioPluginModelTest, CatchUpAnswersTheParametersChangesAtOnceButAPausedOnes)
{
    // hold pauses dsp.input1 when set to 1, and dsp.input2 follows dsp.input1. The test can thus
    // stop the source's changes without touching the link between the two inputs.
    WriteModel("<PARAM id=\"hold\" max=\"1\"/><PARAM_LINK from=\"hold\" to=\"dsp.input1.paused\"/>"
               "<PARAM_LINK from=\"dsp.input1\" to=\"dsp.input2\"/>");
    auto instance = Connected();
    CAudioPluginModel& model = instance->Model();
    ASSERT_NE(nullptr, model.GetModel()) << model.GetLoadMessages();
    Zelvo::Audio::Plugin::IPluginInputParam& source = instance->hostInputs.GetAt(1);
    Zelvo::Audio::Plugin::IPluginInputParam& target = instance->hostInputs.GetAt(2);

    source.SetValue(0.75f);
    model.CatchUp();
    // Read straight after CatchUp, with no wait for a tick, so the link must already have carried
    // the value over.
    EXPECT_EQ(0.75f, target.GetValue());

    OnModelThread(model, [&] { PluginTest::Find<IParamObject>(model.GetModel()->GetObjects(), "hold")->SetValue(1.0f); });
    source.SetValue(0.25f);
    model.CatchUp();
    // The source stands at 0.25, but its change is held back by the pause, so the target keeps the
    // earlier 0.75.
    EXPECT_EQ(0.75f, target.GetValue());
}

TEST_F(AudioPluginModelTest, ANameThatCannotNameAnEntryIsSavedAsModel)
{
    // An empty name, one that starts with a digit and holds a space, and one with a markup
    // character can't serve as XML element names. All three must fall back to the entry "model".
    for (const char* id : {"", "1st model", "a&lt;b"})
    {
        WriteModel("<PARAM id=\"mix\" persistent=\"true\"/>", id);
        auto instance = Connected();
        ASSERT_NE(nullptr, instance->Model().GetModel()) << id << instance->Model().GetLoadMessages();
        PluginTest::CKeyRecorder recorder;
        EXPECT_TRUE(instance->Model().Serialize(recorder));
        EXPECT_EQ(0u, recorder.Keys().rfind("model{", 0)) << id << ": " << recorder.Keys();
    }
}

TEST_F(AudioPluginModelTest, SerializeReportsAFailedWrite)
{
    WriteModel("<PARAM id=\"mix\" persistent=\"true\"/>");
    auto instance = Connected();
    ASSERT_NE(nullptr, instance->Model().GetModel());
    // Refuses objects and leaves the rest to the recorder. The model has a persistent parameter,
    // so there is something to write and the refusal has to come back as the result of Serialize.
    class CRefusingStream : public PluginTest::CKeyRecorder
    {
    public:
        bool WriteObject(const char*, const Zelvo::Serialization::ISerialize&) override { return false; }
    } refusing;
    EXPECT_FALSE(instance->Model().Serialize(refusing));
}

TEST_F(AudioPluginModelTest, ABrokenModelLeavesTheInstanceWithoutAModelAndSaysSoOnce)
{
    const struct
    {
        const char* name;
        // A std::string carries its length, which the case that begins with a zero byte needs: a
        // plain character pointer would end there.
        std::string text;
    } cases[] = {
        {"malformed XML", "<MODEL id=\"tessel\"><PARAM id=\"a\"></MODEL>"},
        {"wrong root", "<SKIN><PARAM id=\"a\"/></SKIN>"},
        {"unknown ids", "<MODEL><PARAM id=\"a\"/><PARAM_LINK from=\"no.such.object\" to=\"a\"/></MODEL>"},
        {"taken id", "<MODEL><PARAM id=\"dsp.input1\"/><PARAM_LINK from=\"dsp.input1\" to=\"dsp.input2\"/></MODEL>"},
        {"20 MB", "<MODEL>" + std::string(20 << 20, ' ') + "</MODEL>"},
        {"binary garbage", std::string("\x00\xff\xfe<\x01MODEL\x7f", 10) + std::string(4096, '\x9c')},
        {"hostile counts", "<MODEL><COLLECTION id=\"c\" count=\"2147483647\" max_count=\"2147483647\">"
                           "<PARAM id=\"p\"/><PARAM id=\"q\"/><PARAM id=\"r\"/></COLLECTION></MODEL>"},
    };
    int reports = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases overwrite the same file, so together they count as one path for the report.
        const std::string path = folders.data + "/Model/model.model";
        PluginTest::WriteModelText(path, c.text);
        testing::internal::CaptureStderr();
        auto instance = Connected();
        // Connecting a second time makes the load fail again for the same instance, which must not
        // bring a second report.
        instance->Connect();
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ(nullptr, instance->Model().GetModel());
        // The messages are kept for every failure, even when stderr stays silent, so the cause can
        // still be found.
        EXPECT_NE("", instance->Model().GetLoadMessages());
        PluginTest::CKeyRecorder recorder;
        EXPECT_TRUE(instance->Model().Serialize(recorder));
        EXPECT_EQ("", recorder.Keys());
        // Seven cases with two connects each make fourteen failed loads, and at most one of them
        // may print. The cases without output have nothing further to check.
        if (reported.empty())
            continue;
        ++reports;
        EXPECT_NE(std::string::npos, reported.find(path)) << reported;
        EXPECT_NE(std::string::npos, reported.find("running without a model")) << reported;
    }
    // Once per path and process, however often it fails.
    EXPECT_EQ(1, reports);
}

} // namespace

} // namespace AudioPluginModelTests
