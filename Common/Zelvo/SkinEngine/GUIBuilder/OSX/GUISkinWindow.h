#pragma once

// The plug-in editor's content: a native child view that, once created inside a parent view,
// reads a skin file, builds the skin's widgets inside itself and keeps the skin's model
// refreshed. Its owner pre-parses the file (the model learns what the skin uses, and the owner
// exposes its objects), opens the window in the host's view, saves and restores the window's
// state with its own, and closes it.
//
// Everything a skin builds lives in the window's skin data and goes when the view goes (or with
// the window). A skin that logs an error does not open: the parse report is shown, the view is
// destroyed again and what was built is dropped; the state record keeps what it held.
//
// Closing the skin first ends every edit gesture its widgets hold open (a value dialog, a key or
// a button held), while its objects are still connected: a host hears a release for every touch.
//
// Timing: the skin model's queued updates run every 50 ms (the skin may change the period through
// "model_thread") on the GUI thread, clocked by the GUI run loop, or, for a skin of "normal" or
// "high" refresh priority, by a timing thread of the window's own whose ticks are handed to the
// GUI thread. Closing stops the timing thread, then drops the queued updates and the ticks still
// posted, so that nothing runs on a half-destroyed skin.
//
// Opacity is the opacity of the window the view lies in: alpha = (220 x + 35.5) / 255, so a skin
// never makes it fully transparent. A right click, or a left click with Control held, runs the
// context-menu command. The platform's Undo and Redo shortcuts (KeyShortcuts.h) run the undo and
// redo commands, wherever the pointer and the keyboard focus are in the window. One edit gesture in the skin that changed the plug-in's state (MarkEdited
// between the gesture's begin and end) saves one undo snapshot in the history. A mark may come
// from another thread: a write the skin makes to a model of another thread is announced there,
// while the write waits for it, so the mark is in place before the gesture ends.
//
// Main (GUI) thread only, but for the state record and the edit mark: the GUI thread keeps the
// record current with the open skin's persistent values, under a lock of its own, so that
// Serialize and DeSerialize may come from another thread (the owner keeps them from overlapping an
// open or a close); editedCommand may run on any thread. Other threads may post model updates to
// the model thread, and post skinStateCommand to the GUI thread.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/OSX/CustomWidget.h"
#include "Zelvo/GUI/WidgetEventsTarget.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/SkinEngine/GUIBuilder/GUISkinData.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIFactory.h"
#include "Zelvo/System/CriticalSection.h"
#include "Zelvo/System/ThreadInvokerSerializer.h"
#include "Zelvo/System/ThreadedTimer.h"
#include "Zelvo/System/TimerSerializer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Zelvo {
namespace Serialization {
class IHistoryManager;
}

namespace SkinEngine {

class ISkinModelExposure;

class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable
{
public:
    CGUISkinWindow();
    // Closes an open skin.
    ~CGUISkinWindow() override;

    // The model's exposure when pass 1 over the file logged no error; null otherwise. The report
    // is shown either way.
    ISkinModelExposure* PreParse(const char* path);
    // Creates the view inside the parent, which loads the skin; false when the skin did not open
    // (the view is then gone again).
    bool Open(GUI::IWidget& parent, const char* path, bool visible);
    // Instead of a skin, a plain view of its own that says what went wrong: the heading, then each
    // line (invalid UTF-8 bytes shown as "?"), sized to be read. The skin's state record is left
    // alone and the window does not count as loaded. False when the view cannot be made.
    bool OpenMessage(GUI::IWidget& parent, const char* heading, const std::vector<Core::CCharString>& lines);
    bool IsShowingMessage() const { return showingMessage; }
    // After the view moved into another host window.
    void ReapplyOpacity() { SetOpacity(opacity); }
    // Takes the open skin off everything outside it now, while its widgets and the view stay for
    // code still running in them (a widget's menu that its owner's host ended): its gestures end
    // while it is still connected, the state record takes its values, the model stops and its
    // objects go, and the widgets fall back to their placeholders. The window no longer counts as
    // loaded; destroying the view takes the rest apart. Nothing without a skin open.
    void CutLoose();
    // Names and values the skin reads as variables in both passes (the owner's constants).
    Containers::CNamedAttributes& GetVariables() { return loader.GetHandler().GetModelBuilder().GetVariables(); }

