#pragma once

// What the plug-in model tests share: an instance of the plug-in layer over the fake DSP,
// connected to host inputs and outputs of the test's own, and model files written into its data
// folder.

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Runtime/DynamicObjectsDictionary.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include "Audio/Plugin/PluginInstanceSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PluginTest {

// The host's output parameters: values the test sets, seen read-only by the plug-in.
template <class Params>
class THostOutputs : public Zelvo::Audio::Plugin::IPluginOutputParams
{
public:
    explicit THostOutputs(const Zelvo::Containers::IConstVector<Zelvo::DataModel::Objects::IConstParamInfo>& infos)
        : params(infos)
    {
    }
    int GetCount() const override { return params.GetCount(); }
    const Zelvo::Audio::Plugin::IPluginOutputParam& GetAt(int index) const override { return params.GetAt(index); }
    Zelvo::Audio::Plugin::IPluginOutputParam& GetAt(int index) override { return params.GetAt(index); }
    Zelvo::Audio::Plugin::IPluginInputParam& Writable(int index) { return params.GetAt(index); }

private:
    Params params;
};

typedef THostOutputs<CHostParams> CHostOutputs;

// An instance of the fake DSP (6 inputs, 3 outputs, 1 curve, 1 text) connected to host
// parameters; its model file is whatever the data folder holds when it is connected.
struct CModelInstance
{
    explicit CModelInstance(CTestStaticSettings& settings, int inputs = 6)
        : dsp(new CFakeDSP(inputs, 3, 1, 1)),
          internals(dsp, nullptr, nullptr, 50.0, &settings),
          hostInputs(internals.GetInputParamsInfo()),
          hostOutputs(internals.GetOutputParamsInfo())
    {
    }
    // The host adapter's order: the model and the GUI let go of the host's parameters first.
    ~CModelInstance() { internals.Disconnect(); }
    void Connect() { internals.Connect(&hostInputs, &hostOutputs); }
    Zelvo::Audio::Plugin::CAudioPluginModel& Model() { return internals.GetPluginModel(); }

    CFakeDSP* dsp;
    Zelvo::Audio::Plugin::CAudioPluginInternalsBase internals;
    CHostParams hostInputs;
    CHostOutputs hostOutputs;
};

// Writes content to path, making the folders on the way.
inline void WriteModelText(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ModelFile(const CPluginFolders& folders)
{
    return folders.data + "/Model/model.model";
}

inline std::string SharedModelFile(const CPluginFolders& folders)
{
    return folders.data + "/Model/shared.model";
}

// The ids of a dictionary that start with prefix, in order.
inline std::vector<std::string> IdsStartingWith(const Zelvo::Runtime::IDynamicObjectsDictionary& dictionary,
                                                const std::string& prefix)
{
    std::vector<std::string> ids;
    std::unique_ptr<Zelvo::Containers::IConstValueIterator<const char*>> iterator(dictionary.CreateIdIterator());
    for (iterator->GoToFirst(); !iterator->IsEnd(); iterator->GoToNext())
    {
        const std::string name = iterator->GetValue();
        if (name.rfind(prefix, 0) == 0)
            ids.push_back(name);
    }
    return ids;
}

// The facet I of the object registered under name, or null. (No parameter is called "id": the
// Objective-C++ tests include this kit too.)
template <class I>
I* Find(Zelvo::Runtime::IDynamicObjectsDictionary& dictionary, const char* name)
{
    Zelvo::Runtime::IDynamicObject* object = dictionary.Get(name);
    return object != nullptr ? Zelvo::SkinEngine::GetFacet<I>(*object) : nullptr;
}

} // namespace PluginTest
