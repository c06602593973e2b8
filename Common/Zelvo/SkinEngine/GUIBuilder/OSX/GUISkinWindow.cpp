/*
 * Hosts a skin in a native child view and ties together its loading, saved state, undo snapshots
 * and input. Open stores the path and creates the view; creation comes back through eventsTarget
 * to OnCreate, where LoadSkin parses the skin, checks its size, reports the messages and starts
 * the model. While stateLive is set, SaveState copies the model's values into stateRecord;
 * otherwise the record keeps what it last held or what DeSerialize read into it. OnDestroy,
 * CutLoose and the destructor all reach StopSkin, which ends open gestures before it detaches the
 * model.
 */
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include "Zelvo/Core/Lock.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/GUI/OSX/KeyShortcuts.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/GUI/ResourcesManager.h"
#include "Zelvo/Runtime/DynamicObject.h"
#include "Zelvo/Serialization/UndoHistory.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/ModelFacets.h"
#include "Zelvo/SkinEngine/SkinParsingReport.h"

#include <cstring>

namespace Zelvo {
namespace SkinEngine {

namespace {

const int kModelPeriodMs = 50;
// A window without a size of its own would be invisible.
const int kMinimalSide = 20;

// The message view: wide enough for a sentence of an alert, a line per text.
const int kMessageWidth = 560;
const int kMessageMargin = 16;
const int kMessageLineHeight = 20;
// Characters of one line of the message view; a longer line ends in "...".
const std::size_t kMessageLineLength = 90;

// The text as an XML attribute value: markup characters escaped, control characters as blanks,
// bytes that are no UTF-8 as "?", at most kMessageLineLength characters.
std::string AttributeText(const char* text)
{
    std::string out;
    std::size_t characters = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    const unsigned char* const end = p + std::strlen(reinterpret_cast<const char*>(p));
    while (p != end)
    {
        // Counts characters of the source, not bytes written: "&" counts as one although it
        // becomes five bytes. A text of exactly 90 characters stays whole; the 91st is replaced by
        // the dots.
        if (++characters > kMessageLineLength)
        {
            out += "...";
            break;
        }
        const unsigned char c = *p;
        const std::size_t length = CoreUtilities::Utf8SequenceLength(p, std::size_t(end - p));
        if (length == 0)
        {
            out += '?';
            ++p;
            continue;
        }
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.append(c < 0x20 ? " " : reinterpret_cast<const char*>(p), c < 0x20 ? 1 : length); break;
        }
        p += length;
    }
    return out;
}

} // namespace

CGUISkinWindow::CEventsTarget::CEventsTarget(CGUISkinWindow& window, GUI::IWidgetEventsTarget& builtIn)
    : GUI::CWidgetEventsTarget(&builtIn), window(window)
{
}

void CGUISkinWindow::CEventsTarget::OnSize(const GUI::ISizeEvent& event)
{
    GUI::CWidgetEventsTarget::OnSize(event);
    // The background covers the whole window, whatever size the skin's layout gives it.
    if (window.background != nullptr)
        window.background->SetSize(window.GetSize());
}

// Members are built in the order the header declares them, not the order written here. The timers
// and modelThread must exist before skinData, and parser before loader, because each is handed to
// the next; keep that order when moving fields.
CGUISkinWindow::CGUISkinWindow()
    : skinStateCommand(this, &CGUISkinWindow::OnModelStateChanged),
      editedCommand(this, &CGUISkinWindow::MarkEdited),
      eventsTarget(*this, GetBuiltInEventsHandler()),
      mouseTarget(*this, CCustomWidget::GetMouseTarget()),
      keyboardTarget(*this, CCustomWidget::GetKeyboardTarget()),
      gestureBeginCommand(this, &CGUISkinWindow::OnGestureBegin),
      gestureEndCommand(this, &CGUISkinWindow::OnGestureEnd),
      threadedTimer(&GetThreadInvoker(), false),
      timerSerializer(&GetTimerProvider()),
      modelThread(&GetThreadInvoker(), &timerSerializer, kModelPeriodMs),
      skinData(&timerSerializer, &modelThread, &log),
      parser(&log),
      loader(&parser.GetLog(), parser, *this, GUI::CResourcesManager::GetInstance())
{
    // What the model reports while the skin is read names the file and line too.
    skinData.GetSkinModel().SetMessageLog(&parser.GetLog());
    timerSerializer.SetEnabled(true);
    skinData.GetBeginCaptureEvent().AddListener(&gestureBeginCommand);
    skinData.GetEndCaptureEvent().AddListener(&gestureEndCommand);
}

CGUISkinWindow::~CGUISkinWindow()
{
    // Runs while the gesture listeners are still registered, so a gesture ended by the close still
    // reaches OnGestureEnd and can save its undo snapshot.
    CloseSkin();
    skinData.GetBeginCaptureEvent().RemoveListener(&gestureBeginCommand);
    skinData.GetEndCaptureEvent().RemoveListener(&gestureEndCommand);
    background.reset();
    if (GUI::CResourcesManager* resources = GUI::CResourcesManager::GetInstance())
        resources->Clear(false);
}

ISkinModelExposure* CGUISkinWindow::PreParse(const char* path)
{
    const bool parsed = loader.PreParse(path);
    // The count has to be taken before the log is cleared. Clearing it keeps these messages out of
    // the error count of the load that follows.
    const int errors = ReportMessages();
    log.Clear();
    return parsed && errors == 0 ? skinData.GetSkinModel().GetExposure() : nullptr;
}

bool CGUISkinWindow::Open(GUI::IWidget& parent, const char* path, bool visible)
{
    // Must be set before the view is created, since LoadSkin reads it during the creation.
    skinPath = path;
    SetVisible(visible);
    return CreateInNativeView(parent);
}

bool CGUISkinWindow::OpenMessage(GUI::IWidget& parent, const char* heading,
                                 const std::vector<Core::CCharString>& lines)
{
    // One row for the heading plus one for each line: three lines give 2 * 16 + 20 * 4 = 112
    // pixels.
    const int height = 2 * kMessageMargin + kMessageLineHeight * static_cast<int>(lines.size() + 1);
    messageSkin = "<SKIN width=\"" + std::to_string(kMessageWidth) + "\" height=\"" + std::to_string(height)
        + "\" background_color=\"#2A2F37\" text_color=\"#E6EDF3\" font_size=\"12\">"
        + "<COLUMN h_margin=\"" + std::to_string(kMessageMargin) + "\" v_margin=\"" + std::to_string(kMessageMargin)
        + "\" spacing=\"0\" h_align=\"left\" v_align=\"top\">";
    // Begins with the quote that closes the value attribute, so it has to follow the escaped text
    // directly. The width is what the two margins leave: 560 - 32 = 528.
    const std::string lineSize = "\" width=\"" + std::to_string(kMessageWidth - 2 * kMessageMargin) + "\" height=\""
        + std::to_string(kMessageLineHeight) + "\" text_h_align=\"left\"";
    messageSkin += "<TEXT value=\"" + AttributeText(heading) + lineSize + " font_size=\"14\" text_color=\"#FF8A80\"/>";
    for (const Core::CCharString& line : lines)
        messageSkin += "<TEXT value=\"" + AttributeText(line.GetString()) + lineSize + "/>";
    messageSkin += "</COLUMN></SKIN>";
    const bool opened = Open(parent, "", true);
    // A text left here would make LoadSkin show the message again in place of the next skin file,
    // so it goes whether or not the view opened.
    messageSkin.clear();
    return opened;
}

bool CGUISkinWindow::OnCreate(const GUI::IWindowCreateEvent& event)
{
    opacity = 1.0f;
    // The qualified call runs the built-in handling. A plain OnCreate would dispatch to the
    // override in CEventsTarget, which calls this method again without end.
    const bool accepted = eventsTarget.GUI::CWidgetEventsTarget::OnCreate(event);
    SetAutoFocus(false);
    const bool result = accepted && LoadSkin();
    // Parsing state is needed only during the load, so it is dropped after a failure as well as
    // after a success.
    parser.Reset();
    parser.ClearFileCache();
    loader.ResetState();
    return result;
}

bool CGUISkinWindow::LoadSkin()
{
    CSkinModel& model = skinData.GetSkinModel();
    // Registered before parsing, so that the skin can refer to "model_thread" while it is read.
    auto* modelThreadObject = new Runtime::CDynamicObject;
    AddFacet<Core::IRefreshTime>(*modelThreadObject, modelThread);
    model.GetObjects().Add("model_thread", modelThreadObject, 1);

    const bool parsed = messageSkin.empty()
        ? loader.Parse(Text(skinPath))
        : loader.ParseText(Text(skinPath), messageSkin.data(), messageSkin.size());
    const Core::C2DPoint size = GetSize();
    // A skin within the bounds can still lay its elements out beyond them.
    if (parsed && log.GetCount(Core::IMessageLog::eError) == 0
        && (size.x > SkinNumbers::kMaxEditorSide || size.y > SkinNumbers::kMaxEditorSide))
    {
        const std::string text = "The skin's layout makes the editor " + std::to_string(size.x) + " x "
            + std::to_string(size.y) + " pixels, larger than any screen (an editor may take "
            + std::to_string(SkinNumbers::kMaxEditorSide) + " x " + std::to_string(SkinNumbers::kMaxEditorSide) + ")";
        // Logged before ReportMessages counts the errors, so an oversized layout is reported and
        // refused in the same way as a parse error.
        log.AddMessage(Core::IMessageLog::eError, text.c_str(), 0);
    }
    const int errors = ReportMessages();
    // One missing side replaces both: 300 x 0 becomes 20 x 20. The size read above is from before
    // this change.
    if (size.x == 0 || size.y == 0)
        SetSize(Core::C2DPoint(kMinimalSide, kMinimalSide));
    // The parser can succeed and still have logged errors; either condition refuses the skin. The
    // model has not been started and stateLive is still false, so the state record is untouched.
    if (!parsed || errors != 0)
    {
        log.Clear();
        return false;
    }

    if (GUI::CResourcesManager* resources = GUI::CResourcesManager::GetInstance())
        resources->Clear(false);
    log.Clear();
    modelThread.Start();
    if (!messageSkin.empty())
    {
        // No skin of the user's: its state record stays as it is.
        showingMessage = true;
        // Leaves stateLive and loaded false, so SaveState returns early for as long as the message
        // is shown.
        return true;
    }
    {
        // The inner scope releases the lock before SaveState below takes it again.
        const Core::CAutoLock guard(&recordLock);
        model.SetState(stateRecord);
    }
    // Added after the record was applied, so restoring it does not run OnModelStateChanged through
    // this listener.
    model.GetPersistentChangedEvent().AddListener(&skinStateCommand);
    if (skinData.GetRefreshPriority() != 0)
        threadedTimer.SetEnabled(true);
    // Has to come before SaveState, which does nothing while this is false. That save brings the
    // record in line with what the skin really holds before the loaded event goes out.
    stateLive = true;
    SaveState();
    SetLoaded(true);
    return true;
}

void CGUISkinWindow::CloseSkin()
{
    // A view's destruction and the window's destructor both come through here. On the second pass
    // SetLoaded finds the value unchanged and notifies nobody.
    StopSkin();
    skinData.Clear();
    // The teardown may have queued updates of its own.
    modelThread.Clear();
    showingMessage = false;
    SetLoaded(false);
}

void CGUISkinWindow::StopSkin()
{
    // While the skin's objects are still connected: the host hears a release for every touch.
    skinData.EndGestures();
    // Cleared after the gestures end, so their last changes can still enter the record, and before
    // the teardown, whose changes must not.
    stateLive = false;
    threadedTimer.SetEnabled(false);
    modelThread.Stop();
    modelThread.Clear();
    skinData.GetSkinModel().GetPersistentChangedEvent().RemoveListener(&skinStateCommand);
}

void CGUISkinWindow::CutLoose()
{
    if (!HasNative())
        return;
    // Must precede StopSkin, which clears stateLive and would turn this save into a no-op.
    SaveState();
    StopSkin();
    skinData.CutLoose();
    modelThread.Clear();
    SetLoaded(false);
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event)
{
    // After CutLoose this saves nothing, as stateLive is already false, and the record keeps the
    // values stored then.
    if (HasNative())
        SaveState();
    eventsTarget.GUI::CWidgetEventsTarget::OnDestroy(event);
    CloseSkin();
}

void CGUISkinWindow::OnMovedToWindow(const GUI::IEvent& event)
{
    eventsTarget.GUI::CWidgetEventsTarget::OnMovedToWindow(event);
    // Applies the stored value to the new native window. The value is unchanged, so no opacity
    // event is sent.
    SetOpacity(opacity);
}

int CGUISkinWindow::ReportMessages()
{
    const int errors = log.GetCount(Core::IMessageLog::eError);
    // A kept report is a copy of the log with the current flags, so the caller may clear the log
    // afterwards. An empty log is kept only when showInfo is set.
    if (reportMessages)
        ReportSkinParsingMessages(log, GetNativeWindow(), showWarnings, showInfo);
    else if (log.GetCount() > 0 || showInfo)
        keptReports.push_back(CKeptReport{log, showWarnings, showInfo});
    return errors;
}

void CGUISkinWindow::ShowKeptReports()
{
    std::vector<CKeptReport> reports;
    // The boxes are modal, so other code may run while one is open. Swapping first means a report
    // added meanwhile goes into the emptied list and does not disturb the loop.
    reports.swap(keptReports);
    for (CKeptReport& report : reports)
        ReportSkinParsingMessages(report.log, GetNativeWindow(), report.showWarnings, report.showInfo);
}

void CGUISkinWindow::SetLoaded(bool value)
{
    if (loaded == value)
        return;
    // Stored before the notification, so a listener that calls IsLoaded gets the new value.
    loaded = value;
    loadedChanged.Notify();
}

void CGUISkinWindow::SaveState() const
{
    const CSkinModel& model = skinData.GetSkinModel();
    // Checked before locking: a save triggered while DeSerialize restores the model returns here
    // and never reaches the lock DeSerialize holds.
    if (!stateLive || !model.IsEnabled())
        return;
    const Core::CAutoLock guard(&recordLock);
    model.GetState(stateRecord);
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Writes the record and not the model, so a call from another thread does not touch objects
    // that belong to the GUI thread.
    const Core::CAutoLock guard(&recordLock);
    stream.WriteInt("version", 2);
    stream.WriteObject("state", stateRecord);
    return true;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool result = false;
    {
        // The model is disabled while it is restored, so the record is not saved meanwhile.
        const Core::CAutoLock guard(&recordLock);
        // The record is applied even when the result is false, because a stream without "version"
        // is still read as the old layout.
        result = ReadStateRecord(stream, stateRecord);
        skinData.GetSkinModel().SetState(stateRecord);
    }
    // What the skin holds now: the entries it has no object for are gone, as after any change.
    SaveState();
    return result;
}

bool CGUISkinWindow::ReadStateRecord(const Serialization::IReadDataStream& stream, CSkinModel::CState& record)
{
    int version = 0;
    const bool result = stream.ReadInt("version", version);
    // A failed read counts as version 0 and so takes the old layout, as version 1 does; 2 and
    // above look for "state".
    if (!result)
        version = 0;
    if (version < 2)
        record.DeSerialize(stream);
    else if (!stream.ReadObject("state", record))
        record.Clear();
    return result;
}

void CGUISkinWindow::SetRefreshPriority(int priority)
{
    if (priority == skinData.GetRefreshPriority())
        return;
    skinData.SetRefreshPriority(priority);
    // Selects only the clock; the timing thread itself is enabled by LoadSkin and disabled by
    // StopSkin.
    timerSerializer.SetProvider(priority == 1 || priority == 2 ? static_cast<System::ITimerProvider*>(&threadedTimer)
                                                               : &GetTimerProvider());
}

void CGUISkinWindow::SetGraphics(Graphics::I2DGraphics* graphics)
{
    background.reset(graphics);
    // OnSize reacts only to later size changes, so a new background needs the current size now.
    if (graphics != nullptr)
        graphics->SetSize(GetSize());
}

void CGUISkinWindow::SetOpacity(float value)
{
    const float previous = opacity;
    opacity = value;
    void* window = GetNativeWindow();
    if (window == nullptr)
        return;
    // A value of 0 gives about 0.14, 0.5 gives about 0.57, and 1 gives just over 1.
    GUI::SetWindowOpacity(window, (220.0f * value + 35.5f) / 255.0f);
    if (value != previous)
        opacityChanged.Notify();
}

float CGUISkinWindow::GetOpacity() const
{
    void* window = const_cast<CGUISkinWindow*>(this)->GetNativeWindow();
    // The real window wins over the stored value: with 0.5 stored and an opaque window the answer
    // is 1.
    return window != nullptr && GUI::IsWindowOpaque(window) ? 1.0f : opacity;
}

void CGUISkinWindow::RunContextMenu()
{
    if (contextMenuCommand != nullptr)
        contextMenuCommand->Execute();
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent&)
{
    RunContextMenu();
}

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::eModifierControl))
        RunContextMenu();
}

