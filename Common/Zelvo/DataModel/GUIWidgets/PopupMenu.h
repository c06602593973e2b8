#pragma once

// The seam through which skin widgets show a pop-up menu of entries and learn which one the user
// chose. The menus belong to the native-widget layer, which registers its factory while it
// loads; until then no menu can be made. GUI thread only.

#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/DataModel/Objects/Action.h"

namespace Zelvo {
namespace GUI {
class IWidget;
}

namespace DataModel {
namespace GUIWidgets {

class IPopupMenu
{
public:
    // An entry named and enabled like the action; the menu deletes an owned action.
    virtual void AddActionItem(Objects::IConstAction* action, bool owned) = 0;
    virtual void CheckItem(int index, bool checked) = 0;
    // Shows the menu modally with its top-left corner at the screen point, over the host; the
    // index of the chosen entry, or -1 when the menu was dismissed.
    virtual int TrackPopup(GUI::IWidget& host, const Core::C2DPoint& screenPoint) = 0;
    virtual ~IPopupMenu() {}
};

class IPopupMenuFactory
{
public:
    // An empty menu the caller owns, or null.
    virtual IPopupMenu* CreatePopupMenu() = 0;
    virtual ~IPopupMenuFactory() {}
};

// Null takes the factory away. The factory lives as long as the module.
void SetPopupMenuFactory(IPopupMenuFactory* factory);
// An empty menu, or null without a factory.
IPopupMenu* CreatePopupMenu();

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
