#include "Zelvo/GUI/WidgetLayoutCell.h"

#include "Zelvo/Layout/LayoutOptions.h"

namespace Zelvo {
namespace GUI {

CWidgetLayoutCell::CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing,
                                     Layout::ELayoutType type)
    : CGroupLayoutCell(widget.GetSize().x, widget.GetSize().y, 0, 0, 0, Layout::eVerticalLayout), m_widget(widget),
      m_content(0, 0, hMargin, vMargin, spacing, type), m_widgetVisible(widget.IsVisible())
{
    SetAutoSize(false, false);
    const Core::C2DRectangle client = widget.GetClientRect();
    Layout::CLayoutOptions options;
    options.SetFixedX(client.x);
    options.SetFixedY(client.y);
    CGroupLayoutCell::AddCell(&m_content, options, 0);
}

CWidgetLayoutCell::~CWidgetLayoutCell()
{
    // The outer group must not reach the content group after it is gone.
    SetAutoLayout(false);
    CGroupLayoutCell::RemoveCell(&m_content, false);
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* cell, const Layout::ILayoutOptions& options,
                                                   int ownership)
{
    // The cell itself would make the tree a cycle through the content group.
    if (cell == this)
        return nullptr;
    return m_content.AddCell(cell, options, ownership);
}

void CWidgetLayoutCell::RemoveAllCells()
{
    m_content.RemoveAllCells();
}

void CWidgetLayoutCell::SetContentAlignment(int hAlign, int vAlign)
{
    m_content.SetContentAlignment(hAlign, vAlign);
}

void CWidgetLayoutCell::RemoveContentCell(Layout::ILayoutCell* cell)
{
    m_content.RemoveCell(cell, true);
}

void CWidgetLayoutCell::SetCellSize(const Core::C2DPoint& size)
{
    m_sizeSet = true; // before the update that the new size may start
    CGroupLayoutCell::SetCellSize(size);
}

void CWidgetLayoutCell::UpdateSize()
{
    if (!m_sizeSet)
        SetCellSize(m_widget.GetSize());
    CGroupLayoutCell::UpdateSize();
    if (!IsAutoWidth() && !IsAutoHeight())
        return;
    // The widget's non-client part comes on top of the content.
    const Core::C2DRectangle client = m_widget.GetClientRect();
    const Core::C2DPoint widgetSize = m_widget.GetSize();
    const Core::C2DPoint content = GetContentSize();
    Core::C2DPoint size = GetSize();
    if (IsAutoWidth())
        size.x = content.x + widgetSize.x - client.width - client.x;
    if (IsAutoHeight())
        size.y = content.y + widgetSize.y - client.height - client.y;
    SetSize(size);
}

void CWidgetLayoutCell::Layout(const Core::C2DPoint& where)
{
    // A copy: Update passes the cell's own stored position, which the group's layout overwrites.
    const Core::C2DPoint position = where;
    m_widget.SetVisible(IsVisibleInTree() && m_widgetVisible);
    Core::C2DPoint place = position;
    if (m_widget.HasNative() && m_origin != nullptr)
        place += m_origin->GetPositionInNativeView();
    if (IWidget* parent = m_widget.GetParent())
    {
        const Core::C2DRectangle parentClient = parent->GetClientRect();
        place.x -= parentClient.x;
        place.y -= parentClient.y;
    }
    m_widget.SetPosition(place);
    m_widget.SetSize(GetSize());
    m_content.SetSize(m_widget.GetClientSize());
    CGroupLayoutCell::Layout(Core::C2DPoint());
    SetPosition(position);
}

void CWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    m_widgetVisible = visible;
    m_widget.SetVisible(visible && IsVisibleInTree());
}

} // namespace GUI
} // namespace Zelvo