    // "version" 2 and the state record as "state"; the record follows the open skin.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Version 2: the record from "state" (cleared when absent); below 2 (legacy, or no "version"):
    // the record from this stream's own level. False without "version". Applied to the skin's
    // model (on the GUI thread while a skin is open).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Reads the entries DeSerialize reads into record, for an owner that applies them later.
    static bool ReadStateRecord(const Serialization::IReadDataStream& stream, CSkinModel::CState& record);

    void SetAuthor(const char* text) override { author = text; }
    void SetComment(const char* text) override { comment = text; }
    void SetName(const char* text) override { name = text; }
    void SetLanguageVersion(const char* text) override { languageVersion = text; }
    void SetEngineVersion(const char* text) override { engineVersion = text; }
    const char* GetAuthor() const { return Text(author); }
    const char* GetComment() const { return Text(comment); }
    const char* GetName() const { return Text(name); }
    const char* GetLanguageVersion() const { return Text(languageVersion); }
    const char* GetEngineVersion() const { return Text(engineVersion); }

    // 1 (normal) and 2 (high) clock the model from the window's timing thread, others from the
    // run loop.
    void SetRefreshPriority(int priority) override;
    ISkinUI* GetSkinUI() override { return &skinData; }
    CGUISkinData& GetSkinData() { return skinData; }
    void SetShowInfo(bool show) override { showInfo = show; }
    void SetShowWarnings(bool show) override { showWarnings = show; }
    // False: parse reports are kept instead of shown, until the owner shows them with
    // ShowKeptReports when it chooses (holding no lock, for one: the boxes are modal).
    void SetReportMessages(bool report) { reportMessages = report; }
    // The reports kept since the last call, in order, each in its own box; then forgets them.
    void ShowKeptReports();
    // The window owns the background from here on.
    void SetGraphics(Graphics::I2DGraphics* graphics) override;
    Graphics::I2DGraphics* GetGraphics() override { return background.get(); }

    // The window's opacity (see above); without a native window only the stored value changes.
    void SetOpacity(float value) override;
    // 1 while the native window is opaque, else the stored value.
    float GetOpacity() const override;
    Core::CEventProvider& GetOpacityChangedEvent() override { return opacityChanged; }

    bool IsLoaded() override { return loaded; }
    Core::IEventProvider* GetLoadedChangedEvent() override { return &loadedChanged; }
    // Notified from a posted command after a persistent model object changed.
    Core::IEventProvider& GetSkinStateChangedEvent() { return skinStateChanged; }

    GUI::IWidgetEventsTarget& GetWidgetEventsTarget() override { return eventsTarget; }
    GUI::IMouseTarget& GetMouseTarget() override { return mouseTarget; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return keyboardTarget; }

    // Set by the owner; not owned, null when unset.
    Serialization::IHistoryManager* history = nullptr;
    Core::ICommand* contextMenuCommand = nullptr;
    Core::ICommand* undoCommand = nullptr;
    Core::ICommand* redoCommand = nullptr;
    // Runs OnModelStateChanged; registered on the model while a skin is open. The owner may
    // register it on further events of the GUI thread, or post it there.
    Core::TCommand<CGUISkinWindow> skinStateCommand;
    // Marks the current edit gesture as one that changed the plug-in's state; the owner registers
    // it on the events that announce such changes, on any thread.
    Core::TCommand<CGUISkinWindow> editedCommand;

private:
    class CEventsTarget : public GUI::CWidgetEventsTarget
    {
    public:
        CEventsTarget(CGUISkinWindow& window, GUI::IWidgetEventsTarget& builtIn);
        void OnSize(const GUI::ISizeEvent& event) override;
        bool OnCreate(const GUI::IWindowCreateEvent& event) override { return window.OnCreate(event); }
        void OnDestroy(const GUI::IEvent& event) override { window.OnDestroy(event); }
        void OnMovedToWindow(const GUI::IEvent& event) override { window.OnMovedToWindow(event); }

    private:
        CGUISkinWindow& window;
    };

