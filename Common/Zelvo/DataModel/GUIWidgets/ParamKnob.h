#pragma once

// The building blocks of the image knob, reused by other parameter widgets:
//   - CParamKnobGraphics: a film strip per widget state (FilmStripParamGraphics.h);
//   - CParamKnobMouseControl: vertical or horizontal drag over a pixel range for the whole
//     travel, the wheel, Option-click or the right button to reset, a double click for the
//     fine-edit dialog (beside the widget, as the E key opens it);
//   - CParamKnobKeyboardControl: arrows and page keys step (page = 5 steps), "+" and "-" step
//     and follow a reversed parameter, Home and End go to the two ends of the travel, "D" resets,
//     "E" opens the fine-edit dialog.
// Shift holds the control's fine mode. Keys and the wheel step from where the value is (a value
// between two positions keeps its offset). Every change is one gesture on the control (a drag,
// one wheel event, one reset, the keys between a key's key down and its key up); all but the
// press that may start a drag begin as BeginCaptureOnChange, so that a step at an end of the
// range or a reset at the default sends the parameter no gesture. A key gesture ends at the key
// up of any key the control takes, or when the widget loses the keyboard (the pointer left it
// while the key was held); a key up ends no gesture the keys did not begin (the fine-edit
// dialog's). The controls pass every event on to the target they wrap.
// The control, the state and the widget are borrowed and outlive these objects. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/GUIWidgets/FilmStripParamGraphics.h"
#include "Zelvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/GUI/InputTargets.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

// Five strips, one per pushable state.
class CParamKnobGraphics : public CParamFilmStripGraphics
{
public:
    CParamKnobGraphics(Controls::IParamControl& control, Core::TIConstValue<int>& state)
        : CParamFilmStripGraphics(control, state)
    {
    }

protected:
    int GetSlotCount(int) const override { return PushableWidget::eStateCount; }
};

// The step of one key stroke or wheel notch: one position when the control has positions (fine
// mode acting through their number), else one pixel of drag.
float KnobStep(Controls::IParamControl& control, float pixelRange);
// 1 / fine ratio while the control is in fine mode, else 1.
float FineFactor(const Controls::IParamControl& control);
// The keys that edit a parameter: arrows, page keys, "+", "-", "D" (reset) and "E" (fine edit).
bool IsParamEditKey(const GUI::IKeyEvent& event);

class CParamKnobMouseControl : public GUI::CMouseTarget
{
public:
    CParamKnobMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget, CPushableWidgetState& state,
                           Controls::IParamControl& control);

    // Pixels of drag for the whole travel (60 at first); negative inverts the drag, 0 stops it.
    void SetPixelRange(int pixels) { m_pixelRange = static_cast<float>(pixels); }
    float GetPixelRange() const { return m_pixelRange; }
    // false: dragging up raises; true: dragging right raises.
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool IsHorizontal() const { return m_horizontal; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

protected:
    Controls::IParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetState() { return m_state; }
    bool IsDragging() const { return m_dragging; }

private:
    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
    bool m_dragging = false;
    bool m_previousFineMode = false;
    Core::C2DPoint m_start;
    Core::C2DPoint m_last;
    float m_startPosition = 0.0f;
    float m_pixelRange = 60.0f;
    bool m_horizontal = false;
    CFineEditDialogHolder m_dialog;
};

class CParamKnobKeyboardControl : public GUI::CKeyboardTarget
{
public:
    CParamKnobKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget,
                              Controls::IParamControl& control);

    void SetPixelRange(int pixels) { m_pixelRange = static_cast<float>(pixels); }
    float KeyStep() { return KnobStep(m_control, m_pixelRange); }
    // Moves count pages of five steps, in the key gesture.
    void PageStep(int count);

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

private:
    // Unless a gesture is open: begun as the first change comes.
    void BeginKeyGesture();
    void Step(float steps);
    void MoveTo(float position);
    void EndKeyGesture();

    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_control;
    float m_pixelRange = 60.0f;
    // Between the key down that began a gesture and the key up (or focus loss) that ends it.
    bool m_keyGesture = false;
    CFineEditDialogHolder m_dialog;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
