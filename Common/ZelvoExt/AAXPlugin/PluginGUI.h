#pragma once

// The editor object the AAX library makes through the effect description's editor factory. It
// draws nothing itself: it fetches the plug-in GUI from the instance's parameter object (custom
// data 'igui', an 8-byte pointer), opens it in the host's Cocoa view container, keeps the host
// view's size equal to the GUI's size and closes the GUI when the host takes the container away.
// When the host asks for the size before it hands over a container, the GUI is opened in a
// private frame window that stays hidden.
//
// The GUI belongs to the instance; the editor only opens and closes it. Every step without a GUI
// (no parameter object, a failed or null 'igui' answer, a container of another kind) does
// nothing; GetViewSize then reports (0, 0). An editor deleted while it still has a container
// stops following the GUI's size, and closes a GUI it opened in its private window, before that
// window goes. Main thread only.

#include "AAX/EffectGUI.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/FrameWindow.h"

#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {
class IPluginGUI;
}
} // namespace Audio
} // namespace Zelvo

namespace ZelvoExt {
namespace AAXPlugin {

class CAAXPluginGUI : public AAX_CEffectGUI
{
public:
    // The editor factory.
    static AAX_IEffectGUI* Create();

    CAAXPluginGUI();
    ~CAAXPluginGUI() override;

    // Vertical = the GUI's height, horizontal = its width; opens the GUI in the private window
    // when it is not open yet.
    AAX_Result GetViewSize(AAX_Point* size) override;

protected:
    void CreateViewContents() override {}
    // A Cocoa container: follows the GUI's size, opens the GUI in the container and shows it.
    void CreateViewContainer() override;
    // Stops following the GUI's size and closes it.
    void DeleteViewContainer() override;

private:
    // Null without a GUI.
    Zelvo::Audio::Plugin::IPluginGUI* FetchGUI() const;
    void OnGUISizeChanged();
    void RemoveSizeListener(Zelvo::Audio::Plugin::IPluginGUI& gui);

    Zelvo::GUI::CFrameWindow m_window;
    // Registered on the GUI's size-changed event while a container is in place.
    std::unique_ptr<Zelvo::Core::TCommand<CAAXPluginGUI>> m_sizeListener;
    // The GUI was last opened in the private window.
    bool m_openInWindow = false;
};

} // namespace AAXPlugin
} // namespace ZelvoExt
