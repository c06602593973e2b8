#pragma once

// The fine-edit dialogs: a small floating panel with one field in which the user types an exact
// value, opened by a knob's double click (a parameter) or by a click on an editable text (a
// string). A float parameter's field shows the value as the parameter's readouts show it, unit
// included ("+2.0 dB"), and takes what is typed with or without the unit (a comma as the decimal
// mark where it can mean nothing else, see ParamTextViewer.h); other parameters show the bare
// number, with the unit beside the field. The panel lives exactly as long as one gesture on the
// value: creating it begins the gesture, its destruction ends it, whichever way it goes (Return,
// Escape, the field ending its edit as it loses the focus, the panel losing key status, the
// title bar's close button, or the dialog deleted while shown). For a parameter that gesture is
// the editor's (its undo step) and reaches the parameter, a host's touch, only with the write of a
// value that changes it. The field writes the parameter when editing ends and the string at every
// keystroke; Escape and the close button drop what was typed, a click away from the panel (it
// stops being the key window) takes it as Return does before the panel goes. Return with a text
// that names no value, or a number beyond the parameter's range (ParamTextToValue.h), leaves the
// panel open: the field shows the text again, selected and in error colours (until the next
// change to it), with a beep; a click away with such a text sets nothing. The panel stays above
// the window it was opened over (WindowStacking.h) and is wide enough for a title bar to show its
// title. Closed while it had the keyboard, the panel gives it back to that window (as a window
// manager gives it to the window below), unless its opener deleted it (another dialog opens, or
// the editor goes); in the same turn of the loop as the panel goes, so that a key pressed at once
// reaches that window.
// Closing asked from inside a notification of the field or the window is posted to the window's
// invoker; deleting the dialog drops a close still pending.
//
// Opened by an IFineEditDialogOpener (FineEditDialog.h), registered at load; the opener's control
// or string outlives the dialog. Main thread only. The header is plain C++.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/OSX/Window.h"
#include "Zelvo/GUI/WidgetEventsTarget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

// What both dialogs share: the panel, its closing paths and the gesture's end.
class CGUISysFineEditDialogBase : public GUI::CWindow, public GUI::CWidgetEventsTarget, public IFineEditDialog
{
public:
    ~CGUISysFineEditDialogBase() override;

    GUI::IWidgetEventsTarget& GetWidgetEventsTarget() override { return *this; }
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    // The panel goes; the window below takes the keyboard back before this returns.
    void DestroyNative() override;

    // Hidden, created over the host window (null: none), placed (see FineEditDialog.h), key and
    // shown; false when the panel could not be made.
    bool Open(void* hostWindow, const SFineEditPlace& place);

protected:
    explicit CGUISysFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& field);

    bool DoCreateWindow(void* parentWindow) override { return CreatePanel(parentWindow); }

    virtual void BeginGesture() = 0;
    virtual void EndGesture() = 0;
    virtual const char* GetTitleText() = 0;
    // Fills the content view; false leaves the panel refused.
    virtual bool BuildContent(GUI::IWidget& content) = 0;

    // The field as the panel's only or first child, at the top left, widened where the panel's
    // title needs more room than the field and what goes beside it (besideField pixels) take.
    bool PlaceField(GUI::IWidget& content, int besideField = 0);
    // For the destructors of the dialogs: a panel still shown is destroyed, which ends the
    // gesture, while the dialog is whole.
    void CloseWhileWhole();

    // Escape: what was typed is dropped, then the panel goes.
    void OnEscapeKey() override;
    // The title bar's close button is a cancel, as Escape is.
    bool OnCloseButton() override;

    // The text the field's last edit was refused with, null when it was taken.
    virtual const char* GetRefusedText() { return nullptr; }

private:
    void OnKeyWindowChanged();
    // The field's edit ended (Return, the focus going): once the field is done with it, the panel
    // goes, unless the field refused what was typed while the panel has the keyboard.
    void OnEditEnded();
    void AnswerEditEnded();
    // Released Return: the panel goes, unless the field refused what was typed.
    void OnReturnKey();
    // The field shows the refused text again, selected and marked, and the platform beeps.
    void MarkRefused(const char* text);
    void OnTextChanged();
    void PostClose();
    // The field's own Escape, seen while it edits.
    void CancelAndPostClose();
    void ListenToClosings(bool listen);
    // The host window takes the keyboard again, when it is still there and shown and may
    // (WindowStacking.h): at once, or after the current turn of the loop (the panel is going, and
    // is still key meanwhile).
    void GiveKeyboardBack(bool later);

    GUI::Widgets::CTextEditBoxBase& m_field;
    // The number of the window the panel was opened over (0: none), and whether that window gets
    // the keyboard when the panel closes: not when the panel lost it to another window, nor when
    // its opener deletes the dialog.
    long m_hostWindowNumber = 0;
    bool m_giveKeyboardBack = false;
    // While DestroyNative runs, and whether the panel it destroyed owes the keyboard back.
    bool m_destroying = false;
    bool m_keyboardOwed = false;
    Core::TCommand<CGUISysFineEditDialogBase> m_keyWindowCommand;
    Core::TCommand<CGUISysFineEditDialogBase> m_editEndedCommand;
    Core::TCommand<CGUISysFineEditDialogBase> m_returnCommand;
    Core::TCommand<CGUISysFineEditDialogBase> m_cancelCommand;
    Core::TCommand<CGUISysFineEditDialogBase> m_textChangedCommand;
    bool m_listening = false;
    // The field's own colours while it shows a refused text in the error colours.
    bool m_marked = false;
    Graphics::CColor m_textColor;
    Graphics::CColor m_backgroundColor;
};

class CGUISysParamFineEditDialog : public CGUISysFineEditDialogBase
{
public:
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
    ~CGUISysParamFineEditDialog() override;

    CGUISysParamTextEditBox& GetEditField() { return m_editField; }
    CGUIParamTextWidget& GetUnitLabel() { return m_unitLabel; }

protected:
    void BeginGesture() override { m_control.BeginCaptureOnChange(); }
    void EndGesture() override { m_control.EndCapture(); }
    const char* GetTitleText() override;
    bool BuildContent(GUI::IWidget& content) override;
    const char* GetRefusedText() override;

private:
    // The control was bound to another parameter: edit that one.
    void OnParameterChanged();

    CGUISysParamTextEditBox m_editField;
    CGUIParamTextWidget m_unitLabel;
    GUI::CLightWidgetAdapter m_labelHost;
    Core::TCommand<CGUISysParamFineEditDialog> m_reconnectCommand;
    Controls::IParamControl& m_control;
};

class CGUISysStringFineEditDialog : public CGUISysFineEditDialogBase
{
public:
    explicit CGUISysStringFineEditDialog(Controls::TICaptureString& string);
    ~CGUISysStringFineEditDialog() override;

    CGUISysStringEditBox& GetEditField() { return m_editField; }

protected:
    void BeginGesture() override { m_string.BeginCapture(); }
    void EndGesture() override { m_string.EndCapture(); }
    const char* GetTitleText() override { return m_editField.GetStringControl().GetInfo().GetName(); }
    bool BuildContent(GUI::IWidget& content) override { return PlaceField(content); }

private:
    CGUISysStringEditBox m_editField;
    Controls::TICaptureString& m_string;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
