#pragma once

// The plug-in's editor: a skin window inside a plain container view, which is the view the host
// embeds. The product definition creates one per instance, the internals own it and connect it to
// the instance, the host's editor bridge opens it in its view, shows it, follows its size and
// closes it.
//
// Skin choice: the editor shows either the global skin (of the global settings) or a skin file
// chosen for the current preset. The choice travels with the plug-in state as "useDefault" and,
// for a preset skin, "skinFile" (relative to the data folder when it lies inside it), followed by
// the skin window's own state. A skin that cannot be loaded runs a fixed chain of fallbacks with
// messages down to the factory default skin; when that fails too, the editor shows a view of its
// own that says so. A "skinFile" read from outside is checked before it
// is parsed: only an existing regular ".xml" file, given as a relative path that stays inside the
// data folder or as an absolute path, is tried; anything else is a skin that cannot load.
//
// Skins reach the plug-in's objects, constants and the editor's actions ("OpenMenu",
// "DisplayAbout", "OpenManual", "OpenWebsite", "Undo", "Redo", "LoadPreset", "SavePreset",
// "ResetPresetMIDISettings") under the names they refer to, and the plug-in model's objects under
// the model's name ("tessel.exclusive_solo"), each through a multi-thread proxy, since the model
// lives on a thread of its own. A context click anywhere in the skin
// opens the main menu: factory presets, skin choice, undo and redo, preset files, the preset and
// global settings dialogs, manual, web pages, legal information and the about box. The platform's
// Undo and Redo shortcuts run the undo and redo actions.
//
// Threads: everything runs on the GUI thread except the state calls and connecting, which the
// host may do from any thread. The GUI lock serialises them with opening, closing and each step of
// loading a skin; it is never held while a message box or a file dialog waits for the user. The
// skin choice (flag and file) changes only under the lock, together with the load it asks for, so
// that a state save stores a choice the editor had, never half of one. Views are made and
// destroyed on the GUI thread only (the thread the editor was opened on): a Connect or a Close
// from another thread while the editor is open runs there, its caller waiting without the GUI
// lock. The editor's own work that takes the GUI lock (restores, reloads, the menu, preset files,
// undo and redo) is posted through the editor's GUI-thread invoker, never through its views'
// invokers. Lock order: the editor invoker's running post, then the GUI lock, then the views'
// invokers (cancelled when a view goes) and the skin window's state record. So the GUI lock is
// never held while the editor invoker is cancelled or waited on, and nothing posted to a view
// takes the GUI lock: a view torn down under the GUI lock never waits for a post that waits for
// the lock. A save reads the skin window's state record, which the GUI thread keeps current, never
// the open skin itself; a restore while the editor is open only records the choice and the skin
// window's state, and the reload and the model restore are posted to the GUI thread. The plug-in
// model's changes, which fire on its thread, are posted to the GUI thread too, but for the mark
// they leave on the current edit gesture; when the plug-in model is reloaded, the open skin is
// loaded again there, so that it shows the new model. The size-changed event is always notified
// from a posted command, never inside the skin window's own size notification.
//
// Nested loops: while the editor waits for its user on the GUI thread (its menu, the settings
// dialog, a file panel, a message box, a menu field's value menu) that thread runs a loop of its
// own, and the editor's posts wait for the top level (where a menu opens, which runs the top
// level's mode for a moment, they put themselves off until the loops have unwound): nothing of the
// editor is taken apart under a loop that uses it. A Connect or a Close from another thread first
// ends those loops (every menu and modal run of this module) as the user's cancel would (menus
// dismissed, dialogs and panels cancelled, boxes closed) and then runs once they have unwound;
// until then the editor asks its user nothing more (its boxes are only recorded), so the host waits
// for no user. A restore records at once and shows once the user has ended the loop; while the
// editor opens, the fallback chain gives way to the choice restored. A Close made on the GUI thread
// from inside such a loop ends the loops and closes once they have unwound; a Connect made there
// ends them and lets go of the plug-in at once: the skin's gestures end, its objects go and every
// hold the editor's own loops have on the plug-in is cut, the new connections are taken, and the
// views (which frames still inside the loops may be using) go once the loops have unwound; until
// then an Open made inside them fails. A destruction made there leaves the views to go the same
// way, after the editor. Whatever ran in the loops finds the editor changed (or gone) when it
// regains control and stops without touching it. While a host call from another thread waits for
// the GUI thread, no loop of the module starts (NestedLoops.h): a menu, a value menu, a dialog, a
// panel or a box the user would open meanwhile does not come up.

