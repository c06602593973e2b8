/*
 * Saves the state of a plug-in instance and reads it back, checking the written keys and their
 * order, the values after a round trip, and what takes the place of entries that are absent, out
 * of range or unreadable. The fixture connects one instance to host parameters; the tests write it
 * to a key recorder or to XML text, or read documents into it. Host parameter 0 is the master
 * bypass, stored under a key of its own, so param0 of a document belongs to host parameter 1.
 */
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include "Audio/Plugin/PluginInstanceSupport.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace AudioPluginStateTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::Serialization::CXmlDataObject;
using Zelvo::Serialization::ISerialize;
using PluginTest::CFakeDSP;
using PluginTest::CHostParams;
using PluginTest::CKeyRecorder;
using PluginTest::Describe;
using PluginTest::ObjectKeys;
using PluginTest::TopLevelKeys;

namespace {

std::string Text(const ISerialize& state)
{
    return PluginTest::XmlText(state, "Preset");
}

std::vector<std::string> Mappings(const Zelvo::Containers::IVector<IMIDICCSetting>& settings)
{
    std::vector<std::string> all;
    for (int i = 0; i < settings.GetCount(); ++i)
        all.push_back(Describe(settings.GetAt(i)));
    return all;
}

std::vector<bool> Switches(const Zelvo::Containers::IVector<IAutomationSetting>& settings)
{
    std::vector<bool> all;
    for (int i = 0; i < settings.GetCount(); ++i)
        all.push_back(settings.GetAt(i).IsEnabled());
    return all;
}

// An instance of a DSP with three inputs (ranges -1..10, -2..20, -3..30; defaults 0.5, 1.5, 2.5)
// and two outputs, connected to host parameters.
class CStateTest : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration: Make needs settings to exist, and
    // params needs the instance's information. With instance declared above settings, it would be
    // given an object that is not yet built.
    CStateTest() : instance(Make()), params(std::make_unique<CHostParams>(instance->GetInputParamsInfo()))
    {
        instance->Connect(params.get(), nullptr);
    }

    // Leaves the instance unconnected, as some tests need it so; the others call Connect
    // themselves.
    std::unique_ptr<CAudioPluginInternalsBase> Make(int inputs = 3)
    {
        return std::make_unique<CAudioPluginInternalsBase>(new CFakeDSP(inputs, 2, 0, 0), new CHeadlessPluginGUI(),
                                                           nullptr, 50.0, &settings);
    }

    // ASSERT_TRUE leaves only this method: after a document that cannot be parsed the test counts
    // as failed, but the caller goes on, with nothing read into the instance.
    void Read(const std::string& document, CAudioPluginInternalsBase& into)
    {
        CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
        ASSERT_TRUE(xml.Parse(document.c_str(), static_cast<int>(document.size()))) << document;
        EXPECT_TRUE(into.DeSerialize(xml));
    }
    void Read(const std::string& document) { Read(document, *instance); }

