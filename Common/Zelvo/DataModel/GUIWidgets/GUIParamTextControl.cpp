/*
 * Shows a parameter's value as text and lets the mouse and keyboard edit it. The viewer supplies
 * the text to a drawer inside CTextControlGraphics, which passes the drawer's redraw requests on,
 * follows its size and recolours it when the widget state changes. The mouse and keyboard controls
 * act on the parameter control, and the mouse control also works with the shared widget state.
 */
#include "Zelvo/DataModel/GUIWidgets/GUIParamTextControl.h"

#include "Zelvo/GUI/PlatformOperations.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char*>& text, Core::TIConstValue<int>& state)
    : m_drawer(&text), m_redrawForwarder(this, &CTextControlGraphics::ForwardRedraw),
      m_stateListener(this, &CTextControlGraphics::ApplyStateColor),
      m_sizeListener(this, &CTextControlGraphics::AdoptDrawerSize), m_state(state)
{
    m_drawer.GetRedrawEvent().AddListener(&m_redrawForwarder);
    m_drawer.GetSizeChangedEvent().AddListener(&m_sizeListener);
    m_state.GetValueChangedEvent().AddListener(&m_stateListener);
    // The base version sets only the own size; the drawer already has this one.
    C2DGraphicsBase::SetSize(m_drawer.GetSize());
    ApplyStateColor();
}

// The state outlives this object, so its listener must go before the commands are destroyed.
CTextControlGraphics::~CTextControlGraphics()
{
    m_drawer.GetRedrawEvent().RemoveListener(&m_redrawForwarder);
    m_drawer.GetSizeChangedEvent().RemoveListener(&m_sizeListener);
    m_state.GetValueChangedEvent().RemoveListener(&m_stateListener);
}

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

void CTextControlGraphics::SetSize(const Core::C2DPoint& size)
{
    // The drawer's size event comes back here with the size it took, which then matches.
    m_drawer.SetSize(size);
    // Reads the size back instead of using the argument, so the two sizes agree even if the drawer
    // settles on another one.
    C2DGraphicsBase::SetSize(m_drawer.GetSize());
}

void CTextControlGraphics::SetStateTextColor(int state, const Graphics::CColor& color)
{
    // The range check comes first because it protects the array access after it.
    if (state < 0 || state >= PushableWidget::eStateCount || m_colors[state] == color)
        return;
    m_colors[state] = color;
    ApplyStateColor();
}

void CTextControlGraphics::ApplyStateColor()
{
    const int state = m_state.GetValue();
    // A state outside the table leaves the drawer's present colour in place.
    if (state >= 0 && state < PushableWidget::eStateCount)
        m_drawer.SetColor(m_colors[state]);
}

// The light widget's own targets call these handlers and then its native-event listeners, so the
// controls wrap no further target.
CGUIParamTextControl::CGUIParamTextControl(Controls::TICaptureParam& param, bool transparent)
    : m_control(param), m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state),
      m_mouseControl(nullptr, *this, m_state, m_control), m_keyboardControl(nullptr, *this, m_control)
{
    SetAutoFocus(true);
    ConnectGraphics();
    Graphics::CTextDrawer& drawer = m_graphics.GetDrawer();
    drawer.SetTransparent(transparent);
    drawer.SetBackgroundColor(GUI::ColorOfSystemColor(GUI::GetSystemColor(GUI::eTextBackgroundColor)));
    // Must follow the construction of m_graphics, which has already applied a state colour. Only
    // the drawer is changed, not the colour table, so the next ApplyStateColor replaces it.
    drawer.SetColor(GUI::ColorOfSystemColor(GUI::GetSystemColor(GUI::eTextColor)));
}

CGUIParamTextControl::~CGUIParamTextControl()
{
    // m_graphics is still alive here.
    DisconnectGraphics();
}

void CGUIParamTextControl::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
