/*
 * Drives CAudioPluginInternalsBase through a fake DSP, a headless GUI and test settings, and
 * compares what the instance publishes with what the DSP and the global defaults hold. The
 * fixture's Make hands the DSP to the instance and keeps a raw pointer to it, so a test can change
 * the DSP's side and then look at the instance's side. Connect gives out the references that the
 * GUI and the model work with, and UpdateOutputCaptureFactories moves changed curves and texts
 * from the DSP to them. Instances use the fixture's settings and must be destroyed before them,
 * which holds for locals and for members of a derived fixture.
 */
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"

#include "Audio/Plugin/PluginInstanceSupport.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AudioPluginInternalsTests {

using namespace Zelvo::Audio::Plugin;
using PluginTest::CFakeDSP;
using PluginTest::CHostParams;

namespace {

std::string Text(const Zelvo::DataModel::Objects::IConstParamInfo& info, float value)
{
    // ValueToText allocates the array and leaves it to the caller. The returned string is built
    // before owned is destroyed, so the text is still there when it is copied.
    char* text = nullptr;
    info.GetValueToText()->ValueToText(text, value);
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? text : "(null)";
}

class CInstanceTest : public ::testing::Test
{
protected:
    // The instance takes over dsp and deletes it in its own destruction. The fixture's pointer is
    // therefore good only while the instance made last is alive, and a second Make redirects it to
    // the newer DSP.
    std::unique_ptr<CAudioPluginInternalsBase> Make(CFakeDSP* dsp, const char* productName = nullptr)
    {
        this->dsp = dsp;
        // This description dies when Make returns, so the instance can't keep the pointer it is
        // given. Tests that read the name later depend on the instance having made its own copy.
        std::unique_ptr<Zelvo::DataModel::Objects::CProductInfo> product;
        if (productName != nullptr)
            product = std::make_unique<Zelvo::DataModel::Objects::CProductInfo>(productName, "2.0", "", "");
        // 50.0 is the refresh rate an instance reports when no settings file says otherwise. A
        // stored rate wins over it, as the test with 25 in the file shows.
        return std::make_unique<CAudioPluginInternalsBase>(dsp, new CHeadlessPluginGUI(), product.get(), 50.0,
                                                           &settings);
    }
    std::unique_ptr<CAudioPluginInternalsBase> Make(int inputs, int outputs, int curves = 0, int texts = 0)
    {
        return Make(new CFakeDSP(inputs, outputs, curves, texts));
    }

    // Declared before settings, so the folders exist when the settings are constructed and are
    // still there when the settings are destroyed.
    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    CFakeDSP* dsp = nullptr;
};

TEST_F(CInstanceTest, TheMasterBypassComesBeforeTheDSPsInputs)
{
    auto instance = Make(3, 2);
    const auto& inputs = instance->GetInputParamsInfo();
    // Three DSP inputs plus the bypass in front make four.
    ASSERT_EQ(4, inputs.GetCount());
    EXPECT_STREQ("Bypass", inputs.GetAt(0).GetName());
    EXPECT_EQ(0, inputs.GetAt(0).GetType());
    EXPECT_EQ(0.0f, inputs.GetAt(0).GetMin());
    EXPECT_EQ(1.0f, inputs.GetAt(0).GetMax());
    EXPECT_EQ(0.0f, inputs.GetAt(0).GetDefault());
    EXPECT_EQ("Off", Text(inputs.GetAt(0), 0.0f));
    EXPECT_EQ("On", Text(inputs.GetAt(0), 1.0f));
    // Addresses are compared, not contents: the instance lists the DSP's own descriptions, shifted
    // by one. The DSP's input 2, for example, is found at index 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&dsp->GetInputParamsInfo().GetAt(i), &inputs.GetAt(i + 1));
    // Nothing is put in front of the outputs, so the instance can pass on the DSP's list itself
    // and the indices agree on both sides.
    EXPECT_EQ(&dsp->GetOutputParamsInfo(), &instance->GetOutputParamsInfo());

    // One MIDI mapping per input (the bypass included), one mapping and switch per output.
    CMIDIController& midi = instance->GetMIDIController();
    EXPECT_EQ(4, midi.GetInputCCSettings().GetCount());
    EXPECT_EQ(2, midi.GetOutputCCSettings().GetCount());
    EXPECT_EQ(2, midi.GetAutomationSettings().GetCount());
    EXPECT_STREQ("User", instance->GetProgramName());
}

TEST_F(CInstanceTest, TheProductDescriptionIsTheCopyGivenElseTheDSPs)
{
    // The temporary instance lives until the end of this statement, long enough for the name
    // pointer to be compared.
    EXPECT_STREQ("Fake DSP", Make(1, 0)->GetProductInfo().GetName());
    auto instance = Make(new CFakeDSP(1, 0, 0, 0), "Mixer");
    EXPECT_STREQ("Mixer", instance->GetProductInfo().GetName());
    EXPECT_STREQ("2.0", instance->GetProductInfo().GetVersion());
}

// Offers a timing object of its own, which the instance then hands out from GetOutputDataSync. The
// member is public so that the test can compare its address and read its counters.
class CDSPWithOwnTiming : public CFakeDSP
{
public:
    CDSPWithOwnTiming() : CFakeDSP(1, 1, 0, 0) {}
    Zelvo::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return &timing; }
    Zelvo::Audio::DSP::COutputDataSync timing;
};

