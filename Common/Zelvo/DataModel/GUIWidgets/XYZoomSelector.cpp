/*
 * Turns a dragged rubber band into new zoom and offset values for two axes. A left press stores
 * the start pixel and opens a gesture on the four zoom and offset controls, dragging only moves
 * the band, and the release computes and writes the values before it closes the gesture. The view
 * in force is read from the x and y controls, the results go to the zoom and offset controls.
 * Within an axis the zoom is written first, because the offset is worked out from the zoom the
 * parameter really took.
 */
#include "Zelvo/DataModel/GUIWidgets/XYZoomSelector.h"

#include "Zelvo/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
    : m_redrawForwarder(this, &CGUIXYZoomSelectorGraphics::ForwardRedraw)
{
    // Passes the rectangle's own redraw requests on to the listeners of these graphics; without
    // this they would end at the rectangle.
    m_rectangle.GetRedrawEvent().AddListener(&m_redrawForwarder);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
    m_rectangle.GetRedrawEvent().RemoveListener(&m_redrawForwarder);
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    surface.SaveState();
    // The rectangle holds only a size, and the band's place is kept in m_position, so the origin
    // is shifted for this drawing and restored afterwards.
    surface.Translate(m_position);
    m_rectangle.Draw(surface, clip);
    surface.RestoreState();
}

void CGUIXYZoomSelectorGraphics::SetSelection(const Core::C2DRectangle& selection)
{
    // Taken before the members change, because GetSelection builds its result from them and the
    // area the band leaves must be repainted too.
    const Core::C2DRectangle old = GetSelection();
    const Core::C2DPoint position(selection.x, selection.y);
    const Core::C2DPoint size(selection.width, selection.height);
    const bool moved = !(position == m_position);
    const bool resized = !(size == m_rectangle.GetSize());
    if (!moved && !resized)
        return;
    m_position = position;
    if (resized)
        m_rectangle.SetSize(size);
    GetRedrawEvent().Notify(old);
    GetRedrawEvent().Notify(selection);
}

namespace {

// A pixel bound of the view: rounded half up, truncated toward zero.
int PixelBound(float pixel)
{
    // For example 49.5 gives 50, and -2.7 gives -2.
    return static_cast<int>(static_cast<double>(pixel) + 0.5);
}

// A control without a parameter reads as 0, and SetParamValue drops a write to it, so callers need
// no null test.
float GetParamValue(Controls::IParamControl& control)
{
    const Controls::TICaptureParam* param = control.GetControlledParam();
    return param != nullptr ? param->GetValue() : 0.0f;
}

void SetParamValue(Controls::IParamControl& control, float value)
{
    if (Controls::TICaptureParam* param = control.GetControlledParam())
        param->SetValue(value);
}

} // namespace

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* target,
                                                               CGUIXYZoomSelectorGraphics& graphics,
                                                               Controls::IParamControl& xControl,
                                                               Controls::IParamControl& yControl,
                                                               const CZoomControls& zoom)
    : CMouseCoordinatesMouseControl(target, graphics, xControl, yControl), m_graphics(graphics), m_zoom(zoom)
{
}

// Opens the gesture on all four controls, since it is not known before the release which values
// will change. Each call needs an EndCapture, which OnLeftButtonUp makes.
void CGUIXYZoomSelectorMouseControl::BeginCapture()
{
    for (Controls::IParamControl* control : {&m_zoom.xZoom, &m_zoom.yZoom, &m_zoom.xOffset, &m_zoom.yOffset})
        control->BeginCapture();
}

void CGUIXYZoomSelectorMouseControl::BeginCaptureOnChange()
{
    for (Controls::IParamControl* control : {&m_zoom.xZoom, &m_zoom.yZoom, &m_zoom.xOffset, &m_zoom.yOffset})
        control->BeginCaptureOnChange();
}

void CGUIXYZoomSelectorMouseControl::EndCapture()
{
    for (Controls::IParamControl* control : {&m_zoom.xZoom, &m_zoom.yZoom, &m_zoom.xOffset, &m_zoom.yOffset})
        control->EndCapture();
}

