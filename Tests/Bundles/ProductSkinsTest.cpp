// The product's default skins, built without a window over a plug-in instance of each variant:
// they build with no warning or error, their model holds the plug-in's objects, every DSP input
// is bound to a widget and every DSP output to a meter or a text; the variants' model files load.

#include "Bundles/ProductSkinTestSupport.h"

#include "Zelvo/SkinEngine/GUIBuilder/GUISkinData.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIFactory.h"
#include "Zelvo/SkinEngine/ModelFacets.h"

#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"
#include "System/PumpedInvoker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace ProductSkinsTests {

namespace {

using namespace ProductSkinTest;
using Zelvo::SkinEngine::CSkinModel;

// The window side of a skin without a view, its skin data on the test's timers.
class CHeadlessSkinWindow : public GUITest::CTestWidget, public virtual Zelvo::SkinEngine::ISkinWindow
{
public:
    explicit CHeadlessSkinWindow(Zelvo::Core::IMessageLog* log) : skinData(&timers, &invoker, log) {}

    bool Create(Zelvo::GUI::IWidgetBase&) override { return false; }
    bool CreateInNativeView(Zelvo::GUI::IWidget&) override { return false; }
    bool CreateInWindow(Zelvo::GUI::IWindow&) override { return false; }
    void SetAuthor(const char*) override {}
    void SetComment(const char*) override {}
    void SetName(const char*) override {}
    void SetLanguageVersion(const char*) override {}
    void SetEngineVersion(const char*) override {}
    void SetShowInfo(bool) override {}
    void SetShowWarnings(bool) override {}
    Zelvo::SkinEngine::ISkinUI* GetSkinUI() override { return &skinData; }
    void SetRefreshPriority(int) override {}
    bool IsLoaded() override { return false; }
    Zelvo::Core::IEventProvider* GetLoadedChangedEvent() override { return &loadedChanged; }
    void SetGraphics(Zelvo::Graphics::I2DGraphics* newGraphics) override { graphics.reset(newGraphics); }

    ZelvoTest::CFakeTimerProvider timers;
    // The plug-in model's proxies post to it from the model's thread.
    ZelvoTest::CPumpedInvoker invoker;
    Zelvo::SkinEngine::CGUISkinData skinData;
    Zelvo::Core::CEventProvider loadedChanged;
    std::unique_ptr<Zelvo::Graphics::I2DGraphics> graphics;
};

// One variant's skin built over its instance, as the plug-in GUI loads it: the constants as the
// skin's variables, pass 1, the plug-in's objects and actions, pass 2.
class CBuiltSkin
{
public:
    explicit CBuiltSkin(const CVariant& variant)
        : instance(variant), parser(&log), window(&log), factory(&log, parser, window, nullptr)
    {
    }
    ~CBuiltSkin() { window.skinData.Clear(); }

    bool Build()
    {
        if (!instance.assembled)
            return false;
        const std::string path = instance.SkinPath();
        Zelvo::Audio::Plugin::ExposePluginModelConstants(instance.Connections(),
                                                         factory.GetHandler().GetModelBuilder().GetVariables());
        if (!factory.PreParse(path.c_str()))
            return false;
        if (!exposure.Expose(instance.Connections(), Model()))
            return false;
        return factory.Parse(path.c_str());
    }
    CSkinModel& Model() { return window.skinData.GetSkinModel(); }

