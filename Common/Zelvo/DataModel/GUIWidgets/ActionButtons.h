#pragma once

// The buttons that run an action of the model (CActionButtonUserControl), an image one and an
// invisible one: pushed while the left button is held over it or Return is down, the action runs
// when the button is released over it or Return comes up. As for the parameter buttons, only the
// left button holds it across a leave and a return (HoldKeysUserControl.h). The widget follows
// the enabled flag of the action it is connected to (the skin connects the real action later
// through the action pointer); a disabled button never runs its action. No edit gesture, no
// modifiers. GUI thread only.

#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/DataModel/GUIWidgets/DrawnWidgets.h"
#include "Zelvo/DataModel/GUIWidgets/HoldKeysUserControl.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

typedef Core::TConnectablePointer<Objects::IConstAction> CActionPointer;

class CActionButtonUserControl : public CHoldKeysUserControl
{
public:
    CActionButtonUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                             GUI::ILightWidget& widget, CActionPointer& action, CPushableWidgetState& state);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

private:
    // Return alone. Its stroke runs the action at its release wherever the pointer is then,
    // unless a leave ended the push first; the loss of the focus the release would have gone to
    // cancels it.
    bool IsHoldKey(const GUI::IKeyEvent& event) const override;
    void PushByKey() override;
    void LetGoByKey(bool counts) override;
    void Push();
    // The action runs when the release counts and the button was shown pushed (so enabled).
    void Release(bool counts);

    GUI::ILightWidget& m_widget;
    bool m_pushedAtLeave = false;
    CActionPointer& m_action;
    CPushableWidgetState& m_state;
};

// The action pointer, state and user control of an action button; the subclass adds the drawing
// and connects it. The light widget's own targets call the user control and then its
// native-event listeners, so the user control wraps no further target.
class CActionButtonWidget : public GUI::CLightWidget
{
public:
    ~CActionButtonWidget() override;

    CActionPointer& GetAction() { return m_action; }
    CPushableWidgetState& GetState() { return m_state; }
    CActionButtonUserControl& GetUserControl() { return m_userControl; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }

protected:
    explicit CActionButtonWidget(Objects::IConstAction& action);

private:
    void OnActionConnected();
    void OnActionDisconnecting();
    void OnActionEnabledChanged();

    CActionPointer m_action;
    CPushableWidgetState m_state;
    CActionButtonUserControl m_userControl;
    Core::TCommand<CActionButtonWidget> m_actionConnected;
    Core::TCommand<CActionButtonWidget> m_actionDisconnecting;
    Core::TCommand<CActionButtonWidget> m_actionEnabled;
};

typedef TPushableImageWidget<CActionButtonWidget> CGUIImageActionButton;
typedef TInvisibleWidget<CActionButtonWidget> CGUIInvisibleActionButton;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
