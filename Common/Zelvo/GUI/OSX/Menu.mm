#include "Zelvo/GUI/OSX/Menu.h"

#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/GUI/GUIInterfaces.h"
#include "Zelvo/GUI/OSX/MenuTracking.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

namespace Zelvo {
namespace GUI {

namespace {

IPopupMenuObserver* popupObserver = nullptr;

NSMenu* AsMenu(void* menu)
{
    return static_cast<NSMenu*>(menu);
}

NSMenuItem* ItemAt(void* menu, int index)
{
    NSMenu* native = AsMenu(menu);
    if (index < 0 || index >= [native numberOfItems])
        return nil;
    return [native itemAtIndex:index];
}

// The pop-up menu being tracked and its tracking; menus nest only through their sub-menus.
CPopupMenu* trackedMenu = nullptr;
Private::CMenuTracking* tracking = nullptr;

// Marks a pop-up menu as tracked for the life of the scope.
class CTrackedScope
{
public:
    CTrackedScope(CPopupMenu& menu, Private::CMenuTracking& menuTracking)
    {
        trackedMenu = &menu;
        tracking = &menuTracking;
    }
    ~CTrackedScope()
    {
        trackedMenu = nullptr;
        tracking = nullptr;
    }
    CTrackedScope(const CTrackedScope&) = delete;
    CTrackedScope& operator=(const CTrackedScope&) = delete;
};

// The top left corner of a pixel given in the toolkit's screen coordinates, in Cocoa's.
NSPoint CornerOnScreen(const Core::C2DPoint& point)
{
    NSScreen* screen = static_cast<NSScreen*>(OSXGUIUtils::GetMainScreen());
    const double top = screen != nil ? NSMaxY([screen frame]) : 0.0;
    return NSMakePoint(point.x, top - point.y);
}

} // namespace

void SetPopupMenuObserver(IPopupMenuObserver* observer)
{
    popupObserver = observer;
}

CMenuBase::CItemData::CItemData(CMenuBase& owner, int index, DataModel::Objects::IConstAction* action,
                                int actionOwnership, IMenu* subMenu, int subMenuOwnership)
    : m_action(action, actionOwnership), m_subMenu(subMenu, subMenuOwnership),
      m_enabledListener(this, &CItemData::OnActionEnabledChanged), m_index(index), m_owner(owner)
{
    if (action != nullptr)
        action->GetEnabledEventProvider().AddListener(&m_enabledListener);
}

CMenuBase::CItemData::~CItemData()
{
    if (DataModel::Objects::IConstAction* action = m_action.GetObject())
        action->GetEnabledEventProvider().RemoveListener(&m_enabledListener);
}

void CMenuBase::CItemData::OnActionEnabledChanged()
{
    if (NSMenuItem* item = ItemAt(m_owner.GetNativeMenu(), m_index))
        [item setEnabled:m_action.GetObject()->IsEnabled() ? YES : NO];
}

CMenuBase::CMenuBase(const char* title) : m_selectionCommand(this, &CMenuBase::OnItemSelected)
{
    const System::CAutoreleasePool pool;
    NSMenu* menu = [[NSMenu alloc] init];
    [menu setAutoenablesItems:NO];
    m_menu = menu;
    m_target = OSXGUIUtils::CreateMenuItemTarget(&m_selectionCommand, menu);
    NSString* text = static_cast<NSString*>(OSXGUIUtils::CreateNSString(title));
    [menu setTitle:text];
    [text release];
}

CMenuBase::~CMenuBase()
{
    ClearItems(false);
    [AsMenu(m_menu) release];
    OSXGUIUtils::ReleaseTarget(m_target);
}

const char* CMenuBase::GetTitle()
{
    const char* title = [[AsMenu(m_menu) title] UTF8String];
    m_title = title != nullptr ? title : "";
    return m_title.c_str();
}

void CMenuBase::AddActionItem(DataModel::Objects::IConstAction* action, int ownership)
{
    if (action == nullptr)
        return;
    const System::CAutoreleasePool pool;
    NSString* title = static_cast<NSString*>(OSXGUIUtils::CreateNSString(action->GetInfo().GetName()));
    NSMenuItem* item = [AsMenu(m_menu) addItemWithTitle:title action:@selector(menuItemSelected:) keyEquivalent:@""];
    [item setTarget:static_cast<id>(m_target)];
    [title release];
    m_items.push_back(new CItemData(*this, GetItemCount(), action, ownership, nullptr, 0));
    [item setEnabled:action->IsEnabled() ? YES : NO];
}

void CMenuBase::AddTextItem(const char* text)
{
    const System::CAutoreleasePool pool;
    NSString* title = static_cast<NSString*>(OSXGUIUtils::CreateNSString(text));
    NSMenuItem* item = [AsMenu(m_menu) addItemWithTitle:title action:@selector(menuItemSelected:) keyEquivalent:@""];
    [item setTarget:static_cast<id>(m_target)];
    [title release];
    m_items.push_back(nullptr);
}

void CMenuBase::AddSeparator()
{
    [AsMenu(m_menu) addItem:[NSMenuItem separatorItem]];
    m_items.push_back(nullptr);
}

void CMenuBase::AddSubMenu(IMenu* subMenu, int ownership)
{
    if (subMenu == nullptr)
        return;
    const System::CAutoreleasePool pool;
    NSString* title = static_cast<NSString*>(OSXGUIUtils::CreateNSString(subMenu->GetTitle()));
    NSMenuItem* item = [AsMenu(m_menu) addItemWithTitle:title action:nullptr keyEquivalent:@""];
    [AsMenu(m_menu) setSubmenu:AsMenu(subMenu->GetNativeMenu()) forItem:item];
    [title release];
    m_items.push_back(new CItemData(*this, GetItemCount(), nullptr, 0, subMenu, ownership));
}

void CMenuBase::ClearItems(bool recursive)
{
    for (CItemData* record : m_items)
    {
        if (record == nullptr)
            continue;
        if (recursive && record->GetSubMenu() != nullptr)
            record->GetSubMenu()->ClearItems(true);
        delete record;
    }
    m_items.clear();
    // The native items would still reach the records by index.
    NSMenu* menu = AsMenu(m_menu);
    while ([menu numberOfItems] > 0)
        [menu removeItemAtIndex:[menu numberOfItems] - 1];
}

void CMenuBase::CheckItem(int index, bool on)
{
    if (NSMenuItem* item = ItemAt(m_menu, index))
        [item setState:on ? NSOnState : NSOffState];
}

Core::ICommand* CMenuBase::GetItemCommand(int index)
{
    if (index < 0 || index >= GetItemCount() || m_items[index] == nullptr)
        return nullptr;
    return m_items[index]->GetAction();
}

IMenu* CMenuBase::GetItemSubMenu(int index)
{
    if (index < 0 || index >= GetItemCount() || m_items[index] == nullptr)
        return nullptr;
    return m_items[index]->GetSubMenu();
}

std::vector<CMenuItemRecord> CMenuBase::DescribeItems()
{
    const System::CAutoreleasePool pool;
    std::vector<CMenuItemRecord> records;
    NSMenu* menu = AsMenu(m_menu);
    for (int index = 0; index < [menu numberOfItems]; ++index)
    {
        NSMenuItem* item = [menu itemAtIndex:index];
        CMenuItemRecord record;
        const char* title = [[item title] UTF8String];
        record.text = title != nullptr ? title : "";
        record.enabled = [item isEnabled] == YES;
        record.checked = [item state] == NSOnState;
        if ([item isSeparatorItem])
        {
            record.kind = CMenuItemRecord::eSeparatorItem;
            record.text.clear();
        }
        else if (IMenu* subMenu = GetItemSubMenu(index))
        {
            record.kind = CMenuItemRecord::eSubMenuItem;
            if (CMenuBase* described = dynamic_cast<CMenuBase*>(subMenu))
                record.subItems = described->DescribeItems();
        }
        else if (GetItemCommand(index) != nullptr)
            record.kind = CMenuItemRecord::eActionItem;
        records.push_back(record);
    }
    return records;
}

void CMenu::OnItemSelected(int index)
{
    if (Core::ICommand* command = GetItemCommand(index))
        command->Execute();
}

void CPopupMenu::OnItemSelected(int index)
{
    if (Core::ICommand* command = GetItemCommand(index))
        command->Execute();
    m_selected = index;
}

int CPopupMenu::TrackPopup(IWidget& widget, const Core::C2DPoint& screenPoint)
{
    m_selected = -1;
    std::vector<int> path;
    if (popupObserver != nullptr && popupObserver->OnTrackPopup(DescribeItems(), screenPoint, path))
    {
        ChooseItem(path);
        return m_selected;
    }
    NSMenu* menu = AsMenu(GetNativeMenu());
    if (widget.GetNativeHandle() == nullptr || tracking != nullptr || [menu numberOfItems] == 0)
        return -1;
    const System::CAutoreleasePool pool;
    NSMenuItem* chosen = nil;
    {
        Private::CMenuTracking menuTracking(menu);
        const CTrackedScope tracked(*this, menuTracking);
        // While the menu is tracked, work that would take apart what it shows waits, and code that
        // must not wait for the user ends it.
        Core::TCommand<CPopupMenu> ender(this, &CPopupMenu::EndTracking);
        const CNestedLoopRecord record(&ender);
        // Refused (code waits for this thread and no user may keep it waiting): not shown at all.
        if (!record.IsEnded())
            chosen = menuTracking.Run(CornerOnScreen(screenPoint));
    }
    // The menu is off the screen by now, and no longer tracked: what the item does (a dialog, a
    // new skin, another menu) comes up on its own.
    if (chosen != nil)
        [NSApp sendAction:[chosen action] to:[chosen target] from:chosen];
    return m_selected;
}

void CPopupMenu::EndTracking()
{
    if (trackedMenu == this)
        tracking->End();
}

bool CPopupMenu::IsAnyTracking()
{
    return tracking != nullptr;
}

void CPopupMenu::EndAllTracking()
{
    if (tracking != nullptr)
        tracking->End();
}

void CPopupMenu::ChooseItem(const std::vector<int>& path)
{
    CMenuBase* menu = this;
    for (size_t level = 0; level < path.size(); ++level)
    {
        const int index = path[level];
        NSMenuItem* item = ItemAt(menu->GetNativeMenu(), index);
        if (item == nil || [item isSeparatorItem] || ![item isEnabled])
            return;
        IMenu* subMenu = menu->GetItemSubMenu(index);
        const bool last = level + 1 == path.size();
        if (last)
        {
            if (subMenu == nullptr)
                menu->OnItemSelected(index);
            return;
        }
        menu = dynamic_cast<CMenuBase*>(subMenu);
        if (menu == nullptr)
            return;
    }
}

} // namespace GUI
} // namespace Zelvo
