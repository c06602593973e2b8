#pragma once

// The creatable toolkit window: a CWindowBase with built-in events and keyboard targets that
// leave every message to Cocoa, closing on Escape when asked to (SetCloseOnEscape), a modal run,
// and the two ways of making its NSWindow: a titled, closable window or a utility panel. Concrete
// windows choose one of them in DoCreateWindow.
//
// Creation takes the cached position and size (top-left screen coordinates of the first screen;
// X11 has no empty window, so each side is at least 1 pixel), the title, the opacity and the
// visible flag: a window created hidden is ordered out. A parent window passes a higher level on.
// Main thread only. The header is plain C++.

#include "Zelvo/GUI/OSX/NativeHandlers.h"
#include "Zelvo/GUI/OSX/WindowBase.h"

namespace Zelvo {
namespace GUI {

class CWindow : public CWindowBase, public virtual ICreatableWindow
{
public:
    CWindow();

    bool Create(IWidgetBase& parent) override { return DoCreate(parent); }
    bool CreateInWindow(IWindow& parent) override { return DoCreateInWindow(parent); }
    bool CreateInNativeView(IWidget& parent) override { return DoCreateInNativeView(parent); }
    // parentWindow: an NSWindow or null.
    bool CreateWindow(void* parentWindow) override { return DoCreateWindow(parentWindow); }

    // Runs the window modally until it closes or the run is stopped; at once without window, and
    // while loops are refused (NestedLoops.h).
    void RunModal();
    bool IsModal() const { return m_modal; }

    // Centers the window on the screen.
    static void Center(IWindow& window);
    // Centers the window over the owner (an NSWindow, else the screen), on the screen.
    static void CenterOver(IWindow& window, void* owner);

    virtual IWidgetEventsTarget& GetWidgetEventsTarget() { return m_eventsHandler; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

protected:
    // Over a light widget: in the window of its host view.
    virtual bool DoCreate(IWidgetBase& parent);
    virtual bool DoCreateInWindow(IWindow& parent);
    virtual bool DoCreateInNativeView(IWidget& parent);
    // Calls CreatePanel or CreateTitledWindow.
    virtual bool DoCreateWindow(void* parentWindow) = 0;

    // The window of the run-time class for superclass and namePart; an existing window is
    // destroyed first. parent is used only when it is an NSWindow. True when the window exists
    // afterwards.
    bool CreateNativeWindow(void* parent, void* superclass, const char* namePart, unsigned long styleMask);
    // A titled, closable utility panel without zoom and miniaturise buttons and without parent
    // window.
    bool CreatePanel(void* parentWindow);
    // A titled, closable NSWindow, a child of the parent window when one is given.
    bool CreateTitledWindow(void* parentWindow);

    void* CreateNativeClass(void* superclass, const char* fullName) override;
    void OnNativeDestroy(const Private::COSXNativeEvent& event) override;
    // Escape closes the window when close-on-Escape is set (OnEscapeKey); everything else goes to
    // Cocoa. While it is set, the window sees Escape before its first responder, whose text editor
    // would otherwise keep the key to itself.
    void ProcessNativeEvent(const Private::COSXNativeNSEvent& event) override;
    // Escape pressed in a window that closes on Escape: the window is destroyed.
    virtual void OnEscapeKey() { DestroyNative(); }
    // The title bar's close button: true when the window has dealt with it (a window that takes
    // it as a cancel), false to let Cocoa close the window (a modal run of it then ends).
    virtual bool OnCloseButton() { return false; }
    void OnCanBecomeKeyWindow(const Private::COSXNativeBoolReturnEvent& event) override;
    // Ends a modal run of this window.
    void OnClose() override;

private:
    friend struct CWindowMethods;

    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeKeyboardTarget m_keyboardTarget;
    bool m_modal = false;
};

} // namespace GUI
} // namespace Zelvo
