#include "Zelvo/GUI/LightWidgetLayoutCell.h"

namespace Zelvo {
namespace GUI {

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget& widget, int hMargin, int vMargin, int spacing,
                                               Layout::ELayoutType type)
    : CGroupLayoutCell(widget.GetSize().x, widget.GetSize().y, hMargin, vMargin, spacing, type), m_widget(widget),
      m_widgetVisible(widget.IsVisible())
{
    SetAutoSize(false, false);
}

void CLightWidgetLayoutCell::SetCellSize(const Core::C2DPoint& size)
{
    m_sizeSet = true; // before the update that the new size may start
    CGroupLayoutCell::SetCellSize(size);
}

void CLightWidgetLayoutCell::UpdateSize()
{
    if (!m_sizeSet)
        SetCellSize(m_widget.GetSize());
    CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::Layout(const Core::C2DPoint& where)
{
    // A copy: Update passes the cell's own stored position, which the group's layout overwrites.
    const Core::C2DPoint position = where;
    m_widget.SetVisible(IsVisibleInTree() && m_widgetVisible);
    m_widget.SetPosition(position);
    m_widget.GetGraphics().SetSize(GetSize());
    CGroupLayoutCell::Layout(Core::C2DPoint());
    SetPosition(position);
}

void CLightWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    m_widgetVisible = visible;
    m_widget.SetVisible(visible && IsVisibleInTree());
}

} // namespace GUI
} // namespace Zelvo