    class CMouseTarget : public GUI::CMouseTarget
    {
    public:
        CMouseTarget(CGUISkinWindow& window, GUI::IMouseTarget& builtIn) : GUI::CMouseTarget(&builtIn), window(window)
        {
        }
        void OnLeftClick(const GUI::IMouseEvent& event) override { window.OnLeftClick(event); }
        void OnRightClick(const GUI::IMouseEvent& event) override { window.OnRightClick(event); }

    private:
        CGUISkinWindow& window;
    };

    // The Undo and Redo shortcuts; every other key goes on to Cocoa.
    class CKeyboardTarget : public GUI::CKeyboardTarget
    {
    public:
        CKeyboardTarget(CGUISkinWindow& window, GUI::IKeyboardTarget& builtIn)
            : GUI::CKeyboardTarget(&builtIn), window(window)
        {
        }
        bool AcceptsKey(const GUI::IKeyEvent& event) override;
        void OnKeyDown(const GUI::IKeyEvent& event) override;

    private:
        // The command the key stands for, or null.
        Core::ICommand* ShortcutCommand(const GUI::IKeyEvent& event) const;

        CGUISkinWindow& window;
    };

    static const char* Text(const Core::CCharString& text) { return text.GetString() ? text.GetString() : ""; }

    bool OnCreate(const GUI::IWindowCreateEvent& event);
    void OnDestroy(const GUI::IEvent& event);
    void OnMovedToWindow(const GUI::IEvent& event);
    void OnLeftClick(const GUI::IMouseEvent& event);
    void OnRightClick(const GUI::IMouseEvent& event);
    // Loads the skin into the new view; false when it failed or logged an error.
    bool LoadSkin();
    void CloseSkin();
    // Ends the gestures and stops the model and the state record from following it.
    void StopSkin();
    // Counts the errors of the log and shows the report (or keeps it); the log keeps them.
    int ReportMessages();
    void SetLoaded(bool value);
    // The open skin's persistent values into the record, unless the skin is being built, restored
    // or taken apart.
    void SaveState() const;
    void RunContextMenu();
    void OnModelStateChanged();
    void NotifySkinStateChanged() { skinStateChanged.Notify(); }
    void MarkEdited() { edited = true; }
    void OnGestureBegin() { edited = false; }
    void OnGestureEnd();

    CEventsTarget eventsTarget;
    CMouseTarget mouseTarget;
    CKeyboardTarget keyboardTarget;
    CoreUtilities::CMemMessageLog log;
    std::unique_ptr<Graphics::I2DGraphics> background;
    Core::TCommand<CGUISkinWindow> gestureBeginCommand;
    Core::TCommand<CGUISkinWindow> gestureEndCommand;
    Core::CCharString author, comment, name, languageVersion, engineVersion;
    Core::CCharString skinPath;
    bool showWarnings = true;
    bool showInfo = false;
    bool reportMessages = true;
    // A parse report kept for ShowKeptReports, with the skin's choices of what to show.
    struct CKeptReport
    {
        CoreUtilities::CMemMessageLog log;
        bool showWarnings;
        bool showInfo;
    };
    std::vector<CKeptReport> keptReports;
    // The text of the message view, read instead of the skin file while it is being opened.
    std::string messageSkin;
    bool showingMessage = false;
    bool loaded = false;
    // Whether the state record may be saved from the model: only while a skin is open, so that a
    // refused open does not overwrite the record with a half-built model.
    bool stateLive = false;
    Core::CEventProvider loadedChanged;
    Core::CEventProvider skinStateChanged;
    Core::CEventProvider opacityChanged;
    System::CThreadedTimer threadedTimer;
    System::CTimerSerializer timerSerializer;
    System::CThreadInvokerSerializer modelThread;
    CGUISkinData skinData;
    CSkinParser parser;
    CSkinUIFactory loader;
    float opacity = 1.0f;
    // Set on any thread, read and cleared on the GUI thread.
    std::atomic<bool> edited{false};
    // Guards the record, which SaveState refreshes on the GUI thread.
    mutable System::CCriticalSection recordLock;
    mutable CSkinModel::CState stateRecord;
};

} // namespace SkinEngine
} // namespace Zelvo
