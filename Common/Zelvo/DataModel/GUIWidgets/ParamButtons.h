#pragma once

// The buttons that edit a parameter by its positions, each an image widget and an invisible one
// (drawing nothing, hit over its whole rectangle) around the same user control:
//   - the parameter button (CButtonUserControl): every completed press (a click over the button,
//     or one stroke of Return, an arrow or a page key, at key up) moves the parameter to its next
//     position, from the last back to the first unless looping is off; Option-click, the right
//     button and "d" reset to the default, each in one gesture that reaches the parameter only
//     when the value was not the default already; Shift holds fine mode. A parameter without
//     positions, or with one, is never stepped;
//   - the toggle switch (CToggleSwitchUserControl): the parameter sits at its top position while
//     the switch is held (mouse, Return, arrows, page keys) and returns to the bottom when let go.
// A press is one edit gesture from push to release; leaving the widget while held ends it without
// a step and coming back held starts a new one. Only the left button holds a button or switch
// across a leave and a return: a key's release lets go of whatever the key held, and the loss of
// the focus its release would have gone to cancels the stroke (HoldKeysUserControl.h). GUI thread
// only.

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/DrawnWidgets.h"
#include "Zelvo/DataModel/GUIWidgets/HoldKeysUserControl.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CButtonUserControl : public CHoldKeysUserControl
{
public:
    CButtonUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget, GUI::ILightWidget& widget,
                       Controls::IParamControl& control, CPushableWidgetState& state);

    void SetLoop(bool loop) { m_loop = loop; }
    // The one change of the button: pushing begins the gesture; letting go (with a step, when
    // asked) ends it.
    void SetPushed(bool pushed, bool step);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;

private:
    // A key's stroke steps at its release wherever the pointer is then, unless a leave ended the
    // push first.
    bool IsHoldKey(const GUI::IKeyEvent& event) const override;
    void PushByKey() override;
    void LetGoByKey(bool counts) override;
    void Reset();
    void Step();

    GUI::ILightWidget& m_widget;
    bool m_pushedAtLeave = false;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
    bool m_loop = true;
};

class CToggleSwitchUserControl : public CHoldKeysUserControl
{
public:
    CToggleSwitchUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                             Controls::IParamControl& control, CPushableWidgetState& state);

    void SetPushed(bool on);
    bool IsOn() const { return m_on; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

private:
    bool IsHoldKey(const GUI::IKeyEvent& event) const override;
    void PushByKey() override;
    void LetGoByKey(bool counts) override;
    // Off, and nothing to take up again at the next enter, as after a button release.
    void LetGo();

    bool m_on = false;
    bool m_onAtLeave = false;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
};

// The control, state and user control of a parameter button or switch; the subclass adds the
// drawing and connects it. The light widget's own targets call the user control and then its
// native-event listeners, so the user control wraps no further target.
class CParamButtonWidget : public GUI::CLightWidget
{
public:
    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetState() { return m_state; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }

protected:
    explicit CParamButtonWidget(Controls::TICaptureParam& param);

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CButtonUserControl m_userControl;
};

// Two positions at first.
class CParamToggleSwitchWidget : public GUI::CLightWidget
{
public:
    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetState() { return m_state; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }

protected:
    explicit CParamToggleSwitchWidget(Controls::TICaptureParam& param);

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CToggleSwitchUserControl m_userControl;
};

// Frames of its strips follow the positions (SetImagesCount also sets the position count).
class CGUIImageParamButton : public CParamButtonWidget
{
public:
    explicit CGUIImageParamButton(Controls::TICaptureParam& param);
    ~CGUIImageParamButton() override;

    CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    CParamKnobGraphics m_graphics;
};

typedef TInvisibleWidget<CParamButtonWidget> CGUIInvisibleParamButton;

// The pushed image shows while the switch is on.
typedef TPushableImageWidget<CParamToggleSwitchWidget> CGUIImageParamToggleSwitch;
typedef TInvisibleWidget<CParamToggleSwitchWidget> CGUIInvisibleParamToggleSwitch;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
