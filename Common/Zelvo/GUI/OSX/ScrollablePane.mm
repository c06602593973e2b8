#include "Zelvo/GUI/OSX/ScrollablePane.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"

#import <AppKit/AppKit.h>

namespace Zelvo {
namespace GUI {
namespace Widgets {

namespace {

NSScrollView* AsScrollView(void* view)
{
    return static_cast<NSScrollView*>(CastObjCObject(view, [NSScrollView class]));
}

} // namespace

// Input handed to the pane's targets goes on to the scroll view's own handling.
CScrollablePane::CScrollablePane()
    : CMouseTarget(&CWidget::GetMouseTarget()), CKeyboardTarget(&CWidget::GetKeyboardTarget()), m_content(nullptr, 0)
{
}

CScrollablePane::~CScrollablePane()
{
    SetContent(nullptr, 0);
}

bool CScrollablePane::DoCreateInNativeView(IWidget& parent)
{
    if (!CreateNativeView(parent.GetNativeHandle(), [NSScrollView class], "CScrollablePane"))
        return false;
    NSScrollView* scroll = AsScrollView(GetNativeHandle());
    NSView* document = [[scroll documentView] retain];
    NSClipView* current = [scroll contentView];
    Class flipped = GetFlippedViewClass([current class]);
    NSClipView* clip = [static_cast<NSClipView*>(CreateObjCInstance(flipped)) initWithFrame:[current frame]];
    [scroll setContentView:clip];
    [clip release];
    [scroll setDocumentView:document];
    [document release];
    [scroll setAutohidesScrollers:YES];
    // Where the content does not reach, the pane shows the text background colour, as OS X's
    // scroll views do (GNUstep's own is the grey of the window behind).
    [scroll setBackgroundColor:[NSColor textBackgroundColor]];
    [scroll setVerticalLineScroll:m_verticalLineScroll];
    [scroll setHorizontalLineScroll:m_horizontalLineScroll];
    return true;
}

void CScrollablePane::SetContent(IWidget* content, int owned)
{
    // The clip view lets go of the old content's view before that view can go with its widget.
    if (NSScrollView* scroll = AsScrollView(GetNativeHandle()))
        [scroll setDocumentView:(content != nullptr ? static_cast<NSView*>(content->GetNativeHandle()) : nil)];
    m_content.Reset(content, owned);
}

void CScrollablePane::SetHorizontalLineScroll(int pixels)
{
    m_horizontalLineScroll = pixels;
    [AsScrollView(GetNativeHandle()) setHorizontalLineScroll:pixels];
}

void CScrollablePane::SetVerticalLineScroll(int pixels)
{
    m_verticalLineScroll = pixels;
    [AsScrollView(GetNativeHandle()) setVerticalLineScroll:pixels];
}

void CScrollablePane::SetHasHorizontalScroller(bool has)
{
    [AsScrollView(GetNativeHandle()) setHasHorizontalScroller:has ? YES : NO];
}

void CScrollablePane::SetHasVerticalScroller(bool has)
{
    [AsScrollView(GetNativeHandle()) setHasVerticalScroller:has ? YES : NO];
}

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
