#pragma once

// The OS X layer under every toolkit window. It owns an NSWindow (or NSPanel) of a run-time class
// whose methods call back into this object: key presses, the responder and key-window questions,
// becoming and resigning key, the will-close and did-resize notifications and deallocation. It
// keeps the window root's cached size in step with the window, fires the root's size, focus and
// native-destroyed events, and owns a timer provider on the run loop of the thread that built it
// and an invoker bound to the thread that made the window.
//
// It makes no window itself: CWindow does. Every method of the window class tolerates a window
// whose object is gone (it does nothing, answers NO or leaves the message to Cocoa). Closing the
// window (by the user, DestroyNative or Escape) releases it; its deallocation forgets the handle.
// Main thread only. The header is plain C++.

#include "Zelvo/GUI/OSX/CocoaObjectBase.h"
#include "Zelvo/GUI/WindowRoot.h"

namespace Zelvo {
namespace GUI {

namespace Private {
class COSXNativeEvent;
class COSXNativeNSEvent;
class COSXNativeBoolReturnEvent;
} // namespace Private

class CWindowBase : public TCocoaObjectBase<CWindowRoot>
{
public:
    // Makes sure the shared application exists (when a display can be opened).
    CWindowBase();
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;
    // Cuts the window loose from this object, then closes it.
    ~CWindowBase() override;

    // The widget of the window's content view; null without window.
    IWidget* GetContentWidget() override;
    // The content view takes the widget's view, and the content area the view's size.
    void SetContentWidget(IWidget* widget, int ownership) override;
    // Closes the window; when something else keeps it alive it no longer reaches this object.
    void DestroyNative() override;

    // The window's frame changed size.
    void OnResized();

protected:
    // Adds the window methods to a new, unregistered class; subclasses add theirs after it.
    void* CreateNativeClass(void* superclass, const char* fullName) override;
    // The resize and will-close notifications of the window, observed by the window itself.
    virtual void AttachNativeObservers();
    virtual void DetachNativeObservers();
    // The window is being deallocated: events, observers, listeners, then Cocoa's dealloc.
    virtual void OnNativeDealloc(const Private::COSXNativeEvent& event);
    virtual void OnKeyDownMessage(const Private::COSXNativeNSEvent& event);
    // Unbinds the invoker and drops the posts still pending.
    virtual void OnNativeDestroy(const Private::COSXNativeEvent& event);
    // The base passes every message on to Cocoa.
    virtual void ProcessNativeEvent(const Private::COSXNativeNSEvent& event);
    virtual void NotifyResized() {}
    // The event holds Cocoa's answer; a window may replace it.
    virtual void OnAcceptsFirstResponder(const Private::COSXNativeBoolReturnEvent& event);
    virtual void OnCanBecomeKeyWindow(const Private::COSXNativeBoolReturnEvent& event);
    // The window is about to close.
    virtual void OnClose() {}

    // Forgets the window and the superclass after the window went away.
    void ForgetNativeWindow();

private:
    friend struct CWindowBaseMethods;

    bool m_observersAttached = false;
};

} // namespace GUI
} // namespace Zelvo
