#pragma once

// The skin's scratch pad: an invisible widget that edits three parameters relatively, like a
// trackpad. A left drag moves x (right raises) and y (up raises) away from where they were when
// the drag began, one pixel range of travel for the whole range; the wheel steps z; arrows and
// page keys step x and y, "+" and "-" step z (following a reversed z), each step from where the
// value is; Option-click resets all three in one gesture, the right button resets them for as
// long as it is held, "D" until its key up; Shift gives fine resolution; a double click or "E"
// opens z's fine-edit dialog. Keys, the wheel and resets reach a parameter only when they change
// it (ParamControl.h). A pixel range of 0 switches an axis off and a negative one inverts it. The
// joystick reuses the two input objects. GUI thread only.

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/EmptyGraphics.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

// The three controls a pad edits, borrowed.
struct CPadControls
{
    Controls::IParamControl& x;
    Controls::IParamControl& y;
    Controls::IParamControl& z;
};

class CScratchPadMouseControl : public GUI::CMouseTarget
{
public:
    CScratchPadMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget, const CPadControls& controls);

    void SetXPixelRange(int pixels) { m_xRange = static_cast<float>(pixels); }
    void SetYPixelRange(int pixels) { m_yRange = static_cast<float>(pixels); }
    void SetZPixelRange(int pixels) { m_zRange = static_cast<float>(pixels); }
    float GetXPixelRange() const { return m_xRange; }
    float GetYPixelRange() const { return m_yRange; }
    float GetZPixelRange() const { return m_zRange; }
    void SetFineEditEnabled(bool enabled) { m_fineEditEnabled = enabled; }
    bool IsDialogOpen() const { return m_dialog.IsOpen(); }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

private:
    void SetXYFineMode(bool fine);

    GUI::ILightWidget& m_widget;
    CPadControls m_controls;
    bool m_dragging = false;
    bool m_lastFine = false;
    Core::C2DPoint m_start;
    Core::C2DPoint m_last;
    float m_startX = 0.0f;
    float m_startY = 0.0f;
    float m_xRange = 40.0f;
    float m_yRange = 40.0f;
    float m_zRange = 40.0f;
    bool m_fineEditEnabled = true;
    CFineEditDialogHolder m_dialog;
};

class CScratchPadKeyboardControl : public GUI::CKeyboardTarget
{
public:
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget, const CPadControls& controls);

    void SetXPixelRange(int pixels) { m_xRange = static_cast<float>(pixels); }
    void SetYPixelRange(int pixels) { m_yRange = static_cast<float>(pixels); }
    void SetZPixelRange(int pixels) { m_zRange = static_cast<float>(pixels); }
    void SetFineEditEnabled(bool enabled) { m_fineEditEnabled = enabled; }
    bool IsDialogOpen() const { return m_dialog.IsOpen(); }

    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    void SetFineMode(bool fine);

    GUI::ILightWidget& m_widget;
    CPadControls m_controls;
    float m_xRange = 40.0f;
    float m_yRange = 40.0f;
    float m_zRange = 40.0f;
    bool m_fineEditEnabled = true;
    CFineEditDialogHolder m_dialog;
};

class CParamScratchPad : public GUI::CLightWidget
{
public:
    CParamScratchPad(Controls::TICaptureParam& xParam, Controls::TICaptureParam& yParam,
                     Controls::TICaptureParam& zParam);
    ~CParamScratchPad() override;

    // Pixels of drag (and key range) for an axis's whole range.
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    int GetXPixelRange() const;
    int GetYPixelRange() const;
    int GetZPixelRange() const;
    // Off for a pad without a z parameter.
    void SetFineEditEnabled(bool enabled);

    Controls::CParamControl& GetXControl() { return m_xControl; }
    Controls::CParamControl& GetYControl() { return m_yControl; }
    Controls::CParamControl& GetZControl() { return m_zControl; }
    CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
    CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_xControl;
    Controls::CParamControl m_yControl;
    Controls::CParamControl m_zControl;
    Graphics::C2DEmptyGraphics m_graphics;
    CScratchPadMouseControl m_mouseControl;
    CScratchPadKeyboardControl m_keyboardControl;
};

// A stored pixel range as the integer it was set from: rounded half away from zero, so that
// reading a range and writing it back changes nothing.
int RoundPixelRange(float range);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