void CGUIXYZoomSelectorMouseControl::ResetToDefault()
{
    for (Controls::IParamControl* control : {&m_zoom.xZoom, &m_zoom.yZoom, &m_zoom.xOffset, &m_zoom.yOffset})
        control->ResetToDefault();
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    // This branch leaves m_selecting false, so the drag and the release that follow neither draw a
    // band nor zoom.
    if (event.IsModifierDown(GUI::eModifierOption))
    {
        BeginCaptureOnChange();
        ResetToDefault();
        EndCapture();
    }
    else
    {
        m_selecting = true;
        m_start = event.GetPosition();
        Core::C2DRectangle selection;
        selection.SetCorners(m_start, m_start);
        m_graphics.SetSelection(selection);
        BeginCapture();
    }
    CMouseTarget::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (m_selecting)
    {
        Core::C2DRectangle selection;
        selection.SetCorners(m_start, event.GetPosition());
        selection.Normalize();
        m_graphics.SetSelection(selection);
    }
    // The pointer position is published during the drag as well.
    OnMouseMove(event);
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    // Reached after an Option-click, whose gesture was already closed on the press; a second
    // EndCapture here would have no matching begin.
    if (!m_selecting)
    {
        CMouseTarget::OnLeftButtonUp(event);
        return;
    }
    m_selecting = false;
    const Core::C2DPoint size = m_graphics.GetSize();
    Core::C2DPoint end = event.GetPosition();
    // The pointer stays on the pixels that the parameters' whole ranges cover in the current view,
    // so that the offsets never aim outside them.
    auto clamp = [](int pixel, int length, float zoom, float start) {
        // Start is where the whole range begins, as a fraction of the view, and zoom is its length
        // in views. With 201 pixels, zoom 0.5 and offset 0.5, start is 0.25 and the pointer is
        // held between pixels 50 and 150; at zoom 1 the bounds are 0 and 200.
        const float extent = static_cast<float>(length - 1);
        return std::min(std::max(pixel, PixelBound(extent * start)), PixelBound(extent * (start + zoom)));
    };
    const float zx = GetXControl().GetZoom();
    const float zy = GetYControl().GetZoom();
    if (size.x > 1)
        end.x = clamp(end.x, size.x, zx, (1.0f - zx) * GetXControl().GetOffset());
    // Rows count downwards while the y offset grows upwards, hence 1 - offset. At zoom 2 and
    // offset 0 start is -1: the range begins one view height above the top edge, and the view
    // shows its lower half.
    if (size.y > 1)
        end.y = clamp(end.y, size.y, zy, (1.0f - zy) * (1.0f - GetYControl().GetOffset()));
    Core::C2DRectangle selection;
    selection.SetCorners(m_start, end);
    // ZoomAxis needs first to be no greater than last. With the corners in reverse order, as after
    // a drag to the left, the difference would be negative and the zoom would stay as it was.
    selection.Normalize();
    m_graphics.SetSelection(selection);
    ZoomAxis(GetXControl(), m_zoom.xZoom, m_zoom.xOffset, size.x, static_cast<float>(selection.x),
             static_cast<float>(selection.GetRight()), false);
    ZoomAxis(GetYControl(), m_zoom.yZoom, m_zoom.yOffset, size.y, static_cast<float>(selection.y),
             static_cast<float>(selection.GetBottom()), true);
    EndCapture();
    // Shrinks the band to zero size; SetSelection repaints the area it covered.
    m_graphics.SetSelection(Core::C2DRectangle(event.GetPosition(), Core::C2DPoint(0, 0)));
    CMouseTarget::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::ZoomAxis(Controls::IParamControl& axis, Controls::IParamControl& zoom,
                                              Controls::IParamControl& offset, int length, float first, float last,
                                              bool upwards)
{
    // A single pixel leaves nothing to select, and no centre to aim at.
    if (length <= 1)
        return;
    // Both are read before the zoom is written: the band was drawn in the old view, so its centre
    // has to be worked out with the old values.
    const float z = axis.GetZoom();
    const float o = axis.GetOffset();
    // A band of 50 pixels on a 200-pixel axis gives a factor of 4. One pixel or less counts as a
    // click: the zoom is kept, and the view is only centred on the spot.
    const float factor = last - first > 1.0f ? static_cast<float>(length) / (last - first) : 1.0f;
    SetParamValue(zoom, z * factor);
    const float newZoom = GetParamValue(zoom); // as the parameter's range kept it
    // At zoom 1 the whole range fills the view and no offset can move it; the division below would
    // be by zero.
    if (newZoom == 1.0f)
        return;
    // The band's centre as a fraction of the view, 0 at the first pixel and 1 at the last, turned
    // over for an axis that grows from the bottom.
    double fraction = static_cast<double>(first + last) * 0.5 / static_cast<double>(length - 1);
    if (upwards)
        fraction = 1.0 - fraction;
    // From the view to the whole range: the view starts at (z - 1) * o / z and is 1 / z long. With
    // z = 2 and o = 0.5 it shows 0.25 to 0.75, so a fraction of 0.25 lies at 0.375.
    const double centre = (static_cast<double>((z - 1.0f) * o) + fraction) / static_cast<double>(z);
    // The same relation solved for the offset that puts the centre at half the view. A centre of
    // 0.375 at zoom 4 gives (1.5 - 0.5) / 3, about 0.333, and the view then runs from 0.25 to 0.5.
    SetParamValue(offset, static_cast<float>((centre * newZoom - 0.5) / (static_cast<double>(newZoom) - 1.0)));
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent&)
{
    // The gesture stays open until the button is released, where the reset takes place inside it.
    BeginCaptureOnChange();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&)
{
    ResetToDefault();
    EndCapture();
}

// The light widget's own targets call these handlers and then its native-event listeners, so the
// control wraps no further target.
CGUIXYZoomSelector::CGUIXYZoomSelector(Controls::TICaptureParam& xParam, Controls::TICaptureParam& yParam,
                                       Controls::TICaptureParam& xZoomParam, Controls::TICaptureParam& xOffsetParam,
                                       Controls::TICaptureParam& yZoomParam, Controls::TICaptureParam& yOffsetParam)
    : m_xControl(xParam), m_yControl(yParam), m_xZoomControl(xZoomParam), m_yZoomControl(yZoomParam),
      m_xOffsetControl(xOffsetParam), m_yOffsetControl(yOffsetParam),
      m_mouseControl(nullptr, m_graphics, m_xControl, m_yControl,
                     {m_xZoomControl, m_yZoomControl, m_xOffsetControl, m_yOffsetControl})
{
    // The braces above fill CZoomControls by position, both zooms and then both offsets, while
    // this constructor takes zoom and offset axis by axis. All are of one type, so a swapped pair
    // would still compile.
    ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
    // The mouse control borrows the graphics and the controls, which are declared before it and so
    // are destroyed after it; keep that order.
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