#include "Zelvo/Audio/Plugin/PluginGUI.h"
#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/DataModel/Objects/ActionWrappers.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/IsolationWidget.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"
#include "Zelvo/System/CriticalSection.h"
#include "Zelvo/System/ThreadInvoker.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zelvo {
namespace Serialization {
class IHistoryManager;
}
namespace SkinEngine {
class ISkinModel;
class ISkinModelExposure;
} // namespace SkinEngine

namespace Audio {
namespace Plugin {

class CAudioPluginSkinGUI : public IPluginGUI
{
public:
    using CAction = DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI>;
    using CAsyncAction = DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI>;
    using CHistoryAction = DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>;

    CAudioPluginSkinGUI();
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
    // Closes the editor and disconnects.
    ~CAudioPluginSkinGUI() override;

    void OnIdle() override {}
    // Closes an open editor; with a record, takes its entries, makes the undo and redo actions
    // when it has a history and picks up the global skin file. Any thread: see Threads above.
    void Connect(const IPluginGUIConnections* connections) override;
    // First open: loads the skin (with fallbacks) into a hidden container in the parent. Already
    // open: moves the same view into the parent without reloading. False for a null parent.
    bool Open(void* parentView) override;
    // Any thread: see Threads above.
    void Close() override;
    // Only acts while the skin window lies in a shown view tree and the state differs.
    void SetVisible(bool visible) override;
    void SetRect(int left, int top, int right, int bottom) override;
    void Redraw() override;
    // The skin window's size.
    Core::C2DPoint GetSize() override;
    const char* GetText() override { return ""; }
    // The container's view; null while the editor is closed.
    void* GetNativeHandle() override;
    Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged; }
    Core::IEventProvider& GetStateChangedEvent() override { return stateChanged; }
    float GetOpacity() override;
    Core::IEventProvider& GetOpacityChangedEvent() override;

    // The skin choice and the skin window's state, under the GUI lock; the inner results.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // "useDefault", "skinFile" (only for a preset skin), then the skin window's entries.
    virtual bool SerializeSkinChoice(Serialization::IWriteDataStream& stream) const;
    virtual bool DeserializeSkinChoice(const Serialization::IReadDataStream& stream);
    // The about box.
    virtual void BuildAboutText();
    virtual void OpenSkinsPage();
    virtual void OpenWebsite();
    virtual void OpenManual();
    // The main menu at the mouse position; returns after the chosen item ran.
    virtual void OpenMenu();
    virtual void OpenLegalInformation();

    // Main menu operations (AudioPluginSkinGUIMenu.cpp), GUI thread.
    // Lets the user choose a skin file for the current preset.
    void SetPresetSkin();
    // Makes the current preset follow the global skin again.
    void UseGlobalSkin();
    // Applies the factory preset at index; one undo step.
    void LoadFactoryPreset(int index);
    void SavePresetFile();
    void LoadPresetFile();

    // Settings flows (AudioPluginSkinGUISettings.cpp), GUI thread, modal. Ok in the preset flow
    // writes back what the user changed in the dialog, each setting by itself (the skin choice as
    // one); what the user left as it was keeps what the plug-in holds by then (a host may restore
    // a state while the dialog is up).
    void EditPresetSettings();
    void EditGlobalSettings();

    // The skin the editor shows or is to show: the global skin (file: the global skin file), or a
    // skin file chosen for the current preset. Absolute path; empty before a skin was chosen.
    struct CSkinChoice
    {
        bool global = true;
        Core::CCharString file;

