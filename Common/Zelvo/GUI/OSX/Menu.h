#pragma once

// Native menus over NSMenu. Each menu has one item target (an object of a run-time class) that
// every item it can choose sends its action to; the target finds the item's index and calls the
// menu's OnItemSelected with it. CMenu executes the chosen item's action; CPopupMenu also
// remembers the index and is shown with TrackPopup.
//
// TrackPopup shows the pop-up menu and tracks it with the mouse as desktop menus are tracked
// (MenuTracking.h): no item highlighted at opening, the highlight following the pointer,
// sub-menus opening on resting and on clicking, a click on an item choosing it, the arrow keys
// and Return working it as a desktop's keys do, a click outside or Escape dismissing the menu. It returns only after the user chose or dismissed: the menu's
// windows are then off the screen, the chosen item's action has been executed (after the windows
// closed, so that a dialog it opens comes up alone), and the result is the index of the chosen
// top-level item, or -1 (nothing chosen, or an item of a sub-menu: that choice reaches the
// sub-menu, not the pop-up).
//
// One pop-up menu is tracked at a time (menus nest only through their sub-menus); TrackPopup
// called while another is tracked returns -1 at once. Work posted to the main thread for the
// event-tracking run-loop mode (a thread invoker's) runs while a menu is tracked, and may end the
// tracking from code (EndTracking, EndAllTracking), as if the user had pressed Escape. (Timers of
// that mode are less dependable: GNUstep loses a timer that fires in a tracking loop nested in
// work posted to the default mode, as the editor's menu is opened.) Such code may also close the
// editor and destroy actions the items borrow: after tracking that was ended so, TrackPopup
// touches no item record nor action of the menu and its sub-menus before returning -1 (it only
// takes the menus' windows off the screen). The records themselves still refer to the actions
// they were given: destroying or clearing the menu unregisters them from those actions, so a
// caller whose borrowed actions may be gone by then must keep them alive until the menu is
// destroyed.
//
// An item of an action follows the action's enabled state while the menu lives. ClearItems
// empties the menu: a cleared menu has no item left to choose. Menus are short-lived and main
// thread only. The header is plain C++.
//
// A pop-up observer (SetPopupMenuObserver) sees every pop-up menu TrackPopup is about to show, as
// the user would see it, and may answer in the user's place: the menu then is not shown, the
// answered item runs as if it had been clicked, and TrackPopup returns what it would have. Tests
// use it to read a menu and choose from it without a native menu.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/GUI/Menu.h"

#include <string>
#include <vector>

namespace Zelvo {
namespace GUI {

class IWidget;

// One item of a menu as it shows: its text, whether it is enabled and checked, and for a sub-menu
// its items.
struct CMenuItemRecord
{
    enum EKind
    {
        eActionItem,
        eTextItem,
        eSeparatorItem,
        eSubMenuItem
    };

    EKind kind = eTextItem;
    std::string text;
    bool enabled = false;
    bool checked = false;
    std::vector<CMenuItemRecord> subItems;
};

class IPopupMenuObserver
{
public:
    // items: the menu TrackPopup is about to show at screenPoint. Answer true to choose in the
    // user's place, with path naming the item (its index in the pop-up, then its index inside each
    // sub-menu on the way) or empty to dismiss the menu; a path that names no enabled item of an
    // action or a text dismisses it too. False shows the native menu.
    virtual bool OnTrackPopup(const std::vector<CMenuItemRecord>& items, const Core::C2DPoint& screenPoint,
                              std::vector<int>& path) = 0;
    virtual ~IPopupMenuObserver() {}
};

// Null shows every pop-up natively again. The observer stays its caller's.
void SetPopupMenuObserver(IPopupMenuObserver* observer);

class CMenuBase : public virtual IMenu
{
public:
    explicit CMenuBase(const char* title);
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;
    ~CMenuBase() override;

    const char* GetTitle() override;
    void AddActionItem(DataModel::Objects::IConstAction* action, int ownership) override;
    void AddTextItem(const char* text) override;
    void AddSeparator() override;
    void AddSubMenu(IMenu* subMenu, int ownership) override;
    void ClearItems(bool recursive) override;
    void CheckItem(int index, bool on) override;
    void* GetNativeMenu() override { return m_menu; }

    // index: of the chosen native item.
    virtual void OnItemSelected(int index) = 0;

    // The action of the item at index as a command; null for a text item, a separator, a
    // sub-menu or an index out of range.
    Core::ICommand* GetItemCommand(int index);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The items as the native menu shows them.
    std::vector<CMenuItemRecord> DescribeItems();
    // The sub-menu of the item at index, or null.
    IMenu* GetItemSubMenu(int index);

    // What the menu keeps for an action item or a sub-menu item.
    class CItemData
    {
    public:
        CItemData(CMenuBase& owner, int index, DataModel::Objects::IConstAction* action, int actionOwnership,
                  IMenu* subMenu, int subMenuOwnership);
        CItemData(const CItemData&) = delete;
        CItemData& operator=(const CItemData&) = delete;
        ~CItemData();

        DataModel::Objects::IConstAction* GetAction() { return m_action.GetObject(); }
        IMenu* GetSubMenu() { return m_subMenu.GetObject(); }
        void OnActionEnabledChanged();

    private:
        Core::TOwnership<DataModel::Objects::IConstAction> m_action;
        Core::TOwnership<IMenu> m_subMenu;
        Core::TCommand<CItemData> m_enabledListener;
        int m_index;
        CMenuBase& m_owner;
    };

private:
    void* m_menu;   // NSMenu, owned
    void* m_target; // item target, owned
    Core::TArgCommand<CMenuBase, int> m_selectionCommand;
    std::vector<CItemData*> m_items; // one entry per native item, null for texts and separators
    std::string m_title;
};

// A titled menu, for sub-menus.
class CMenu : public CMenuBase
{
public:
    explicit CMenu(const char* title) : CMenuBase(title) {}
    void OnItemSelected(int index) override;
};

class CPopupMenu : public CMenuBase
{
public:
    CPopupMenu() : CMenuBase("") {}
    void OnItemSelected(int index) override;
    // Shows the menu with its top-left corner at a screen point (top-left origin; the menu opens
    // to the left or upwards where it would leave the screen) over the widget's view, and returns
    // when the menu closed: the chosen top-level item's index, or -1. -1 at once for a widget
    // without a native view, for a menu without items and while loops are refused (NestedLoops.h).
    virtual int TrackPopup(IWidget& widget, const Core::C2DPoint& screenPoint);
    int GetSelectedIndex() const { return m_selected; }

    // Ends the tracking of this menu, if it is tracked, as Escape does: nothing is executed, and
    // TrackPopup returns -1 once its loop has unwound (after the caller of EndTracking returned).
    void EndTracking();
    // Whether a pop-up menu is being tracked, and ending its tracking (as EndTracking does).
    static bool IsAnyTracking();
    static void EndAllTracking();

private:
    // The observer's answer, run as the native menu would run a click on it.
    void ChooseItem(const std::vector<int>& path);

    int m_selected = -1;
};

} // namespace GUI
} // namespace Zelvo
