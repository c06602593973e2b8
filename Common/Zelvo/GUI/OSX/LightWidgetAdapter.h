#pragma once

// The native widget that hosts a tree of light widgets: it draws the root's recursive drawing
// (through its offscreen bitmap), routes mouse and keys into the tree (the routing rules are
// LightWidgetInput.h's), keeps focus, capture and hover among the tree's widgets in its input
// manager, and follows the root's size and enabled state, which follow it in turn. Its cursor is
// the hovered light widget's.
//
// The root stays attached to the adapter for the adapter's life; the adapter's destructor deletes
// an owned root and detaches (SetHost with nulls) one it does not own. Main thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/GUI/LightWidgetInput.h"
#include "Zelvo/GUI/OSX/Widget.h"
#include "Zelvo/GUI/WidgetEventsTarget.h"

namespace Zelvo {
namespace GUI {

class CLightWidgetAdapter : public CWidget, private CWidgetEventsTarget
{
public:
    // root: not null; owned: the adapter deletes it.
    CLightWidgetAdapter(ILightWidget* root, bool owned);
    ~CLightWidgetAdapter() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_root->GetRecursiveGraphics(); }
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }
    IWidgetEventsTarget& GetWidgetEventsTarget() override { return *this; }

    // The root's too.
    void SetMouseSensitive(bool sensitive) override;
    // Goes to the root.
    void SetCursor(const ICursor* cursor) override;
    // The hovered light widget's; null when none is hovered.
    ICursor* GetCursor() override;

    ILightWidget& GetRootWidget() { return *m_root; }
    IInputManager& GetInputManager() { return m_inputManager; }

protected:
    bool DoCreateInNativeView(IWidget& parent) override { return CreateDefaultView(parent); }
    // Sensitive, and a light widget answers at the point.
    bool HitTestPoint(const Core::C2DPoint& point) override;

private:
    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;
    void FollowRootSize();
    void FollowRootEnabled();

    Core::TOwnership<ILightWidget> m_root;
    CInputManager m_inputManager;
    CLightWidgetsMouseTarget m_mouseTarget;
    CLightWidgetsKeyboardTarget m_keyboardTarget;
    Core::TCommand<CLightWidgetAdapter> m_sizeFollower;
    Core::TCommand<CLightWidgetAdapter> m_enabledFollower;
};

} // namespace GUI
} // namespace Zelvo