TEST_F(CInstanceTest, OutputIsDueAtTheFirstBlockThenOncePerRefreshPeriod)
{
    auto instance = Make(1, 1);
    // The sample rate is needed to turn the refresh rate into a number of samples: 48000 / 50 =
    // 960.
    instance->Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
    Zelvo::Audio::DSP::IOutputDataSync& timing = instance->GetOutputDataSync();
    EXPECT_EQ(50.0, timing.GetRefreshRate());
    // No samples have passed yet, so the first publication does not wait for a full period.
    EXPECT_TRUE(timing.IsDue());
    timing.Reset();
    // 960 samples per publication at 50 per second.
    const bool dueAfter[] = {false, true};
    // The first block brings the count to 512, short of 960. The second brings it to 1024, past
    // the period, so output is due then, although the period ended inside the block.
    for (bool due : dueAfter)
    {
        instance->AdvanceOutputTime(512);
        EXPECT_EQ(due, timing.IsDue());
    }
}

TEST_F(CInstanceTest, ADSPThatTimesItsOutputsItselfIsLeftToDoSo)
{
    auto* timed = new CDSPWithOwnTiming();
    auto instance = Make(timed);
    EXPECT_EQ(&timed->timing, &instance->GetOutputDataSync());
    // The instance still passes its refresh rate on to the DSP's object. What it leaves to the DSP
    // is the counting of samples.
    EXPECT_EQ(50.0, timed->timing.GetRefreshRate());
    timed->timing.SetSampleRate(48000.0);
    timed->timing.Reset();
    // 4800 samples would be five periods of 960, yet the elapsed count must stay at 0, because
    // counting here as well would advance the DSP's clock twice.
    instance->AdvanceOutputTime(4800);
    EXPECT_EQ(0, timed->timing.GetElapsed());

    // A later change of the global rate also has to reach a timing object that belongs to the DSP.
    settings.GetDefaultSettings().SetOutputRefreshRate(20.0);
    EXPECT_EQ(20.0, timed->timing.GetRefreshRate());
}

