#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysFineEditDialogs.h"

#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/GUI/FloatingPlacement.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/WindowStacking.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace {

const int kLabelSpacing = 2;
// Between the panel and the widget it edits.
const int kPanelGap = 4;
// A refused text's colours: a dark red on a light red.
const Graphics::CColor kRefusedTextColor(176, 0, 0);
const Graphics::CColor kRefusedBackgroundColor(255, 214, 214);

// The field's colours and, while it is edited, its field editor's, which took the field's
// colours when editing began.
void ApplyFieldColors(GUI::Widgets::CTextEditBoxBase& box, const Graphics::CColor& text, const Graphics::CColor& background)
{
    box.SetTextColor(text);
    box.SetBackgroundColor(background);
    NSTextField* field = GUI::CastObjCObject(box.GetNativeHandle(), [NSTextField class]);
    NSText* editor = field != nil ? [field currentEditor] : nil;
    if (editor == nil)
        return;
    NSColor* textColor = static_cast<NSColor*>(GUI::OSXGUIUtils::ColorFromRGB(text.r, text.g, text.b));
    NSColor* backgroundColor =
        static_cast<NSColor*>(GUI::OSXGUIUtils::ColorFromRGB(background.r, background.g, background.b));
    [editor setTextColor:textColor];
    [editor setBackgroundColor:backgroundColor];
    [editor setNeedsDisplay:YES];
    [textColor release];
    [backgroundColor release];
}

// The content width at which the panel's title bar shows the whole title: the text in the title
// bar's font, and room beside it for what a window manager puts there: an icon and three buttons,
// each about as wide as the bar is high, and the space around them (openbox's takes all of six
// heights).
int WidthForTitle(NSWindow* window, const char* title)
{
    if (window == nil || title == nullptr || title[0] == '\0')
        return 0;
    NSString* text = static_cast<NSString*>(GUI::OSXGUIUtils::CreateNSString(title));
    NSFont* font = [NSFont titleBarFontOfSize:0];
    const CGFloat textWidth =
        text != nil && font != nil ? [text sizeWithAttributes:[NSDictionary dictionaryWithObject:font forKey:NSFontAttributeName]].width : 0;
    [text release];
    const NSRect content = NSMakeRect(0, 0, 100, 100);
    const CGFloat decorated = NSHeight([NSWindow frameRectForContentRect:content styleMask:[window styleMask]]) - NSHeight(content);
    const CGFloat lettered = font != nil ? [font ascender] - [font descender] + 6 : 0;
    return static_cast<int>(std::ceil(textWidth + 6 * std::max(decorated, lettered)));
}

// Destroys a dialog's panel when the window's invoker runs it.
class CClosePanel : public Core::ICommand
{
public:
    explicit CClosePanel(GUI::CWindow& window) : m_window(window) {}
    void Execute() override { m_window.DestroyNative(); }

private:
    GUI::CWindow& m_window;
};

} // namespace

CGUISysFineEditDialogBase::CGUISysFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& field)
    : CWidgetEventsTarget(&CWindow::GetWidgetEventsTarget()),
      m_field(field),
      m_keyWindowCommand(this, &CGUISysFineEditDialogBase::OnKeyWindowChanged),
      m_editEndedCommand(this, &CGUISysFineEditDialogBase::OnEditEnded),
      m_returnCommand(this, &CGUISysFineEditDialogBase::OnReturnKey),
      m_cancelCommand(this, &CGUISysFineEditDialogBase::CancelAndPostClose),
      m_textChangedCommand(this, &CGUISysFineEditDialogBase::OnTextChanged)
{
}

CGUISysFineEditDialogBase::~CGUISysFineEditDialogBase()
{
    ListenToClosings(false);
}

void CGUISysFineEditDialogBase::CloseWhileWhole()
{
    ListenToClosings(false);
    // Its opener is going, or opening another: the window below is no place for the keyboard now
    // (its widgets may be half taken apart).
    m_giveKeyboardBack = false;
    // The window base would close the panel without telling its events target, and the gesture
    // would stay open: the host would see a touch without a release.
    if (HasNative())
        DestroyNative();
}