    // Every value away from its default, every switch off, every setting changed.
    void ChangeEverything()
    {
        instance->SetProgramName("Wide Mix");
        const float values[] = {1.0f, -0.75f, 12.5f, 29.0f};
        for (int i = 0; i < 4; ++i)
            params->GetAt(i).SetValue(values[i]);
        // With the switches off, the instance's own settings become part of the document; while a
        // switch follows the defaults, its settings stay out.
        instance->GetMIDIInputDefault().SetValue(false);
        instance->GetMIDIOutputDefault().SetValue(false);
        instance->GetAutomationOutputDefault().SetValue(false);
        CMIDIController& midi = instance->GetMIDIController();
        IMIDICCSetting& input = midi.GetInputCCSettings().GetAt(2);
        input.SetChannel(5);
        input.SetNumber(74);
        input.SetCurve(2);
        input.SetEnabled(true);
        // Mappings keep the limits they were saved with, even outside the parameter's range.
        input.SetMin(-100.0f);
        input.SetMax(250.0f);
        midi.GetOutputCCSettings().GetAt(1).SetNumber(90);
        midi.GetAutomationSettings().GetAt(0).SetEnabled(true);
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    std::unique_ptr<CAudioPluginInternalsBase> instance;
    std::unique_ptr<CHostParams> params;
};

TEST_F(CStateTest, TheDocumentHoldsTwelveKeysInOrder)
{
    ChangeEverything();
    CKeyRecorder recorder;
    EXPECT_TRUE(instance->Serialize(recorder));
    const std::vector<std::string> expected = {
        "version:int",      "progName:string",      "bypass:float",
        "inputParams{}",    "MIDIInputDefault:bool", "MIDIInputSettings{}",
        "MIDIOutputDefault:bool", "MIDIOutputSettings{}", "GUI{}",
        "model{}",          "AutomationOutputDefault:bool", "AutomationOutputSettings{}",
    };
    EXPECT_EQ(expected, TopLevelKeys(recorder));
    EXPECT_EQ("paramCount:int param0:float param1:float param2:float", ObjectKeys(recorder, "inputParams"));
    // Settings lists hold one item per input (the bypass included) or per output.
    const std::string inputSettings = ObjectKeys(recorder, "MIDIInputSettings");
    // Found at position 0 means that the list starts with these keys. With setting3 present and
    // setting4 absent there are four items, for the bypass and three inputs.
    EXPECT_EQ(0u, inputSettings.find("settingCount:int setting0{"));
    EXPECT_NE(std::string::npos, inputSettings.find(" setting3{"));
    EXPECT_EQ(std::string::npos, inputSettings.find(" setting4{"));
    EXPECT_EQ("", ObjectKeys(recorder, "GUI"));
    EXPECT_EQ("", ObjectKeys(recorder, "model"));
    EXPECT_EQ("settingCount:int setting0{version:int enabled:bool} setting1{version:int enabled:bool}",
              ObjectKeys(recorder, "AutomationOutputSettings"));
}

TEST_F(CStateTest, FollowingTheDefaultsAndUnconnectedTheSettingsAndValuesStayOut)
{
    auto unconnected = Make();
    CKeyRecorder recorder;
    EXPECT_TRUE(unconnected->Serialize(recorder));
    // Without host parameters there is neither bypass nor inputParams, and with all three switches
    // on there are no settings lists.
    EXPECT_EQ("version:int progName:string MIDIInputDefault:bool MIDIOutputDefault:bool GUI{} model{} "
              "AutomationOutputDefault:bool",
              recorder.Keys());
    // A new instance is named User, whereas reading a document without a name gives Default.
    EXPECT_NE(std::string::npos, Text(*unconnected).find("<version>2</version><progName>User</progName>"));
}

TEST_F(CStateTest, WhatIsWrittenReadsBackIntoAnotherInstance)
{
    ChangeEverything();
    const std::string document = Text(*instance);

    auto other = Make();
    CHostParams otherParams(other->GetInputParamsInfo());
    other->Connect(&otherParams, nullptr);
    // Listens after Connect and before Read, so that only changes made by the reading are
    // recorded.
    CEventRecorder events;
    events.Listen(other->GetMIDIInputDefault().GetValueChangedEvent(), "input");
    events.Listen(other->GetMIDIOutputDefault().GetValueChangedEvent(), "output");
    events.Listen(other->GetAutomationOutputDefault().GetValueChangedEvent(), "automation");
    Read(document, *other);

    EXPECT_STREQ("Wide Mix", other->GetProgramName());
    EXPECT_EQ(params->Values(), otherParams.Values());
    // Each switch goes from on to off and so reports once, in the order in which the document
    // holds them.
    EXPECT_EQ("input output automation ", events.Take());
    EXPECT_FALSE(other->GetMIDIInputDefault().GetValue());
    CMIDIController& mine = instance->GetMIDIController();
    CMIDIController& theirs = other->GetMIDIController();
    EXPECT_EQ(Mappings(mine.GetInputCCSettings()), Mappings(theirs.GetInputCCSettings()));
    EXPECT_EQ("5 74 on 2 -100.000000 250.000000", Describe(theirs.GetInputCCSettings().GetAt(2)));
    EXPECT_EQ(Mappings(mine.GetOutputCCSettings()), Mappings(theirs.GetOutputCCSettings()));
    EXPECT_EQ(Switches(mine.GetAutomationSettings()), Switches(theirs.GetAutomationSettings()));

    // The same document again changes no switch.
    Read(document, *other);
    // Take emptied the record above, so anything found here would come from the second reading
    // alone.
    EXPECT_EQ("", events.Take());
    EXPECT_EQ(document, Text(*other));
}

TEST_F(CStateTest, MissingEntriesTakeTheirDefaults)
{
    CAudioPluginDefaultSettings& defaults = settings.GetDefaultSettings();
    // Noted while the instance still follows the global defaults, before ChangeEverything moves
    // its own mappings away from them.
    const std::vector<std::string> globalInputs = Mappings(instance->GetMIDIController().GetInputCCSettings());
    ChangeEverything();
    Read("<Preset/>");

    EXPECT_STREQ("Default", instance->GetProgramName());
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.5f, 2.5f}), params->Values());
    EXPECT_TRUE(instance->GetMIDIInputDefault().GetValue());
    EXPECT_TRUE(instance->GetMIDIOutputDefault().GetValue());
    EXPECT_TRUE(instance->GetAutomationOutputDefault().GetValue());
    EXPECT_EQ(globalInputs, Mappings(instance->GetMIDIController().GetInputCCSettings()));
    // Sized to the DSP's two outputs, so that both lists have the same length.
    CMIDICCSettings globalOutputs(2);
    defaults.GetOutputCCSettings(globalOutputs);
    EXPECT_EQ(Mappings(globalOutputs), Mappings(instance->GetMIDIController().GetOutputCCSettings()));
    EXPECT_EQ((std::vector<bool>{false, false}), Switches(instance->GetMIDIController().GetAutomationSettings()));

    // An empty name is still a name and is kept; an absent one turns into Default.
    Read("<Preset><progName></progName></Preset>");
    EXPECT_STREQ("", instance->GetProgramName());
}

