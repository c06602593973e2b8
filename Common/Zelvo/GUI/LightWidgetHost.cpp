#include "Zelvo/GUI/LightWidgetHost.h"

namespace Zelvo {
namespace GUI {

namespace {

// A function-local static, so that a platform layer registering from its own static initialiser
// finds it constructed whatever the order of initialisation.
TLightWidgetHostMaker& RegisteredMaker()
{
    static TLightWidgetHostMaker maker = nullptr;
    return maker;
}

} // namespace

void SetLightWidgetHostMaker(TLightWidgetHostMaker maker)
{
    RegisteredMaker() = maker;
}

ICreatableWidget* CreateLightWidgetHost(ILightWidget* root, bool owned)
{
    TLightWidgetHostMaker maker = RegisteredMaker();
    return maker != nullptr && root != nullptr ? maker(root, owned) : nullptr;
}

} // namespace GUI
} // namespace Zelvo
