/*
 * Loads a plug-in's model file, and a second model shared between instances, and keeps both on a
 * message loop thread. Connect copies the connection record, makes sure the shared model is there,
 * then replaces the instance's own model in one request to that thread, which the caller waits
 * for. Loading, unloading, saving, restoring and catching up all run there, so they cannot
 * overlap. Shared models live in a registry that counts the instances using each file and deletes
 * a model with its last user. A file that fails to load is reported and the plug-in runs on
 * without that model.
 */
#include "Zelvo/Audio/Plugin/AudioPluginModel.h"

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/PluginFileNotes.h"
#include "Zelvo/Audio/Plugin/PluginModelObjects.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zelvo/Serialization/XmlValueText.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"
#include "Zelvo/SkinEngine/ModelPublishing.h"
#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <map>
#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

// The entry name of the saved model state when the model has no name that can serve as an XML
// element.
const char* const kDefaultStateKey = "model";
// A broken file can hold thousands of errors: the report shows the first ones.
const int kReportedErrors = 20;

// The member pointer selects which file to ask for. The result is a fresh copy that the caller
// must take over.
char* CopyPath(const IAudioPluginDataPath* dataPath, const char* (IAudioPluginDataPath::*file)() const)
{
    return CoreUtilities::DuplicateText(dataPath != nullptr ? (dataPath->*file)() : "");
}

std::string PathOf(const IPluginGUIConnections& connections, const char* (IAudioPluginDataPath::*file)() const)
{
    const IAudioPluginDataPath* dataPath = connections.GetDataPath();
    const char* path = dataPath != nullptr ? (dataPath->*file)() : nullptr;
    // A std::string must not be built from a null pointer, so a missing path becomes an empty one,
    // which Connect reads as no file configured.
    return path != nullptr ? path : "";
}

// The shared models of the bundle by file path; touched only on the loop thread.
struct CSharedEntry
{
    std::unique_ptr<SkinEngine::CSkinModel> model;
    // The number of plug-in models holding this entry: 1 when it is created, and the entry is
    // erased when it falls to 0.
    int references = 0;
};

std::map<std::string, CSharedEntry>& SharedModels()
{
    // One registry serves all instances in the process that share this code. It has no lock, so
    // any new access must also go through the loop thread.
    static std::map<std::string, CSharedEntry> registry;
    return registry;
}

template <class F>
class TLambdaCommand : public Core::ICommand
{
public:
    // Keeps a reference to the function, not a copy. That holds only because the caller waits in
    // InvokeSync until the command has run; a queued call would outlive it.
    explicit TLambdaCommand(F& function) : function(function) {}
    void Execute() override { function(); }

private:
    F& function;
};

// The errors of a failed load, each on a line, the first kReportedErrors of them.
std::string ErrorLines(const CoreUtilities::CMemMessageLog& log)
{
    std::string lines;
    int count = 0;
    for (const CoreUtilities::CMemMessageLog::CMessage& message : log.GetMessages())
    {
        if (message.type != Core::IMessageLog::eError)
            continue;
        // With 23 errors the first 20 are listed, then the 21st writes "... 3 more errors" and
        // ends the loop. With exactly 20 there is no such line. Other message types are skipped
        // and not counted.
        if (++count > kReportedErrors)
        {
            lines += "  ... " + std::to_string(log.GetCount(Core::IMessageLog::eError) - kReportedErrors) +
                     " more errors\n";
            break;
        }
        lines += "  ";
        lines += message.text.GetString();
        lines += "\n";
    }
    return lines;
}

} // namespace

CAudioPluginModel::CAudioPluginModel()
    : changeForwarder(this, &CAudioPluginModel::OnChange),
      stateChangeForwarder(this, &CAudioPluginModel::OnStateChange)
{
}

// The model goes before the shared one, because it was loaded with a pointer to it.
CAudioPluginModel::~CAudioPluginModel()
{
    if (model != nullptr)
        RunOnThread([this] { UnloadModelOnThread(); });
    if (sharedModel != nullptr)
        RunOnThread([this] { ReleaseSharedModelOnThread(); });
}

