#pragma once

// What the product skin tests share: each variant's data folder assembled as the build assembles
// it (Bundles/Shared/, then Bundles/<Variant>/, then the images drawn by the generator), a plug-in
// instance of the variant's DSP over that folder, and the plug-in's side of loading a skin: the
// constants as variables of the skin's parser, the objects the skin refers to and the editor's
// actions in its model.

#include "Dual/DualVantoMixer.h"
#include "MixerCore/ProductDefinition.h"
#include "Mono/VantoMixer.h"
#include "SkinArt.h"
#include "Stereo/StereoVantoMixer.h"

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/PluginModelObjects.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/SkinEngine/SkinParser.h"

#include "Audio/Plugin/PluginModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "System/SystemTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ProductSkinTest {

struct CVariant
{
    const char* name;
    Zelvo::Audio::DSP::IFilter* (*create)();
};

const CVariant kVariants[] = {{"Mono", &PluginsFilters::CreateMixer<PluginsFilters::CVantoMixer>},
                              {"Dual", &PluginsFilters::CreateMixer<PluginsFilters::CDualVantoMixer>},
                              {"Stereo", &PluginsFilters::CreateMixer<PluginsFilters::CStereoVantoMixer>}};

// The editor's actions that the plug-in GUI offers a skin.
const char* const kEditorActions[] = {"OpenMenu", "Undo", "Redo"};

inline std::string SourceFolder()
{
    const char* source = std::getenv("ZELVO_SOURCE_DIR");
    return source != nullptr ? source : "";
}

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
// plug-in model has read the variant's "Model/model.model" and "Model/shared.model".
class CProductInstance
{
public:
    explicit CProductInstance(const CVariant& variant)
        : assembled(AssembleDataFolder(folders.data, variant.name, assemblyError)),
          dsp(variant.create()),
          internals(dsp, nullptr, &dsp->GetProductInfo(), 50.0, &settings),
          params(internals.GetInputParamsInfo()),
          outputs(internals.GetOutputParamsInfo())
    {
        internals.Connect(&params, &outputs);
    }
    ~CProductInstance() { internals.Disconnect(); }

    const Zelvo::Audio::Plugin::IPluginGUIConnections& Connections() { return internals.GetGUIConnections(); }
    std::string SkinPath() const { return folders.data + "/Skins/default.xml"; }

    PluginTest::CPluginFolders folders;
    std::string assemblyError;
    bool assembled;
    PluginTest::CTestStaticSettings settings;
    Zelvo::Audio::DSP::IFilter* dsp;
    Zelvo::Audio::Plugin::CAudioPluginInternalsBase internals;
    PluginTest::CHostParams params;
    PluginTest::CHostOutputs outputs;
};

// The plug-in constants as variables of the parser, for the skin's next parse.
inline void SetPluginConstants(const Zelvo::Audio::Plugin::IPluginGUIConnections& connections,
                               Zelvo::SkinEngine::CSkinParser& parser)
{
    Zelvo::Containers::CNamedAttributes variables;
    Zelvo::Audio::Plugin::ExposePluginModelConstants(connections, variables);
    std::unique_ptr<Zelvo::Containers::IConstValueIterator<const char*>> names(variables.CreateNamesIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        parser.SetVariable(names->GetValue(), variables.GetValue(names->GetValue()));
}

// After pass 1: the plug-in's objects the skin refers to, and stand-ins of the editor's actions
// (the plug-in GUI registers its own), each counting its runs.
class CPluginExposure
{
public:
    bool Expose(const Zelvo::Audio::Plugin::IPluginGUIConnections& connections, Zelvo::SkinEngine::CSkinModel& model)
    {
        bool result = Zelvo::Audio::Plugin::ExposePluginModelObjects(connections, model, model.GetExposure(), &edited,
                                                                      &edited, nullptr, nullptr);
        for (const char* id : kEditorActions)
        {
            if (model.GetExposure()->IsReferenced(id))
                result = model.RegisterAction(id, new Zelvo::DataModel::Objects::CAction(&actionRuns, 0), 1) && result;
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