Core::ICommand* CGUISkinWindow::CKeyboardTarget::ShortcutCommand(const GUI::IKeyEvent& event) const
{
    switch (GUI::GetEditShortcut(event))
    {
    case GUI::eShortcutUndo:
        return window.undoCommand;
    case GUI::eShortcutRedo:
        return window.redoCommand;
    default:
        return nullptr;
    }
}

bool CGUISkinWindow::CKeyboardTarget::AcceptsKey(const GUI::IKeyEvent& event)
{
    // Uses the same lookup as OnKeyDown, so a shortcut accepted here is also run there. With no
    // command set the lookup gives null and the key takes the built-in path.
    return ShortcutCommand(event) != nullptr || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CGUISkinWindow::CKeyboardTarget::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (Core::ICommand* command = ShortcutCommand(event))
        command->Execute();
    else
        GUI::CKeyboardTarget::OnKeyDown(event);
}

void CGUISkinWindow::OnModelStateChanged()
{
    SaveState();
    // The record is already current when the posted command runs, so a listener that serializes
    // the window gets the new values.
    if (HasNative())
        GetThreadInvoker().InvokeAsync(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::NotifySkinStateChanged),
                                       true);
}

void CGUISkinWindow::OnGestureEnd()
{
    // Reads and clears the mark in one step, so a mark set by another thread cannot be lost in
    // between. Several marks in one gesture give one snapshot, and a mark left from outside a
    // gesture is cleared by OnGestureBegin.
    if (!edited.exchange(false))
        return;
    if (history != nullptr)
        history->SaveState();
}

} // namespace SkinEngine
} // namespace Zelvo
