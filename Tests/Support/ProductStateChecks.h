#pragma once

// The saved state of a deliverable's plug-in instance, checked against the product definition
// linked into the test program: the document stores every input parameter of its DSP (and one
// MIDI mapping per host input and per output value), and every value reads back into another
// instance, a missing one as its default and one beyond the range as its limit. A product test
// derives from CProductStateTest and calls the checks with its counts.

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include "Audio/Plugin/PluginInstanceSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CProductStateTest : public ::testing::Test
{
protected:
    // An instance as the host adapter builds one, connected to host parameters (the master
    // bypass first, then the DSP's inputs).
    struct CInstance
    {
        explicit CInstance(Zelvo::Audio::Plugin::IAudioPluginStaticSettings& settings)
            : internals(Zelvo::Audio::Plugin::CreatePluginFilter(), Zelvo::Audio::Plugin::CreatePluginGUI(),
                        &Zelvo::Audio::Plugin::GetPluginProductInfo(),
                        Zelvo::Audio::Plugin::GetDefaultOutputRefreshRate(), &settings),
              params(internals.GetInputParamsInfo())
        {
            internals.Connect(&params, nullptr);
        }

        Zelvo::Audio::Plugin::CAudioPluginInternalsBase internals;
        PluginTest::CHostParams params;
    };

    static std::string Text(const Zelvo::Audio::Plugin::CAudioPluginInternalsBase& internals)
    {
        return PluginTest::XmlText(internals, "Preset");
    }
    static void Read(const std::string& document, Zelvo::Audio::Plugin::CAudioPluginInternalsBase& into)
    {
        Zelvo::Serialization::CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
        ASSERT_TRUE(xml.Parse(document.c_str(), static_cast<int>(document.size())));
        EXPECT_TRUE(into.DeSerialize(xml));
    }

    void ExpectTheDocumentStoresEveryParameter(int dspInputs, int dspOutputs)
    {
        ASSERT_NE(nullptr, instance.internals.GetGUI());
        ASSERT_EQ(dspInputs + 1, instance.params.GetCount());
        instance.internals.GetMIDIInputDefault().SetValue(false);
        instance.internals.GetMIDIOutputDefault().SetValue(false);
        instance.internals.GetAutomationOutputDefault().SetValue(false);

        PluginTest::CKeyRecorder recorder;
        EXPECT_TRUE(instance.internals.Serialize(recorder));
        const std::vector<std::string> keys = {
            "version:int",           "progName:string",     "bypass:float",           "inputParams{}",
            "MIDIInputDefault:bool", "MIDIInputSettings{}", "MIDIOutputDefault:bool", "MIDIOutputSettings{}",
            "GUI{}",                 "model{}",             "AutomationOutputDefault:bool", "AutomationOutputSettings{}",
        };
        EXPECT_EQ(keys, PluginTest::TopLevelKeys(recorder));
        std::string params = "paramCount:int";
        for (int i = 0; i < dspInputs; ++i)
            params += " param" + std::to_string(i) + ":float";
        EXPECT_EQ(params, PluginTest::ObjectKeys(recorder, "inputParams"));

        const std::string text = Text(instance.internals);
        EXPECT_NE(std::string::npos, text.find("<paramCount>" + std::to_string(dspInputs) + "</paramCount>"));
        // One MIDI mapping per host input (the bypass included), one per output value.
        EXPECT_NE(std::string::npos, text.find("<settingCount>" + std::to_string(dspInputs + 1) + "</settingCount>"));
        EXPECT_NE(std::string::npos, text.find("<settingCount>" + std::to_string(dspOutputs) + "</settingCount>"));
    }

    // high and low are DSP input indexes stored beyond their range, above and below.
    void ExpectEveryValueReadsBack(int high, int low)
    {
        // Each parameter at a limit that is not its default.
        instance.params.GetAt(0).SetValue(1.0f);
        for (int i = 1; i < instance.params.GetCount(); ++i)
        {
            const auto& info = instance.params.GetAt(i).GetInfo();
            instance.params.GetAt(i).SetValue(info.GetDefault() != info.GetMax() ? info.GetMax() : info.GetMin());
        }
        const std::string document = Text(instance.internals);

        CInstance other(settings);
        Read(document, other.internals);
        EXPECT_EQ(instance.params.Values(), other.params.Values());

        // Missing values take their defaults, stored ones beyond the range its limits.
        const std::string highKey = "param" + std::to_string(high);
        const std::string lowKey = "param" + std::to_string(low);
        Read("<Preset><inputParams><" + highKey + ">1e30</" + highKey + "><" + lowKey + ">-1e30</" + lowKey +
                 "></inputParams></Preset>",
             other.internals);
        for (int i = 0; i < other.params.GetCount(); ++i)
        {
            const auto& info = other.params.GetAt(i).GetInfo();
            const float expected = i == high + 1 ? info.GetMax() : i == low + 1 ? info.GetMin() : info.GetDefault();
            EXPECT_EQ(expected, other.params.GetAt(i).GetValue()) << info.GetName();
        }
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    CInstance instance{settings};
};
