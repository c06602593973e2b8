#pragma once

// The creatable native widget: makes its own Cocoa view, draws it through an optional drawable
// and hands the view's mouse, key, focus and enable messages to three replaceable receivers (a
// mouse target, a keyboard target and a widget events target). Without replacements the built-in
// targets leave every message to Cocoa, so the widget behaves as a plain view of its class. Every
// native control of the toolkit derives from it and chooses its Cocoa superclass, its class-name
// part and, where it wants, its drawable and targets.
//
// Mouse dispatch: a press gives down (only for a single click), a release gives up, then a click
// or double click when the press happened on this view; the second press of a double click and
// the third of a triple click give no down. Option and Shift changes are keys of their own (key
// codes 6 and 5). A key the keyboard target does not accept goes to Cocoa and up the responder
// chain. The platform's editing shortcuts (KeyShortcuts.h) are offered, as key equivalents, to
// every widget of the key window, whoever has the keyboard: a keyboard target that accepts one
// gets it as a key down, and no other view does. Hover: enter, then moves, then one leave. Hit testing: a transparent widget is hit only
// where its drawable answers, so clicks elsewhere reach the views behind it.
//
// Drawing: the rectangles Cocoa asks for are drawn into a bitmap of the graphics stand-in (top-left
// origin) and composited onto the view, so transparent parts show what lies below. Offscreen type
// 2 draws the drawable into a bitmap of the widget's size first (cleared before each draw when
// the drawable is transparent). A widget too large for a bitmap (see Graphics::kMaxImagePixels)
// draws nothing.
//
// The header is plain C++. Main thread only.

#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/OSX/NativeHandlers.h"
#include "Zelvo/GUI/OSX/WidgetBase.h"

namespace Zelvo {
namespace Graphics {
class IBitmap;
}

namespace GUI {

namespace Private {
class COSXNativeDrawEvent;
class COSXNativeKeyEquivalentEvent;
} // namespace Private

class CWidget : public CWidgetBase, public virtual ICreatableWidget
{
public:
    CWidget();
    // Deletes the offscreen bitmap; the base cuts the view loose.
    ~CWidget() override;

    bool Create(IWidgetBase& parent) override { return DoCreate(parent); }
    bool CreateInNativeView(IWidget& parent) override { return DoCreateInNativeView(parent); }
    bool CreateInWindow(IWindow& window) override { return DoCreateInWindow(window); }

    // Below opacity 1, or as the drawable says, or as Cocoa's isOpaque says.
    bool IsTransparent() override;
    // Before the view exists the drawable takes the size too.
    void SetSize(const Core::C2DPoint& size) override;
    void ReservedHook2() override {}
    // Leaving type 2 frees the offscreen bitmap.
    void SetOffscreenType(int type) override;

    // A view of the run-time class for superclass and namePart inside the parent view, at the
    // stored position and size; an existing view is destroyed first. True when the widget has a
    // view afterwards.
    bool CreateNativeView(void* parentView, void* superclass, const char* namePart);
    // A plain NSView of class part "CWidget".
    bool CreateDefaultView(void* parentView);
    bool CreateDefaultView(IWidget& parent);
    // The bitmap of the current size for offscreen type 2; null for an empty or too large size.
    Graphics::IBitmap* GetOffscreenBitmap();
    int GetOffscreenType() const { return m_offscreenType; }
    bool HasOffscreenBitmap() const { return m_offscreenBitmap != nullptr; }

    // What paints the widget; null leaves the drawing to Cocoa.
    virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
    virtual IWidgetEventsTarget& GetWidgetEventsTarget() { return m_eventsHandler; }
    virtual IMouseTarget& GetMouseTarget() { return m_mouseTarget; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

protected:
    // In a light widget's host: the position becomes relative to the host view.
    virtual bool DoCreate(IWidgetBase& parent);
    // In the window's content view; the window then takes the widget as its content, unowned.
    virtual bool DoCreateInWindow(IWindow& window);
    virtual bool DoCreateInNativeView(IWidget& parent) = 0;
    // In widget coordinates; decides hits and hover.
    virtual bool HitTestPoint(const Core::C2DPoint& point);
    virtual bool OnNativeCreate(const IWindowCreateEvent& event);
    virtual void OnDraw(const Private::COSXNativeDrawEvent& event);
    // Whether the key was used: an editing shortcut the keyboard target accepts, else what Cocoa
    // answers (it asks the subviews).
    virtual bool OnKeyEquivalent(const Private::COSXNativeKeyEquivalentEvent& event);

    void* CreateNativeClass(void* superclass, const char* fullName) override;
    void ProcessNativeEvent(const Private::COSXNativeNSEvent& event) override;
    void ProcessTrackingEvent(const Private::COSXNativeNSEvent& event) override;
    // The mouse target's OnMouseLeave, with the message that ended the hover.
    void OnHoverEnded(const Private::COSXNativeNSEvent& event) override;
    void OnNativeDestroy(const Private::COSXNativeEvent& event) override;
    void NotifyFrameChanged() override;
    void OnHitTest(const Private::COSXNativeHitTestEvent& event) override;
    void OnAcceptsFirstResponder(const Private::COSXNativeBoolReturnEvent& event) override;
    void OnFocusGained(const Private::COSXNativeBoolReturnEvent& event) override;
    void OnFocusLost(const Private::COSXNativeBoolReturnEvent& event) override;
    void OnSetEnabled(const Private::COSXNativeBoolEvent& event) override;
    void OnViewMovedToWindow(const Private::COSXNativeEvent& event) override;

    // The built-in events target, for a replacement that forwards to it.
    IWidgetEventsTarget& GetBuiltInEventsHandler() { return m_eventsHandler; }

private:
    friend struct CWidgetMethods;

    // Both targets are the widget's own: Cocoa answers the responder questions.
    bool HasBuiltInTargets();
    // A press after the first of a multiple click, which the mouse target does not get.
    void PassRepeatedPress(const Private::COSXNativeNSEvent& native);
    void DeleteOffscreenBitmap();
    // Draws the widget's area into the surface (widget coordinates).
    void DrawInto(Graphics::I2DGraphics& graphics, void* surface, const Core::C2DRectangle* rectangles, int count);

    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeMouseTarget m_mouseTarget;
    CNativeKeyboardTarget m_keyboardTarget;
    bool m_rightDown = false;
    bool m_leftDown = false;
    bool m_otherDown = false; // other-button presses are Cocoa's
    unsigned long m_modifierFlags = 0;
    Graphics::IBitmap* m_offscreenBitmap = nullptr; // owned
    int m_offscreenType = 1;
};

} // namespace GUI
} // namespace Zelvo
