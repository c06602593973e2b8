// Presets carried from one product to another. A state document sets the parameters by position,
// so that a preset of the Dual mixer read into the Mono one would set Mono's bands, crossovers and
// master from values meant for Dual's. Each product's editor (the skin editor over the product's
// own DSP and description, as its bundle makes it) takes the preset files and the factory banks of
// each product: its own load, the others' are refused with the reason and change nothing, also as
// they were saved before presets named their product (then their parameter count tells them).

#include "Dual/DualVantoMixer.h"
#include "MixerCore/ProductDefinition.h"
#include "Mono/VantoMixer.h"
#include "Stereo/StereoVantoMixer.h"

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"

#include "Audio/Plugin/GUI/MenuTestSupport.h"
#include "Audio/Plugin/PluginInstanceSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace PresetsAcrossProductsTests {

namespace {

using namespace Zelvo::DataModel::Objects;
using MenuTest::CScriptedUser;

struct SProduct
{
    const char* variant;
    const char* name;
    Zelvo::Audio::DSP::IFilter* (*create)();
    // The DSP's inputs, as "paramCount" holds them: three different counts.
    int paramCount;
};

const SProduct kProducts[] = {
    {"Mono", ProductTexts::MonoName(), &PluginsFilters::CreateMixer<PluginsFilters::CVantoMixer>, 51},
    {"Dual", ProductTexts::DualName(), &PluginsFilters::CreateMixer<PluginsFilters::CDualVantoMixer>, 92},
    {"Stereo", ProductTexts::StereoName(), &PluginsFilters::CreateMixer<PluginsFilters::CStereoVantoMixer>, 66},
};

std::string ShippedBank(const SProduct& product)
{
    const char* source = std::getenv("ZELVO_SOURCE_DIR");
    return PluginTest::ReadFile(std::string(source != nullptr ? source : "") + "/Bundles/" + product.variant
                                + "/Presets/factory.presets");
}

// The document as saved before presets named their product.
std::string WithoutProduct(const std::string& document)
{
    return std::regex_replace(document, std::regex(" *<product>[^<]*</product>\n?"), "");
}

// An instance of a product as its bundle makes one (its DSP, its description, the skin editor),
// with the factory bank given, connected to host parameters, its history holding one state.
class CProductEditor
{
public:
    CProductEditor(const SProduct& product, const std::string& bank)
        : description(product.name, ProductTexts::Version(), ProductTexts::Copyright(), ProductTexts::WebAddress())
    {
        PluginTest::WriteFile(folders.FactoryBank(), bank);
        gui = new Zelvo::Audio::Plugin::CAudioPluginSkinGUI();
        instance = std::make_unique<Zelvo::Audio::Plugin::CAudioPluginInternalsBase>(product.create(), gui, &description,
                                                                                       50.0, &settings);
        params = std::make_unique<PluginTest::CHostParams>(instance->GetInputParamsInfo());
        instance->Connect(params.get(), nullptr);
        EXPECT_EQ(product.paramCount, params->GetCount() - 1) << product.variant;
        instance->GetHistory().Clear();
        instance->GetHistory().UpdateState();
    }