SkinEngine::ISkinModel* CAudioPluginModel::GetModel()
{
    return model;
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetModel() const
{
    return model;
}

// Runs the function on the loop thread and returns when it is done, so lambdas may capture the
// caller's locals by reference.
template <class F>
void CAudioPluginModel::RunOnThread(F function) const
{
    TLambdaCommand<F> command(function);
    thread.Acquire()->InvokeSync(&command, false);
}

// Unlike RunOnThread this does not acquire the thread: without one the function is simply not run,
// and the caller's preset result stands.
template <class F>
void CAudioPluginModel::RunOnHeldThread(F function) const
{
    System::CMessageLoopThread* loop = thread.GetInstance();
    if (loop == nullptr)
        return;
    TLambdaCommand<F> command(function);
    loop->InvokeSync(&command, false);
}

// Needs the loop thread to exist, as the instance is used without a test; both callers already run
// on it. The caller owns the new model.
SkinEngine::CSkinModel* CAudioPluginModel::CreateSkinModel() const
{
    System::CMessageLoopThread* loop = thread.GetInstance();
    return new SkinEngine::CSkinModel(&loop->GetTimerSerializer(), loop, nullptr);
}

// A null record means disconnect: both models are dropped and no reload is announced. Any other
// record reloads the instance's own model on every call, even when the path is the same.
void CAudioPluginModel::Connect(const IPluginGUIConnections* newConnections)
{
    if (newConnections == nullptr)
    {
        connections.Clear();
        if (model != nullptr)
            RunOnThread([this] { UnloadModelOnThread(); });
        if (sharedModel != nullptr)
            RunOnThread([this] { ReleaseSharedModelOnThread(); });
        return;
    }

    connections.CopyFrom(*newConnections);
    // The shared model is loaded once and kept over later connects. It must come first, since
    // loading the instance's own model takes the pointer to it.
    if (sharedModel == nullptr)
    {
        const std::string path = PathOf(connections, &IAudioPluginDataPath::GetSharedModelFile);
        if (!path.empty() && CoreUtilities::CFilePath::Exists(path.c_str()))
            RunOnThread([this] { LoadSharedModelOnThread(); });
    }
    const std::string path = PathOf(connections, &IAudioPluginDataPath::GetModelFile);
    const bool load = !path.empty() && CoreUtilities::CFilePath::Exists(path.c_str());
    // One request: a publication from another thread finds the old model or the new one, never
    // the moment between them.
    if (model != nullptr || load)
        RunOnThread([this, load] {
            UnloadModelOnThread();
            if (load)
                LoadModelOnThread();
        });
    // Only a configured path without a file is reported. An empty path means there is no model to
    // miss, and a missing shared file passes silently.
    if (!load && !path.empty())
    {
        const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo();
        Report(path, std::string(product != nullptr && product->GetName() != nullptr ? product->GetName() : "plug-in") +
                         ": no model file at \"" + path + "\", running without a model\n");
    }
    // Sent on the calling thread once the exchange is complete, also when the outcome is no model
    // at all.
    reloaded.Notify();
}

bool CAudioPluginModel::PublishModels(SkinEngine::ISkinModel& target, const SkinEngine::ISkinModelExposure* exposure)
{
    // Without the thread no model was ever loaded.
    System::CMessageLoopThread* loop = thread.GetInstance();
    if (loop == nullptr)
        return true;
    // The model is passed as a function that reads the member, not as a pointer taken here,
    // because the loop thread may replace the model in the meantime.
    const bool main = SkinEngine::ExposeModelThroughMTProxies(
        target, *loop, [this]() -> SkinEngine::ISkinModel* { return model; }, exposure);
    const bool shared = SkinEngine::ExposeModelThroughMTProxies(
        target, *loop, [this] { return sharedModel; }, exposure);
    // Both results are computed before they are combined, so a failure with the first model does
    // not keep the shared one from being published.
    return main && shared;
}

// Expects no model to be loaded, which Connect ensures by unloading in the same request. The
// member is set as the very last step, so a failed load leaves it null.
void CAudioPluginModel::LoadModelOnThread()
{
    char* path = nullptr;
    GetModelFilePath(path);
    modelFile.Attach(path);
    std::unique_ptr<SkinEngine::CSkinModel> skinModel(CreateSkinModel());
    CoreUtilities::CMemMessageLog log;
    skinModel->SetMessageLog(&log);
    const bool loaded = LoadPluginModelFile(modelFile.GetString(), *skinModel, connections, log, &changeForwarder,
                                            &stateChangeForwarder, sharedModel);
    thread.GetInstance()->GetTimerSerializer().ResetCounters();
    // An error in the log counts as failure even when the loader returned true: a partly working
    // model is never kept.
    if (!loaded || log.GetCount(Core::IMessageLog::eError) > 0)
    {
        // The model goes before the log it reports to.
        skinModel.reset();
        loadMessages = ErrorLines(log);
        Report(modelFile.GetString(), "\"" + std::string(modelFile.GetString()) + "\":\n" + loadMessages +
                                          "running without a model\n");
        modelFile.Empty();
        return;
    }
    loadMessages.clear();
    if (IPluginInputParams* inputs = connections.GetInputParams())
        for (int i = 0; i < inputs->GetCount(); ++i)
        {
            SkinEngine::IParamObject* object =
                SkinEngine::GetParameterObject(skinModel->GetObjects(), InputParamId(i).c_str(), false);
            // A parameter the model does not have gives null, and the cast passes null on, so only
            // parameters present as timer proxies are collected. The pointers belong to the model.
            if (auto* proxy = dynamic_cast<DataModel::Objects::CConstCaptureParamTimerProxy*>(object))
                inputProxies.push_back(proxy);
        }
    skinModel->GetPersistentNotifyEvent().AddListener(&stateChangeForwarder);
    skinModel->GetPersistentChangedEvent().AddListener(&changeForwarder);
    // The log is a local variable, so the model must forget it before this method returns.
    skinModel->SetMessageLog(nullptr);
    model = skinModel.release();
}

// Two instances with the same path share one model: the first parses the file and sets the count
// to 1, the second finds the entry and raises it to 2 without reading the file.
void CAudioPluginModel::LoadSharedModelOnThread()
{
    char* path = nullptr;
    GetSharedModelFilePath(path);
    sharedModelFile.Attach(path);
    std::map<std::string, CSharedEntry>& registry = SharedModels();
    auto found = registry.find(sharedModelFile.GetString());
    if (found != registry.end())
    {
        ++found->second.references;
        sharedModel = found->second.model.get();
    }
    else
    {
        std::unique_ptr<SkinEngine::CSkinModel> skinModel(CreateSkinModel());
        CoreUtilities::CMemMessageLog log;
        skinModel->SetMessageLog(&log);
        const bool parsed = SkinEngine::ParseModelFile(*skinModel, sharedModelFile.GetString(), log);
        thread.GetInstance()->GetTimerSerializer().ResetCounters();
        if (!parsed || log.GetCount(Core::IMessageLog::eError) > 0)
        {
            skinModel.reset();
            Report(sharedModelFile.GetString(), "\"" + std::string(sharedModelFile.GetString()) + "\":\n" +
                                                    ErrorLines(log) + "running without a shared model\n");
            // Nothing was entered in the registry and the pointer is still null, so the next
            // Connect tries the file again.
            sharedModelFile.Empty();
            return;
        }
        skinModel->SetMessageLog(nullptr);
        CSharedEntry& entry = registry[sharedModelFile.GetString()];
        entry.model = std::move(skinModel);
        entry.references = 1;
        sharedModel = entry.model.get();
    }
    // Each instance adds its own forwarders, so a change in the shared model reaches all instances
    // that hold it.
    sharedModel->GetPersistentChangedEvent().AddListener(&changeForwarder);
    sharedModel->GetPersistentNotifyEvent().AddListener(&stateChangeForwarder);
}

// Does nothing without a model, so Connect can call it before a first load too.
void CAudioPluginModel::UnloadModelOnThread()
{
    if (model == nullptr)
        return;
    model->GetPersistentNotifyEvent().RemoveListener(&stateChangeForwarder);
    model->GetPersistentChangedEvent().RemoveListener(&changeForwarder);
    // The proxies belong to the model and must be forgotten before it is deleted, or CatchUp would
    // follow dangling pointers.
    inputProxies.clear();
    delete model;
    model = nullptr;
    modelFile.Empty();
}

void CAudioPluginModel::ReleaseSharedModelOnThread()
{
    if (sharedModel != nullptr)
    {
        // The listeners must be removed even when the model lives on for other instances, which
        // would otherwise keep calling into this one.
        sharedModel->GetPersistentChangedEvent().RemoveListener(&changeForwarder);
        sharedModel->GetPersistentNotifyEvent().RemoveListener(&stateChangeForwarder);
        sharedModel = nullptr;
    }
    std::map<std::string, CSharedEntry>& registry = SharedModels();
    auto found = registry.find(sharedModelFile.GetString());
    // Erasing the entry deletes the model it owns. The path is the key of the entry, so it is
    // emptied only after the lookup.
    if (found != registry.end() && --found->second.references == 0)
        registry.erase(found);
    sharedModelFile.Empty();
}

// Updates the collected input proxies at once instead of at their next timer tick and returns when
// that is done. Paused proxies are left alone.
void CAudioPluginModel::CatchUp()
{
    RunOnHeldThread([this] {
        for (DataModel::Objects::CConstCaptureParamTimerProxy* proxy : inputProxies)
            if (!proxy->IsPaused())
                proxy->Update();
    });
}

int CAudioPluginModel::GetSharedModelUseCount()
{
    if (sharedModel == nullptr)
        return 0;
    int count = 0;
    // The count is read on the loop thread because other instances change the registry there.
    RunOnThread([this, &count] {
        auto found = SharedModels().find(sharedModelFile.GetString());
        count = found != SharedModels().end() ? found->second.references : 0;
    });
    return count;
}

// Needs a loaded model, so callers test for one first, on the loop thread. A name such as "Synth
// 1" contains a space, is no XML name and gives "model". Renaming a model in its file changes the
// key, and states saved under the old name are no longer found.
const char* CAudioPluginModel::StateKey() const
{
    const char* name = model->GetName();
    return name != nullptr && *name != 0 && Serialization::XmlValueText::IsXmlName(name) ? name : kDefaultStateKey;
}

// The model is replaced on its thread while a host's Connect waits there, so a save or restore
// from any other thread looks at it on that thread too. Without the thread no model was loaded.
bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Having no thread or no model counts as success with nothing written.
    bool result = true;
    RunOnHeldThread([this, &stream, &result] {
        if (model != nullptr)
            result = stream.WriteObject(StateKey(), *model);
    });
    return result;
}

// The result of reading is ignored: a saved state without an entry for this model is no failure.
bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    RunOnHeldThread([this, &stream] {
        if (model != nullptr)
            stream.ReadObject(StateKey(), *model);
    });
    return true;
}

// Overwrites the pointer without freeing what it held. The caller owns the new text; the load
// methods attach it to a member.
void CAudioPluginModel::GetModelFilePath(char*& path) const
{
    path = CopyPath(connections.GetDataPath(), &IAudioPluginDataPath::GetModelFile);
}

void CAudioPluginModel::GetSharedModelFilePath(char*& path) const
{
    path = CopyPath(connections.GetDataPath(), &IAudioPluginDataPath::GetSharedModelFile);
}

void CAudioPluginModel::Report(const std::string& path, const std::string& text)
{
    NoteFileOnce(path, text);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
