// The skin widgets' pop-up menus are the toolkit's native ones: registered while the Cocoa layer
// loads, so menu buttons show a real menu in every program that has windows.

#include "Zelvo/DataModel/GUIWidgets/PopupMenu.h"
#include "Zelvo/GUI/OSX/Menu.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace {

class CNativePopupMenu : public IPopupMenu
{
public:
    void AddActionItem(Objects::IConstAction* action, bool owned) override
    {
        m_menu.AddActionItem(action, owned ? 1 : 0);
    }
    void CheckItem(int index, bool checked) override { m_menu.CheckItem(index, checked); }
    int TrackPopup(GUI::IWidget& host, const Core::C2DPoint& screenPoint) override
    {
        return m_menu.TrackPopup(host, screenPoint);
    }

private:
    GUI::CPopupMenu m_menu;
};

class CNativePopupMenuFactory : public IPopupMenuFactory
{
public:
    CNativePopupMenuFactory() { SetPopupMenuFactory(this); }
    ~CNativePopupMenuFactory() override { SetPopupMenuFactory(nullptr); }

    IPopupMenu* CreatePopupMenu() override { return new CNativePopupMenu; }
};

const CNativePopupMenuFactory registration;

} // namespace

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
