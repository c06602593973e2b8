#pragma once

// A native widget that draws nothing and leaves all input to Cocoa: a plain view placed between a
// host application's view and the plug-in's own views, so that those never become direct children
// of the host's view. It is created inside a widget like any other, or inside a bare native view
// (the host's, which has no widget of the toolkit).

#include "Zelvo/GUI/OSX/Widget.h"

namespace Zelvo {
namespace GUI {

class CIsolationWidget : public CWidget
{
public:
    // Inside a native view (an NSView); false when there is none.
    bool CreateInNative(void* nativeView) { return CreateDefaultView(nativeView); }

protected:
    bool DoCreateInNativeView(IWidget& parent) override { return CreateDefaultView(parent); }
};

} // namespace GUI
} // namespace Zelvo