bool CGUISysFineEditDialogBase::Open(void* hostWindow, const SFineEditPlace& place)
{
    NSWindow* host = GUI::CastObjCObject(hostWindow, [NSWindow class]);
    m_hostWindowNumber = host != nil ? [host windowNumber] : 0;
    m_giveKeyboardBack = true;
    SetVisible(false);
    // Creation gives the panel the title held before it, whatever the creation step sets.
    SetTitle(GetTitleText());
    if (!CreateWindow(hostWindow))
        return false;
    // Over the window whose widget it edits, and on the screen.
    const Core::C2DPoint size = GetSize();
    const Core::C2DRectangle room = GUI::RoomOver(GUI::OSXGUIUtils::GetWindowFrame(host), size, GUI::OSXGUIUtils::GetMainScreenBounds());
    const Core::C2DRectangle placed = GUI::PlaceClearOf(place.area, size, place.keepVisible, room, kPanelGap);
    SetPosition(Core::C2DPoint(placed.x, placed.y));
    BringToFront();
    SetVisible(true);
    GUI::KeepAboveOwner(GetNativeHandle(), hostWindow);
    return HasNative();
}

bool CGUISysFineEditDialogBase::OnCreate(const GUI::IWindowCreateEvent& event)
{
    BeginGesture();
    SetCloseOnEscape(true);
    CWidgetEventsTarget::OnCreate(event);
    ListenToClosings(false);
    SetTitle(GetTitleText());
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr || !BuildContent(*content))
    {
        // A refused window goes without its destruction being told: end the gesture here.
        EndGesture();
        return false;
    }
    m_field.SetFocus(true);
    // After the focus is given, so that the opening itself closes nothing.
    ListenToClosings(true);
    return true;
}

void CGUISysFineEditDialogBase::OnDestroy(const GUI::IEvent&)
{
    ListenToClosings(false);
    EndGesture();
    if (!m_giveKeyboardBack)
        return;
    // The panel is still going, and still the application's key window: a new key window now
    // would tell it that it resigned. Once it is gone: at the end of DestroyNative, or (gone some
    // other way) after this turn of the loop.
    if (m_destroying)
        m_keyboardOwed = true;
    else
        GiveKeyboardBack(true);
}

void CGUISysFineEditDialogBase::DestroyNative()
{
    m_destroying = true;
    CWindow::DestroyNative();
    m_destroying = false;
    // Before the loop reads any further input: GNUstep gives a key event the window that is key
    // when it reads the key, and drops one read while none is (a key pressed as the panel goes,
    // or arriving with the focus a window manager gives back).
    if (m_keyboardOwed)
    {
        m_keyboardOwed = false;
        GiveKeyboardBack(false);
    }
}

void CGUISysFineEditDialogBase::GiveKeyboardBack(bool later)
{
    // Found by its number: the host may have closed the window meanwhile. The panel may be in its
    // dealloc.
    GUI::GiveKeyboardBack(m_hostWindowNumber, later);
}

bool CGUISysFineEditDialogBase::PlaceField(GUI::IWidget& content, int besideField)
{
    m_field.SetPosition(Core::C2DPoint(0, 0));
    if (!m_field.CreateInNativeView(content))
        return false;
    m_field.SelectAll();
    // As wide as the title needs: a window manager's title bar is no wider than the panel.
    const Core::C2DPoint size = m_field.GetSize();
    const int titled = WidthForTitle(GUI::CastObjCObject(GetNativeHandle(), [NSWindow class]), GetTitleText()) - besideField;
    if (size.x < titled)
        m_field.SetSize(Core::C2DPoint(titled, size.y));
    content.SetSize(m_field.GetSize());
    return true;
}

