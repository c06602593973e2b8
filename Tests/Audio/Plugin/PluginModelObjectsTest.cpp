/*
 * Checks how a plug-in's parameters, outputs and MIDI settings appear as objects in a skin model,
 * and how values travel between the two sides. The fixture connects a fake plug-in instance to a
 * fresh model; a test then either loads a small model text, which registers just the plug-in
 * objects it names, or exposes all of them. Writes from the model reach the plug-in at once, while
 * changes on the plug-in side arrive only when the fake timer ticks, so tests tick before they
 * look at the model.
 */
#include "Zelvo/Audio/Plugin/PluginModelObjects.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Audio/Plugin/PluginModelTestSupport.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace PluginModelObjectsTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::SkinEngine::CSkinModel;
using Zelvo::SkinEngine::IConstParamObject;
using Zelvo::SkinEngine::IParamObject;
using ZelvoTest::CCountingCommand;

namespace {

// Formats a value with the description's own converter. The converter hands over an array that the
// caller must delete; the returned string is built before owned frees it. A null result becomes
// "(null)", so a comparison fails readably.
std::string Text(const Zelvo::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(text, value);
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? text : "(null)";
}

class PluginModelObjectsTest : public ::testing::Test
{
protected:
    PluginModelObjectsTest() : instance(settings)
    {
        instance.Connect();
        model.reset(new CSkinModel(&timers, &invoker, &log));
    }
    // The model was given pointers to the timers, the invoker and the log, and links to the
    // instance, so it goes while they are all still alive.
    ~PluginModelObjectsTest() override { model.reset(); }

    const IPluginGUIConnections& Connections() { return instance.internals.GetGUIConnections(); }

    // Wraps the body in a MODEL element and loads it against the connected instance. On failure
    // the reasons are in the log, which Errors() turns into text for the assertion.
    bool Load(const std::string& body)
    {
        const std::string text = "<MODEL id=\"tessel\">" + body + "</MODEL>";
        return LoadPluginModelText("model.model", text.c_str(), text.size(), *model, Connections(), log, &first,
                                   &second, nullptr);
    }
    // Registers the plug-in's objects without loading any text, so nothing limits the set to the
    // ids a text names.
    bool ExposeAll() { return ExposePluginModelObjects(Connections(), *model, nullptr, &first, &second, nullptr, nullptr); }

    // Keeps errors only, one per line; messages of other types are left out.
    std::string Errors() const
    {
        std::string errors;
        for (const auto& message : log.GetMessages())
        {
            if (message.type == Zelvo::Core::IMessageLog::eError)
                errors += std::string(message.text.GetString()) + "\n";
        }
        return errors;
    }