    std::string StateText() const { return PluginTest::XmlText(*instance, "Preset"); }
    int UndoSteps()
    {
        int steps = 0;
        for (; instance->GetHistory().CanUndo(); ++steps)
            instance->GetHistory().Undo();
        for (int i = 0; i < steps; ++i)
            instance->GetHistory().Redo();
        return steps;
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    CProductInfo description;
    Zelvo::Audio::Plugin::CAudioPluginSkinGUI* gui = nullptr; // owned by the instance
    std::unique_ptr<Zelvo::Audio::Plugin::CAudioPluginInternalsBase> instance;
    std::unique_ptr<PluginTest::CHostParams> params;
};

std::string Refusal(const SProduct& from, const SProduct& into, bool named)
{
    return named ? std::string("it was saved by ") + from.name + ", and this is " + into.name
                 : "it was saved by another plug-in: it holds " + std::to_string(from.paramCount)
                       + " parameters and this plug-in has " + std::to_string(into.paramCount);
}

TEST(PresetsAcrossProducts, APresetFileLoadsIntoItsOwnProductOnly)
{
    CScriptedUser user;
    PluginTest::CTemporaryFolder folder;
    for (const SProduct& from : kProducts)
    {
        // A preset of values unlike the defaults: the product's own second factory preset, saved.
        CProductEditor saver(from, ShippedBank(from));
        saver.gui->LoadFactoryPreset(1);
        const std::vector<float> saved = saver.params->Values();
        const std::string named = folder / (std::string(from.variant) + ".preset");
        user.Answer(named.c_str());
        saver.gui->SavePresetFile();
        ASSERT_EQ(std::vector<std::string>{}, CScriptedUser::Boxes());
        const std::string older = folder / (std::string(from.variant) + " older.preset");
        PluginTest::WriteFile(older, WithoutProduct(PluginTest::ReadFile(named)));
        ASSERT_EQ(std::string::npos, PluginTest::ReadFile(older).find("product"));

        for (const SProduct& into : kProducts)
            for (const bool withName : {true, false})
            {
                SCOPED_TRACE(std::string(from.variant) + " into " + into.variant + (withName ? "" : ", saved unnamed"));
                const std::string& path = withName ? named : older;
                CProductEditor loader(into, ShippedBank(into));
                const std::string before = loader.StateText();
                user.Answer(path.c_str());
                loader.gui->LoadPresetFile();
                if (&from == &into)
                {
                    EXPECT_EQ(std::vector<std::string>{}, CScriptedUser::Boxes());
                    EXPECT_EQ(saved, loader.params->Values());
                    EXPECT_EQ(1, loader.UndoSteps());
                    continue;
                }
                // A sound preset, of another product: the reason alone, not that the file is invalid.
                EXPECT_EQ(std::vector<std::string>{"error: Load Preset Error|Could not load preset file.\n\n\"" + path + "\": "
                                                   + Refusal(from, into, withName) + "."},
                          CScriptedUser::Boxes());
                EXPECT_EQ(before, loader.StateText());
                EXPECT_EQ(0, loader.UndoSteps());
            }
    }
}

// A bank put into another product's data folder: its presets are listed, but refused when chosen.
TEST(PresetsAcrossProducts, AFactoryBankAppliesToItsOwnProductOnly)
{
    CScriptedUser user;
    for (const SProduct& from : kProducts)
        for (const bool withName : {true, false})
        {
            const std::string shipped = ShippedBank(from);
            const std::string bank = withName ? shipped : WithoutProduct(shipped);
            ASSERT_EQ(withName, bank.find("<product>") != std::string::npos);
            for (const SProduct& into : kProducts)
            {
                SCOPED_TRACE(std::string(from.variant) + "'s bank in " + into.variant + (withName ? "" : ", unnamed"));
                CProductEditor editor(into, bank);
                ASSERT_LT(1, editor.instance->GetPresets().GetCount());
                const std::string preset = editor.instance->GetPresets().GetAt(1).GetName();
                const std::string before = editor.StateText();
                editor.gui->LoadFactoryPreset(1);
                if (&from == &into)
                {
                    EXPECT_EQ(std::vector<std::string>{}, CScriptedUser::Boxes());
                    EXPECT_EQ(preset, editor.instance->GetProgramName());
                    EXPECT_EQ(1, editor.UndoSteps());
                    continue;
                }
                EXPECT_EQ(std::vector<std::string>{"error: Load Preset Error|Could not load the factory preset \"" + preset
                                                   + "\": " + Refusal(from, into, withName) + "."},
                          CScriptedUser::Boxes());
                EXPECT_EQ(before, editor.StateText());
                EXPECT_EQ(0, editor.UndoSteps());
            }
        }
}

} // namespace

} // namespace PresetsAcrossProductsTests