TEST_F(CInstanceTest, GlobalDefaultsReachTheInstanceOnlyWhileItFollowsThem)
{
    // These sizes fix the lengths of the edited lists below: four input mappings with the bypass,
    // two output mappings and two automation switches.
    auto instance = Make(3, 2);
    CAudioPluginDefaultSettings& defaults = settings.GetDefaultSettings();
    CMIDIController& midi = instance->GetMIDIController();

    struct CGroup
    {
        const char* name;
        // Refers to the instance's own switch, so setting it through the group changes the
        // instance.
        Zelvo::Core::TValue<bool>& follows;
        // Sets a global default of the group to the mark.
        std::function<void(int)> changeDefault;
        // The instance's copy of that default.
        std::function<int()> instanceValue;
    };
    // The lambdas capture the locals by reference, which is fine because the table does not
    // outlive the test.
    const CGroup groups[] = {
        {"input CC", instance->GetMIDIInputDefault(),
         [&](int mark) {
             CMIDICCSettings edited(4);
             defaults.GetInputCCSettings(edited);
             edited.GetAt(2).SetNumber(mark);
             defaults.SetInputCCSettings(edited);
         },
         [&] { return midi.GetInputCCSettings().GetAt(2).GetNumber(); }},
        {"output CC", instance->GetMIDIOutputDefault(),
         [&](int mark) {
             CMIDICCSettings edited(2);
             defaults.GetOutputCCSettings(edited);
             edited.GetAt(1).SetNumber(mark);
             defaults.SetOutputCCSettings(edited);
         },
         [&] { return midi.GetOutputCCSettings().GetAt(1).GetNumber(); }},
        {"automation", instance->GetAutomationOutputDefault(),
         [&](int mark) {
             CAutomationSettings edited(2);
             edited.GetAt(1).SetEnabled(mark != 0);
             defaults.SetAutomationSettings(edited);
         },
         [&] { return midi.GetAutomationSettings().GetAt(1).IsEnabled() ? 1 : 0; }},
    };
    // The same steps run for all three groups: with the switch off, a changed default must not
    // arrive; with it on, it must.
    for (const CGroup& group : groups)
    {
        SCOPED_TRACE(group.name);
        EXPECT_TRUE(group.follows.GetValue());
        const int before = group.instanceValue();
        group.follows.SetValue(false);
        // before + 1 is sure to differ from the present value, so a default that got through would
        // be noticed. For automation this relies on the switch starting off: 0 becomes 1, while a
        // start at 1 would ask for a 2 that instanceValue can't return.
        group.changeDefault(before + 1);
        EXPECT_EQ(before, group.instanceValue());

        group.follows.SetValue(true);
        // The default already holds this value from the step above. The check therefore accepts an
        // instance that catches up when the switch goes on as well as one that does so at the next
        // change.
        group.changeDefault(before + 1);
        EXPECT_EQ(before + 1, group.instanceValue());
    }

    // The refresh rate has no switch: every instance follows it.
    instance->Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
    defaults.SetOutputRefreshRate(100.0);
    EXPECT_EQ(100.0, instance->GetOutputDataSync().GetRefreshRate());
}

TEST_F(CInstanceTest, InstancesStartFromTheDefaultsTheProcessHoldsNotFromTheFile)
{
    // The fixture's settings object already exists here, yet the first instance sees 25, so the
    // file is read after that object's construction.
    PluginTest::WriteFile(folders.GlobalSettings(),
                          "<GlobalSettings><version>3</version><outputRefreshRate>25</outputRefreshRate>"
                          "</GlobalSettings>");
    auto first = Make(2, 1);
    EXPECT_EQ(25.0, first->GetOutputDataSync().GetRefreshRate());

    // The file now says 200 while the process still holds 25. A second instance reporting 200
    // would mean that the file had been read again.
    PluginTest::WriteFile(folders.GlobalSettings(),
                          "<GlobalSettings><version>3</version><outputRefreshRate>200</outputRefreshRate>"
                          "</GlobalSettings>");
    // Three entries: the bypass and two inputs. The existing list is fetched first so that the
    // change below touches entry 1 alone.
    CMIDICCSettings edited(3);
    settings.GetDefaultSettings().GetInputCCSettings(edited);
    edited.GetAt(1).SetEnabled(true);
    settings.GetDefaultSettings().SetInputCCSettings(edited);

    auto second = Make(2, 1);
    EXPECT_EQ(25.0, second->GetOutputDataSync().GetRefreshRate());
    EXPECT_TRUE(second->GetMIDIController().GetInputCCSettings().GetAt(1).IsEnabled());
    // The first instance follows the defaults, so it has the edit too, although it was made before
    // it.
    EXPECT_TRUE(first->GetMIDIController().GetInputCCSettings().GetAt(1).IsEnabled());
}

