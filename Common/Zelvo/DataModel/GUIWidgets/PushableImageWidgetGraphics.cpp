/*
 * Shows the one of five images that matches an observed widget state. A change of the state value
 * moves the inner drawer to the new index, and a redraw the drawer asks for goes out through this
 * object's own redraw event. Set the images before calling UpdateSize, which is where this object
 * takes its size from the drawer.
 */
#include "Zelvo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"

#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<int>* state)
    : m_state(state), m_stateListener(this, &CPushableImageWidgetGraphics::OnStateChanged),
      m_redrawForwarder(this, &CPushableImageWidgetGraphics::OnDrawerRedraw)
{
    m_drawer.GetCatalog().SetCount(kStateCount);
    // A state without an image of its own shows the normal image.
    m_drawer.GetCatalog().SetStandInSlot(PushableWidget::eNormal);
    m_state->GetValueChangedEvent().AddListener(&m_stateListener);
    m_drawer.GetRedrawEvent().AddListener(&m_redrawForwarder);
    // The event tells only of later changes, so the index for the present state is set here;
    // without this the drawer would keep its own starting index until the state first changed.
    m_drawer.SetImageIndex(m_state->GetValue());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
    // The state outlives this object, so a listener left on it would be called after its
    // destruction.
    m_state->GetValueChangedEvent().RemoveListener(&m_stateListener);
    m_drawer.GetRedrawEvent().RemoveListener(&m_redrawForwarder);
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

bool CPushableImageWidgetGraphics::HitTest(const Core::C2DPoint& point)
{
    return m_drawer.HitTest(point);
}

bool CPushableImageWidgetGraphics::IsTransparent()
{
    return m_drawer.IsTransparent();
}

void CPushableImageWidgetGraphics::SetImage(int index, const Graphics::ISharedImage* image,
                                            const Graphics::ISharedBitmap* mask)
{
    m_drawer.GetCatalog().SetImage(index, image, mask);
}

void CPushableImageWidgetGraphics::SetImage(int index, const Graphics::ISharedImage* image,
                                            const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    m_drawer.GetCatalog().SetImage(index, image, mask, alpha);
}

void CPushableImageWidgetGraphics::UpdateSize()
{
    // The drawer has to fit itself first, as its size is copied next: images of 20 x 30 and 25 x
    // 10 give 25 x 30.
    m_drawer.FitToImages();
    SetSize(m_drawer.GetSize());
}

void CPushableImageWidgetGraphics::OnStateChanged()
{
    m_drawer.SetImageIndex(m_state->GetValue());
}

void CPushableImageWidgetGraphics::OnDrawerRedraw(const Core::C2DRectangle& rectangle)
{
    GetRedrawEvent().Notify(rectangle);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
