#pragma once

// Binds a light widget into the layout tree: a group cell whose own rectangle is the widget's
// position and size, and whose child cells are laid out inside the widget, in its coordinates
// (light children are positioned relative to their parent widget). The cell takes the widget's
// size once, at its first size computation, and keeps it until SetCellSize; the widget is shown
// when the cell is visible in the layout tree and the widget's own wish (SetWidgetVisible) is set.
// The widget is not owned and outlives the cell.

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

namespace Zelvo {
namespace GUI {

class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    // Auto width and height off; the wish is the widget's visibility now.
    CLightWidgetLayoutCell(ILightWidget& widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);

    void SetCellSize(const Core::C2DPoint& size) override;
    void UpdateSize() override;
    // Shows or hides, moves and sizes the widget, then lays the child cells out in it.
    void Layout(const Core::C2DPoint& position) override;

    void SetWidgetVisible(bool visible);
    bool IsWidgetVisible() const { return m_widgetVisible; }

private:
    ILightWidget& m_widget;
    bool m_sizeSet = false;
    bool m_widgetVisible;
};

} // namespace GUI
} // namespace Zelvo
