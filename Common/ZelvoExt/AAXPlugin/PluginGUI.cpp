#include "ZelvoExt/AAXPlugin/PluginGUI.h"

namespace ZelvoExt {
namespace AAXPlugin {

AAX_IEffectGUI* CAAXPluginGUI::Create()
{
    return new CAAXPluginGUI();
}

} // namespace AAXPlugin
} // namespace ZelvoExt
