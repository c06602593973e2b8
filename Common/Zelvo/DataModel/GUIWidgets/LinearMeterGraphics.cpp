/*
 * Works out where bar and thumb lie in the drawing and keeps both drawers in step with the viewer
 * and the widget state. Viewer events end in UpdatePosition, state events in UpdateImage, and both
 * repaint everything. The offsets are not stored: Draw and HitTest compute them afresh from sizes,
 * centres, margins and position, so what is seen and what is hit agree. GetPreferredSize adds the
 * thumb's overhang to the bar's length, and SetSize takes it off again.
 */
#include "Zelvo/DataModel/GUIWidgets/LinearMeterGraphics.h"

#include "Zelvo/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace {

using Core::C2DPoint;

// The single-precision product widened, plus one half, truncated.
int Nearest(float value)
{
    // Rounds to nearest for values from 0 up: 45.5 gives 46.
    return static_cast<int>(static_cast<double>(value) + 0.5);
}

// The middle pixel of a length for an unset component.
C2DPoint CenterOr(const C2DPoint& center, const C2DPoint& size)
{
    // Each component falls back on its own. A length of 11 gives pixel 5, 10 gives 4, and an empty
    // image gives 0 because -1 / 2 truncates.
    return C2DPoint(center.x != -1 ? center.x : (size.x - 1) / 2, center.y != -1 ? center.y : (size.y - 1) / 2);
}

} // namespace

template <int SlotCount>
TGUISkinParamLinearMeterGraphics<SlotCount>::TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                                                              CStateValue& state)
    : m_viewer(viewer), m_state(state), m_positionCommand(this, &TGUISkinParamLinearMeterGraphics::UpdatePosition),
      m_imageCommand(this, &TGUISkinParamLinearMeterGraphics::UpdateImage)
{
    // StateToImageIndex must return an index below SlotCount: UpdateImage hands it on unchecked.
    m_bar.GetEmptyImages().SetCount(SlotCount);
    m_bar.GetFullImages().SetCount(SlotCount);
    m_thumb.GetCatalog().SetCount(SlotCount);
    // A state without images of its own shows the normal ones.
    m_bar.GetEmptyImages().SetStandInSlot(GUI::IWidgetBase::eNormalState);
    m_bar.GetFullImages().SetStandInSlot(GUI::IWidgetBase::eNormalState);
    m_thumb.GetCatalog().SetStandInSlot(GUI::IWidgetBase::eNormalState);
    m_viewer.GetPositionChangedEvent().AddListener(&m_positionCommand);
    m_viewer.GetReverseChangedEvent().AddListener(&m_positionCommand);
    // The first UpdateImage is left to the widget, since StateToImageIndex is still pure virtual
    // while this constructor runs.
    m_state.GetValueChangedEvent().AddListener(&m_imageCommand);
}

template <int SlotCount>
TGUISkinParamLinearMeterGraphics<SlotCount>::~TGUISkinParamLinearMeterGraphics()
{
    // The viewer and the state outlive the graphics, so they must not keep pointers to commands
    // that die with it.
    m_viewer.GetPositionChangedEvent().RemoveListener(&m_positionCommand);
    m_viewer.GetReverseChangedEvent().RemoveListener(&m_positionCommand);
    m_state.GetValueChangedEvent().RemoveListener(&m_imageCommand);
}

template <int SlotCount>
void TGUISkinParamLinearMeterGraphics<SlotCount>::UpdatePosition()
{
    // The bar drawer holds the only copy of the position used here; GetThumbOffset reads it back,
    // so this call moves the thumb too.
    m_bar.SetPosition(m_viewer.GetPosition());
    m_bar.SetReverse(m_viewer.IsReverse());
    RedrawAll();
}

template <int SlotCount>
void TGUISkinParamLinearMeterGraphics<SlotCount>::UpdateImage()
{
    const int index = StateToImageIndex(m_state.GetValue());
    m_bar.SetImageIndex(index);
    m_thumb.SetImageIndex(index);
    RedrawAll();
}

template <int SlotCount>
C2DPoint TGUISkinParamLinearMeterGraphics<SlotCount>::BarCenter() const
{
    return CenterOr(m_barCenter, m_bar.GetSize());
}

template <int SlotCount>
C2DPoint TGUISkinParamLinearMeterGraphics<SlotCount>::ThumbCenter() const
{
    return CenterOr(m_thumbCenter, m_thumb.GetMaxImageSize());
}

template <int SlotCount>
C2DPoint TGUISkinParamLinearMeterGraphics<SlotCount>::GetBarOffset() const
{
    const C2DPoint mc = BarCenter(), tc = ThumbCenter();
    if (m_bar.IsHorizontal())
        return C2DPoint(std::max(tc.x - m_bar.GetStartMargin(), 0), std::max(tc.y, mc.y) - mc.y);
    // In a vertical bar the end margin is at the top, hence the end margin here where the
    // horizontal case takes the start margin. A thumb centre 10 and a margin of 4 move the bar in
    // by 6.
    return C2DPoint(std::max(tc.x, mc.x) - mc.x, std::max(tc.y - m_bar.GetEndMargin(), 0));
}

