#pragma once

// Binds a layout cell to a native widget: laying the cell out moves, sizes, shows and hides the
// widget, and the cells added to it are laid out inside the widget, in the widget's own
// coordinates, from the origin of its client area. The cell is a vertical group without margins
// whose only child is an inner content group (with the margins, spacing and layout type given at
// construction) that receives the added cells; AddCell, RemoveAllCells and SetContentAlignment
// reach the content group, every other group operation the outer one, and added cells are removed
// with RemoveContentCell.
//
// The cell takes the widget's size once, at its first size computation, and keeps it until
// SetCellSize; with auto width or height on, it follows its content plus the widget's non-client
// part. The widget is shown when the cell is visible in the layout tree and the widget's own wish
// (SetWidgetVisible) is set. The widget is not owned and outlives the cell. Main thread only.

#include "Zelvo/GUI/GUIInterfaces.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

namespace Zelvo {
namespace GUI {

class CWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    // Auto width and height off; the cell size is the widget's size now.
    CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);
    // The content group goes first, with the cells it owns.
    ~CWidgetLayoutCell() override;

    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::ILayoutOptions& options,
                                    int ownership) override;
    void RemoveAllCells() override;
    void SetContentAlignment(int hAlign, int vAlign) override;
    void SetCellSize(const Core::C2DPoint& size) override;
    void UpdateSize() override;
    // Shows or hides, moves and sizes the widget, then lays the added cells out in it.
    void Layout(const Core::C2DPoint& position) override;

    // An added cell out of the content group, deleted when the group owns it.
    virtual void RemoveContentCell(Layout::ILayoutCell* cell);
    virtual void SetWidgetVisible(bool visible);
    virtual bool IsWidgetVisible() const { return m_widgetVisible; }
    // A widget whose position in its native view is added to the layout position (not owned).
    void SetOriginWidget(IWidgetBase* origin) { m_origin = origin; }

private:
    IWidget& m_widget;
    IWidgetBase* m_origin = nullptr;
    Layout::CGroupLayoutCell m_content;
    bool m_sizeSet = false;
    bool m_widgetVisible;
};

} // namespace GUI
} // namespace Zelvo
