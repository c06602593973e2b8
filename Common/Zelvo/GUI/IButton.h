#pragma once

// A push button as its window sees it: the window's default-button manager makes one button at a
// time the default (Return clicks it).

#include "Zelvo/GUI/GUIInterfaces.h"

namespace Zelvo {
namespace GUI {

class IButton : public virtual IWidget
{
public:
    virtual void SetDefault(bool isDefault) = 0;
    // Clicks the button as the user would.
    virtual void Click() = 0;
};

} // namespace GUI
} // namespace Zelvo