    // The order of the members matters: folders sets the paths that CFolderPaths picks up when it
    // is constructed, so it comes before settings, and instance is built from settings.
    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    PluginTest::CModelInstance instance;
    ZelvoTest::CFakeTimerProvider timers;
    ZelvoTest::CFakeThreadInvoker invoker;
    Zelvo::CoreUtilities::CMemMessageLog log;
    CCountingCommand first;
    CCountingCommand second;
    std::unique_ptr<CSkinModel> model;
};

TEST_F(PluginModelObjectsTest, TheConstantsDescribeTheConnectedPlugin)
{
    Zelvo::Containers::CNamedAttributes variables;
    ExposePluginModelConstants(Connections(), variables);
    const struct
    {
        const char* name;
        const char* value;
    } expected[] = {{"PLUGIN_AUDIO_INPUTS_COUNT", "1"}, {"PLUGIN_AUDIO_OUTPUTS_COUNT", "1"}, {"PLUGIN_NAME", "Fake DSP"},
                    {"PLUGIN_INPUT_PARAMS_COUNT", "7"}, {"PLUGIN_OUTPUT_PARAMS_COUNT", "3"}};
    for (const auto& constant : expected)
        EXPECT_STREQ(constant.value, variables.GetValue(constant.name)) << constant.name;

    // Connections without a plug-in add no constants at all, rather than empty or zero ones.
    Zelvo::Containers::CNamedAttributes none;
    ExposePluginModelConstants(CGUIConnections(), none);
    EXPECT_EQ(nullptr, none.GetValue("PLUGIN_NAME"));
    EXPECT_EQ(nullptr, none.GetValue("PLUGIN_INPUT_PARAMS_COUNT"));
}

TEST_F(PluginModelObjectsTest, WithoutNotesEveryObjectIsRegistered)
{
    ASSERT_TRUE(ExposeAll()) << Errors();
    Zelvo::Runtime::IDynamicObjectsDictionary& objects = model->GetObjects();
    // Samples the first and last index of the inputs and the last output with their sub-objects;
    // the two lookups after the loop go one past the end (input 7 of 7, output 3 of 3) and must
    // find nothing.
    for (const char* id : {"dsp.input0", "dsp.input6", "dsp.input6.paused", "dsp.input6.info", "dsp.output2",
                           "dsp.output2.paused", "dsp.output_curve0", "dsp.output_curve0.paused", "dsp.output_string0",
                           "dsp.output_string0.paused", "midi.last_message", "midi.last_message.channel",
                           "midi.last_message.cc", "midi.input6.channel", "midi.input6.enabled", "midi.output2.cc",
                           "midi.output2.max"})
        EXPECT_NE(nullptr, objects.Get(id)) << id;
    EXPECT_EQ(nullptr, objects.Get("dsp.input7"));
    EXPECT_EQ(nullptr, objects.Get("midi.output3.cc"));
    // An input can be found as a writable parameter, an output only as a constant one, so a model
    // cannot write to an output.
    EXPECT_NE(nullptr, PluginTest::Find<IParamObject>(objects, "dsp.input3"));
    EXPECT_EQ(nullptr, PluginTest::Find<IParamObject>(objects, "dsp.output1"));
    EXPECT_NE(nullptr, PluginTest::Find<IConstParamObject>(objects, "dsp.output1"));
    EXPECT_NE(nullptr, PluginTest::Find<Zelvo::Core::IRefreshTime>(objects, "midi.last_message"));
}

TEST_F(PluginModelObjectsTest, AFileNamingOnlyOneInputGetsOnlyThatDSPObject)
{
    // The range of "copy" is wider than that of the input, so the value 4 passes through the link
    // unchanged.
    ASSERT_TRUE(Load("<PARAM id=\"copy\" min=\"-10\" max=\"100\"/><PARAM_LINK from=\"dsp.input1\" to=\"copy\"/>")) << Errors();
    EXPECT_EQ(std::vector<std::string>{"dsp.input1"}, PluginTest::IdsStartingWith(model->GetObjects(), "dsp."));
    EXPECT_TRUE(PluginTest::IdsStartingWith(model->GetObjects(), "midi.input").empty());

    instance.hostInputs.GetAt(1).SetValue(4.0f);
    timers.Tick();
    EXPECT_EQ(4.0f, PluginTest::Find<IConstParamObject>(model->GetObjects(), "copy")->GetValue());
}

TEST_F(PluginModelObjectsTest, ASwitchNamedWithoutItsProxyHoldsALiveProxy)
{
    ASSERT_TRUE(Load("<PARAM id=\"hold\" type=\"boolean\"/><PARAM_LINK from=\"hold\" to=\"dsp.output2.paused\"/>"))
        << Errors();
    // Only the switch is registered. The output it pauses is not in the dictionary, yet it has to
    // exist for as long as the switch does.
    EXPECT_EQ(std::vector<std::string>{"dsp.output2.paused"}, PluginTest::IdsStartingWith(model->GetObjects(), "dsp."));
    IParamObject* hold = PluginTest::Find<IParamObject>(model->GetObjects(), "hold");
    IParamObject* paused = PluginTest::Find<IParamObject>(model->GetObjects(), "dsp.output2.paused");
    ASSERT_NE(nullptr, paused);
    EXPECT_STREQ("dsp.output2.paused", paused->GetInfo().GetName());
    EXPECT_EQ(0, paused->GetInfo().GetType());
    for (float value : {1.0f, 0.0f, 1.0f})
    {
        hold->SetValue(value);
        EXPECT_EQ(value, paused->GetValue());
        // Gives 3, 2, 3 over the three passes, so the host output changes each time, while paused
        // and while released, and the tick runs through the unregistered proxy.
        instance.hostOutputs.Writable(2).SetValue(value + 2.0f);
        timers.Tick();
    }
}

TEST_F(PluginModelObjectsTest, APausedInputStopsFollowingTheHostUntilReleased)
{
    ASSERT_TRUE(ExposeAll());
    IConstParamObject* input = PluginTest::Find<IConstParamObject>(model->GetObjects(), "dsp.input5");
    IParamObject* paused = PluginTest::Find<IParamObject>(model->GetObjects(), "dsp.input5.paused");
    CCountingCommand changes;
    input->GetValueChangedEvent().AddListener(&changes);

    // While paused, a tick passes on nothing. The change is not lost, though: the first tick after
    // the release reports it, once.
    paused->SetValue(1.0f);
    EXPECT_EQ(1.0f, paused->GetValue());
    instance.hostInputs.GetAt(5).SetValue(3.0f);
    timers.Tick();
    EXPECT_EQ(0, changes.count);
    paused->SetValue(0.0f);
    timers.Tick();
    EXPECT_EQ(1, changes.count);
    // The input belongs to the model and outlives this local listener.
    input->GetValueChangedEvent().RemoveListener(&changes);
}

TEST_F(PluginModelObjectsTest, TheBypassControllerIsDescribedAfterTheBypass)
{
    ASSERT_TRUE(Load("<PARAM id=\"cc\" max=\"127\"/><PARAM_LINK from=\"midi.input0.cc\" to=\"cc\"/>")) << Errors();
    IParamObject* cc = PluginTest::Find<IParamObject>(model->GetObjects(), "midi.input0.cc");
    ASSERT_NE(nullptr, cc);
    // Naming one MIDI setting of an input does not bring in its siblings.
    EXPECT_EQ(nullptr, model->GetObjects().Get("midi.input0.channel"));
    const Zelvo::DataModel::Objects::IConstParamInfo& info = cc->GetInfo();
    EXPECT_STREQ("Bypass CC", info.GetName());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(127.0f, info.GetMax());
    EXPECT_EQ(65.0f, info.GetDefault());
    EXPECT_EQ(1, info.GetType());
    EXPECT_EQ("42", Text(info, 42.0f));

    // The write reaches the controller without a tick. The other way, the 7 set on the controller
    // needs one tick to pass through the link into "cc".
    cc->SetValue(42.0f);
    EXPECT_EQ(42, instance.internals.GetMIDIController().GetInputCCSettings().GetAt(0).GetNumber());
    instance.internals.GetMIDIController().GetInputCCSettings().GetAt(0).SetNumber(7);
    timers.Tick();
    EXPECT_EQ(7.0f, PluginTest::Find<IConstParamObject>(model->GetObjects(), "cc")->GetValue());
}

TEST_F(PluginModelObjectsTest, MIDISettingsAreNamedAfterTheirParameters)
{
    ASSERT_TRUE(ExposeAll());
    // Index 0 is the bypass, so midi.input2 belongs to the DSP's "In1", whose range is -(1 + 1) =
    // -2 to 10 * (1 + 1) = 20. The "min" and "max" settings take over that range. A parameter's
    // channel starts at 0, that of the last message at 1.
    const struct
    {
        const char* id;
        const char* name;
        float min;
        float max;
    } cases[] = {{"midi.input2.channel", "In1 Channel", 0.0f, 16.0f}, {"midi.input2.min", "In1 min", -2.0f, 20.0f},
                 {"midi.input2.max", "In1 max", -2.0f, 20.0f},       {"midi.input2.enabled", "In1 Enabled", 0.0f, 1.0f},
                 {"midi.output1.cc", "Out1 CC", 0.0f, 127.0f},       {"midi.last_message.channel", "Channel", 1.0f, 16.0f},
                 {"midi.last_message.cc", "CC", 0.0f, 127.0f}};
    for (const auto& c : cases)
    {
        IConstParamObject* object = PluginTest::Find<IConstParamObject>(model->GetObjects(), c.id);
        ASSERT_NE(nullptr, object) << c.id;
        EXPECT_STREQ(c.name, object->GetInfo().GetName()) << c.id;
        EXPECT_EQ(c.min, object->GetInfo().GetMin()) << c.id;
        EXPECT_EQ(c.max, object->GetInfo().GetMax()) << c.id;
    }
    EXPECT_EQ("On", Text(PluginTest::Find<IConstParamObject>(model->GetObjects(), "midi.input2.enabled")->GetInfo(), 1.0f));
}

TEST_F(PluginModelObjectsTest, ATriggerInputFiresOnlyTheFirstCommand)
{
    // Changes the host parameter's own description, and does so before the model objects are made
    // from it. The cast holds because THostParam stores a CParamInfo; otherwise it would throw.
    auto& trigger = dynamic_cast<Zelvo::DataModel::Objects::CParamInfo&>(instance.hostInputs.GetAt(3).GetInfo());
    trigger.SetType(Zelvo::DataModel::Objects::eParamTypeTrigger);
    ASSERT_TRUE(ExposeAll());

    instance.hostInputs.GetAt(3).SetValue(1.0f);
    timers.Tick();
    EXPECT_EQ(1, first.count);
    EXPECT_EQ(0, second.count);

    // An ordinary input fires both commands: first goes from 1 to 2, second from 0 to 1.
    instance.hostInputs.GetAt(2).SetValue(1.0f);
    timers.Tick();
    EXPECT_EQ(2, first.count);
    EXPECT_EQ(1, second.count);
}

TEST_F(PluginModelObjectsTest, AWriteFromTheModelReachesTheHostParameter)
{
    ASSERT_TRUE(Load("<PARAM id=\"knob\" min=\"-3\" max=\"30\" persistent=\"true\"/>"
                     "<PARAM_LINK from=\"knob\" to=\"dsp.input2\"/>"))
        << Errors();
    // No tick is needed in this direction. The value 12.5 lies inside both the knob's range and
    // the input's -2 to 20.
    PluginTest::Find<IParamObject>(model->GetObjects(), "knob")->SetValue(12.5f);
    EXPECT_EQ(12.5f, instance.hostInputs.GetAt(2).GetValue());
}

TEST_F(PluginModelObjectsTest, AnExclusiveGroupOverInputsKeepsOneOn)
{
    // The group reads and writes the same three inputs, and it is switched on through the link
    // from "exclusive", whose default is 1.
    ASSERT_TRUE(Load("<PARAM id=\"exclusive\" type=\"boolean\" max=\"1\" default=\"1\"/>"
                     "<PARAM_MULTI_LINK id=\"group\" from=\"dsp.input1;dsp.input2;dsp.input3\" "
                     "to=\"dsp.input1;dsp.input2;dsp.input3\" mux_function=\"-max\" trigger_min=\"1\"/>"
                     "<PARAM_LINK from=\"exclusive\" to=\"group.enabled\"/>"))
        << Errors();
    // The described defaults of these inputs are 0.5, 1.5 and 2.5, so they are zeroed first to
    // start with none of them on.
    for (int i = 1; i <= 3; ++i)
        instance.hostInputs.GetAt(i).SetValue(0.0f);
    timers.Tick();
    // Each switch gets its own tick, so the group sees input 2 turned on first and then input 3
    // taking over from it.
    instance.hostInputs.GetAt(2).SetValue(1.0f);
    timers.Tick();
    instance.hostInputs.GetAt(3).SetValue(1.0f);
    timers.Tick();
    // The others get -1, which a host parameter keeps inside its range: off.
    EXPECT_EQ((std::vector<float>{-1.0f, -1.0f, 1.0f}), (std::vector<float>{instance.hostInputs.GetAt(1).GetValue(),
                                                                         instance.hostInputs.GetAt(2).GetValue(),
                                                                         instance.hostInputs.GetAt(3).GetValue()}));
}

TEST_F(PluginModelObjectsTest, AFileWhoseFirstPassFailsGetsNoPluginObjects)
{
    // The text breaks off inside a tag. It does name dsp.input1, but since it cannot be parsed,
    // loading returns false, logs an error and registers none of the DSP objects.
    const std::string text = "<MODEL><PARAM_LINK from=\"dsp.input1\"";
    EXPECT_FALSE(LoadPluginModelText("broken.model", text.c_str(), text.size(), *model, Connections(), log, &first,
                                     &second, nullptr));
    EXPECT_TRUE(PluginTest::IdsStartingWith(model->GetObjects(), "dsp.").empty());
    EXPECT_GT(log.GetCount(Zelvo::Core::IMessageLog::eError), 0);
}

} // namespace

} // namespace PluginModelObjectsTests
