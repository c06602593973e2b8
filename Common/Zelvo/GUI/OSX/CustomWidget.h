#pragma once

// The plain concrete native widget: its view is the toolkit's plain view class (an NSView of
// class part "CWidget") inside the parent widget's view. What it draws and how it answers input
// comes from what its owner installs by deriving from it (drawable, targets, events target).

#include "Zelvo/GUI/OSX/Widget.h"

namespace Zelvo {
namespace GUI {

class CCustomWidget : public CWidget
{
protected:
    bool DoCreateInNativeView(IWidget& parent) override { return CreateDefaultView(parent); }
};

} // namespace GUI
} // namespace Zelvo
