#include "Zelvo/GUI/OSX/TabWidget.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#import <AppKit/AppKit.h>

namespace Zelvo {
namespace GUI {
namespace Widgets {

namespace {

const char* const CallbackVariable = "m_callbackMember";

NSTabView* AsTabView(void* view)
{
    return static_cast<NSTabView*>(CastObjCObject(view, [NSTabView class]));
}

void DidSelectTabViewItem(id self, SEL, id tabView, id item)
{
    auto* command = static_cast<Core::TIArgCommand<int>*>(GetObjCPointerVariable(self, CallbackVariable));
    if (tabView == nil || command == nullptr)
        return;
    command->Execute(static_cast<int>([static_cast<NSTabView*>(tabView) indexOfTabViewItem:item]));
}

void AddDelegateMembers(Class cls)
{
    AddObjCMethod(cls, @selector(tabView:didSelectTabViewItem:), &DidSelectTabViewItem);
    AddObjCPointerVariable(cls, CallbackVariable, "^{TIArgCommand<int>=^^?}");
}

} // namespace

CTabWidget::CTabWidget() : m_selectionCommand(this, &CTabWidget::OnTabSelected)
{
    Class cls = GetOrCreateObjCClass("CTabWidget_COSXTabWidgetTarget", Nil, false, &AddDelegateMembers);
    id delegate = CreateObjCInstance(cls);
    SetObjCPointerVariable(delegate, CallbackVariable, static_cast<Core::TIArgCommand<int>*>(&m_selectionCommand));
    m_delegate = delegate;
    SetSize(Core::C2DPoint(200, 200));
    SetAcceptsFocus(true);
}

CTabWidget::~CTabWidget()
{
    [AsTabView(GetNativeHandle()) setDelegate:nil];
    OSXGUIUtils::ReleaseTarget(m_delegate);
}

bool CTabWidget::DoCreateInNativeView(IWidget& parent)
{
    if (!CreateNativeView(parent.GetNativeHandle(), [NSTabView class], "CTabWidget"))
        return false;
    NSTabView* tabs = AsTabView(GetNativeHandle());
    [tabs setDelegate:static_cast<id>(m_delegate)];
    if (m_selectedIndex >= 0 && m_selectedIndex < [tabs numberOfTabViewItems])
        [tabs selectTabViewItemAtIndex:m_selectedIndex];
    return true;
}

void CTabWidget::AddPage(IWidget& page, const char* label, int, int)
{
    NSTabView* tabs = AsTabView(GetNativeHandle());
    if (tabs == nil)
        return;
    NSTabViewItem* item = [[NSTabViewItem alloc] initWithIdentifier:nil];
    NSString* text = static_cast<NSString*>(OSXGUIUtils::CreateNSString(label));
    [item setLabel:text];
    [text release];
    if (!page.HasNative())
        dynamic_cast<IChildCreate&>(page).CreateInNativeView(*this);
    if (NSView* view = static_cast<NSView*>(CastObjCObject(page.GetNativeHandle(), [NSView class])))
    {
        [view retain];
        [view removeFromSuperview];
        [item setView:view];
        [view release];
    }
    [tabs addTabViewItem:item];
    if ([tabs numberOfTabViewItems] == 1)
        [tabs selectTabViewItem:item];
    page.SetPosition(Core::C2DPoint(0, 0));
    // The tab view frames the page it shows to its content area, below the tab row, whenever it
    // selects one; the first page is shown at once, so it goes back there rather than covering the
    // tabs from (0, 0).
    if ([tabs selectedTabViewItem] == item)
        [[item view] setFrame:[tabs contentRect]];
    [item release];
}

void CTabWidget::RemoveAllPages()
{
    NSTabView* tabs = AsTabView(GetNativeHandle());
    if (tabs == nil)
        return;
    [tabs setDelegate:nil];
    while ([tabs numberOfTabViewItems] > 0)
        [tabs removeTabViewItem:[tabs tabViewItemAtIndex:0]];
    [tabs setDelegate:static_cast<id>(m_delegate)];
}

void CTabWidget::SetSelectedIndex(int index)
{
    m_selectedIndex = index;
    NSTabView* tabs = AsTabView(GetNativeHandle());
    if (index >= 0 && index < [tabs numberOfTabViewItems])
        [tabs selectTabViewItemAtIndex:index];
}

int CTabWidget::GetSelectedIndex()
{
    NSTabView* tabs = AsTabView(GetNativeHandle());
    if (NSTabViewItem* selected = [tabs selectedTabViewItem])
        m_selectedIndex = static_cast<int>([tabs indexOfTabViewItem:selected]);
    return m_selectedIndex;
}

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