template <int SlotCount>
C2DPoint TGUISkinParamLinearMeterGraphics<SlotCount>::GetThumbOffset() const
{
    const C2DPoint mc = BarCenter(), tc = ThumbCenter(), bar = m_bar.GetSize(), origin = GetBarOffset();
    const int s = m_bar.GetStartMargin(), e = m_bar.GetEndMargin();
    const float p = m_bar.GetPosition();
    if (m_bar.IsHorizontal())
        return C2DPoint(origin.x + s - tc.x + Nearest(static_cast<float>(bar.x - s - e - 1) * p),
                        std::max(tc.y, mc.y) - tc.y);
    // The -1 makes position 1 land on the last pixel before the margin. A bar of 100 with margins
    // of 4 has 91 steps, so the thumb centre runs from bar pixel 4 to 95. Vertically, y grows
    // downwards, so 1 - p puts position 1 at the top.
    return C2DPoint(std::max(tc.x, mc.x) - tc.x,
                    origin.y + e - tc.y + Nearest(static_cast<float>(bar.y - s - e - 1) * (1.0f - p)));
}

template <int SlotCount>
C2DPoint TGUISkinParamLinearMeterGraphics<SlotCount>::GetPreferredSize() const
{
    const C2DPoint mc = BarCenter(), tc = ThumbCenter(), bar = m_bar.GetSize(), thumb = m_thumb.GetMaxImageSize();
    const int s = m_bar.GetStartMargin(), e = m_bar.GetEndMargin();
    if (m_bar.IsHorizontal())
    {
        // Across the bar, the larger part before the common centre line and the larger part after
        // it add up.
        const int height = std::max(bar.y - mc.y, thumb.y - tc.y) + std::max(tc.y, mc.y);
        // With a bar of 100, margins of 4 and a thumb 21 wide centred at 10, the thumb overhangs
        // by 6 at both ends: 112 in all.
        const int width = thumb.x == 0 ? bar.x
                                       : bar.x + std::max(tc.x - s, 0) + std::max(thumb.x - 1 - tc.x - e, 0);
        return C2DPoint(width, height);
    }
    const int width = std::max(bar.x - mc.x, thumb.x - tc.x) + std::max(tc.x, mc.x);
    const int height = thumb.y == 0 ? bar.y : bar.y + std::max(tc.y - e, 0) + std::max(thumb.y - 1 - tc.y - s, 0);
    return C2DPoint(width, height);
}

template <int SlotCount>
void TGUISkinParamLinearMeterGraphics<SlotCount>::Draw(Graphics::IDrawSurface& surface,
                                                        const Graphics::ISimple2DRegion*)
{
    // The bar drawer draws itself whole whatever the region; the thumb is small.
    const C2DPoint bar = GetBarOffset(), thumb = GetThumbOffset();
    surface.Translate(bar);
    m_bar.Draw(surface, nullptr);
    surface.Translate(C2DPoint(thumb.x - bar.x, thumb.y - bar.y));
    m_thumb.Draw(surface, nullptr);
    // Undoes the two shifts above, which add up to the thumb offset, so the caller gets its origin
    // back.
    surface.Translate(C2DPoint(-thumb.x, -thumb.y));
}

template <int SlotCount>
bool TGUISkinParamLinearMeterGraphics<SlotCount>::HitTest(const C2DPoint& point)
{
    const C2DPoint bar = GetBarOffset(), thumb = GetThumbOffset();
    return m_bar.HitTest(C2DPoint(point.x - bar.x, point.y - bar.y)) ||
           m_thumb.HitTest(C2DPoint(point.x - thumb.x, point.y - thumb.y));
}

template <int SlotCount>
bool TGUISkinParamLinearMeterGraphics<SlotCount>::IsTransparent()
{
    const C2DPoint bar = m_bar.GetSize(), preferred = GetPreferredSize();
    return m_bar.IsTransparent() || bar.x < preferred.x || bar.y < preferred.y;
}

template <int SlotCount>
void TGUISkinParamLinearMeterGraphics<SlotCount>::SetSize(const C2DPoint& size)
{
    C2DGraphicsBase::SetSize(size);
    const C2DPoint tc = ThumbCenter(), thumb = m_thumb.GetSize();
    const int s = m_bar.GetStartMargin(), e = m_bar.GetEndMargin();
    C2DPoint bar = m_bar.GetSize();
    if (m_bar.IsHorizontal())
        bar.x = thumb.x != 0 ? size.x - std::max(tc.x - s, 0) - std::max(thumb.x - 1 - tc.x - e, 0) : size.x;
    else
        bar.y = thumb.y != 0 ? size.y - std::max(tc.y - e, 0) - std::max(thumb.y - 1 - tc.y - s, 0) : size.y;
    // Only the length along the axis changes. With the thumb of 21 and margins of 4, a drawing of
    // 112 leaves a bar of 100; one shorter than the overhang leaves 0, not a negative size.
    m_bar.SetSize(C2DPoint(std::max(bar.x, 0), std::max(bar.y, 0)));
}

// The member definitions are in this source file, so another slot count needs its own line here to
// link.
template class TGUISkinParamLinearMeterGraphics<2>;
template class TGUISkinParamLinearMeterGraphics<4>;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