// Flattens the connections to plain addresses so that a whole set can be compared at once. The
// order must match the expected list in the test below, and its length the 17 nulls there. A
// connection added to the interface goes unchecked until it is added in both places.
std::vector<const void*> Entries(const IPluginGUIConnections& c)
{
    return {c.GetProductInfo(),     c.GetProcessInfo(),        c.GetInputParams(),      c.GetOutputParams(),
            c.GetOutputCurves(),    c.GetOutputStrings(),      c.GetOutputSurfaces(),   c.GetPluginModel(),
            c.GetPluginState(),     c.GetHistory(),            c.GetMIDIController(),   c.GetDefaultSettings(),
            c.GetMIDIInputDefault(), c.GetMIDIOutputDefault(), c.GetAutomationOutputDefault(),
            c.GetPresets(),         c.GetDataPath()};
}

TEST_F(CInstanceTest, ConnectHandsTheModelAndTheGUIEveryReferenceAndDisconnectTakesThemBack)
{
    auto instance = Make(2, 1, 1, 1);
    // The GUI and the model are asked for the connections they hold themselves, so these checks
    // show what was handed over and not just what the instance keeps.
    const auto& gui = dynamic_cast<CHeadlessPluginGUI&>(*instance->GetGUI()).GetConnections();
    const auto& model = instance->GetPluginModel().GetConnections();
    const std::vector<const void*> none(17, nullptr);
    EXPECT_EQ(none, Entries(instance->GetGUIConnections()));
    EXPECT_EQ(none, Entries(gui));

    CHostParams inputs(instance->GetInputParamsInfo());
    // The host gives no output parameters, which must come through as the null in fourth place.
    instance->Connect(&inputs, nullptr);
    const IPluginGUIConnections& c = instance->GetGUIConnections();
    // The casts matter: an object with several bases can have a different address for each, and
    // Entries stores the address of the interface the getter returns. The three output entries are
    // taken from c itself, so comparing them with c proves nothing; their counts are checked
    // separately, and the GUI and model comparisons give them meaning.
    const std::vector<const void*> expected = {
        &instance->GetProductInfo(),
        &dsp->GetProcessInfo(),
        &inputs,
        nullptr,
        c.GetOutputCurves(),
        c.GetOutputStrings(),
        c.GetOutputSurfaces(),
        static_cast<IAudioPluginModel*>(&instance->GetPluginModel()),
        static_cast<Zelvo::Serialization::ISerializable*>(instance.get()),
        &instance->GetHistory(),
        static_cast<IMIDIController*>(&instance->GetMIDIController()),
        static_cast<IAudioPluginDefaultSettings*>(&settings.GetDefaultSettings()),
        static_cast<Zelvo::Core::TIValue<bool>*>(&instance->GetMIDIInputDefault()),
        static_cast<Zelvo::Core::TIValue<bool>*>(&instance->GetMIDIOutputDefault()),
        static_cast<Zelvo::Core::TIValue<bool>*>(&instance->GetAutomationOutputDefault()),
        &instance->GetPresets(),
        &settings.GetDataPath(),
    };
    EXPECT_EQ(expected, Entries(c));
    EXPECT_EQ(1, c.GetOutputCurves()->GetCount());
    EXPECT_EQ(1, c.GetOutputStrings()->GetCount());
    EXPECT_EQ(0, c.GetOutputSurfaces()->GetCount());
    EXPECT_EQ(expected, Entries(gui));
    EXPECT_EQ(expected, Entries(model));

    // inputs is declared after instance and so is destroyed first. Disconnecting here drops the
    // pointers to it while it still exists.
    instance->Disconnect();
    EXPECT_EQ(none, Entries(gui));
    EXPECT_EQ(none, Entries(model));
}

