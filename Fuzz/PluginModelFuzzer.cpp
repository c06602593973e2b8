// Feeds arbitrary bytes to the plug-in model loader as the text of "model.model", with the
// connections of a Mono instance (its parameters, outputs, curves and MIDI settings exposed by
// id), ticks the model's timer, and round-trips the model's state: a model that loaded without
// errors writes its state, reads it back and writes the same text again.

#include "ModelFuzzSupport.h"

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/AudioPluginStaticSettings.h"
#include "Zelvo/Audio/Plugin/PluginModelObjects.h"
#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/Core/Capture.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Zelvo;
using namespace Zelvo::Audio::Plugin;

namespace {

// Folders that do not exist: no global settings, no factory bank, no model file of its own.
class CNowherePaths : public CAudioPluginFilePathsBase
{
public:
    CNowherePaths() { SetFolders("/nonexistent-plugin-data", "/nonexistent-plugin-user"); }
};

class CHostParam : public IPluginInputParam, public Core::CCapture
{
public:
    explicit CHostParam(const DataModel::Objects::IConstParamInfo& description)
        : info(description), value(description.GetDefault())
    {
    }
    Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    float GetValue() const override { return value; }
    void SetValue(float newValue) override
    {
        value = newValue;
        changed.Notify();
    }
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return info; }
    DataModel::Objects::IConstParamInfo& GetInfo() override { return info; }

private:
    DataModel::Objects::CParamInfo info;
    float value;
    Core::CEventProvider changed;
};

class CHostParams : public IPluginInputParams
{
public:
    explicit CHostParams(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
            params.push_back(std::make_unique<CHostParam>(infos.GetAt(i)));
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const IPluginInputParam& GetAt(int index) const override { return *params[static_cast<size_t>(index)]; }
    IPluginInputParam& GetAt(int index) override { return *params[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CHostParam>> params;
};

// One Mono instance for the whole run, connected once.
struct CMonoInstance
{
    CMonoInstance()
        : internals(CreatePluginFilter(), nullptr, &GetPluginProductInfo(), GetDefaultOutputRefreshRate(), &settings),
          params(internals.GetInputParamsInfo())
    {
        internals.Connect(&params, nullptr);
    }

    TAudioPluginConfig<CNowherePaths> settings;
    CAudioPluginInternalsBase internals;
    CHostParams params;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static CMonoInstance* instance = new CMonoInstance();
    CoreUtilities::CMemMessageLog log;
    ModelFuzz::CManualTimer timer;
    SkinEngine::CSkinModel model(&timer, nullptr, &log);
    const bool loaded = LoadPluginModelText("/nonexistent-plugin-data/Model/model.model",
                                            reinterpret_cast<const char*>(data), size, model,
                                            instance->internals.GetGUIConnections(), log, nullptr, nullptr, nullptr);
    for (int i = 0; i < instance->params.GetCount(); i += 7)
        instance->params.GetAt(i).SetValue(instance->params.GetAt(i).GetInfo().GetMax());
    timer.Tick();

    if (loaded && log.GetCount(Core::IMessageLog::eError) == 0)
        ModelFuzz::CheckStateRoundTrip(model);
    model.DestroyAll();
    return 0;
}