// Entries written as a document from anywhere may hold them: floats and child objects.
class CEntries : public ISerialize
{
public:
    CEntries& Float(const char* name, float value)
    {
        floats.emplace_back(name, value);
        return *this;
    }
    // Keeps the address of child and not a copy, so child has to live until Serialize has run.
    CEntries& Object(const char* name, const CEntries& child)
    {
        objects.emplace_back(name, &child);
        return *this;
    }
    // Writes the floats first and then the objects, whatever the order of the calls that added
    // them.
    bool Serialize(Zelvo::Serialization::IWriteDataStream& stream) const override
    {
        for (const auto& entry : floats)
            stream.WriteFloat(entry.first.c_str(), entry.second);
        for (const auto& entry : objects)
            stream.WriteObject(entry.first.c_str(), *entry.second);
        return true;
    }

private:
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, const CEntries*>> objects;
};

TEST_F(CStateTest, StoredValuesAreKeptInsideTheirParametersRange)
{
    // Parameter 1 ranges from -1 to 10 with default 0.5; the bypass from 0 to 1 with default 0.
    const float infinity = std::numeric_limits<float>::infinity();
    // The same number goes into both parameters, and each limits it by its own range: 3.25 fits
    // between -1 and 10 but becomes 1 for the bypass. An infinity ends at the limit on its side.
    // NaN compares neither below nor above a limit, and the default is expected for it.
    const struct
    {
        float stored;
        float param;
        float bypass;
    } cases[] = {
        {3.25f, 3.25f, 1.0f},
        {1e9f, 10.0f, 1.0f},
        {-1e9f, -1.0f, 0.0f},
        {infinity, 10.0f, 1.0f},
        {-infinity, -1.0f, 0.0f},
        {std::nanf(""), 0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        CEntries values;
        values.Float("param0", c.stored);
        CEntries state;
        state.Float("bypass", c.stored).Object("inputParams", values);
        // A memory object and not XML text, so that reading infinity and NaN does not hang on how
        // a text would spell them.
        Zelvo::Serialization::CMemDataObject document;
        state.Serialize(document);
        EXPECT_TRUE(instance->DeSerialize(document));
        EXPECT_EQ(c.param, params->GetAt(1).GetValue());
        EXPECT_EQ(c.bypass, params->GetAt(0).GetValue());
    }

    // A text that holds no number is no value: the defaults.
    Read("<Preset><bypass>on</bypass><inputParams><param0>loud</param0></inputParams></Preset>");
    EXPECT_EQ(0.5f, params->GetAt(1).GetValue());
    EXPECT_EQ(0.0f, params->GetAt(0).GetValue());
}

TEST_F(CStateTest, ParametersFollowTheDSPNotTheDocument)
{
    // Entries are matched by the number in their key, and paramCount is not relied on: with a
    // count of 9 and param1 alone at -2, the inputs become 0.5, -2 and 2.5.
    const struct
    {
        const char* inputParams;
        std::vector<float> expected;
    } cases[] = {
        // More entries than parameters: the rest is ignored.
        {"<paramCount>5</paramCount><param0>1</param0><param1>2</param1><param2>3</param2><param3>4</param3>"
         "<param4>5</param4>",
         {1.0f, 2.0f, 3.0f}},
        // Fewer: the others take their defaults; the count plays no part.
        {"<paramCount>9</paramCount><param1>-2</param1>", {0.5f, -2.0f, 2.5f}},
        {"<param2>7</param2>", {0.5f, 1.5f, 7.0f}},
        // A negative or huge count changes nothing either.
        {"<paramCount>-4</paramCount><param0>4</param0>", {4.0f, 1.5f, 2.5f}},
        {"<paramCount>2147483647</paramCount><param0>4</param0>", {4.0f, 1.5f, 2.5f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inputParams);
        // 9 is no input's default, so one that the reading left untouched would show.
        for (int i = 1; i < 4; ++i)
            params->GetAt(i).SetValue(9.0f);
        Read(std::string("<Preset><inputParams>") + c.inputParams + "</inputParams></Preset>");
        const std::vector<float> values = params->Values();
        EXPECT_EQ(c.expected, std::vector<float>(values.begin() + 1, values.end()));
    }
}

TEST_F(CStateTest, AnInstanceOffTheDefaultsWithoutSettingsOfItsOwnHasTheDefaults)
{
    const std::vector<std::string> globalInputs = Mappings(instance->GetMIDIController().GetInputCCSettings());
    // A change made on the instance, which the reading has to replace with the defaults and not
    // carry along.
    instance->GetMIDIController().GetInputCCSettings().GetAt(1).SetNumber(100);
    Read("<Preset><version>2</version><MIDIInputDefault>0</MIDIInputDefault></Preset>");
    EXPECT_FALSE(instance->GetMIDIInputDefault().GetValue());
    EXPECT_EQ(globalInputs, Mappings(instance->GetMIDIController().GetInputCCSettings()));

    // A list with fewer items than the instance has: the others keep the defaults.
    Read("<Preset><MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings><settingCount>1</settingCount>"
         "<setting1><channel>9</channel></setting1></MIDIInputSettings></Preset>");
    // Item 1 is taken from the instance itself, so only its channel is checked, by the 9 below;
    // the other three have to equal the defaults. The document gives a count of 1, yet its one
    // item is setting1, the second: it is found by its key and not by the count.
    std::vector<std::string> expected = globalInputs;
    expected[1] = Describe(instance->GetMIDIController().GetInputCCSettings().GetAt(1));
    EXPECT_EQ(9, instance->GetMIDIController().GetInputCCSettings().GetAt(1).GetChannel());
    EXPECT_EQ(expected, Mappings(instance->GetMIDIController().GetInputCCSettings()));
}

TEST_F(CStateTest, VersionOneDocumentsLeaveAutomationAtTheDefaults)
{
    // The same entries go into each case, the switch off and the first output enabled, so the
    // version alone decides. With version 1, or none, they are passed over and the instance
    // follows the defaults; with version 2 they are taken.
    const std::string automation = "<AutomationOutputDefault>0</AutomationOutputDefault><AutomationOutputSettings>"
                                   "<setting0><enabled>1</enabled></setting0></AutomationOutputSettings>";
    const struct
    {
        const char* version;
        bool follows;
        bool firstEnabled;
    } cases[] = {
        {"<version>1</version>", true, false},
        {"", true, false},
        {"<version>2</version>", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        Read(std::string("<Preset>") + c.version + automation + "</Preset>");
        EXPECT_EQ(c.follows, instance->GetAutomationOutputDefault().GetValue());
        EXPECT_EQ(c.firstEnabled, instance->GetMIDIController().GetAutomationSettings().GetAt(0).IsEnabled());
    }
}

TEST_F(CStateTest, AStateSavedBeforeConnectingResetsTheValuesWhenRead)
{
    auto unconnected = Make();
    unconnected->SetProgramName("Early");
    // Holds neither bypass nor input values, as there were no host parameters to take them from.
    // Reading it has to bring all four values to their defaults and not leave those set by
    // ChangeEverything.
    const std::string document = Text(*unconnected);
    ChangeEverything();
    Read(document);
    EXPECT_STREQ("Early", instance->GetProgramName());
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.5f, 2.5f}), params->Values());
}

TEST_F(CStateTest, ADSPWithoutInputsStoresAnEmptyParameterList)
{
    auto bare = Make(0);
    CHostParams bypassOnly(bare->GetInputParamsInfo());
    bare->Connect(&bypassOnly, nullptr);
    bypassOnly.GetAt(0).SetValue(1.0f);
    CKeyRecorder recorder;
    EXPECT_TRUE(bare->Serialize(recorder));
    // Not even paramCount is written when there are no inputs.
    EXPECT_EQ("", ObjectKeys(recorder, "inputParams"));
    EXPECT_EQ("bypass:float", TopLevelKeys(recorder)[2]);

    // param0 has no input to go to and is ignored, while the bypass is still set.
    Read("<Preset><bypass>1</bypass><inputParams><param0>3</param0></inputParams></Preset>", *bare);
    EXPECT_EQ(std::vector<float>{1.0f}, bypassOnly.Values());
    Read("<Preset/>", *bare);
    EXPECT_EQ(std::vector<float>{0.0f}, bypassOnly.Values());
}

} // namespace

} // namespace AudioPluginStateTests
