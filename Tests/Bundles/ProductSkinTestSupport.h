#pragma once

// What the product skin tests share: each variant's data folder assembled as the build assembles
// it (Bundles/Shared/, then Bundles/<Variant>/, then the images drawn by the generator), a plug-in
// instance of the variant's DSP over that folder, and the plug-in's side of loading a skin: the
// objects the skin refers to and the editor's actions in its model.

#include "Dual/DualVantoMixer.h"
#include "MixerCore/ProductDefinition.h"
#include "Mono/VantoMixer.h"
#include "SkinArt.h"
#include "Stereo/StereoVantoMixer.h"

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/PluginModelObjects.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/ProductInfo.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Audio/Plugin/PluginInstanceSupport.h"
#include "Support/TestStreams.h"
#include "SkinEngine/SkinTestSupport.h"
#include "System/SystemTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ProductSkinTest {

struct CVariant
{
    const char* name;
    Zelvo::Audio::DSP::IFilter* (*create)();
    // The name the bundle gives its instances (the DSP chain's own is "Tessel Mixer"): factory
    // presets are applied only to the product they name.
    const char* productName;
};

// Test names show the variant, not the record's bytes.
inline void PrintTo(const CVariant& variant, std::ostream* stream)
{
    *stream << variant.name;
}

const CVariant kVariants[] = {
    {"Mono", &PluginsFilters::CreateMixer<PluginsFilters::CVantoMixer>,
     Zelvo::DataModel::Objects::ProductTexts::MonoName()},
    {"Dual", &PluginsFilters::CreateMixer<PluginsFilters::CDualVantoMixer>,
     Zelvo::DataModel::Objects::ProductTexts::DualName()},
    {"Stereo", &PluginsFilters::CreateMixer<PluginsFilters::CStereoVantoMixer>,
     Zelvo::DataModel::Objects::ProductTexts::StereoName()}};

// The editor's actions that the plug-in GUI offers a skin.
const char* const kEditorActions[] = {"OpenMenu", "Undo", "Redo"};

inline std::string SourceFolder()
{
    const char* source = std::getenv("ZELVO_SOURCE_DIR");
    return source != nullptr ? source : "";
}

// The host's output parameters, as the adapter connects them (the Objective-C++ tests cannot
// include the plug-in model tests' kit, which names a variable "id").
class CHostOutputs : public Zelvo::Audio::Plugin::IPluginOutputParams
{
public:
    explicit CHostOutputs(const Zelvo::Containers::IConstVector<Zelvo::DataModel::Objects::IConstParamInfo>& infos)
        : params(infos)
    {
    }
    int GetCount() const override { return params.GetCount(); }
    const Zelvo::Audio::Plugin::IPluginOutputParam& GetAt(int index) const override { return params.GetAt(index); }
    Zelvo::Audio::Plugin::IPluginOutputParam& GetAt(int index) override { return params.GetAt(index); }
    void Set(int index, float value) { params.GetAt(index).SetValue(value); }

private:
    PluginTest::CHostParams params;
};

// Copies the variant's data files into data and draws the images; false (with the reason) when
// a step failed.
inline bool AssembleDataFolder(const std::string& data, const char* variant, std::string& error)
{
    namespace fs = std::filesystem;
    const fs::path bundles = fs::path(SourceFolder()) / "Bundles";
    std::error_code code;
    for (const fs::path& from : {bundles / "Shared", bundles / variant})
    {
        fs::copy(from, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing, code);
        if (code)
        {
            error = "cannot copy " + from.string() + ": " + code.message();
            return false;
        }
    }
    const std::string images = data + "/Skins/Images";
    fs::create_directories(images, code);
    return TesselSkinArt::WriteAll(images, error);
}

// An instance of a variant as the host adapter makes one, over the assembled data folder: its
// plug-in model has read the variant's "Model/model.model" and "Model/shared.model". Params are
// the host's input parameters.
template <class Params>
class TProductInstance
{
public:
    explicit TProductInstance(const CVariant& variant)
        : assembled(AssembleDataFolder(folders.data, variant.name, assemblyError)),
          dsp(variant.create()),
          description(variant.productName, Zelvo::DataModel::Objects::ProductTexts::Version(),
                      Zelvo::DataModel::Objects::ProductTexts::Copyright(),
                      Zelvo::DataModel::Objects::ProductTexts::WebAddress()),
          internals(dsp, nullptr, &description, 50.0, &settings),
          params(internals.GetInputParamsInfo()),
          outputs(internals.GetOutputParamsInfo())
    {
        internals.Connect(&params, &outputs);
    }
    ~TProductInstance() { internals.Disconnect(); }

