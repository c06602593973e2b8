#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/AudioPluginModel.h"
#include "Zelvo/Core/Lock.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Serialization/UndoHistory.h"

#include <algorithm>
#include <chrono>

namespace Zelvo {
namespace Audio {
namespace Plugin {

using Serialization::IHistoryManager;

CAudioPluginSkinGUI::CAudioPluginSkinGUI()
    : skinSizeListener(this, &CAudioPluginSkinGUI::OnSkinWindowSizeChanged),
      sizeNotifier(this, &CAudioPluginSkinGUI::NotifySizeChanged),
      stateForwarder(&stateChanged, &Core::INotify::Notify),
      views(new CViews),
      skinWindow(views->skinWindow),
      container(views->container),
      modelChangePoster(skinWindow),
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
      restoreCommand(this, &CAudioPluginSkinGUI::ApplyPendingRestore),
      endLoopsCommand(this, &CAudioPluginSkinGUI::EndNestedLoops),
      loopsEndedListener(this, &CAudioPluginSkinGUI::OnNestedLoopsEnded),
      resumeCommand(this, &CAudioPluginSkinGUI::ResumeAfterNestedLoops),
      openFailures(std::make_shared<COpenFailureReports>(this))
{
    {
        char* folder = GetPluginDataFolder();
        dataFolder = MakeAbsolute(folder);
        delete[] folder;
    }
    // The parse reports are modal: the editor shows them once it has let go of its lock.
    skinWindow.SetReportMessages(false);
    skinWindow.GetSkinStateChangedEvent().AddListener(&stateForwarder);
    GUI::GetNestedLoopsEndedEvent().AddListener(&loopsEndedListener);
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
    openFailures->Detach();
    skinWindow.GetSkinStateChangedEvent().RemoveListener(&stateForwarder);
    Connect(nullptr);
    GUI::GetNestedLoopsEndedEvent().RemoveListener(&loopsEndedListener);
    skinWindow.contextMenuCommand = nullptr;
    // Whatever still runs in a loop of the editor's (its menu, a dialog) touches nothing of it
    // from here on.
    life->gone = true;
    NewSession();
    LetGoOfPlugin();
    // Destroyed from inside a loop on the GUI thread (a host's work that runs there): the frames
    // inside may be using the views, which Connect has cut loose from everything; they go once the
    // loops have unwound.
    struct CRetiredViews : Core::ICommand
    {
        explicit CRetiredViews(std::unique_ptr<CViews> views) : views(std::move(views)) {}
        void Execute() override
        {
            // As the editor closes: the skin, then its parent view.
            views->skinWindow.DestroyNative();
            views->container.DestroyNative();
            views.reset();
        }
        std::unique_ptr<CViews> views;
    };
    if (IsInNestedLoop() && (skinWindow.HasNative() || container.HasNative()))
        GUI::RunAfterNestedLoops(new CRetiredViews(std::move(views)));
}

void CAudioPluginSkinGUI::CModelChangePoster::Execute()
{
    window.GetThreadInvoker().InvokeAsync(new Core::TCommand<SkinEngine::CGUISkinWindow>(window.skinStateCommand),
                                          true);
}

CAudioPluginSkinGUI::CPluginHold::CPluginHold(CAudioPluginSkinGUI& editor, Core::ICommand& letGo)
    : editor(editor), letGo(letGo), mark(editor.MarkSession())
{
    editor.pluginHolds.push_back(&letGo);
}

CAudioPluginSkinGUI::CPluginHold::~CPluginHold()
{
    if (mark.Gone())
        return;
    std::vector<Core::ICommand*>& holds = editor.pluginHolds;
    holds.erase(std::remove(holds.begin(), holds.end(), &letGo), holds.end());
}

void CAudioPluginSkinGUI::LetGoOfPlugin()
{
    std::vector<Core::ICommand*> holds;
    holds.swap(pluginHolds);
    for (Core::ICommand* letGo : holds)
        letGo->Execute();
}

void CAudioPluginSkinGUI::RunWhereViewsLive(const std::function<EStep(bool posted)>& step)
{
    struct CStep : Core::ICommand
    {
        CStep(const std::function<EStep(bool)>& step, bool posted) : step(step), posted(posted) {}
        void Execute() override { result = step(posted); }
        const std::function<EStep(bool)>& step;
        const bool posted;
        // Also when a Close there drops the post unrun: the step is then tried again, here if the
        // editor is closed by now.
        EStep result = eStepElsewhere;
    };
    // While this call waits no loop of the module starts (whatever opens it: a click on a value
    // menu, the editor's own menu): one that started before the end ran is ended by it.
    std::unique_ptr<GUI::CNestedLoopsRefusal> refusal;
    for (;;)
    {
        CStep here(step, false);
        here.Execute();
        if (here.result == eStepDone)
            break;
        // The editor is open on the GUI thread, where the step runs at the top level. A menu or a
        // dialog up there would keep it waiting for the user: the editor lets go of them first,
        // and opens no other until this call is done.
        if (!refusal)
        {
            ++waitingHostCalls;
            refusal.reset(new GUI::CNestedLoopsRefusal);
        }
        loopEnder.InvokeAsync(&endLoopsCommand, false);
        const unsigned seen = GetLoopsEndedCount();
        CStep there(step, true);
        const bool posted = guiThread.InvokeSync(&there, false);
        if (posted && there.result == eStepAfterLoops)
            WaitForLoopsEnded(seen);
        if (!posted || there.result == eStepDone)
            break;
    }
    if (refusal)
        --waitingHostCalls;
}

unsigned CAudioPluginSkinGUI::GetLoopsEndedCount()
{
    const std::lock_guard<std::mutex> guard(loopsEndedLock);
    return loopsEndedCount;
}

void CAudioPluginSkinGUI::WaitForLoopsEnded(unsigned seen)
{
    // Not for ever: the caller asks again, so that a loop the user opened after the loops were
    // ended is ended as well.
    std::unique_lock<std::mutex> guard(loopsEndedLock);
    loopsEnded.wait_for(guard, std::chrono::milliseconds(250), [&] { return loopsEndedCount != seen; });
}

void CAudioPluginSkinGUI::OnNestedLoopsEnded()
{
    {
        const std::lock_guard<std::mutex> guard(loopsEndedLock);
        ++loopsEndedCount;
    }
    loopsEnded.notify_all();
    // What called the last loop still runs: the rest waits for the top level.
    guiThread.InvokeAsync(&resumeCommand, false);
}

void CAudioPluginSkinGUI::ResumeAfterNestedLoops()
{
    if (IsInNestedLoop())
        return;
    // A close put off needs no skin loaded first (what was restored is kept for the next open).
    if (closePutOff)
    {
        Close();
        return;
    }
    ApplyPendingRestore();
    if (modelReloadPending)
        ReloadSkinForPluginModel();
}

bool CAudioPluginSkinGUI::OnViewsThread() const
{
    return !editorOpen || guiThread.IsCurrentThread();
}

void CAudioPluginSkinGUI::Connect(const IPluginGUIConnections* newConnections)
{
    RunWhereViewsLive([this, newConnections](bool posted) { return TryConnect(newConnections, posted); });
}

CAudioPluginSkinGUI::EStep CAudioPluginSkinGUI::TryConnect(const IPluginGUIConnections* newConnections, bool posted)
{
    {
        const Core::CAutoLock guard(&lock);
        if (!OnViewsThread())
            return eStepElsewhere;
    }
    if (posted && IsInNestedLoop())
    {
        EndNestedLoops();
        return eStepAfterLoops;
    }
    // The posts of the actions about to be replaced go first, before the lock (see the order).
    // None of them is running a loop of its own here: the editor is closed, or this is the GUI
    // thread. While the editor is closed nothing posts them again before the lock is taken.
    guiThread.Cancel();
    const Core::CAutoLock guard(&lock);
    if (!OnViewsThread())
        return eStepElsewhere;
    NewSession();
    modelReloadPending = false;
    if (IAudioPluginModel* model = connections.GetPluginModel())
    {
        model->GetChangeEvent().RemoveListener(&modelChangePoster);
        model->GetStateChangeEvent().RemoveListener(&skinWindow.editedCommand);
        model->GetReloadedEvent().RemoveListener(&modelReloadPoster);
    }
    // A host's call made on the GUI thread from inside a menu or a dialog: they end, and what runs
    // in them stops when it finds the editor reconnected. The frames inside may still be using the
    // views (a value menu's widget): the skin lets go of the plug-in now, and the views go once
    // the loops have unwound.
    const bool inLoop = IsInNestedLoop();
    if (inLoop)
        EndNestedLoops();
    if (inLoop && editorOpen)
    {
        CutSkin();
        closePutOff = true;
    }
    else
    {
        closePutOff = false;
        CloseEditor();
    }
    LetGoOfPlugin();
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
    // A preset skin the state restored while the editor was closed stays the preset's.
    if (useGlobalSkin && connections.GetDefaultSettings() != nullptr)
        skinFile = GetGlobalSkinFile();
    return eStepDone;
}

void CAudioPluginSkinGUI::CutSkin()
{
    if (skinCut)
        return;
    skinCut = true;
    skinWindow.GetSizeChangedEvent().RemoveListener(&skinSizeListener);
    skinWindow.CutLoose();
}

void CAudioPluginSkinGUI::CloseEditor()
{
    if (editorOpen)
    {
        editorOpen = false;
        skinCut = false;
        NewSession();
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
    const CSessionMark started = MarkSession();
    {
        const Core::CAutoLock guard(&lock);
        // The views of the connection before still serve frames inside a loop, and go once it has
        // unwound: nothing can be opened before.
        if (skinCut && IsInNestedLoop())
            return false;
        // The host wants the editor open: a Close it put off is dropped.
        closePutOff = false;
        if (!skinCut && container.HasNative() && skinWindow.HasNative())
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
        {
            guiThread.SetThread(viewThread->GetThread());
            loopEnder.SetThread(viewThread->GetThread());
        }
        editorOpen = true;
        skinWindow.GetSizeChangedEvent().AddListener(&skinSizeListener);
    }
    // Takes the lock step by step: its boxes and chooser wait for the user.
    LoadSkinWithFallback();
    // Destroyed while a box waited: nothing of the editor is left to touch.
    if (started.Gone())
        return false;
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
    RunWhereViewsLive([this](bool posted) { return TryClose(posted); });
}

CAudioPluginSkinGUI::EStep CAudioPluginSkinGUI::TryClose(bool posted)
{
    {
        const Core::CAutoLock guard(&lock);
        if (!OnViewsThread())
            return eStepElsewhere;
        if (editorOpen && guiThread.IsCurrentThread() && IsInNestedLoop())
        {
            // From inside a menu or a dialog, which may be using the views: they end first, and
            // the editor closes at the top level (a host's call on this thread cannot wait).
            EndNestedLoops();
            if (posted)
                return eStepAfterLoops;
            closePutOff = true;
            return eStepDone;
        }
        closePutOff = false;
        modelReloadPending = false;
        CloseEditor();
    }
    // The menu or a preset file asked for just before would open over no editor.
    guiThread.Cancel();
    return eStepDone;
}

// A tracked pop-up menu counts among the nested loops (it registers while it runs).
bool CAudioPluginSkinGUI::IsInNestedLoop()
{
    return GUI::IsInNestedLoop();
}

void CAudioPluginSkinGUI::EndNestedLoops()
{
    GUI::EndAllNestedLoops();
}

std::unique_ptr<GUI::CUnpresentedMessageBoxes> CAudioPluginSkinGUI::QuietWhileLeaving() const
{
    if (!IsLeaving())
        return nullptr;
    return std::unique_ptr<GUI::CUnpresentedMessageBoxes>(new GUI::CUnpresentedMessageBoxes);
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
    // The post may outlive the editor (a destroyed editor may leave its views behind for a while).
    struct CNotifyIfAlive : Core::ICommand
    {
        CNotifyIfAlive(const CSessionMark& mark, Core::ICommand& notify) : mark(mark), notify(notify) {}
        void Execute() override
        {
            if (!mark.Gone())
                notify.Execute();
        }
        const CSessionMark mark;
        Core::ICommand& notify;
    };
    skinWindow.GetThreadInvoker().InvokeAsync(new CNotifyIfAlive(MarkSession(), sizeNotifier), true);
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
