#pragma once

// Where portable code gets the native widget that hosts a tree of light widgets (the platform
// layer's light-widget adapter), for example the skin builder wrapping a light widget that must
// live in a view of its own. The platform layer registers its maker while it loads, as it
// registers its platform operations; programs that link no platform layer have none. Main thread
// only.

namespace Zelvo {
namespace GUI {

class ICreatableWidget;
class ILightWidget;

// root is not null; owned: the host deletes the root. The caller owns the host.
typedef ICreatableWidget* (*TLightWidgetHostMaker)(ILightWidget* root, bool owned);

// Called at load by the platform layer; null removes the maker (tests).
void SetLightWidgetHostMaker(TLightWidgetHostMaker maker);

// A new host of the root, or null when no maker is registered (the root is then not taken).
ICreatableWidget* CreateLightWidgetHost(ILightWidget* root, bool owned);

} // namespace GUI
} // namespace Zelvo
