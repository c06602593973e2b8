#pragma once

// A native tab view whose pages are other widgets: each page gets a labelled tab, the first page
// added is shown, and the widget remembers which tab the user selected, so that a dialog can save
// the selection and restore it. An index set before the tabs exist is kept and applied when it
// becomes valid at creation; removing every page keeps the last index. The pages stay their
// owner's. Main thread only. The header is plain C++.

#include "Zelvo/GUI/OSX/Widget.h"

namespace Zelvo {
namespace GUI {
namespace Widgets {

class CTabWidget : public CWidget
{
public:
    // 200 by 200, takes the focus.
    CTabWidget();
    ~CTabWidget() override;

    // Creates the page's view in this widget when it has none, then puts it under a new tab. The
    // page shown fills the tab view's content area, below the tab row. The last two arguments
    // serve other platforms.
    void AddPage(IWidget& page, const char* label, int = 0, int = 0);
    // Reports no selection while the tabs go.
    void RemoveAllPages();
    void SetSelectedIndex(int index);
    int GetSelectedIndex();

    void OnTabSelected(int index) { m_selectedIndex = index; }

protected:
    bool DoCreateInNativeView(IWidget& parent) override;

private:
    int m_selectedIndex = -1;
    void* m_delegate; // owned
    Core::TArgCommand<CTabWidget, int> m_selectionCommand;
};

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