void CGUISysFineEditDialogBase::ListenToClosings(bool listen)
{
    if (listen == m_listening)
        return;
    m_listening = listen;
    if (listen)
    {
        m_field.GetEditEndedEvent().AddListener(&m_editEndedCommand);
        m_field.GetReturnKeyEvent().AddListener(&m_returnCommand);
        m_field.GetEscapeKeyEvent().AddListener(&m_cancelCommand);
        m_field.GetTextChangedEvent().AddListener(&m_textChangedCommand);
        GetFocusChangedEvent().AddListener(&m_keyWindowCommand);
    }
    else
    {
        m_field.GetEditEndedEvent().RemoveListener(&m_editEndedCommand);
        m_field.GetReturnKeyEvent().RemoveListener(&m_returnCommand);
        m_field.GetEscapeKeyEvent().RemoveListener(&m_cancelCommand);
        m_field.GetTextChangedEvent().RemoveListener(&m_textChangedCommand);
        GetFocusChangedEvent().RemoveListener(&m_keyWindowCommand);
    }
}

void CGUISysFineEditDialogBase::OnKeyWindowChanged()
{
    if (HasFocus())
        return;
    // The user went to another window: it keeps the keyboard. What was typed counts as Return
    // would have it count, before that window takes the click (a text that names no value sets
    // nothing); then the panel goes.
    m_giveKeyboardBack = false;
    m_field.CommitEditing();
    PostClose();
}

void CGUISysFineEditDialogBase::OnEditEnded()
{
    // Not inside the field editor's notification: the answer edits the field again.
    if (HasNative())
        GetThreadInvoker().InvokeAsync(
            new Core::TCommand<CGUISysFineEditDialogBase>(this, &CGUISysFineEditDialogBase::AnswerEditEnded), true);
}

void CGUISysFineEditDialogBase::AnswerEditEnded()
{
    if (!HasNative())
        return;
    const char* refused = GetRefusedText();
    // The user went elsewhere with it: the panel goes all the same, without a word.
    if (refused != nullptr && HasFocus())
        MarkRefused(refused);
    else
        PostClose();
}

void CGUISysFineEditDialogBase::OnReturnKey()
{
    // The field ended its edit at the key's press, and marked a refusal then.
    if (GetRefusedText() == nullptr)
        PostClose();
}

void CGUISysFineEditDialogBase::MarkRefused(const char* text)
{
    NSTextField* field = GUI::CastObjCObject(m_field.GetNativeHandle(), [NSTextField class]);
    if (field == nil)
        return;
    if (!m_marked)
    {
        m_textColor = m_field.GetTextColor();
        m_backgroundColor = m_field.GetBackgroundColor();
        m_marked = true;
    }
    // The field reverted to the value's text as its edit ended: the user sees what was refused
    // instead, selected, so that typing replaces it.
    if ([field currentEditor] != nil)
        [field abortEditing];
    NSString* shown = static_cast<NSString*>(GUI::OSXGUIUtils::CreateNSString(text));
    [field setStringValue:shown != nil ? shown : @""];
    [shown release];
    ApplyFieldColors(m_field, kRefusedTextColor, kRefusedBackgroundColor);
    m_field.SelectAll();
    NSBeep();
}

void CGUISysFineEditDialogBase::OnTextChanged()
{
    if (!m_marked)
        return;
    m_marked = false;
    ApplyFieldColors(m_field, m_textColor, m_backgroundColor);
}

void CGUISysFineEditDialogBase::OnEscapeKey()
{
    m_field.CancelEditing();
    CWindow::OnEscapeKey();
}

bool CGUISysFineEditDialogBase::OnCloseButton()
{
    OnEscapeKey();
    return true;
}

void CGUISysFineEditDialogBase::CancelAndPostClose()
{
    m_field.CancelEditing();
    PostClose();
}