    const Zelvo::Audio::Plugin::IPluginGUIConnections& Connections() { return internals.GetGUIConnections(); }

    // White noise at -6 dBFS through the instance as the host adapter renders it, in blocks of 512
    // frames at 48 kHz: the master bypass over the DSP, then, when due, the DSP's outputs to the
    // host's output parameters and the curves published.
    void RenderNoise(int blocks)
    {
        const int frames = 512;
        internals.Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
        const int channels = dsp->GetProcessInfo().GetInputs().GetCount();
        std::minstd_rand random(1);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int b = 0; b < blocks; ++b)
        {
            std::vector<std::vector<float>> input(static_cast<std::size_t>(channels), std::vector<float>(frames));
            for (auto& channel : input)
                for (float& sample : channel)
                    sample = noise(random);
            CTestStreams in(input);
            CTestStreams out(channels, frames);
            Zelvo::Audio::DSP::CProcessBlock block;
            block.inputs = &in.Set();
            block.outputs = &out.Set();
            block.frames = frames;
            internals.GetBypassManager().Process(*dsp, block);
            internals.AdvanceOutputTime(frames);
            Zelvo::Audio::DSP::IOutputDataSync& timing = internals.GetOutputDataSync();
            if (!timing.IsDue())
                continue;
            timing.Reset();
            dsp->UpdateOutputs();
            const auto& values = dsp->GetOutputParamsValues();
            for (int i = 0; i < values.GetCount() && i < outputs.GetCount(); ++i)
                outputs.Set(i, values.GetValue(i));
            internals.UpdateOutputCaptureFactories();
        }
    }
    std::string SkinPath() const { return folders.data + "/Skins/default.xml"; }

    PluginTest::CPluginFolders folders;
    std::string assemblyError;
    bool assembled;
    PluginTest::CTestStaticSettings settings;
    Zelvo::Audio::DSP::IFilter* dsp;
    // The bundle's description of itself.
    Zelvo::DataModel::Objects::CProductInfo description;
    Zelvo::Audio::Plugin::CAudioPluginInternalsBase internals;
    Params params;
    CHostOutputs outputs;
};

typedef TProductInstance<PluginTest::CHostParams> CProductInstance;

// After pass 1: the plug-in's objects the skin refers to, the plug-in model's through proxies, and
// stand-ins of the editor's actions (the plug-in GUI registers its own), each counting its runs;
// Undo and Redo disabled, as with a history that holds nothing yet.
class CPluginExposure
{
public:
    bool Expose(const Zelvo::Audio::Plugin::IPluginGUIConnections& connections, Zelvo::SkinEngine::CSkinModel& model)
    {
        bool result = Zelvo::Audio::Plugin::ExposePluginModelObjects(connections, model, model.GetExposure(), &edited,
                                                                      &edited, nullptr, nullptr);
        if (Zelvo::Audio::Plugin::IAudioPluginModel* pluginModel = connections.GetPluginModel())
            result = pluginModel->PublishModels(model, model.GetExposure()) && result;
        for (const char* id : kEditorActions)
        {
            if (!model.GetExposure()->IsReferenced(id))
                continue;
            auto* action = new Zelvo::DataModel::Objects::CAction(&actionRuns, 0);
            action->SetEnabled(std::string(id) == "OpenMenu");
            result = model.RegisterAction(id, action, 1) && result;
        }
        return result;
    }

    ZelvoTest::CCountingCommand edited;
    ZelvoTest::CCountingCommand actionRuns;
};

// The warnings and errors of a log, "E: text" or "W: text".
inline std::vector<std::string> Problems(const Zelvo::CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::string> problems;
    for (const std::string& message : SkinTest::Messages(log))
    {
        if (message.rfind("I: ", 0) != 0)
            problems.push_back(message);
    }
    return problems;
}

} // namespace ProductSkinTest
