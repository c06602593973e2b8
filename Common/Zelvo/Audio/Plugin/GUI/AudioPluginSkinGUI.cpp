#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/AudioPluginModel.h"
#include "Zelvo/Core/Lock.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Serialization/UndoHistory.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

using Serialization::IHistoryManager;

CAudioPluginSkinGUI::CAudioPluginSkinGUI()
    : skinSizeListener(this, &CAudioPluginSkinGUI::OnSkinWindowSizeChanged),
      sizeNotifier(this, &CAudioPluginSkinGUI::NotifySizeChanged),
      stateForwarder(&stateChanged, &Core::INotify::Notify),
      modelChangePoster(skinWindow.skinStateCommand, &skinWindow.GetThreadInvoker()),
      modelReloadPoster(Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::ReloadSkinForPluginModel),
                        &guiThread),
      openMenuAction(&guiThread, this, &CAudioPluginSkinGUI::OpenMenu),
      displayAboutAction(this, &CAudioPluginSkinGUI::BuildAboutText),
      openManualAction(this, &CAudioPluginSkinGUI::OpenManual),
      openWebsiteAction(this, &CAudioPluginSkinGUI::OpenWebsite),
      loadPresetAction(&guiThread, this, &CAudioPluginSkinGUI::LoadPresetFile),
      savePresetAction(this, &CAudioPluginSkinGUI::SavePresetFile),
      resetPresetMIDISettingsAction(this, &CAudioPluginSkinGUI::ResetPresetMIDISettings),
      legalInformationAction(this, &CAudioPluginSkinGUI::OpenLegalInformation),
      inputDefaultClearer(this, &CAudioPluginSkinGUI::ClearMIDIInputDefault),
      outputDefaultClearer(this, &CAudioPluginSkinGUI::ClearMIDIOutputDefault),
      restoreCommand(this, &CAudioPluginSkinGUI::ApplyPendingRestore)
{
    {
        char* folder = GetPluginDataFolder();
        dataFolder = MakeAbsolute(folder);
        delete[] folder;
    }
    // The parse reports are modal: the editor shows them once it has let go of its lock.
    skinWindow.SetReportMessages(false);
    skinWindow.GetSkinStateChangedEvent().AddListener(&stateForwarder);
    skinWindow.contextMenuCommand = &openMenuAction;
    loadPresetAction.GetActionInfo().SetName("Load Preset...");
    savePresetAction.GetActionInfo().SetName("Save Preset...");
    openManualAction.GetActionInfo().SetName("User Manual");
    openWebsiteAction.GetActionInfo().SetName("Check for Updates");
    legalInformationAction.GetActionInfo().SetName("Legal Information");
    displayAboutAction.GetActionInfo().SetName("About");
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    skinWindow.GetSkinStateChangedEvent().RemoveListener(&stateForwarder);
    Connect(nullptr);
    skinWindow.contextMenuCommand = nullptr;
}

void CAudioPluginSkinGUI::RunWhereViewsLive(const std::function<bool()>& step)
{
    struct CStep : Core::ICommand
    {
        explicit CStep(const std::function<bool()>& step) : step(step) {}
        void Execute() override { done = step(); }
        const std::function<bool()>& step;
        bool done = false;
    };
    for (;;)
    {
        CStep here(step);
        here.Execute();
        if (here.done)
            return;
        // The editor is open on the GUI thread. A Close there may drop the post unrun: then the
        // step is tried again, here if the editor is closed by now.
        CStep there(step);
        if (!guiThread.InvokeSync(&there, false) || there.done)
            return;
    }
}

bool CAudioPluginSkinGUI::OnViewsThread() const
{
    return !editorOpen || guiThread.IsCurrentThread();
}

void CAudioPluginSkinGUI::Connect(const IPluginGUIConnections* newConnections)
{
    RunWhereViewsLive([this, newConnections] { return TryConnect(newConnections); });
}

bool CAudioPluginSkinGUI::TryConnect(const IPluginGUIConnections* newConnections)
{
    // The posts of the actions about to be replaced go first, before the lock (see the order).
    // While the editor is closed nothing posts them again before the lock is taken.
    guiThread.Cancel();
    const Core::CAutoLock guard(&lock);
    if (!OnViewsThread())
        return false;
    if (IAudioPluginModel* model = connections.GetPluginModel())
    {
        model->GetChangeEvent().RemoveListener(&modelChangePoster);
        model->GetStateChangeEvent().RemoveListener(&skinWindow.editedCommand);
        model->GetReloadedEvent().RemoveListener(&modelReloadPoster);
    }
    CloseEditor();
    skinWindow.undoCommand = nullptr;
    skinWindow.redoCommand = nullptr;
    redoAction.reset();
    undoAction.reset();
    if (newConnections != nullptr)
    {
        connections.CopyFrom(*newConnections);
        IHistoryManager* history = connections.GetHistory();
        skinWindow.history = history;
        if (IAudioPluginModel* model = connections.GetPluginModel())
        {
            model->GetChangeEvent().AddListener(&modelChangePoster);
            model->GetStateChangeEvent().AddListener(&skinWindow.editedCommand);
            model->GetReloadedEvent().AddListener(&modelReloadPoster);
        }
        if (history != nullptr)
        {
            System::IThreadInvoker* invoker = &guiThread;
            undoAction.reset(new CHistoryAction(invoker, history, &IHistoryManager::Undo, &IHistoryManager::CanUndo,
                                                &IHistoryManager::GetUndoChangedEvent));
            undoAction->GetActionInfo().SetName("Undo");
            redoAction.reset(new CHistoryAction(invoker, history, &IHistoryManager::Redo, &IHistoryManager::CanRedo,
                                                &IHistoryManager::GetRedoChangedEvent));
            redoAction->GetActionInfo().SetName("Redo");
            skinWindow.undoCommand = undoAction.get();
            skinWindow.redoCommand = redoAction.get();
        }
    }
    else
    {
        connections.Clear();
        skinWindow.history = nullptr;
    }
    if (connections.GetDefaultSettings() != nullptr)
        skinFile = GetGlobalSkinFile();
    return true;
}

