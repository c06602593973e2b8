#pragma once

// The buttons that edit a parameter by its positions, each an image widget and an invisible one
// (drawing nothing, hit over its whole rectangle) around the same user control:
//   - the parameter button (CButtonUserControl): every completed click over the button, or stroke
//     of Return (at key up), moves the parameter to its next position, from the last back to the
//     first unless looping is off; the keys a knob takes move it the way they point, without
//     looping: Up, Right and Page Up one position up (a switch on), Down, Left and Page Down one
//     down (off), Home to the first position and End to the last; a key that moves nothing (Up on
//     a switch that is on) sends a host no gesture. Option-click, the right button and "d" reset
//     to the default, each in one gesture that reaches the parameter only when the value was not
//     the default already; Shift holds fine mode. A parameter without positions, or with one, is
//     never stepped. The position a value stands for is its nearest, a half going up
//     (Objects/ParamSteps.h): a switch at 0.5 is on, and a click turns it off;
//   - the toggle switch (CToggleSwitchUserControl): the parameter sits at its top position while
//     the switch is held (mouse, Return, Up, Right, Page Up, End) and returns to the bottom when
//     let go; Down, Left, Page Down and Home point where it rests and are not taken.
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
    // Where a release moves the parameter: nowhere, to the next position as a click does, or the
    // way a key points.
    enum EMove
    {
        eMoveNone,
        eMoveNext,
        eMoveUp,
        eMoveDown,
        eMoveFirst,
        eMoveLast
    };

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
    // SetPushed with the move a release makes; a push with onChange begins the gesture only with
    // a change (the key's stroke may move nothing).
    void Push(bool pushed, EMove move, bool onChange);
    void Reset();
    void Step(EMove move);

    GUI::ILightWidget& m_widget;
    bool m_pushedAtLeave = false;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
    bool m_loop = true;
    // The move of the key that started the last hold.
    EMove m_keyMove = eMoveNext;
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