        bool operator==(const CSkinChoice& other) const { return global == other.global && file == other.file; }
        bool operator!=(const CSkinChoice& other) const { return !(*this == other); }
    };
    // Any thread: the choice as a state save would store it now.
    CSkinChoice GetSkinChoice() const;
    bool UsesGlobalSkin() const;
    // For tests on the GUI thread while no other thread restores: the choice's file.
    const char* GetSkinFile() const { return skinFile.GetString(); }
    const char* GetDataFolder() const { return dataFolder.GetString(); }
    SkinEngine::CGUISkinWindow& GetSkinWindow() { return skinWindow; }
    GUI::CIsolationWidget& GetContainer() { return container; }
    const IPluginGUIConnections& GetConnections() const { return connections; }
    // Runs the editor's own posts on the GUI thread, at the top level only (outside every nested
    // loop); bound when the editor first opens.
    System::IThreadInvoker& GetGUIThreadInvoker() { return guiThread; }
    // Null while no history is connected.
    CHistoryAction* GetUndoAction() { return undoAction.get(); }
    CHistoryAction* GetRedoAction() { return redoAction.get(); }

protected:
    // Skin loading (AudioPluginSkinGUISkin.cpp), GUI thread.
    // The skin file, without fallbacks: pre-parse, expose the plug-in, open the skin window; under
    // the lock, the parse report shown after it.
    bool LoadSkin();
    using CNamedAction = std::pair<const char*, DataModel::Objects::IConstAction*>;
    static void ExposePluginToSkin(SkinEngine::ISkinModel& skinModel, const IPluginGUIConnections& pluginConnections,
                                   const SkinEngine::ISkinModelExposure& exposure,
                                   const std::vector<CNamedAction>& actions, Core::ICommand& skinStateCommand,
                                   Core::ICommand& editedCommand, Core::ICommand& inputDefaultClearer,
                                   Core::ICommand& outputDefaultClearer);
    // Offers skin files until one loads (true) or the user cancels (false). A file chosen becomes
    // the choice, for the global skin or the preset as global says; left: the choice the chooser
    // left in place (the last file that failed, or the choice as it found it).
    bool ChooseSkin(bool global, CSkinChoice& left);
    // LoadSkin, then the chooser, the global skin and the factory default skin. Each file is tried
    // once per run; when none loads, the editor shows a message view that says so.
    bool LoadSkinWithFallback();
    // The preset's MIDI mappings become the global ones, and follow them again.
    void ResetPresetMIDISettings();
    void ClearMIDIInputDefault();
    void ClearMIDIOutputDefault();

    // The global skin file, or empty without global settings; absolute.
    Core::CCharString GetGlobalSkinFile() const;
    Core::CCharString GetFactoryDefaultSkinFile() const;
    // Relative to the folder the process runs in; dot segments removed.
    static Core::CCharString MakeAbsolute(const char* path);

private:
    // One step under the lock: the choice, then its load (without fallbacks); the parse report is
    // shown after.
    bool ChooseAndLoad(const CSkinChoice& choice);
    // Shows the skin window's kept parse reports (see QuietWhileLeaving).
    void ShowReports();
    // The menu's undo and redo items run and ask whatever history is connected when chosen.
    void UndoFromMenu();
    void RedoFromMenu();
    bool CanUndoFromMenu() const;
    bool CanRedoFromMenu() const;
    // Hands the target to the desktop's opener and returns at once; what could not be opened (what:
    // "the web site") is reported in a box titled after the menu entry that asked ("Check for
    // Updates Error"), once the opener has told.
    void OpenOrReport(const std::string& target, const char* what, const char* menuEntry);
    // On the GUI thread: the box for an opening that failed, unless the editor that asked for it
    // has closed since (session) or is leaving: then it is only recorded.
    void ShowOpenFailure(const std::string& title, const std::string& text, unsigned askedInSession);

    // Nested loops (see above). A host call waits for the GUI thread, or a Close is put off until
    // the loops have unwound: the editor asks its user nothing more.
    bool IsLeaving() const { return waitingHostCalls.load() > 0 || closePutOff.load(); }
    bool MayAskUser() const { return !IsLeaving(); }
    // Boxes shown while the result lives are only recorded while the editor is leaving.
    std::unique_ptr<GUI::CUnpresentedMessageBoxes> QuietWhileLeaving() const;
    // On the GUI thread: a menu or a modal run of this module is on the stack (a post of the top
    // level also runs where a menu opens).
    static bool IsInNestedLoop();
    // On the GUI thread: ends them all, as their user's cancel would.
    void EndNestedLoops();
    // On the GUI thread, whenever the last nested loop has returned: wakes the host calls that
    // wait for it and posts what was put off.
    void OnNestedLoopsEnded();
    // At the top level: the restore, the model reload and the Close put off inside a loop.
    void ResumeAfterNestedLoops();
    // How many times the last nested loop has returned; a host call waits for the next time (a
    // quarter of a second at most, then it asks again).
    unsigned GetLoopsEndedCount();
    void WaitForLoopsEnded(unsigned seen);
    // The editor's closings, connections and its end, counted where a frame that outlives the
    // editor can still read them.
    struct CLife
    {
        std::atomic<unsigned> session{0};
        std::atomic<bool> gone{false};
    };
    // What ran inside a loop (or asked its user) takes a mark first and stops when the mark says
    // the editor changed once the loop has unwound: it was closed, reconnected or destroyed.
    class CSessionMark
    {
    public:
        explicit CSessionMark(const std::shared_ptr<const CLife>& life) : life(life), started(life->session.load()) {}
        bool Changed() const { return life->session.load() != started; }
        // Destroyed: not even the editor's members may be touched.
        bool Gone() const { return life->gone.load(); }

