#pragma once

// Helpers of the light-widget tests: a fake native host that records its redraw requests and
// plays the platform's part in focus changes, and a light widget of one colour whose input
// handlers write every call to a log shared by the widgets of a test.

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/LightWidgetInput.h"
#include "Zelvo/Graphics/ColorDrawer.h"

#include "GUI/GUITestSupport.h"

#include <string>
#include <vector>

namespace LightWidgetTest {

using GUITest::C2DPoint;
using GUITest::C2DRectangle;
using namespace Zelvo::GUI;

// A host without a view: shown unless told otherwise; taking the native focus reaches its
// keyboard target as the platform's first-responder change would.
class CFakeHost : public GUITest::CTestWidget
{
public:
    bool IsVisibleInTree() override { return shown; }
    bool HasFocus() override { return focused; }
    void SetFocus(bool focus) override
    {
        if (focus == focused)
            return;
        focused = focus;
        const Private::CDummyEvent event;
        if (keyboardTarget == nullptr)
            return;
        if (focus)
            keyboardTarget->OnFocusGained(event);
        else
            keyboardTarget->OnFocusLost(event);
    }

    bool shown = true;
    bool focused = false;
    IKeyboardTarget* keyboardTarget = nullptr;
};

// A colour drawer whose transparency the test sets.
class CTestDrawer : public Zelvo::Graphics::CColorDrawer
{
public:
    explicit CTestDrawer(const Zelvo::Graphics::CColor& color) : CColorDrawer(color, true) {}
    bool IsTransparent() override { return transparent; }
    // Only inside its area.
    bool HitTest(const C2DPoint& point) override { return point.IsInside(C2DRectangle(C2DPoint(), GetSize())); }
    int draws = 0;
    bool transparent = false;

    void Draw(Zelvo::Graphics::IDrawSurface& surface, const Zelvo::Graphics::ISimple2DRegion* clip) override
    {
        ++draws;
        CColorDrawer::Draw(surface, clip);
    }
};

// Writes "name Operation x,y" (or without position) to the log.
class CLoggingHandlers : public IMouseTarget, public IKeyboardTarget
{
public:
    CLoggingHandlers(const std::string& name, std::vector<std::string>& log) : m_name(name), m_log(log) {}

    void OnLeftButtonDown(const IMouseEvent& e) override { Log("LeftButtonDown", e); }
    void OnLeftButtonUp(const IMouseEvent& e) override { Log("LeftButtonUp", e); }
    void OnLeftClick(const IMouseEvent& e) override { Log("LeftClick", e); }
    void OnLeftDoubleClick(const IMouseEvent& e) override { Log("LeftDoubleClick", e); }
    void OnRightButtonDown(const IMouseEvent& e) override { Log("RightButtonDown", e); }
    void OnRightButtonUp(const IMouseEvent& e) override { Log("RightButtonUp", e); }
    void OnRightClick(const IMouseEvent& e) override { Log("RightClick", e); }
    void OnRightDoubleClick(const IMouseEvent& e) override { Log("RightDoubleClick", e); }
    void OnMouseEnter(const IMouseEvent& e) override { Log("MouseEnter", e); }
    void OnMouseMove(const IMouseEvent& e) override { Log("MouseMove", e); }
    void OnMouseHover(const IMouseEvent& e) override { Log("MouseHover", e); }
    void OnMouseLeave(const IEvent&) override { m_log.push_back(m_name + " MouseLeave"); }
    void OnMouseDrag(const IMouseEvent& e) override { Log("MouseDrag", e); }
    void OnMouseWheel(const IMouseWheelEvent&) override { m_log.push_back(m_name + " MouseWheel"); }

    void OnKeyDown(const IKeyEvent&) override { m_log.push_back(m_name + " KeyDown"); }
    void OnKeyUp(const IKeyEvent&) override { m_log.push_back(m_name + " KeyUp"); }
    void OnKeyPress(const IKeyEvent&) override { m_log.push_back(m_name + " KeyPress"); }
    bool AcceptsKey(const IKeyEvent&) override { return true; }
    void OnFocusGained(const IEvent&) override { m_log.push_back(m_name + " FocusGained"); }
    void OnFocusLost(const IEvent&) override { m_log.push_back(m_name + " FocusLost"); }

private:
    void Log(const char* operation, const IMouseEvent& e)
    {
        m_log.push_back(m_name + " " + operation + " " + std::to_string(e.GetPosition().x) + "," +
                        std::to_string(e.GetPosition().y));
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

// A light widget of one colour at a position and size; without a log its input goes nowhere.
class CBoxWidget : public CLightWidget
{
public:
    CBoxWidget(const C2DRectangle& area, const Zelvo::Graphics::CColor& color = Zelvo::Graphics::CColor(200, 100, 50),
               const std::string& name = "", std::vector<std::string>* log = nullptr)
        : drawer(color), m_handlers(name, log != nullptr ? *log : m_ownLog), m_logged(log != nullptr)
    {
        drawer.SetSize(C2DPoint(area.width, area.height));
        SetPosition(C2DPoint(area.x, area.y));
        ConnectGraphics();
    }
    ~CBoxWidget() override { DisconnectGraphics(); }

    Zelvo::Graphics::I2DGraphics& GetGraphics() override { return drawer; }
    using CLightWidget::GetGraphics;
    IMouseTarget& GetMouseHandler() override
    {
        return m_logged ? static_cast<IMouseTarget&>(m_handlers) : CLightWidget::GetMouseHandler();
    }
    IKeyboardTarget& GetKeyboardHandler() override
    {
        return m_logged ? static_cast<IKeyboardTarget&>(m_handlers) : CLightWidget::GetKeyboardHandler();
    }

    CTestDrawer drawer;

private:
    std::vector<std::string> m_ownLog;
    CLoggingHandlers m_handlers;
    bool m_logged;
};

// A host with its input manager and targets around a root widget, as the native adapter holds
// them.
struct CHostedTree
{
    explicit CHostedTree(ILightWidget& root) : root(root), manager(host), mouse(root, manager), keyboard(manager)
    {
        host.keyboardTarget = &keyboard;
        root.SetHost(&host, &manager);
    }
    // The root outlives the host: it is detached first.
    ~CHostedTree() { root.SetHost(nullptr, nullptr); }

    ILightWidget& root;
    CFakeHost host;
    CInputManager manager;
    CLightWidgetsMouseTarget mouse;
    CLightWidgetsKeyboardTarget keyboard;
};

} // namespace LightWidgetTest