void CGUISysFineEditDialogBase::PostClose()
{
    // Never inside the notification that asks for it: the field or the window is still at work
    // in it, and the panel's destruction releases both.
    if (HasNative())
        GetThreadInvoker().InvokeAsync(new CClosePanel(*this), true);
}

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CGUISysFineEditDialogBase(m_editField),
      m_editField(*control.GetControlledParam()),
      m_unitLabel(*control.GetControlledParam()),
      m_labelHost(&m_unitLabel, false),
      m_reconnectCommand(this, &CGUISysParamFineEditDialog::OnParameterChanged),
      m_control(control)
{
    // A number beyond the range is refused, as the host program refuses it: the user sees it in
    // the field, marked, rather than another value set.
    m_editField.GetTextControl().SetRefusesOutOfRange(true);
    m_control.GetParamInfoChangedEvent().AddListener(&m_reconnectCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    CloseWhileWhole();
    m_control.GetParamInfoChangedEvent().RemoveListener(&m_reconnectCommand);
}

const char* CGUISysParamFineEditDialog::GetTitleText()
{
    const Objects::IConstParamInfo* info = m_control.GetParamInfo();
    return info != nullptr ? info->GetName() : nullptr;
}

bool CGUISysParamFineEditDialog::BuildContent(GUI::IWidget& content)
{
    const Objects::IConstParamInfo* info = m_control.GetParamInfo();
    // A float shows as its readouts show it, unit and all ("{text_value} {unit}": "+2.0 dB"); the
    // field reads the number at the start of what is typed. Other parameters (whose text may be
    // a name, "On") show the bare number, the unit beside it.
    if (info != nullptr && info->GetType() == Objects::eParamTypeFloat)
        return PlaceField(content);
    Objects::CParamDataToText& fieldFormat = m_editField.GetTextControl().GetValueToText();
    fieldFormat.SetTextTemplate("{value}");
    Graphics::CTextDrawer& unit = m_unitLabel.GetTextDrawer();
    unit.SetTransparent(true);
    m_unitLabel.GetViewer().GetValueToText().SetTextTemplate("{unit}");
    unit.SetAutoSize(true);
    const Core::C2DPoint label = unit.GetSize();
    if (!PlaceField(content, label.x + kLabelSpacing))
        return false;
    const Core::C2DPoint field = m_editField.GetSize();
    m_unitLabel.SetSize(label);
    m_labelHost.SetSize(label);
    const int height = std::max(field.y, label.y);
    m_editField.SetPosition(Core::C2DPoint(0, (height - field.y) / 2));
    m_labelHost.SetPosition(Core::C2DPoint(field.x + kLabelSpacing, (height - label.y) / 2));
    if (!m_labelHost.CreateInNativeView(content))
        return false;
    content.SetSize(Core::C2DPoint(field.x + kLabelSpacing + label.x, height));
    return true;
}

const char* CGUISysParamFineEditDialog::GetRefusedText()
{
    Controls::CParamTextControl& text = m_editField.GetTextControl();
    return text.IsRefused() ? text.GetRefusedText() : nullptr;
}

void CGUISysParamFineEditDialog::OnParameterChanged()
{
    if (Controls::TICaptureParam* param = m_control.GetControlledParam())
    {
        m_editField.GetTextControl().Connect(*param);
        m_unitLabel.GetViewer().Connect(*param);
    }
}

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Controls::TICaptureString& string)
    : CGUISysFineEditDialogBase(m_editField), m_editField(string), m_string(string)
{
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    CloseWhileWhole();
}

namespace {

// Registered while the module loads, so that knobs and editable texts open real dialogs.
class CNativeFineEditDialogOpener : public IFineEditDialogOpener
{
public:
    CNativeFineEditDialogOpener() { SetFineEditDialogOpener(this); }
    ~CNativeFineEditDialogOpener() override { SetFineEditDialogOpener(nullptr); }

    IFineEditDialog* Open(Controls::IParamControl& control, void* hostWindow, const SFineEditPlace& place) override
    {
        if (control.GetControlledParam() == nullptr)
            return nullptr;
        return Shown(new CGUISysParamFineEditDialog(control), hostWindow, place);
    }

    IFineEditDialog* OpenString(Controls::TICaptureString& string, void* hostWindow, const SFineEditPlace& place) override
    {
        return Shown(new CGUISysStringFineEditDialog(string), hostWindow, place);
    }

private:
    static IFineEditDialog* Shown(CGUISysFineEditDialogBase* dialog, void* hostWindow, const SFineEditPlace& place)
    {
        if (dialog->Open(hostWindow, place))
            return dialog;
        delete dialog;
        return nullptr;
    }
};

CNativeFineEditDialogOpener nativeOpener;

} // namespace

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