    private:
        std::shared_ptr<const CLife> life;
        unsigned started;
    };
    CSessionMark MarkSession() const { return CSessionMark(life); }
    // The count a mark compares with, for work that carries it to another thread and back.
    unsigned GetSession() const { return life->session.load(); }
    void NewSession() { ++life->session; }
    // A hold that the editor's own loop has on the plug-in (the settings dialog's view of the last
    // control change): let go of at once when the editor is reconnected or destroyed from inside
    // the loop, since the plug-in's objects may go before the loop has unwound. Registered for the
    // life of the scope.
    class CPluginHold
    {
    public:
        CPluginHold(CAudioPluginSkinGUI& editor, Core::ICommand& letGo);
        ~CPluginHold();
        CPluginHold(const CPluginHold&) = delete;
        CPluginHold& operator=(const CPluginHold&) = delete;

    private:
        CAudioPluginSkinGUI& editor;
        Core::ICommand& letGo;
        CSessionMark mark;
    };
    // Runs and forgets every hold's let-go.
    void LetGoOfPlugin();
    // Under the lock, on the GUI thread inside a nested loop whose frames may use the views: the
    // skin lets go of everything outside it now, and the views wait for CloseEditor.
    void CutSkin();

    void OnSkinWindowSizeChanged();
    // Once per change of size: the skin window may announce one change more than once.
    void NotifySizeChanged();
    // Runs on the GUI thread what a restore recorded while the editor was open.
    void ApplyPendingRestore();
    // Reads the skin window's entries as the skin window does, into the pending record.
    bool ReadPendingWindowState(const Serialization::IReadDataStream& stream);
    // Hands the pending record to the skin window; under the lock.
    void FlushPendingWindowState();
    // After the plug-in model was reloaded: the open skin again, over the new model.
    void ReloadSkinForPluginModel();
    // Stops following the skin window's size and destroys both views; under the lock.
    void CloseEditor();
    // What a step that may destroy views did: ran; found the editor open on another thread (this
    // one is not the GUI thread), having done nothing; or, posted there, found the GUI thread
    // inside a nested loop, which it ended, having done nothing.
    enum EStep
    {
        eStepDone,
        eStepElsewhere,
        eStepAfterLoops
    };
    // Runs a step that may destroy views where they live: here, or posted to the GUI thread when
    // the editor is open there, waiting for it without the GUI lock (and for the GUI thread's
    // nested loops to end first). posted: the step runs on the GUI thread for another thread.
    void RunWhereViewsLive(const std::function<EStep(bool posted)>& step);
    // Under the lock: the editor is closed or this is the GUI thread.
    bool OnViewsThread() const;
    EStep TryConnect(const IPluginGUIConnections* connections, bool posted);
    EStep TryClose(bool posted);
    // LoadSkin under the lock already held; the parse report is kept in the skin window.
    bool LoadSkinFile();
    // The message view that tells the user no skin loaded, why, and the files refused.
    void ShowLoadFailure(const char* reason, const std::vector<Core::CCharString>& refused);

    bool useGlobalSkin = true;
    Core::CCharString skinFile;
    Core::CCharString dataFolder;
    Core::TCommand<CAudioPluginSkinGUI> skinSizeListener;
    Core::TCommand<CAudioPluginSkinGUI> sizeNotifier;
    Core::CEventProvider sizeChanged;
    Core::CEventProvider stateChanged;
    // Notifies stateChanged; registered on the skin window's skin-state event.
    Core::TConstCommand<Core::INotify> stateForwarder;
    // The views live apart from the editor, so that a destruction from inside a loop whose frames
    // use them can leave them to go once the loops have unwound.
    struct CViews
    {
        SkinEngine::CGUISkinWindow skinWindow;
        GUI::CIsolationWidget container;
    };
    std::unique_ptr<CViews> views;
    SkinEngine::CGUISkinWindow& skinWindow;
    GUI::CIsolationWidget& container;
    CGUIConnections connections;
    // Posts the skin window's model-state command to the skin window's thread, each post owning a
    // copy of it (so a post in flight needs nothing of the editor).
    class CModelChangePoster : public Core::ICommand
    {
    public:
        explicit CModelChangePoster(SkinEngine::CGUISkinWindow& window) : window(window) {}
        void Execute() override;

