/*
 * Binds model values to one-line text widgets: each widget holds a viewer or control of the value
 * and a text drawer built on it, and offers that drawer as its graphics. The constructors connect
 * the graphics last or nearly so, and the destructors disconnect them. Only the editable viewer
 * adds mouse handlers, which write through its string control. The two functions at the end
 * classify a widget by its dynamic type.
 */
#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"

#include "Zelvo/DataModel/GUIWidgets/GUIParamTextControl.h"

#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/GUI/PlatformOperations.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

// The light widget's own targets call the handlers, so the mouse events wrap no further target.

CGUIParamTextWidget::CGUIParamTextWidget(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : m_viewer(param), m_drawer(&m_viewer)
{
    m_drawer.SetBackgroundColor(GUI::ColorOfSystemColor(GUI::GetSystemColor(GUI::eTextBackgroundColor)));
    m_drawer.SetColor(GUI::ColorOfSystemColor(GUI::GetSystemColor(GUI::eTextColor)));
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
    // The destructor body runs before the members are destroyed, so the drawer still exists while
    // it is disconnected.
    DisconnectGraphics();
}

CGUIStringViewer::CGUIStringViewer(Controls::TIConstCaptureString& string, bool transparent)
    : m_viewer(string), m_drawer(&m_viewer)
{
    m_drawer.SetTransparent(transparent);
    ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer()
{
    DisconnectGraphics();
}

CGUIStringEditableViewer::CGUIStringEditableViewer(Controls::TICaptureString& string, bool transparent)
    : m_control(string), m_drawer(&m_control), m_mouseEvents(*this)
{
    m_drawer.SetTransparent(transparent);
    SetMouseSensitive(true);
    ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
    DisconnectGraphics();
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event)
{
    // The dialog opens at a screen point, so the event's position is converted from the widget's
    // coordinates first.
    Core::C2DPoint point = event.GetPosition();
    GUI::LocalToScreen(m_widget, point);
    m_dialog.Open(m_widget, m_widget.m_control, point);
    CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent&)
{
    Controls::CStringControl& control = m_widget.m_control;
    control.BeginCapture();
    control.SetValue(control.GetInfo().GetDefault());
    control.EndCapture();
}

bool IsValueReadout(GUI::ILightWidget& widget)
{
    return dynamic_cast<CGUIParamTextWidget*>(&widget) != nullptr || dynamic_cast<CGUIParamTextControl*>(&widget) != nullptr;
}

bool IsReadText(GUI::ILightWidget& widget)
{
    // CGUIStringEditableViewer matches none of these casts: it derives from CLightWidget directly,
    // not from CGUIStringViewer.
    return IsValueReadout(widget) || dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(&widget) != nullptr
           || dynamic_cast<CGUIStringViewer*>(&widget) != nullptr;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
