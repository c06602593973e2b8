/*
 * Shows one frame of one film strip, chosen by two independent inputs: the viewer's position picks
 * the frame and the observed state value picks the strip. Both change events lead to Update, which
 * passes the two indices to the drawer. The drawer does the painting and hit testing, and its
 * redraw requests are passed on as this object's own.
 */
#include "Zelvo/DataModel/GUIWidgets/FilmStripParamGraphics.h"

#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CParamFilmStripGraphics::CParamFilmStripGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<int>& state)
    : m_viewer(viewer), m_state(state), m_update(this, &CParamFilmStripGraphics::Update),
      m_redrawForwarder(this, &CParamFilmStripGraphics::OnDrawerRedraw)
{
    m_viewer.GetPositionChangedEvent().AddListener(&m_update);
    m_state.GetValueChangedEvent().AddListener(&m_update);
    m_drawer.GetRedrawEvent().AddListener(&m_redrawForwarder);
    // A state without a strip of its own shows the normal one.
    m_drawer.GetCatalog().SetStandInSlot(PushableWidget::eNormal);
    Update();
}

CParamFilmStripGraphics::~CParamFilmStripGraphics()
{
    m_viewer.GetPositionChangedEvent().RemoveListener(&m_update);
    m_state.GetValueChangedEvent().RemoveListener(&m_update);
    m_drawer.GetRedrawEvent().RemoveListener(&m_redrawForwarder);
}

void CParamFilmStripGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

bool CParamFilmStripGraphics::HitTest(const Core::C2DPoint& point)
{
    return m_drawer.HitTest(point);
}

bool CParamFilmStripGraphics::IsTransparent()
{
    return m_drawer.IsTransparent();
}

void CParamFilmStripGraphics::SetSize(const Core::C2DPoint& size)
{
    // Both sizes have to change together: the drawer paints and hit tests with its own, while
    // users of this object see the base's.
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CParamFilmStripGraphics::SetImagesCount(int count)
{
    // A strip of no frames would leave the widget without positions: one frame is the least.
    const int frames = count < 1 ? 1 : count;
    // GetSlotCount is pure virtual here, so this method must not be called from this class's
    // constructor or destructor.
    m_drawer.GetCatalog().SetCount(GetSlotCount(frames));
    m_viewer.SetPositionCount(frames);
    m_frameCount = frames;
    m_drawer.SetFrameCount(frames);
    // A position event fired by SetPositionCount would run Update with the old m_frameCount; this
    // call settles the frame index with the new one.
    Update();
}

void CParamFilmStripGraphics::SetImageOrientation(int vertical)
{
    m_drawer.SetFrameLayout(vertical);
}

void CParamFilmStripGraphics::SetImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask)
{
    m_drawer.GetCatalog().SetImage(index, image, mask);
}

void CParamFilmStripGraphics::SetAlphaImage(int index, const Graphics::ISharedImage* image,
                                       const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    m_drawer.GetCatalog().SetImage(index, image, mask, alpha);
}

void CParamFilmStripGraphics::FitSizeToImages()
{
    m_drawer.FitToImages();
    SetSize(m_drawer.GetSize());
}

void CParamFilmStripGraphics::Update()
{
    const float position = m_viewer.GetPosition();
    // Adding 0.5 before truncation rounds to the nearest frame: with 5 frames, position 0.6 gives
    // 2.9 and frame 2, position 0.65 gives 3.1 and frame 3, and position 1 gives 4.5 and frame 4,
    // the last.
    m_drawer.SetFrameIndex(static_cast<int>(static_cast<float>(m_frameCount - 1) * position + 0.5f));
    m_drawer.SetImageIndex(m_state.GetValue());
}

void CParamFilmStripGraphics::OnDrawerRedraw(const Core::C2DRectangle& rectangle)
{
    GetRedrawEvent().Notify(rectangle);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