    private:
        SkinEngine::CGUISkinWindow& window;
    };
    // On the plug-in model's events, which fire on its thread (the reload on Connect's): each
    // posts its command to the GUI thread: a change through the skin window's invoker (dropped
    // with its view), a reload through the editor's. The skin window's edit mark takes the
    // model's state changes on any thread.
    CModelChangePoster modelChangePoster;
    System::TAsyncCommand<CAudioPluginSkinGUI> modelReloadPoster;

    // The actions skins and the menu run.
    CAsyncAction openMenuAction;
    CAction displayAboutAction;
    CAction openManualAction;
    CAction openWebsiteAction;
    CAsyncAction loadPresetAction;
    CAction savePresetAction;
    CAction resetPresetMIDISettingsAction;
    CAction legalInformationAction;
    // Hung on the preset's MIDI settings that a skin exposes.
    Core::TCommand<CAudioPluginSkinGUI> inputDefaultClearer;
    Core::TCommand<CAudioPluginSkinGUI> outputDefaultClearer;
    // While a history is connected.
    std::unique_ptr<CHistoryAction> undoAction;
    std::unique_ptr<CHistoryAction> redoAction;

    mutable System::CCriticalSection lock;
    // The settings dialogs' own state between runs of each flow.
    Serialization::CMemDataObject presetSettingsDialogState;
    Serialization::CMemDataObject globalSettingsDialogState;

    // A restore made while the editor was open, waiting for the GUI thread (posted to the
    // editor's invoker): the skin window's state as read, and whether the skin must be
    // reloaded first. Guarded by the lock.
    SkinEngine::CSkinModel::CState pendingWindowState;
    bool restorePending = false;
    bool reloadPending = false;
    Core::TCommand<CAudioPluginSkinGUI> restoreCommand;
    // The size the host last heard of (or read after opening).
    Core::C2DPoint notifiedSize;
    // Between a successful open and the close; guarded by the lock.
    bool editorOpen = false;
    // The skin was cut loose inside a loop (CutSkin); its views wait for CloseEditor. Guarded by
    // the lock.
    bool skinCut = false;
    // The holds of the editor's own loops on the plug-in; GUI thread.
    std::vector<Core::ICommand*> pluginHolds;

    // Host calls waiting for the GUI thread, and a Close put off until the loops have unwound.
    std::atomic<int> waitingHostCalls{0};
    std::atomic<bool> closePutOff{false};
    const std::shared_ptr<CLife> life = std::make_shared<CLife>();
    // A reload for a new plug-in model put off until the loops have unwound.
    std::atomic<bool> modelReloadPending{false};
    // Counts the returns of the last nested loop, for the host calls that wait for the next one.
    std::mutex loopsEndedLock;
    std::condition_variable loopsEnded;
    unsigned loopsEndedCount = 0;
    Core::TCommand<CAudioPluginSkinGUI> endLoopsCommand;
    Core::TCommand<CAudioPluginSkinGUI> loopsEndedListener;
    Core::TCommand<CAudioPluginSkinGUI> resumeCommand;

    // Where the threads that wait for the openers report their failures: to the GUI thread while
    // the editor lives. Shared with them, since they may outlive the editor.
    class COpenFailureReports
    {
    public:
        explicit COpenFailureReports(CAudioPluginSkinGUI* gui) : gui(gui) {}
        // From a waiting thread: the box is posted to the editor's GUI thread; once the editor has
        // gone, or before it was ever opened, it is only recorded.
        void Report(const std::string& title, const std::string& text, unsigned askedInSession);
        // As the editor goes: nothing is posted to it any more.
        void Detach();

    private:
        std::mutex lock;
        CAudioPluginSkinGUI* gui;
    };
    const std::shared_ptr<COpenFailureReports> openFailures;

    // Posts to the GUI thread that are dropped on demand. The editor's own run at the top level
    // only, outside every nested loop; its pending posts go at each Connect and Close, and last of
    // all with the editor. The loop ender's (ending the nested loops for a host call) run inside
    // them. Declared last: destroyed first.
    class CGUIThreadInvoker : public GUI::COSXThreadInvoker
    {
    public:
        explicit CGUIThreadInvoker(bool topLevel) : COSXThreadInvoker(nullptr, topLevel) {}
        using COSXThreadInvoker::Cancel;
    };
    CGUIThreadInvoker loopEnder{false};
    CGUIThreadInvoker guiThread{true};
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