void CAudioPluginSkinGUI::CloseEditor()
{
    if (editorOpen)
    {
        editorOpen = false;
        skinWindow.GetSizeChangedEvent().RemoveListener(&skinSizeListener);
        // The skin closes (and saves its state) before its parent view goes.
        skinWindow.DestroyNative();
        container.DestroyNative();
    }
    FlushPendingWindowState();
}

bool CAudioPluginSkinGUI::Open(void* parentView)
{
    if (parentView == nullptr)
        return false;
    {
        const Core::CAutoLock guard(&lock);
        if (container.HasNative() && skinWindow.HasNative())
        {
            GUI::AttachView(container.GetNativeHandle(), parentView);
            container.SetSize(skinWindow.GetSize());
            skinWindow.ReapplyOpacity();
            return true;
        }
        // A container left from an open whose skin failed starts over.
        CloseEditor();
        container.SetPosition(Core::C2DPoint(0, 0));
        container.SetVisible(false);
        if (!container.CreateInNative(parentView))
            return false;
        // The container's view was made here: this is the GUI thread.
        if (auto* viewThread = dynamic_cast<GUI::COSXThreadInvoker*>(&container.GetThreadInvoker()))
            guiThread.SetThread(viewThread->GetThread());
        editorOpen = true;
        skinWindow.GetSizeChangedEvent().AddListener(&skinSizeListener);
    }
    // Takes the lock step by step: its boxes and chooser wait for the user.
    LoadSkinWithFallback();
    const Core::CAutoLock guard(&lock);
    // A Close that came while a box waited for the user has closed the editor already.
    if (!editorOpen || !container.HasNative())
        return false;
    container.SetSize(skinWindow.GetSize());
    notifiedSize = skinWindow.GetSize();
    container.BringToFront();
    if (IHistoryManager* history = connections.GetHistory())
        history->UpdateState();
    return true;
}

void CAudioPluginSkinGUI::Close()
{
    RunWhereViewsLive([this] { return TryClose(); });
}

bool CAudioPluginSkinGUI::TryClose()
{
    {
        const Core::CAutoLock guard(&lock);
        if (!OnViewsThread())
            return false;
        CloseEditor();
    }
    // The menu or a preset file asked for just before would open over no editor.
    guiThread.Cancel();
    return true;
}

void CAudioPluginSkinGUI::SetVisible(bool visible)
{
    if (skinWindow.IsVisibleInTree() != visible)
        container.SetVisible(visible);
}

void CAudioPluginSkinGUI::SetRect(int left, int top, int right, int bottom)
{
    container.SetPosition(Core::C2DPoint(left, top));
    const Core::C2DPoint size(right - left, bottom - top);
    container.SetSize(size);
    skinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::Redraw()
{
    container.Invalidate();
}

Core::C2DPoint CAudioPluginSkinGUI::GetSize()
{
    return skinWindow.GetSize();
}

void* CAudioPluginSkinGUI::GetNativeHandle()
{
    return container.GetNativeHandle();
}

float CAudioPluginSkinGUI::GetOpacity()
{
    return skinWindow.GetOpacity();
}

Core::IEventProvider& CAudioPluginSkinGUI::GetOpacityChangedEvent()
{
    return skinWindow.GetOpacityChangedEvent();
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const
{
    const Core::CAutoLock guard(&lock);
    return SerializeSkinChoice(stream);
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const Core::CAutoLock guard(&lock);
    return DeserializeSkinChoice(stream);
}

void CAudioPluginSkinGUI::OnSkinWindowSizeChanged()
{
    if (!skinWindow.HasNative())
        return;
    container.SetSize(skinWindow.GetSize());
    skinWindow.GetThreadInvoker().InvokeAsync(&sizeNotifier, false);
}

void CAudioPluginSkinGUI::NotifySizeChanged()
{
    const Core::C2DPoint size = skinWindow.GetSize();
    if (size == notifiedSize)
        return;
    notifiedSize = size;
    sizeChanged.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
