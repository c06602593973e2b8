#include "Zelvo/DataModel/GUIWidgets/ParamKnob.h"

#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamControl& control, Core::TIConstValue<int>& state)
    : m_control(control), m_state(state), m_update(this, &CParamKnobGraphics::Update),
      m_redrawForwarder(this, &CParamKnobGraphics::OnDrawerRedraw)
{
    m_control.GetPositionChangedEvent().AddListener(&m_update);
    m_state.GetValueChangedEvent().AddListener(&m_update);
    m_drawer.GetRedrawEvent().AddListener(&m_redrawForwarder);
    Update();
}

CParamKnobGraphics::~CParamKnobGraphics()
{
    m_control.GetPositionChangedEvent().RemoveListener(&m_update);
    m_state.GetValueChangedEvent().RemoveListener(&m_update);
    m_drawer.GetRedrawEvent().RemoveListener(&m_redrawForwarder);
}

void CParamKnobGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

bool CParamKnobGraphics::HitTest(const Core::C2DPoint& point)
{
    return m_drawer.HitTest(point);
}

bool CParamKnobGraphics::IsTransparent()
{
    return m_drawer.IsTransparent();
}

void CParamKnobGraphics::SetSize(const Core::C2DPoint& size)
{
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CParamKnobGraphics::SetImagesCount(int count)
{
    // A strip of no frames would leave the knob without positions: one frame is the least.
    const int frames = count < 1 ? 1 : count;
    m_drawer.GetCatalog().SetCount(PushableWidget::eStateCount);
    m_control.SetPositionCount(frames);
    m_frameCount = frames;
    m_drawer.SetFrameCount(frames);
    Update();
}

void CParamKnobGraphics::SetImageOrientation(int vertical)
{
    m_drawer.SetFrameLayout(vertical);
}

void CParamKnobGraphics::SetImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask)
{
    m_drawer.GetCatalog().SetImage(index, image, mask);
}

void CParamKnobGraphics::SetAlphaImage(int index, const Graphics::ISharedImage* image,
                                       const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    m_drawer.GetCatalog().SetImage(index, image, mask, alpha);
}

void CParamKnobGraphics::FitSizeToImages()
{
    m_drawer.FitToImages();
    SetSize(m_drawer.GetSize());
}

void CParamKnobGraphics::Update()
{
    const float position = m_control.GetPosition();
    m_drawer.SetFrameIndex(static_cast<int>(static_cast<float>(m_frameCount - 1) * position + 0.5f));
    m_drawer.SetImageIndex(m_state.GetValue());
}

void CParamKnobGraphics::OnDrawerRedraw(const Core::C2DRectangle& rectangle)
{
    GetRedrawEvent().Notify(rectangle);
}

float FineFactor(const Controls::IParamControl& control)
{
    const int ratio = control.GetFineRatio();
    return control.IsFineMode() && ratio > 0 ? 1.0f / static_cast<float>(ratio) : 1.0f;
}

float KnobStep(Controls::IParamControl& control, float pixelRange)
{
    const float positions = control.GetVisiblePositionCount();
    if (positions > 0.0f)
        // A single position has no neighbour to step to.
        return positions > 1.0f ? 1.0f / (positions - 1.0f) : 0.0f;
    if (pixelRange == 0.0f)
        return 0.0f;
    return FineFactor(control) / pixelRange;
}

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget,
                                               CPushableWidgetState& state, Controls::IParamControl& control)
    : CMouseTarget(target), m_widget(widget), m_control(control), m_state(state)
{
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (event.IsModifierDown(GUI::eModifierOption))
    {
        m_control.BeginCapture();
        m_control.ResetToDefault();
        m_control.EndCapture();
    }
    else
    {
        m_dragging = true;
        m_startPosition = m_control.GetPosition();
        m_start = m_last = event.GetPosition();
        m_previousFineMode = m_control.IsFineMode();
        m_control.BeginCapture();
        m_state.SetPushed(true);
    }
    CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (!m_dragging)
    {
        CMouseTarget::OnMouseMove(event);
        return;
    }
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const bool fine = m_control.IsFineMode();
    if (fine != m_previousFineMode)
    {
        // Shift pressed or released: the drag goes on from here at the new speed, without a jump.
        m_start = m_last;
        m_startPosition = m_control.GetPosition();
    }
    const float factor = FineFactor(m_control);
    const Core::C2DPoint point = event.GetPosition();
    const int delta = m_horizontal ? point.x - m_start.x : m_start.y - point.y;
    if (m_pixelRange != 0.0f)
        m_control.SetPosition(m_startPosition + factor * static_cast<float>(delta) / m_pixelRange);
    m_last = point;
    m_previousFineMode = fine;
    CMouseTarget::OnMouseMove(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    m_dragging = false;
    m_control.EndCapture();
    m_state.SetPushed(false);
    CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    Core::C2DPoint point = event.GetPosition();
    GUI::LocalToScreen(m_widget, point);
    m_dialog.Open(m_widget, m_control, point);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    m_control.BeginCapture();
    m_control.ResetToDefault();
    CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    m_control.EndCapture();
    CMouseTarget::OnRightButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const float notches = static_cast<float>(event.GetDelta());
    const float positions = m_control.GetVisiblePositionCount();
    float delta = 0.0f;
    if (positions > 0.0f)
        delta = positions > 1.0f ? notches / (positions - 1.0f) : 0.0f;
    else if (m_pixelRange != 0.0f)
        delta = notches / m_pixelRange * FineFactor(m_control);
    m_control.BeginCapture();
    m_control.SetPosition(m_control.GetPosition() + delta);
    m_control.EndCapture();
    m_control.SetFineMode(false);
    CMouseTarget::OnMouseWheel(event);
}

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : CKeyboardTarget(target), m_widget(widget), m_control(control)
{
}

void CParamKnobKeyboardControl::Step(float steps)
{
    m_control.BeginCapture();
    m_control.SetPosition(m_control.GetPosition() + steps * KeyStep());
}

void CParamKnobKeyboardControl::PageStep(int count)
{
    m_control.BeginCapture();
    m_control.SetPosition(m_control.GetPosition() +
                          static_cast<float>(count) * (KeyStep() * m_control.GetPageStepRatio()));
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const int strokes = event.GetRepeatCount();
    switch (event.GetKeyCode())
    {
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
            Step(static_cast<float>(m_control.IsReverse() ? -strokes : strokes));
            break;
        case '-':
            Step(static_cast<float>(m_control.IsReverse() ? strokes : -strokes));
            break;
        case 'D':
        case 'd':
            m_control.ResetToDefault();
            break;
        case 'E':
        case 'e':
        {
            Core::C2DPoint origin;
            GUI::LocalToScreen(m_widget, origin);
            m_dialog.Open(m_widget, m_control, origin);
            break;
        }
        default:
            break;
        }
        break;
    case GUI::eKeyUp:
    case GUI::eKeyRight:
        Step(static_cast<float>(strokes));
        break;
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
        Step(static_cast<float>(-strokes));
        break;
    case GUI::eKeyPageUp:
        PageStep(strokes);
        break;
    case GUI::eKeyPageDown:
        PageStep(-strokes);
        break;
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (AcceptsKey(event))
        m_control.EndCapture();
    CKeyboardTarget::OnKeyUp(event);
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case GUI::eKeyShift:
    case GUI::eKeyUp:
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
    case GUI::eKeyRight:
    case GUI::eKeyPageUp:
    case GUI::eKeyPageDown:
        return true;
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
        case '-':
        case 'D':
        case 'E':
        case 'd':
        case 'e':
            return true;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CKeyboardTarget::AcceptsKey(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
