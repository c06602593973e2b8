#pragma once

// The plug-in model of one instance: a skin model read from the data folder's "model.model" that
// wires the model file's own objects to the instance's parameters, outputs and MIDI settings
// (PluginModelObjects.h) and keeps working while the editor is closed; its persistent values
// travel with the saved state as the "model" entry. A second file, "shared.model", is read once
// for all instances of the bundle; the main model reaches its exposed objects under its name.
// The internals own the model, connect it and save and restore it; the editor publishes the skin
// models in its own through multi-thread proxies (PublishModels), never holding them itself, and
// loads its skin again when Connect replaced them (GetReloadedEvent).
//
// Threads: every skin model of every instance lives on one message-loop thread of the bundle,
// started by the first model that has a file to load and stopped when the last such model is
// destroyed; the skin models poll the plug-in with that thread's timers. Connect, Serialize,
// DeSerialize and the destructor run their work there and wait for it (at once when called on
// that thread), so they must not be called while holding a lock that the thread's ticks take,
// such as the instance's output lock. The shared models are listed in a registry that only that
// thread touches. The change events fire on that thread, the reloaded event on Connect's.
//
// Failures: without a model file the instance runs without a model and the thread is not
// started for it; a file that does not parse without errors is discarded and the instance runs
// without a model. Either is reported once per process and path on the standard error stream,
// and the messages of the failed load stay readable here (GetLoadMessages).

#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/SingletonInstance.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/System/CriticalSection.h"
#include "Zelvo/System/MTEventProvider.h"
#include "Zelvo/System/MessageLoop.h"

#include <string>
#include <vector>

namespace Zelvo {
namespace DataModel {
namespace Objects {
class CConstCaptureParamTimerProxy;
}
} // namespace DataModel
namespace SkinEngine {
class ISkinModel;
class ISkinModelExposure;
class CSkinModel;
} // namespace SkinEngine
namespace Audio {
namespace Plugin {

class IAudioPluginModel
{
public:
    // The model built from the model file, or null.
    virtual SkinEngine::ISkinModel* GetModel() = 0;
    virtual const SkinEngine::ISkinModel* GetModel() const = 0;
    // The bundle's shared model ("shared.model"), or null.
    virtual SkinEngine::ISkinModel* GetSharedModel() = 0;
    virtual const SkinEngine::ISkinModel* GetSharedModel() const = 0;
    // Fired when a writable plug-in object or a persistent object of the models changes.
    virtual Core::IEventProvider& GetChangeEvent() = 0;
    // The same for the changes that belong in the undo history: not for trigger parameters.
    virtual Core::IEventProvider& GetStateChangeEvent() = 0;
    // From a thread of its own (the editor's): publishes the objects of the main and the shared
    // model in target, each through a multi-thread proxy (ExposeModelThroughMTProxies), with an
    // exposure only those it refers to. The models are taken on their thread, in the requests
    // that connect the proxies; when the models go, their proxies are withdrawn from target.
    // True when target refused nothing.
    virtual bool PublishModels(SkinEngine::ISkinModel& target, const SkinEngine::ISkinModelExposure* exposure) = 0;
    // Fired on the thread that calls Connect, once it replaced the main model: what was published
    // of the old one is being withdrawn, and the new one may be published.
    virtual Core::IEventProvider& GetReloadedEvent() = 0;
    virtual ~IAudioPluginModel() {}
};

class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
    typedef Core::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection> CThreadHandle;

    CAudioPluginModel();
    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;
    // Unloads what is still held, then lets go of the thread.
    ~CAudioPluginModel() override;

    SkinEngine::ISkinModel* GetModel() override;
    const SkinEngine::ISkinModel* GetModel() const override;
    SkinEngine::ISkinModel* GetSharedModel() override { return sharedModel; }
    const SkinEngine::ISkinModel* GetSharedModel() const override { return sharedModel; }
    Core::IEventProvider& GetChangeEvent() override { return changed; }
    Core::IEventProvider& GetStateChangeEvent() override { return stateChanged; }
    bool PublishModels(SkinEngine::ISkinModel& target, const SkinEngine::ISkinModelExposure* exposure) override;
    Core::IEventProvider& GetReloadedEvent() override { return reloaded; }

    // The main model's state as the child named after the model ("model" when its name is empty
    // or cannot name an entry). Without a model nothing is written and the result is true;
    // otherwise the write's result.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Applies that child when it is found and read whole; otherwise the model keeps its state.
    // True.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // New[] copies of the data path's model files, empty while no data path is connected.
    void GetModelFilePath(char*& path) const;
    void GetSharedModelFilePath(char*& path) const;

    // Copies the record's entries, takes the shared model once and (re)loads the main model;
    // null unloads both and clears the entries.
    void Connect(const IPluginGUIConnections* connections);

    // Has the main model take in at once, on its thread, the changes of the plug-in's input
    // parameters that wait for its next tick, and answer them (its links write what they write),
    // and waits for it: the state read afterwards is one the model has answered. A paused
    // parameter keeps its changes for later. Nothing without a model.
    void CatchUp();
    const IPluginGUIConnections& GetConnections() const { return connections; }

    // The messages of the last load that discarded a model, one a line; empty otherwise.
    std::string GetLoadMessages() const { return loadMessages; }
    // How many models of the bundle hold the shared model this one holds (0 without one).
    int GetSharedModelUseCount();
    // The bundle's message-loop thread while this model holds it, else null.
    System::CMessageLoopThread* GetThread() { return thread.GetInstance(); }
    // How many models of the bundle hold the thread: it runs while this is above 0.
    static int GetThreadUserCount() { return CThreadHandle::GetUserCount(); }

private:
    // Runs function on the loop thread, acquiring it first, and waits.
    template <class F>
    void RunOnThread(F function) const;
    // The same while this model holds the thread; nothing otherwise.
    template <class F>
    void RunOnHeldThread(F function) const;

    void LoadModelOnThread();
    void LoadSharedModelOnThread();
    void UnloadModelOnThread();
    void ReleaseSharedModelOnThread();
    SkinEngine::CSkinModel* CreateSkinModel() const;
    const char* StateKey() const;
    void Report(const std::string& path, const std::string& text);

    void OnChange() { changed.Notify(); }
    void OnStateChange() { stateChanged.Notify(); }

    SkinEngine::CSkinModel* model = nullptr;
    SkinEngine::ISkinModel* sharedModel = nullptr;
    // The main model's proxies of the plug-in's input parameters, those its file refers to; they
    // live as long as the main model.
    std::vector<DataModel::Objects::CConstCaptureParamTimerProxy*> inputProxies;
    CGUIConnections connections;
    mutable CThreadHandle thread;
    Core::CCharString modelFile;
    Core::CCharString sharedModelFile;
    std::string loadMessages;
    System::CMTEventProvider changed;
    Core::TCommand<CAudioPluginModel> changeForwarder;
    System::CMTEventProvider stateChanged;
    Core::TCommand<CAudioPluginModel> stateChangeForwarder;
    System::CMTEventProvider reloaded;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