    CProductInstance instance;
    SkinUITest::CTestHostMaker hosts;
    Zelvo::CoreUtilities::CMemMessageLog log;
    Zelvo::SkinEngine::CSkinParser parser;
    CHeadlessSkinWindow window;
    Zelvo::SkinEngine::CSkinUIFactory factory;
    CPluginExposure exposure;
};

std::string Join(const std::vector<std::string>& lines)
{
    std::ostringstream text;
    for (const std::string& line : lines)
        text << line << "\n";
    return text.str();
}

class ProductSkinsTest : public ::testing::TestWithParam<CVariant>
{
};

TEST_P(ProductSkinsTest, TheDefaultSkinBuildsWithoutWarningsOverThePluginsObjects)
{
    CBuiltSkin skin(GetParam());
    ASSERT_TRUE(skin.instance.assembled) << skin.instance.assemblyError;
    EXPECT_TRUE(skin.Build()) << Join(SkinTest::Messages(skin.log));
    EXPECT_EQ(Join(Problems(skin.log)), "");

    // The plug-in's objects sit in the skin's model under their fixed ids.
    auto& objects = skin.Model().GetObjects();
    for (const char* id : {"dsp.input1", "dsp.output0", "dsp.output_curve0"})
        EXPECT_NE(nullptr, objects.Get(id)) << id;
    EXPECT_NE(nullptr, Zelvo::SkinEngine::GetParameterObject(objects, "dsp.input1", false));
    for (const char* id : kEditorActions)
        EXPECT_TRUE(skin.Model().GetExposure()->IsReferenced(id)) << id;
}

// Every DSP input is bound to a widget of the skin, every output to a meter or a text, every
// curve to a graph.
TEST_P(ProductSkinsTest, EveryParameterOutputAndCurveIsReachable)
{
    CBuiltSkin skin(GetParam());
    ASSERT_TRUE(skin.Build()) << Join(SkinTest::Messages(skin.log));
    const Zelvo::SkinEngine::ISkinModelExposure& exposure = *skin.Model().GetExposure();
    const std::unique_ptr<Zelvo::Audio::DSP::IFilter> dsp(GetParam().create());
    std::vector<std::string> unbound;
    const auto& inputs = dsp->GetInputParamsInfo();
    for (int i = 0; i < inputs.GetCount(); ++i)
    {
        const std::string id = "dsp.input" + std::to_string(i + 1);
        if (exposure.GetParamFlags(id.c_str()) == 0)
            unbound.push_back(id + " (" + inputs.GetAt(i).GetName() + ")");
    }
    const auto& outputs = dsp->GetOutputParamsInfo();
    for (int i = 0; i < outputs.GetCount(); ++i)
    {
        const std::string id = "dsp.output" + std::to_string(i);
        if (exposure.GetParamFlags(id.c_str()) == 0)
            unbound.push_back(id + " (" + outputs.GetAt(i).GetName() + ")");
    }
    for (int i = 0; i < dsp->GetCurvesInfo().GetCount(); ++i)
    {
        const std::string id = "dsp.output_curve" + std::to_string(i);
        if (exposure.GetCurveFlags(id.c_str()) == 0)
            unbound.push_back(id);
    }
    EXPECT_EQ(Join(unbound), "");
    // Nothing beyond the lists: a wrong stride would reach past them.
    EXPECT_EQ(0, exposure.GetParamFlags(("dsp.input" + std::to_string(inputs.GetCount() + 1)).c_str()));
    EXPECT_EQ(0, exposure.GetParamFlags(("dsp.output" + std::to_string(outputs.GetCount())).c_str()));
}

// What the plug-in model offers (its settings: the values saved with the state) has a control in
// the editor, bound through a proxy of the model's object under the model's name.
TEST_P(ProductSkinsTest, EverySettingOfThePluginModelHasAControl)
{
    CBuiltSkin skin(GetParam());
    ASSERT_TRUE(skin.Build()) << Join(SkinTest::Messages(skin.log));
    Zelvo::Audio::Plugin::CAudioPluginModel& pluginModel = skin.instance.internals.GetPluginModel();
    std::vector<std::string> settings;
    ZelvoTest::CFunctionCommand list([&] {
        const Zelvo::SkinEngine::ISkinModel& model = *pluginModel.GetModel();
        std::unique_ptr<Zelvo::Containers::IConstValueIterator<const char*>> ids(
            model.GetPersistentObjects().CreateIdIterator());
        for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
            settings.push_back(std::string(model.GetName()) + "." + ids->GetValue());
    });
    ASSERT_NE(nullptr, pluginModel.GetThread());
    ASSERT_TRUE(pluginModel.GetThread()->InvokeSync(&list, false));
    EXPECT_NE(settings.end(), std::find(settings.begin(), settings.end(), "tessel.exclusive_solo"));
    for (const std::string& id : settings)
    {
        EXPECT_NE(0, skin.Model().GetExposure()->GetParamFlags(id.c_str())) << id;
        EXPECT_NE(nullptr, Zelvo::SkinEngine::GetParameterObject(skin.Model().GetObjects(), id.c_str(), false)) << id;
    }
}

TEST_P(ProductSkinsTest, ThePluginModelReadsTheVariantsModelFiles)
{
    CProductInstance instance(GetParam());
    ASSERT_TRUE(instance.assembled) << instance.assemblyError;
    Zelvo::Audio::Plugin::CAudioPluginModel& model = instance.internals.GetPluginModel();
    EXPECT_NE(nullptr, model.GetModel()) << model.GetLoadMessages();
    EXPECT_NE(nullptr, model.GetSharedModel()) << model.GetLoadMessages();
    EXPECT_EQ("", model.GetLoadMessages());
}

INSTANTIATE_TEST_SUITE_P(Variants, ProductSkinsTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<CVariant>& info) { return std::string(info.param.name); });

} // namespace

} // namespace ProductSkinsTests
