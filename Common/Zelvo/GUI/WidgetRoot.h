#pragma once

// The platform-neutral root of every native widget. It keeps the widget's state in its own fields,
// so that the state can be set before the view exists and survives without it, and it owns every
// event provider of the widget. Whatever needs the view goes through the registered platform
// operations with the view handle; without a view each request is skipped and the fields answer
// (IsVisibleInTree and IsTransparent then answer true, HitTest false).
//
// The OS X layer derives from it: it sets and clears the handle as it creates, adopts and loses
// views, keeps the mouse-over flag, fires the size, focus and native destroyed events, applies
// the stored position and size when it creates the view, and supplies the operations left
// abstract here (redraw requests, focus acceptance, buffering, timer provider, thread invoker,
// default handling). Main thread only.

#include "Zelvo/GUI/NativeRoot.h"

namespace Zelvo {
namespace GUI {

class CWidgetRoot : public TNativeRoot<IWidget>
{
public:
    CWidgetRoot();
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;
    // Fires the destroy event first; the view is not touched.
    ~CWidgetRoot() override;

    void* GetNativeWindow() override;
    bool IsVisibleInTree() override;
    // With a view the next GetPosition reads the result; without one the stored position moves.
    void MoveBy(const Core::C2DPoint& offset) override;
    // With a view: read from it and stored.
    Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    // Above 1 or not a number gives 1, below 0 gives 0; a change asks for a redraw.
    void SetOpacity(float opacity) override;

    // Stored only.
    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    bool IsAutoFocus() const override { return m_autoFocus; }
    bool IsMouseOver() const override { return m_mouseOver; }
    bool HitTest(const Core::C2DPoint& point) override;
    CPointEventProvider& GetPointEvent() override { return m_pointEvent; }
    Core::CEventProvider& GetMouseOverChangedEvent() override { return m_mouseOverChanged; }
    // Stored only.
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    bool IsMouseSensitive() const override { return m_mouseSensitive; }
    // The client rectangle, when the view exists and is shown.
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override { return m_cursor; }
    Core::C2DPoint GetPositionInNativeView() override { return GetNativePosition(); }

    IWidget* GetParent() override;
    void SetParent(IWidget& parent) override;
    Containers::IIterator<IWidget>* CreateChildIterator() override;
    void PlaceRelativeTo(IWidget& sibling) override;
    Core::C2DPoint GetNativePosition() override;
    Core::C2DPoint GetScreenPosition() override;

    // Takes the view out of its parent view and forgets it.
    void DestroyNative() override;
    // Stored and, with a view whose size differs, applied to it.
    void SetSize(const Core::C2DPoint& size) override;
    // With a view: read from it and stored.
    Core::C2DPoint GetSize() const override;
    Core::C2DPoint GetClientSize() override;
    Core::C2DRectangle GetClientRect() override;

protected:
    void ApplyEnabled(bool enabled) override;
    void ApplyVisible(bool visible) override;
    void ApplyPosition(const Core::C2DPoint& position) override;
    // Kept by the mouse tracking, which also fires the mouse-over changed event.
    void SetMouseOver(bool over) { m_mouseOver = over; }

private:
    ICursor* m_cursor = nullptr; // owned clone
    Core::CEventProvider m_mouseOverChanged;
    bool m_mouseOver = false;
    CPointEventProvider m_pointEvent;
    bool m_mouseSensitive = true;
    bool m_autoFocus = false;
};

// An opacity clamped to [0, 1]; not a number gives 1.
float ClampOpacity(float opacity);

} // namespace GUI
} // namespace Zelvo
