#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include "Zelvo/Core/Lock.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/GUI/ResourcesManager.h"
#include "Zelvo/Runtime/DynamicObject.h"
#include "Zelvo/Serialization/UndoHistory.h"
#include "Zelvo/SkinEngine/ModelFacets.h"
#include "Zelvo/SkinEngine/SkinParsingReport.h"

namespace Zelvo {
namespace SkinEngine {

namespace {

const int kModelPeriodMs = 50;
// A window without a size of its own would be invisible.
const int kMinimalSide = 20;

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

CGUISkinWindow::CGUISkinWindow()
    : skinStateCommand(this, &CGUISkinWindow::OnModelStateChanged),
      editedCommand(this, &CGUISkinWindow::MarkEdited),
      eventsTarget(*this, GetBuiltInEventsHandler()),
      mouseTarget(*this, CCustomWidget::GetMouseTarget()),
      gestureBeginCommand(this, &CGUISkinWindow::OnGestureBegin),
      gestureEndCommand(this, &CGUISkinWindow::OnGestureEnd),
      threadedTimer(&GetThreadInvoker(), false),
      timerSerializer(&GetTimerProvider()),
      modelThread(&GetThreadInvoker(), &timerSerializer, kModelPeriodMs),
      skinData(&timerSerializer, &modelThread, &log),
      parser(&log),
      loader(&log, parser, *this, GUI::CResourcesManager::GetInstance())
{
    timerSerializer.SetEnabled(true);
    skinData.GetBeginCaptureEvent().AddListener(&gestureBeginCommand);
    skinData.GetEndCaptureEvent().AddListener(&gestureEndCommand);
}

CGUISkinWindow::~CGUISkinWindow()
{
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
    const int errors = ReportMessages();
    log.Clear();
    return parsed && errors == 0 ? skinData.GetSkinModel().GetExposure() : nullptr;
}

bool CGUISkinWindow::Open(GUI::IWidget& parent, const char* path, bool visible)
{
    skinPath = path;
    SetVisible(visible);
    return CreateInNativeView(parent);
}

bool CGUISkinWindow::OnCreate(const GUI::IWindowCreateEvent& event)
{
    opacity = 1.0f;
    const bool accepted = eventsTarget.GUI::CWidgetEventsTarget::OnCreate(event);
    SetAutoFocus(false);
    const bool result = accepted && LoadSkin();
    parser.Reset();
    parser.ClearFileCache();
    loader.ResetState();
    return result;
}

bool CGUISkinWindow::LoadSkin()
{
    CSkinModel& model = skinData.GetSkinModel();
    auto* modelThreadObject = new Runtime::CDynamicObject;
    AddFacet<Core::IRefreshTime>(*modelThreadObject, modelThread);
    model.GetObjects().Add("model_thread", modelThreadObject, 1);

    const bool parsed = loader.Parse(Text(skinPath));
    const int errors = ReportMessages();
    const Core::C2DPoint size = GetSize();
    if (size.x == 0 || size.y == 0)
        SetSize(Core::C2DPoint(kMinimalSide, kMinimalSide));
    if (!parsed || errors != 0)
    {
        log.Clear();
        return false;
    }

    if (GUI::CResourcesManager* resources = GUI::CResourcesManager::GetInstance())
        resources->Clear(false);
    {
        const Core::CAutoLock guard(&recordLock);
        model.SetState(stateRecord);
    }
    model.GetPersistentChangedEvent().AddListener(&skinStateCommand);
    log.Clear();
    modelThread.Start();
    if (skinData.GetRefreshPriority() != 0)
        threadedTimer.SetEnabled(true);
    stateLive = true;
    SaveState();
    SetLoaded(true);
    return true;
}

void CGUISkinWindow::CloseSkin()
{
    stateLive = false;
    threadedTimer.SetEnabled(false);
    modelThread.Stop();
    modelThread.Clear();
    skinData.GetSkinModel().GetPersistentChangedEvent().RemoveListener(&skinStateCommand);
    skinData.Clear();
    // The teardown may have queued updates of its own.
    modelThread.Clear();
    SetLoaded(false);
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event)
{
    if (HasNative())
        SaveState();
    eventsTarget.GUI::CWidgetEventsTarget::OnDestroy(event);
    CloseSkin();
}

void CGUISkinWindow::OnMovedToWindow(const GUI::IEvent& event)
{
    eventsTarget.GUI::CWidgetEventsTarget::OnMovedToWindow(event);
    SetOpacity(opacity);
}

int CGUISkinWindow::ReportMessages()
{
    const int errors = log.GetCount(Core::IMessageLog::eError);
    if (reportMessages)
        ReportSkinParsingMessages(log, GetNativeWindow(), showWarnings, showInfo);
    return errors;
}

void CGUISkinWindow::SetLoaded(bool value)
{
    if (loaded == value)
        return;
    loaded = value;
    loadedChanged.Notify();
}

void CGUISkinWindow::SaveState() const
{
    const CSkinModel& model = skinData.GetSkinModel();
    if (!stateLive || !model.IsEnabled())
        return;
    const Core::CAutoLock guard(&recordLock);
    model.GetState(stateRecord);
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const
{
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
    timerSerializer.SetProvider(priority == 1 || priority == 2 ? static_cast<System::ITimerProvider*>(&threadedTimer)
                                                               : &GetTimerProvider());
}

void CGUISkinWindow::SetGraphics(Graphics::I2DGraphics* graphics)
{
    background.reset(graphics);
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
    GUI::SetWindowOpacity(window, (220.0f * value + 35.5f) / 255.0f);
    if (value != previous)
        opacityChanged.Notify();
}

float CGUISkinWindow::GetOpacity() const
{
    void* window = const_cast<CGUISkinWindow*>(this)->GetNativeWindow();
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

void CGUISkinWindow::OnModelStateChanged()
{
    SaveState();
    if (HasNative())
        GetThreadInvoker().InvokeAsync(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::NotifySkinStateChanged),
                                       true);
}

void CGUISkinWindow::OnGestureEnd()
{
    if (!edited.exchange(false))
        return;
    if (history != nullptr)
        history->SaveState();
}

} // namespace SkinEngine
} // namespace Zelvo
