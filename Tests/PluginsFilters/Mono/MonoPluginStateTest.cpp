#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include "Audio/Plugin/PluginInstanceSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Zelvo::Audio::Plugin;
using PluginTest::CHostParams;

namespace {

// A Mono instance as the host adapter builds one, connected to host parameters.
class CMonoStateTest : public ::testing::Test
{
protected:
    struct CInstance
    {
        explicit CInstance(IAudioPluginStaticSettings& settings)
            : internals(CreatePluginFilter(), CreatePluginGUI(), &GetPluginProductInfo(), GetDefaultOutputRefreshRate(),
                        &settings),
              params(internals.GetInputParamsInfo())
        {
            internals.Connect(&params, nullptr);
        }

        CAudioPluginInternalsBase internals;
        CHostParams params;
    };

    static std::string Text(const CAudioPluginInternalsBase& internals)
    {
        return PluginTest::XmlText(internals, "Preset");
    }
    static void Read(const std::string& document, CAudioPluginInternalsBase& into)
    {
        Zelvo::Serialization::CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
        ASSERT_TRUE(xml.Parse(document.c_str(), static_cast<int>(document.size())));
        EXPECT_TRUE(into.DeSerialize(xml));
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    CInstance mono{settings};
};

TEST_F(CMonoStateTest, TheDocumentStoresThe51ParametersOfTheMonoDSP)
{
    ASSERT_NE(nullptr, mono.internals.GetGUI());
    ASSERT_EQ(52, mono.params.GetCount());
    mono.internals.GetMIDIInputDefault().SetValue(false);
    mono.internals.GetMIDIOutputDefault().SetValue(false);
    mono.internals.GetAutomationOutputDefault().SetValue(false);

    PluginTest::CKeyRecorder recorder;
    EXPECT_TRUE(mono.internals.Serialize(recorder));
    const std::vector<std::string> keys = {
        "version:int",         "progName:string",        "bypass:float",         "inputParams{}",
        "MIDIInputDefault:bool", "MIDIInputSettings{}",  "MIDIOutputDefault:bool", "MIDIOutputSettings{}",
        "GUI{}",               "model{}",                "AutomationOutputDefault:bool", "AutomationOutputSettings{}",
    };
    EXPECT_EQ(keys, PluginTest::TopLevelKeys(recorder));
    std::string params = "paramCount:int";
    for (int i = 0; i <= 50; ++i)
        params += " param" + std::to_string(i) + ":float";
    EXPECT_EQ(params, PluginTest::ObjectKeys(recorder, "inputParams"));

    const std::string text = Text(mono.internals);
    EXPECT_NE(std::string::npos, text.find("<paramCount>51</paramCount>"));
    // One MIDI mapping per host input (the bypass included), one per output value.
    EXPECT_NE(std::string::npos, text.find("<settingCount>52</settingCount>"));
    EXPECT_NE(std::string::npos, text.find("<settingCount>24</settingCount>"));
}

TEST_F(CMonoStateTest, EveryValueReadsBackIntoAnotherInstanceOrTakesItsDefaultOrRange)
{
    // Each parameter at a limit that is not its default.
    mono.params.GetAt(0).SetValue(1.0f);
    for (int i = 1; i < mono.params.GetCount(); ++i)
    {
        const auto& info = mono.params.GetAt(i).GetInfo();
        mono.params.GetAt(i).SetValue(info.GetDefault() != info.GetMax() ? info.GetMax() : info.GetMin());
    }
    const std::string document = Text(mono.internals);

    CInstance other(settings);
    Read(document, other.internals);
    EXPECT_EQ(mono.params.Values(), other.params.Values());

    // Missing values take their defaults, stored ones beyond the range its limits.
    Read("<Preset><inputParams><param3>1e30</param3><param50>-1e30</param50></inputParams></Preset>",
         other.internals);
    for (int i = 0; i < other.params.GetCount(); ++i)
    {
        const auto& info = other.params.GetAt(i).GetInfo();
        const float expected = i == 4 ? info.GetMax() : i == 51 ? info.GetMin() : info.GetDefault();
        EXPECT_EQ(expected, other.params.GetAt(i).GetValue()) << info.GetName();
    }
}

} // namespace
