// The model file the Mono deliverable ships over its parameters: an exclusive-solo group over every
// band's Solo, switched by a persistent parameter of the model, driven through the host's
// parameters.

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Audio/Plugin/PluginModelTestSupport.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace MonoPluginModelTests {

using namespace Zelvo::Audio::Plugin;

namespace {

// Generous: the model thread may wait long for a turn on a busy machine.
const int kWaitMs = 60000;

// A Mono instance as the host adapter builds one, with host parameters that keep their values.
struct CMonoInstance
{
    explicit CMonoInstance(IAudioPluginStaticSettings& settings)
        : internals(CreatePluginFilter(), CreatePluginGUI(), &GetPluginProductInfo(), GetDefaultOutputRefreshRate(),
                    &settings),
          params(internals.GetInputParamsInfo())
    {
        internals.Connect(&params, nullptr);
        internals.GetPluginModel().GetChangeEvent().AddListener(&changes);
    }
    ~CMonoInstance()
    {
        internals.GetPluginModel().GetChangeEvent().RemoveListener(&changes);
        internals.Disconnect();
    }

    CAudioPluginModel& Model() { return internals.GetPluginModel(); }

    // Sets a host parameter and waits until the model's tick has taken it and run what it drives.
    void SetAndSettle(int index, float value)
    {
        const int before = changes.count;
        params.GetAt(index).SetValue(value);
        EXPECT_TRUE(ZelvoTest::WaitUntil([&] { return changes.count > before; }, kWaitMs));
        Barrier();
    }

    // Returns once everything the model's thread was running has finished.
    void Barrier()
    {
        ZelvoTest::CFunctionCommand nothing;
        Model().GetThread()->InvokeSync(&nothing, false);
    }

    void SetModelParam(const char* id, float value)
    {
        ZelvoTest::CFunctionCommand set([&] {
            PluginTest::Find<Zelvo::SkinEngine::IParamObject>(Model().GetModel()->GetObjects(), id)->SetValue(value);
        });
        Model().GetThread()->InvokeSync(&set, false);
    }

    float ModelParam(const char* id)
    {
        float value = -1.0f;
        ZelvoTest::CFunctionCommand get([&] {
            value = PluginTest::Find<Zelvo::SkinEngine::IConstParamObject>(Model().GetModel()->GetObjects(), id)
                        ->GetValue();
        });
        Model().GetThread()->InvokeSync(&get, false);
        return value;
    }

    CAudioPluginInternalsBase internals;
    PluginTest::CHostParams params;
    ZelvoTest::CCountingCommand changes;
};

class MonoPluginModelTest : public ::testing::Test
{
protected:
    int IndexOf(const std::string& name)
    {
        CMonoInstance probe(settings);
        const auto& infos = probe.internals.GetInputParamsInfo();
        for (int i = 0; i < infos.GetCount(); ++i)
        {
            if (name == infos.GetAt(i).GetName())
                return i;
        }
        ADD_FAILURE() << name;
        return 0;
    }

    // The model Mono ships (every band's Solo in one group: switching one on switches the others
    // off), with its group switched on from the start; false when it is not the model of these
    // bands' Solos.
    bool WriteShippedModel()
    {
        std::string solos;
        for (int band = 1; band <= 7; ++band)
            solos += (band > 1 ? ";" : "") + std::string("dsp.input") + std::to_string(IndexOf("B" + std::to_string(band) + " Solo"));
        const char* source = std::getenv("ZELVO_SOURCE_DIR");
        std::ifstream file(std::string(source != nullptr ? source : ".") + "/Bundles/Mono/Model/model.model");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string off = "id=\"exclusive_solo\" type=\"enumeration\" enum_values=\"Off;On\" default=\"0\"";
        const std::size_t setting = text.find(off);
        if (text.find("from=\"" + solos + "\" to=\"" + solos + "\"") == std::string::npos || setting == std::string::npos)
            return false;
        text.replace(setting, off.size(), "id=\"exclusive_solo\" type=\"enumeration\" enum_values=\"Off;On\" default=\"1\"");
        PluginTest::WriteModelText(PluginTest::ModelFile(folders), text);
        return true;
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
};

TEST_F(MonoPluginModelTest, TheExclusiveSoloGroupFollowsItsSwitchAndTravelsWithTheState)
{
    const int band2 = IndexOf("B2 Solo");
    const int band3 = IndexOf("B3 Solo");
    ASSERT_TRUE(WriteShippedModel()) << "ZELVO_SOURCE_DIR names no source folder with the Mono model of these Solos";
    CMonoInstance instance(settings);
    ASSERT_NE(nullptr, instance.Model().GetModel()) << instance.Model().GetLoadMessages();
    EXPECT_EQ(1.0f, instance.ModelParam("exclusive_solo"));

    instance.SetAndSettle(band2, 1.0f);
    instance.SetAndSettle(band3, 1.0f);
    // The test's host parameters keep the -1 written to switch band 2 off; the host's would clamp it.
    EXPECT_TRUE(ZelvoTest::WaitUntil([&] { return instance.params.GetAt(band2).GetValue() <= 0.0f; }, kWaitMs));
    EXPECT_EQ(1.0f, instance.params.GetAt(band3).GetValue());

    // A Solo is on from 0.5, as its text "On" says: band 2 at 0.5 releases band 3.
    instance.SetAndSettle(band2, 0.5f);
    EXPECT_TRUE(ZelvoTest::WaitUntil([&] { return instance.params.GetAt(band3).GetValue() <= 0.0f; }, kWaitMs));
    EXPECT_EQ(0.5f, instance.params.GetAt(band2).GetValue());

    instance.SetModelParam("exclusive_solo", 0.0f);
    instance.SetAndSettle(band3, 1.0f);
    instance.SetAndSettle(band2, 1.0f);
    EXPECT_EQ(1.0f, instance.params.GetAt(band2).GetValue());
    EXPECT_EQ(1.0f, instance.params.GetAt(band3).GetValue());

    const std::string saved = PluginTest::XmlText(instance.internals, "Preset");
    const std::size_t model = saved.find("<model>");
    ASSERT_NE(std::string::npos, model) << saved;
    EXPECT_NE(std::string::npos, saved.find("<tessel>", model)) << saved;

    CMonoInstance restored(settings);
    EXPECT_EQ(1.0f, restored.ModelParam("exclusive_solo"));
    Zelvo::Serialization::CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
    ASSERT_TRUE(xml.Parse(saved.c_str(), static_cast<int>(saved.size())));
    EXPECT_TRUE(restored.internals.DeSerialize(xml));
    EXPECT_EQ(0.0f, restored.ModelParam("exclusive_solo"));
}

} // namespace

} // namespace MonoPluginModelTests
