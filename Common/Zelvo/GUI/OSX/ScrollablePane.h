#pragma once

// A native scroll view showing one content widget, with a flipped clip view so that content laid
// out from the top stays at the top and scrolls downwards. Scrollers show only while needed, and
// where the content does not reach, the pane shows the text background colour. The content is
// shown once both the pane and the content have their views: create the pane, create the content,
// then SetContent. Owned content is destroyed when it is replaced and with the pane. Main thread
// only. The header is plain C++.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/OSX/Widget.h"

namespace Zelvo {
namespace GUI {
namespace Widgets {

class CScrollablePane : public CWidget, CMouseTarget, CKeyboardTarget
{
public:
    CScrollablePane();
    ~CScrollablePane() override;

    // owned 1: the pane destroys the content. Null shows nothing.
    void SetContent(IWidget* content, int owned);
    IWidget* GetContent() const { return m_content.GetObject(); }
    // Pixels per arrow step; 1 at first. Kept for creation when the view does not exist yet.
    void SetHorizontalLineScroll(int pixels);
    void SetVerticalLineScroll(int pixels);
    void SetHasHorizontalScroller(bool has);
    void SetHasVerticalScroller(bool has);

protected:
    bool DoCreateInNativeView(IWidget& parent) override;

private:
    int m_horizontalLineScroll = 1;
    int m_verticalLineScroll = 1;
    Core::TOwnership<IWidget> m_content;
};

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
