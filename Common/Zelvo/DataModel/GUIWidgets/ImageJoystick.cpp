/*
 * Draws a joystick handle whose place follows two parameter controls and whose image follows a
 * state value, and lets mouse and keyboard move it. A change of position or size reaches
 * UpdateHandle, which repaints the handle's areas; Draw and HitTest each compute the place afresh
 * with GetHandlePosition. The widget listens to the same graphics for size and margin changes and
 * passes the resulting travel in pixels to its mouse and keyboard controls. A third parameter goes
 * to those input controls but does not affect the drawing.
 */
#include "Zelvo/DataModel/GUIWidgets/ImageJoystick.h"

#include "Zelvo/Graphics/Region.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<int>& state, Controls::IParamControl& xControl,
                                               Controls::IParamControl& yControl)
    : m_catalog(PushableWidget::eStateCount), m_state(state), m_xControl(xControl), m_yControl(yControl),
      m_positionCommand(this, &CImageJoystickGraphics::UpdateHandle),
      m_redrawCommand(this, &CImageJoystickGraphics::OnStateChanged)
{
    // Both axes and the size share one command, since each of them moves the handle. The
    // destructor removes these listeners through the same references, so the state and both
    // controls must outlive the graphics.
    m_xControl.GetPositionChangedEvent().AddListener(&m_positionCommand);
    m_yControl.GetPositionChangedEvent().AddListener(&m_positionCommand);
    GetSizeChangedEvent().AddListener(&m_positionCommand);
    m_state.GetValueChangedEvent().AddListener(&m_redrawCommand);
    // A state without a handle image of its own shows the normal one.
    m_catalog.SetStandInSlot(PushableWidget::eNormal);
    m_handle = GetHandlePosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics()
{
    m_xControl.GetPositionChangedEvent().RemoveListener(&m_positionCommand);
    m_yControl.GetPositionChangedEvent().RemoveListener(&m_positionCommand);
    GetSizeChangedEvent().RemoveListener(&m_positionCommand);
    m_state.GetValueChangedEvent().RemoveListener(&m_redrawCommand);
}

// Places the handle's centre between the margins. With a size of 100 x 100, margins of 10, a 20 x
// 20 image and both positions at 0.25, left is 10 - 10 + 20 = 20 and top is 10 - 10 + 60 = 60. The
// y axis is flipped because pixels count downwards: position 1 is at the top. Adding 0.5 before
// the cast rounds a non-negative travel to the nearest pixel.
Core::C2DPoint CImageJoystickGraphics::GetHandlePosition() const
{
    const Core::C2DPoint size = GetSize();
    const Core::C2DPoint normal = m_catalog.GetImageSize(PushableWidget::eNormal);
    const float x = m_xControl.GetPosition();
    const float y = m_yControl.GetPosition();
    const int left = m_hMargin - normal.x / 2 +
                     static_cast<int>(static_cast<float>(size.x - 2 * m_hMargin) * x + 0.5f);
    const int top = m_vMargin - normal.y / 2 +
                    static_cast<int>((1.0f - y) * static_cast<float>(size.y - 2 * m_vMargin) + 0.5f);
    return Core::C2DPoint(left, top);
}

// The normal image's size stands for the handle in each state, so the rectangle does not change
// with the state.
Core::C2DRectangle CImageJoystickGraphics::HandleRectangle(const Core::C2DPoint& position) const
{
    return Core::C2DRectangle(position, m_catalog.GetImageSize(PushableWidget::eNormal));
}

// Repaints two handle-sized areas rather than the whole control. The stored position is replaced
// last, because the first notification still needs the old one.
void CImageJoystickGraphics::UpdateHandle()
{
    const Core::C2DPoint handle = GetHandlePosition();
    GetRedrawEvent().Notify(HandleRectangle(m_handle));
    GetRedrawEvent().Notify(HandleRectangle(handle));
    m_handle = handle;
}

void CImageJoystickGraphics::SetHMargin(int margin)
{
    if (margin == m_hMargin)
        return;
    m_hMargin = margin;
    // The widget answers this event by recomputing the pixel ranges of its input controls, which
    // depend on the margins.
    m_settingsChanged.Notify();
    RedrawAll();
}

void CImageJoystickGraphics::SetVMargin(int margin)
{
    if (margin == m_vMargin)
        return;
    m_vMargin = margin;
    m_settingsChanged.Notify();
    RedrawAll();
}

// The index is a state, the same number that Draw takes from the state value. A new normal image
// also changes the handle's size, and with it the corner that GetHandlePosition returns.
void CImageJoystickGraphics::SetImage(int index, const Graphics::ISharedImage* image,
                                      const Graphics::ISharedBitmap* mask)
{
    m_catalog.SetImage(index, image, mask);
    RedrawAll();
}

void CImageJoystickGraphics::SetAlphaImage(int index, const Graphics::ISharedImage* image,
                                           const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    m_catalog.SetImage(index, image, mask, alpha);
    RedrawAll();
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    const Core::C2DPoint handle = GetHandlePosition();
    Core::C2DRectangle area = HandleRectangle(handle);
    // Without a clip the whole handle is drawn.
    if (clip != nullptr)
        area = clip->GetIntersectionBounds(area);
    if (area.width <= 0 || area.height <= 0)
        return;
    // The source part is relative to the handle, the target point to the control. For a 20 x 20
    // handle at (20, 60) and a clip that starts at x = 30, the part is (10, 0) of 10 x 20, drawn
    // at (30, 60).
    m_catalog.DrawImagePart(m_state.GetValue(), surface,
                            Core::C2DRectangle(area.x - handle.x, area.y - handle.y, area.width, area.height),
                            Core::C2DPoint(area.x, area.y));
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point)
{
    // Tests the image of the current state at the place where Draw would put it, so a point away
    // from the handle does not hit.
    return m_catalog.HitTest(m_state.GetValue(), point, GetHandlePosition(), Graphics::kImageHitThreshold);
}

// The light widget's own targets call these handlers and then its native-event listeners, so the
// controls wrap no further target.
CGUIImageParamJoystick::CGUIImageParamJoystick(Controls::TICaptureParam& xParam, Controls::TICaptureParam& yParam,
                                               Controls::TICaptureParam& zParam)
    : m_xControl(xParam), m_yControl(yParam), m_zControl(zParam), m_state(*this),
      m_graphics(m_state, m_xControl, m_yControl),
      m_mouseControl(nullptr, *this, {m_xControl, m_yControl, m_zControl}),
      m_keyboardControl(nullptr, *this, {m_xControl, m_yControl, m_zControl}),
      m_rangeCommand(this, &CGUIImageParamJoystick::UpdateRanges)
{
    ConnectGraphics();
    // The travel depends on both the size and the margins, so one command serves both events.
    m_graphics.GetSizeChangedEvent().AddListener(&m_rangeCommand);
    m_graphics.GetSettingsChangedEvent().AddListener(&m_rangeCommand);
    SetAutoFocus(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
    DisconnectGraphics();
    m_graphics.GetSizeChangedEvent().RemoveListener(&m_rangeCommand);
    m_graphics.GetSettingsChangedEvent().RemoveListener(&m_rangeCommand);
}

// Uses the same travel as GetHandlePosition, the size less both margins: 100 pixels with margins
// of 10 give 80. The two formulas must change together, or the ranges no longer match the handle's
// movement. The third parameter has no travel on screen and gets no range.
void CGUIImageParamJoystick::UpdateRanges()
{
    const Core::C2DPoint size = m_graphics.GetSize();
    const int xRange = size.x - 2 * m_graphics.GetHMargin();
    const int yRange = size.y - 2 * m_graphics.GetVMargin();
    m_mouseControl.SetXPixelRange(xRange);
    m_mouseControl.SetYPixelRange(yRange);
    m_keyboardControl.SetXPixelRange(xRange);
    m_keyboardControl.SetYPixelRange(yRange);
}

void CGUIImageParamJoystick::SetFineEditEnabled(bool enabled)
{
    // Both input controls are switched together, so the setting is the same for mouse and
    // keyboard.
    m_mouseControl.SetFineEditEnabled(enabled);
    m_keyboardControl.SetFineEditEnabled(enabled);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
