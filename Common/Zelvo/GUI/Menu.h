#pragma once

// A menu of the toolkit: an ordered list of items, each an action of the data model (titled with
// the action's name, enabled as the action is, executing it when chosen), a plain text, a
// separator or a sub-menu. Items are only appended; an item's index is its position.

namespace Zelvo {
namespace DataModel {
namespace Objects {
class IConstAction;
}
} // namespace DataModel

namespace GUI {

class IMenu
{
public:
    // UTF-8; the title a parent menu gives the item that opens this menu.
    virtual const char* GetTitle() = 0;
    // ownership 1: the menu deletes the action when it dies (or is cleared).
    virtual void AddActionItem(DataModel::Objects::IConstAction* action, int ownership) = 0;
    virtual void AddTextItem(const char* text) = 0;
    virtual void AddSeparator() = 0;
    virtual void AddSubMenu(IMenu* subMenu, int ownership) = 0;
    // Removes every item; recursive clears owned and unowned sub-menus first.
    virtual void ClearItems(bool recursive) = 0;
    virtual void CheckItem(int index, bool on) = 0;
    // The platform menu (an NSMenu on OS X).
    virtual void* GetNativeMenu() = 0;
    virtual ~IMenu() {}
};

} // namespace GUI
} // namespace Zelvo
