#pragma once

// Windowless widgets: a light widget has no view of its own; it draws itself through a drawing
// (I2DGraphics) and receives its input from the one native widget that hosts its tree. Only the
// root of a tree is attached to the host (SetHost, with the host's input manager); every other
// widget finds both through its parent chain. Position, visibility, enabled state, opacity, focus,
// cursor and mouse-over state behave as a native widget's, so skin widgets are written once
// against IWidgetBase.
//
// A subclass supplies its drawing (GetGraphics), calls ConnectGraphics as the last step of its
// constructor and DisconnectGraphics as the first of its destructor, and may replace the targets
// that handle its input (GetMouseHandler, GetKeyboardHandler).
//
// Children are kept bottom to top, owned or not. A widget that leaves its tree (RemoveChild,
// RemoveAllChildren, SetParent, SetHost) or is destroyed is cleared, with its descendants, from
// its input manager's focus, capture and hovered slots. A child that would make the tree a cycle
// is refused. A widget does not unlink itself from its parent when destroyed: its owner removes
// it first. Main thread only.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/GUI/GUIInterfaces.h"
#include "Zelvo/GUI/InputTargets.h"

#include <list>
#include <vector>

namespace Zelvo {
namespace Graphics {
class IBitmap;
}

namespace GUI {

class ILightWidget;

// Keyboard focus, mouse capture and the hovered widget among the light widgets of one host.
class IInputManager
{
public:
    // Returns the previous focus.
    virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
    virtual ILightWidget* GetFocus() const = 0;
    // Returns the previous holder.
    virtual ILightWidget* SetMouseCapture(ILightWidget* widget) = 0;
    virtual ILightWidget* GetMouseCapture() const = 0;
    virtual bool HasMouseCapture(const ILightWidget* widget) const = 0;
    // The widget the pointer is over, as the host's mouse routing keeps it.
    virtual void SetHovered(ILightWidget* widget) = 0;
    virtual ILightWidget* GetHovered() const = 0;
    // The widget leaves the tree: it and its descendants are cleared from every slot, silently.
    virtual void ForgetWidget(const ILightWidget& widget) = 0;
    virtual ~IInputManager() {}
};

class ILightWidget : public virtual IWidgetBase
{
public:
    // Found through the parent chain.
    virtual IWidget* GetHost() = 0;
    virtual IInputManager* GetInputManager() = 0;
    // For a root: leaves its parent (if any) and takes the host and its input manager.
    virtual void SetHost(IWidget* host, IInputManager* inputManager) = 0;
    virtual ILightWidget* GetParent() = 0;
    // Moves the widget into the parent's children (on top); the host of its own is cleared.
    virtual void SetParent(ILightWidget* parent, bool owned) = 0;
    // On top of the children; a child already there only has its owned flag replaced.
    virtual void AddChild(ILightWidget* child, bool owned) = 0;
    // The child survives; returns whether it was owned, false when it is no child.
    virtual bool RemoveChild(ILightWidget* child) = 0;
    // Owned children are deleted.
    virtual void RemoveAllChildren() = 0;
    // Bottom to top; the caller deletes it.
    virtual Containers::I2WaysIterator<ILightWidget>* CreateChildrenIterator() = 0;
    // The widget's own drawing.
    virtual Graphics::I2DGraphics& GetGraphics() = 0;
    virtual const Graphics::I2DGraphics& GetGraphics() const = 0;
    // The drawing together with the children's.
    virtual Graphics::I2DGraphics& GetRecursiveGraphics() = 0;
    // The targets the host calls.
    virtual IKeyboardTarget& GetKeyboardTarget() = 0;
    virtual IMouseTarget& GetMouseTarget() = 0;
    virtual Core::TIValue<IWidgetBase::EWidgetState>& GetStateValue() = 0;
    // A cached widget draws through a bitmap that it repaints only after a change in its subtree.
    virtual void SetCached(bool cached) = 0;
    virtual bool IsCached() const = 0;
};

class CLightWidget : public virtual ILightWidget
{
public:
    CLightWidget();
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;
    ~CLightWidget() override;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return m_enabledChanged; }
    // No redraw.
    void SetEnabled(bool enabled) override;
    void* GetNativeWindow() override;
    // The old area and the new one are repainted.
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    // The own flag, a host found through the parents, and that host shown; the parents' own
    // flags are not consulted.
    bool IsVisibleInTree() override;
    Core::CEventProvider& GetVisibleChangedEvent() override { return m_visibleChanged; }
    // In the parent's coordinates (a root's in the host's).
    void SetPosition(const Core::C2DPoint& position) override;
    void MoveBy(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() override { return m_position; }
    // On top of its siblings.
    void BringToFront() override;
    // The drawing leaves pixels uncovered, or the opacity is below 1.
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    Core::CEventProvider& GetFocusChangedEvent() override { return m_focusChanged; }
    // Stored as given (not clamped; NaN is ignored); drawing clamps the alpha it makes of it.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::CEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }
    // Every mouse and keyboard event, after the handler.
    CNativeEventProvider& GetNativeEventProvider() override { return m_nativeEvent; }

    void SetAutoFocus(bool autoFocus) override;
    bool IsAutoFocus() const override { return m_mouseTarget.autoFocus; }
    bool IsMouseOver() const override { return m_mouseTarget.mouseOver; }
    // The drawing's hit test, in the widget's coordinates.
    bool HitTest(const Core::C2DPoint& point) override;
    CPointEventProvider& GetPointEvent() override { return m_pointEvent; }
    Core::CEventProvider& GetMouseOverChangedEvent() override { return m_mouseOverChanged; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    bool IsMouseSensitive() const override { return m_mouseSensitive; }
    // In the widget's coordinates; see the source for how siblings above trim it.
    void InvalidateRect(const Core::C2DRectangle& rectangle) override;
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override { return m_cursor; }
    // The own position plus those of every ancestor.
    Core::C2DPoint GetPositionInNativeView() override;

    IWidget* GetHost() override;
    IInputManager* GetInputManager() override;
    void SetHost(IWidget* host, IInputManager* inputManager) override;
    ILightWidget* GetParent() override { return m_parent; }
    void SetParent(ILightWidget* parent, bool owned) override;
    void AddChild(ILightWidget* child, bool owned) override;
    bool RemoveChild(ILightWidget* child) override;
    void RemoveAllChildren() override;
    Containers::I2WaysIterator<ILightWidget>* CreateChildrenIterator() override;
    const Graphics::I2DGraphics& GetGraphics() const override;
    using ILightWidget::GetGraphics;
    Graphics::I2DGraphics& GetRecursiveGraphics() override { return m_recursiveGraphics; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    Core::TIValue<EWidgetState>& GetStateValue() override { return m_state; }
    void SetCached(bool cached) override;
    bool IsCached() const override { return m_recursiveGraphics.cached; }

    // LocalToScreen of (0, 0).
    virtual Core::C2DPoint GetScreenPosition();
    // Fired at the end of every effective InvalidateRect.
    virtual Core::CEventProvider& GetRedrawDoneEvent() { return m_redrawDone; }
    // Fired by InvalidateRect with the rectangle in the widget's own coordinates.
    virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() { return m_redrawEvent; }
    // The drawing's size.
    void SetSize(const Core::C2DPoint& size) override;
    Core::C2DPoint GetSize() const override;
    // Fired when the drawing's size changes.
    Core::CEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    // What handles the widget's input; controls return their own targets.
    virtual IKeyboardTarget& GetKeyboardHandler() { return m_keyboardHandler; }
    virtual IMouseTarget& GetMouseHandler() { return m_mouseHandler; }

    // Moves a child to the top of the z-order (BringToFront of that child).
    void RaiseChild(ILightWidget* child);

protected:
    // Follow the drawing's redraw requests and size changes.
    void ConnectGraphics();
    void DisconnectGraphics();

private:
    struct CChild
    {
        ILightWidget* widget;
        bool owned;
    };
    typedef std::list<CChild> CChildren;
    class CChildrenIterator;

    // The drawing of the widget with its children, through the cache bitmap when needed.
    class CRecursiveGraphics : public Graphics::I2DGraphics
    {
    public:
        explicit CRecursiveGraphics(CLightWidget& owner);
        ~CRecursiveGraphics() override;

        void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
        bool HitTest(const Core::C2DPoint& point) override;
        Core::TArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() override { return m_redrawEvent; }
        bool IsTransparent() override;
        Core::C2DPoint GetSize() const override;
        void SetSize(const Core::C2DPoint& size) override;
        Core::CEventProvider& GetSizeChangedEvent() override;

        void DeleteCache();
        // The cache bitmap is repainted at the next drawing.
        void MarkStale() { m_dirty = true; }

        bool cached = false;

    private:
        // Any request in the subtree makes the cache stale.
        void OnRedraw(const Core::C2DRectangle& rectangle);
        void DrawContent(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
        // Draws the subtree through the cache bitmap; false when no bitmap could be had.
        bool DrawThroughCache(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip,
                              const Graphics::ISimple2DRegion& region, int alpha);

        CLightWidget& m_owner;
        Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawEvent;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_ownerRedrawListener;
        Graphics::IBitmap* m_cache = nullptr;
        bool m_dirty = true;
    };

    class CLightMouseTarget : public IMouseTarget
    {
    public:
        explicit CLightMouseTarget(CLightWidget& owner) : m_owner(owner) {}

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnLeftClick(const IMouseEvent& event) override;
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        void OnRightClick(const IMouseEvent& event) override;
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

        bool mouseOver = false;
        bool autoFocus = false;

    private:
        // The handler's operation, then the native event listeners.
        template <class E>
        void Handle(void (IMouseTarget::*operation)(const E&), const E& event);
        void Press(void (IMouseTarget::*operation)(const IMouseEvent&), const IMouseEvent& event);
        void SetMouseOver(bool over);
        // An auto-focus widget the pointer is not over gives the focus up, unless a button is held.
        void ReleaseAutoFocus(bool buttonHeld);

        CLightWidget& m_owner;
    };

    class CLightKeyboardTarget : public IKeyboardTarget
    {
    public:
        explicit CLightKeyboardTarget(CLightWidget& owner) : m_owner(owner) {}

        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyPress(const IKeyEvent& event) override;
        bool AcceptsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        void FocusChanged(void (IKeyboardTarget::*operation)(const IEvent&), const IEvent& event);

        CLightWidget& m_owner;
    };

    void UpdateState();
    void OnDrawingSizeChanged();
    // The child's area in this widget's coordinates.
    static Core::C2DRectangle AreaOf(ILightWidget& child);
    CChildren::iterator FindChild(const ILightWidget* child);
    // Whether the widget is this one or one of its ancestors.
    bool IsSelfOrAncestor(const ILightWidget* widget);
    // The cache bitmaps of this widget and its ancestors are repainted at their next drawing.
    void MarkCachesStale();
    // Clears the subtree from the input manager that the widget sees now.
    void ForgetInInputManager();
    void ReleaseChildren(bool repaint);

    CChildren m_children;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_mouseSensitive = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    Core::TValue<EWidgetState> m_state;
    ICursor* m_cursor; // owned
    ILightWidget* m_parent = nullptr;
    IWidget* m_host = nullptr;
    IInputManager* m_inputManager = nullptr;
    Core::CEventProvider m_visibleChanged;
    Core::CEventProvider m_enabledChanged;
    Core::CEventProvider m_redrawDone;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawEvent;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_mouseOverChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    CPointEventProvider m_pointEvent;
    CNativeEventProvider m_nativeEvent;
    CKeyboardTarget m_keyboardHandler{nullptr};
    CMouseTarget m_mouseHandler{nullptr};
    CLightMouseTarget m_mouseTarget{*this};
    CLightKeyboardTarget m_keyboardTarget{*this};
    CRecursiveGraphics m_recursiveGraphics{*this};
    Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> m_redrawForwarder;
    Core::TCommand<CLightWidget> m_sizeForwarder;
};

// The point, in the widget's coordinates, converted in place to screen coordinates through the
// host; unchanged without a host.
void LocalToScreen(ILightWidget& widget, Core::C2DPoint& point);

// The widget's rectangle clipped by every ancestor, in the host's coordinates.
Core::C2DRectangle GetVisibleRectInHost(ILightWidget& widget);

// The widget's rectangle on the screen; at its own position without a host.
Core::C2DRectangle GetScreenRect(ILightWidget& widget);

// The screen rectangles of the shown widgets of widget's whole tree (from its root down) that
// select picks, widget itself left out: what a box floating beside widget keeps clear of.
std::vector<Core::C2DRectangle> FindInTreeOnScreen(ILightWidget& widget, bool (*select)(ILightWidget&));

} // namespace GUI
} // namespace Zelvo
