#pragma once

// Native menus over NSMenu. Each menu has one item target (an object of a run-time class) that
// every item it can choose sends its action to; the target finds the item's index and calls the
// menu's OnItemSelected with it. CMenu executes the chosen item's action; CPopupMenu also
// remembers the index and is shown with TrackPopup, which returns when the user has chosen or
// dismissed: the index of the chosen top-level item, or -1 (a choice inside a sub-menu reaches
// the sub-menu, not the pop-up).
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
    // Shows the menu at a screen point (top-left origin) over the widget's view and returns when
    // the menu closes: the chosen top-level item's index, or -1.
    virtual int TrackPopup(IWidget& widget, const Core::C2DPoint& screenPoint);
    int GetSelectedIndex() const { return m_selected; }

    // Ends this menu's tracking as the user's Escape would: TrackPopup returns (-1 when nothing was
    // chosen) once its loop has unwound. Nothing while the menu is not tracked.
    void EndTracking();
    // Whether a pop-up menu of this module is being tracked, and ending every one that is; for code
    // that must not wait for the user.
    static bool IsAnyTracking();
    static void EndAllTracking();

private:
    // The observer's answer, run as the native menu would run a click on it.
    void ChooseItem(const std::vector<int>& path);

    int m_selected = -1;
    bool m_tracking = false;
    bool m_endRequested = false;
};

} // namespace GUI
} // namespace Zelvo
