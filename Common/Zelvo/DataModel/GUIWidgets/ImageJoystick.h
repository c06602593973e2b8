#pragma once

// The skin's image joystick: a handle image moved over an area by two parameters, x from left to
// right and y from bottom to top, with a third, z, on the wheel and the fine-edit dialog. The
// centre of the normal handle image travels over the area inset by the margins; its input is the
// scratch pad's (ScratchPad.h), whose pixel ranges follow the inset area, so that a drag moves
// the handle with the pointer. Only the handle's visible pixels hit. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/Graphics/GraphicsBase.h"
#include "Zelvo/Graphics/ImageCatalog.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CImageJoystickGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The state, x and y are borrowed and outlive the graphics.
    CImageJoystickGraphics(Core::TIConstValue<int>& state, Controls::IParamControl& xControl,
                           Controls::IParamControl& yControl);
    ~CImageJoystickGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

    // The handle image of a widget state; shares are kept.
    void SetImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                       unsigned char alpha);

    void SetHMargin(int margin);
    void SetVMargin(int margin);
    int GetHMargin() const { return m_hMargin; }
    int GetVMargin() const { return m_vMargin; }
    // Fired when a margin changes.
    Core::CEventProvider& GetSettingsChangedEvent() { return m_settingsChanged; }

    // The handle's top-left corner for the current positions.
    Core::C2DPoint GetHandlePosition() const;

private:
    // Repaints where the handle was, then where it is.
    void UpdateHandle();
    void OnStateChanged() { RedrawAll(); }
    Core::C2DRectangle HandleRectangle(const Core::C2DPoint& position) const;

    Core::C2DPoint m_handle;
    Graphics::CDynamicImageCatalog m_catalog;
    Core::TIConstValue<int>& m_state;
    Controls::IParamControl& m_xControl;
    Controls::IParamControl& m_yControl;
    int m_hMargin = 0;
    int m_vMargin = 0;
    Core::TCommand<CImageJoystickGraphics> m_positionCommand;
    Core::TCommand<CImageJoystickGraphics> m_redrawCommand;
    Core::CEventProvider m_settingsChanged;
};

class CGUIImageParamJoystick : public GUI::CLightWidget
{
public:
    CGUIImageParamJoystick(Controls::TICaptureParam& xParam, Controls::TICaptureParam& yParam,
                           Controls::TICaptureParam& zParam);
    ~CGUIImageParamJoystick() override;

    // Off for a joystick without a z parameter.
    void SetFineEditEnabled(bool enabled);

    Controls::CParamControl& GetXControl() { return m_xControl; }
    Controls::CParamControl& GetYControl() { return m_yControl; }
    Controls::CParamControl& GetZControl() { return m_zControl; }
    CPushableWidgetState& GetState() { return m_state; }
    CImageJoystickGraphics& GetJoystickGraphics() { return m_graphics; }
    CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboardControl; }

private:
    // The drag ranges are the inner area, so that the handle follows the pointer.
    void UpdateRanges();

    Controls::CParamControl m_xControl;
    Controls::CParamControl m_yControl;
    Controls::CParamControl m_zControl;
    CPushableWidgetState m_state;
    CImageJoystickGraphics m_graphics;
    CScratchPadMouseControl m_mouseControl;
    CScratchPadKeyboardControl m_keyboardControl;
    Core::TCommand<CGUIImageParamJoystick> m_rangeCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