class CCaptureFactoriesTest : public CInstanceTest
{
protected:
    // The DSP gets a curve and a text before the instance is made, so tests can tell initial
    // values from later updates. Listening starts after Connect, so nothing raised while
    // connecting is recorded.
    void SetUp() override
    {
        auto* fake = new CFakeDSP(1, 0, 2, 2);
        fake->ChangeCurve(1, 7.0f);
        fake->SetText(0, "start");
        instance = Make(fake);
        instance->Connect(nullptr, nullptr);
        const IPluginGUIConnections& c = instance->GetGUIConnections();
        curves = c.GetOutputCurves();
        texts = c.GetOutputStrings();
        events.Listen(curves->GetAt(0).GetValueChangedEvent(), "curve0");
        events.Listen(curves->GetAt(1).GetValueChangedEvent(), "curve1");
        events.Listen(texts->GetAt(0).GetValueChangedEvent(), "text0");
        events.Listen(texts->GetAt(1).GetValueChangedEvent(), "text1");
    }

    // CreateValue returns a copy that the caller owns. Its value at 0 is enough to recognise the
    // number given to ChangeCurve.
    float Curve(int i) const
    {
        std::unique_ptr<Zelvo::Math::IFunction> copy(curves->GetAt(i).CreateValue());
        return copy->Evaluate(0.0f);
    }
    // A null text is returned as "(null)" and an empty one as "", so the two stay distinguishable
    // in comparisons.
    std::string Held(int i) const
    {
        std::unique_ptr<char[]> copy(texts->GetAt(i).CreateValue());
        return copy ? copy.get() : "(null)";
    }

    // Declared before events, so the recorder is destroyed while the events it listens to still
    // exist. The base class's settings go last.
    std::unique_ptr<CAudioPluginInternalsBase> instance;
    IPluginOutputCurves* curves = nullptr;
    IPluginOutputStrings* texts = nullptr;
    CEventRecorder events;
};

// No update has run yet: the values set in SetUp must already be there, and untouched outputs read
// 0 and null.
TEST_F(CCaptureFactoriesTest, FactoriesStartWithTheDSPsValues)
{
    EXPECT_EQ(0.0f, Curve(0));
    EXPECT_EQ(7.0f, Curve(1));
    EXPECT_EQ("start", Held(0));
    EXPECT_EQ("(null)", Held(1));
    EXPECT_STREQ("Curve1", curves->GetAt(1).GetInfo().GetName());
}

TEST_F(CCaptureFactoriesTest, OnlyChangedCurvesAreCopiedAndTheirFlagsCleared)
{
    // Curve 1 was changed before the instance took its first value; that value counts as known.
    instance->UpdateOutputCaptureFactories();
    // The event comes although Curve(1) already gave 7, because the DSP's changed flag decides for
    // curves, not a comparison of values. Take also empties the recorder, so the next check starts
    // afresh.
    EXPECT_EQ("curve1 ", events.Take());
    EXPECT_FALSE(dsp->IsCurveChanged(1));

    dsp->ChangeCurve(0, 3.0f);
    instance->UpdateOutputCaptureFactories();
    EXPECT_EQ("curve0 ", events.Take());
    EXPECT_FALSE(dsp->IsCurveChanged(0));
    EXPECT_EQ(3.0f, Curve(0));
    EXPECT_EQ(7.0f, Curve(1));

    // Both flags were cleared by the updates above, so this call finds nothing to publish.
    instance->UpdateOutputCaptureFactories();
    EXPECT_EQ("", events.Take());
}

TEST_F(CCaptureFactoriesTest, TextsArePublishedWhenTheyDiffer)
{
    // Whatever the first update publishes is discarded, so the table starts from "start" and null
    // with no events waiting.
    instance->UpdateOutputCaptureFactories();
    events.Take();
    const struct
    {
        const char* text0;
        const char* text1;
        const char* events;
    } steps[] = {
        {"start", nullptr, ""},
        {nullptr, nullptr, "text0 "},
        {nullptr, "peak", "text1 "},
        {nullptr, "peak", ""},
        {"", "peak", "text0 "},  // the empty text is not the null one
        {"", "Peak", "text1 "},
    };
    // Both texts are set in every step, even when unchanged, so an event shows that the contents
    // differ and not that SetText was called. Going from "peak" to "Peak" counts as a difference,
    // so case matters.
    for (const auto& step : steps)
    {
        dsp->SetText(0, step.text0);
        dsp->SetText(1, step.text1);
        instance->UpdateOutputCaptureFactories();
        EXPECT_EQ(step.events, events.Take());
        EXPECT_EQ(step.text0 != nullptr ? step.text0 : "(null)", Held(0));
        EXPECT_EQ(step.text1 != nullptr ? step.text1 : "(null)", Held(1));
    }
}

TEST_F(CInstanceTest, WithoutABankFileTheDSPsOwnPresetsAreOffered)
{
    auto instance = Make(2, 0);
    EXPECT_EQ(0, instance->GetPresets().GetCount());
    // A null result of the cast shows that the presets object is not the one that reads a bank
    // from XML.
    EXPECT_EQ(nullptr, dynamic_cast<CAudioPluginXMLPresets*>(&instance->GetPresets()));
}

TEST_F(CInstanceTest, TheHistoryKeepsTheLast128Snapshots)
{
    auto instance = Make(1, 0);
    CHostParams params(instance->GetInputParamsInfo());
    instance->Connect(&params, nullptr);
    Zelvo::Serialization::IHistoryManager& history = instance->GetHistory();
    for (int i = 0; i < 200; ++i)
    {
        // Index 1 is the DSP's input, since the bypass has index 0. Value and name change
        // together, so each snapshot can be recognised by both.
        params.GetAt(1).SetValue(static_cast<float>(i) / 200.0f);
        instance->SetProgramName(("step " + std::to_string(i)).c_str());
        history.SaveState();
    }
    int undos = 0;
    while (history.CanUndo())
    {
        history.Undo();
        ++undos;
    }
    // The newest snapshot is the current state, so 128 snapshots allow 127 steps back. From step
    // 199 that leads to step 72, and the older ones, 0 to 71, are gone.
    EXPECT_EQ(127, undos);
    EXPECT_EQ(72.0f / 200.0f, params.GetAt(1).GetValue());
    EXPECT_STREQ("step 72", instance->GetProgramName());
    instance->Disconnect();
}

// A DSP that changes the global defaults while it is deleted, as another thread may at any point
// of an instance's destruction.
class CDSPChangingDefaults : public CFakeDSP
{
public:
    explicit CDSPChangingDefaults(CAudioPluginDefaultSettings& defaults) : CFakeDSP(1, 1, 0, 0), defaults(defaults) {}
    ~CDSPChangingDefaults() override
    {
        // Adding 1 makes this a real change whatever the rate was, so it can't be dropped as a
        // repeat of the current value.
        defaults.SetOutputRefreshRate(defaults.GetOutputRefreshRate() + 1.0);
        // Two entries: the bypass and the DSP's one input.
        CMIDICCSettings inputs(2);
        defaults.SetInputCCSettings(inputs);
    }

private:
    CAudioPluginDefaultSettings& defaults;
};

TEST_F(CInstanceTest, TheGlobalDefaultsNoLongerReachAnInstanceBeingDestroyed)
{
    auto instance = Make(new CDSPChangingDefaults(settings.GetDefaultSettings()));
    CMIDIController* midi = &instance->GetMIDIController();
    CEventRecorder events;
    events.Listen(midi->GetInputCCSettings().GetAt(1).GetChangedEvent(), "input");
    // Deletes the DSP as part of the instance, so the changes in its destructor arrive while the
    // instance is partly gone. The recorder was listening before this and must stay empty.
    instance.reset();
    EXPECT_EQ("", events.Take());

    // And after it is gone, the defaults change without it.
    settings.GetDefaultSettings().SetOutputRefreshRate(30.0);
}

} // namespace

} // namespace AudioPluginInternalsTests
