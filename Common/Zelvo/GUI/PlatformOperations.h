#pragma once

// The platform operations through which the portable widget and window roots, the cursor and the
// portable front-end reach native views, windows and cursors. Handles are opaque pointers to the
// platform's objects; coordinates are the toolkit's (integer pixels, origin top-left), and each
// operation converts to and from the platform's itself.
//
// The toolkit links no platform: the OS X layer registers its set while it loads, as the
// Preferences-folder locator is registered. Until then (and in programs that link no platform
// layer, such as the pure C++ tests) CNullGUIPlatformOperations answers, as every operation
// answers for a null handle or one of the wrong kind: it does nothing and returns (0, 0), false,
// null or an empty text. Operations that make autoreleased objects keep their own pool scope.
// Main thread only.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/Graphics/DrawTypes.h"

namespace Zelvo {
namespace GUI {

class IWidget;
class IWindow;

// The platform's standard cursors that the toolkit's cursor ids map to.
enum EStandardCursor
{
    eArrowCursor,
    ePointingHandCursor,
    eCrosshairCursor,
    eResizeUpCursor,
    eResizeLeftRightCursor,
    eResizeUpDownCursor,
    eOperationNotAllowedCursor,
    eIBeamCursor,
    eOpenHandCursor
};

// Indices of the system's text colours.
enum ESystemColor
{
    eTextColor = 0,
    eTextBackgroundColor = 2 // 1 is the same colour
};

class IGUIPlatformOperations
{
public:
    // Views. A window's content view has no parent view and lies at (0, 0); moving it does
    // nothing and resizing it resizes its window.
    virtual void* GetViewWindow(void* view) = 0;
    virtual void* GetParentView(void* view) = 0;
    virtual int GetChildViewCount(void* view) = 0;
    // Null when the index is out of range.
    virtual void* GetChildView(void* view, int index) = 0;
    virtual bool IsViewOpaque(void* view) = 0;
    // Neither hidden nor below a hidden ancestor.
    virtual bool IsViewVisible(void* view) = 0;
    virtual void SetViewVisible(void* view, bool visible) = 0;
    // Only for views that can be enabled.
    virtual void SetViewEnabled(void* view, bool enabled) = 0;
    // First responder of its window, and the window is key.
    virtual bool ViewHasFocus(void* view) = 0;
    // The window makes the view its first responder and becomes key.
    virtual void SetViewFocus(void* view) = 0;
    // The view gives up the first-responder status; its window is left without one.
    virtual void ResignViewFocus(void* view) = 0;
    virtual void BringViewToFront(void* view) = 0;
    virtual void PlaceViewAbove(void* view, void* sibling) = 0;
    // Out of its parent view.
    virtual void RemoveView(void* view) = 0;
    // Into the parent view, keeping the position; a null parent only removes it.
    virtual void SetViewParent(void* view, void* parent) = 0;
    virtual bool ViewHitTest(void* view, const Core::C2DPoint& point) = 0;
    // In the parent view.
    virtual Core::C2DPoint GetViewPosition(void* view) = 0;
    virtual void SetViewPosition(void* view, const Core::C2DPoint& position) = 0;
    virtual void MoveViewBy(void* view, const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetViewScreenPosition(void* view) = 0;
    // A screen point into the view's own coordinates, in place; nothing without a window.
    virtual void ScreenToView(void* view, Core::C2DPoint& point) = 0;
    // The frame size, each dimension rounded.
    virtual Core::C2DPoint GetNativeViewSize(void* view) = 0;
    virtual void SetNativeViewSize(void* view, const Core::C2DPoint& size) = 0;
    // The toolkit widget attached to the view (its own or an adapter that adopted it), or null.
    virtual IWidget* GetWidgetFromView(void* view) = 0;
    // The view's widget, made (an adapter the caller does not own) when the view has none.
    virtual IWidget* AdaptView(void* view) = 0;

    // Windows. Positions are on screen, top-left origin of the main screen.
    virtual void* GetParentWindow(void* window) = 0;
    virtual bool IsWindowVisible(void* window) = 0;
    // Ordered in front or out.
    virtual void ShowWindow(void* window, bool show) = 0;
    // Only for windows that can be enabled.
    virtual void SetWindowEnabled(void* window, bool enabled) = 0;
    // The alpha value is exactly 1.
    virtual bool IsWindowFullyOpaque(void* window) = 0;
    virtual void SetWindowAlpha(void* window, float alpha) = 0;
    virtual bool IsWindowKey(void* window) = 0;
    virtual void MakeWindowKey(void* window) = 0;
    virtual void ResignWindowKey(void* window) = 0;
    // Key and ordered in front.
    virtual void ActivateWindow(void* window) = 0;
    // Raised to the screen-saver level, then activated.
    virtual void SetWindowOnTopAndActivate(void* window) = 0;
    // UTF-8; null is an empty title.
    virtual void SetWindowTitle(void* window, const char* title) = 0;
    virtual Core::CCharString GetWindowTitle(void* window) = 0;
    // The frame size, rounded.
    virtual Core::C2DPoint GetWindowSize(void* window) = 0;
    // Keeps the top edge where it is.
    virtual void SetWindowSize(void* window, const Core::C2DPoint& size) = 0;
    virtual Core::C2DPoint GetWindowScreenPosition(void* window) = 0;
    virtual void SetWindowPosition(void* window, const Core::C2DPoint& position) = 0;
    virtual void MoveWindowBy(void* window, const Core::C2DPoint& offset) = 0;
    // The client area on screen.
    virtual Core::C2DRectangle GetWindowContentRect(void* window) = 0;
    virtual void SetWindowContentView(void* window, void* view) = 0;
    // Taken out of its parent window's children, then closed.
    virtual void CloseWindow(void* window) = 0;
    // The toolkit window attached to the platform window, or null.
    virtual IWindow* GetWindowFromHandle(void* window) = 0;

    // Cursors. Created cursors hold one reference, which ReleaseCursor gives back.
    virtual void* CreateStandardCursor(EStandardCursor cursor) = 0;
    virtual void* CreateCursorFromFile(const char* fileName) = 0;
    virtual void ReleaseCursor(void* cursor) = 0;
    virtual void* GetCurrentCursor() = 0;
    virtual void SetCurrentCursor(void* cursor) = 0;

    // A system text colour packed as 0x00BBGGRR (red in the low byte); black for an unknown index.
    virtual unsigned GetSystemTextColor(int index) = 0;
    // Where the mouse pointer is, on screen.
    virtual Core::C2DPoint GetMouseScreenPosition() = 0;

    virtual ~IGUIPlatformOperations() {}
};

// The answers for a null handle, the base of a platform layer's set and of test fakes.
class CNullGUIPlatformOperations : public IGUIPlatformOperations
{
public:
    void* GetViewWindow(void*) override { return nullptr; }
    void* GetParentView(void*) override { return nullptr; }
    int GetChildViewCount(void*) override { return 0; }
    void* GetChildView(void*, int) override { return nullptr; }
    bool IsViewOpaque(void*) override { return false; }
    bool IsViewVisible(void*) override { return false; }
    void SetViewVisible(void*, bool) override {}
    void SetViewEnabled(void*, bool) override {}
    bool ViewHasFocus(void*) override { return false; }
    void SetViewFocus(void*) override {}
    void ResignViewFocus(void*) override {}
    void BringViewToFront(void*) override {}
    void PlaceViewAbove(void*, void*) override {}
    void RemoveView(void*) override {}
    void SetViewParent(void*, void*) override {}
    bool ViewHitTest(void*, const Core::C2DPoint&) override { return false; }
    Core::C2DPoint GetViewPosition(void*) override { return Core::C2DPoint(); }
    void SetViewPosition(void*, const Core::C2DPoint&) override {}
    void MoveViewBy(void*, const Core::C2DPoint&) override {}
    Core::C2DPoint GetViewScreenPosition(void*) override { return Core::C2DPoint(); }
    void ScreenToView(void*, Core::C2DPoint&) override {}
    Core::C2DPoint GetNativeViewSize(void*) override { return Core::C2DPoint(); }
    void SetNativeViewSize(void*, const Core::C2DPoint&) override {}
    IWidget* GetWidgetFromView(void*) override { return nullptr; }
    IWidget* AdaptView(void*) override { return nullptr; }

    void* GetParentWindow(void*) override { return nullptr; }
    bool IsWindowVisible(void*) override { return false; }
    void ShowWindow(void*, bool) override {}
    void SetWindowEnabled(void*, bool) override {}
    bool IsWindowFullyOpaque(void*) override { return false; }
    void SetWindowAlpha(void*, float) override {}
    bool IsWindowKey(void*) override { return false; }
    void MakeWindowKey(void*) override {}
    void ResignWindowKey(void*) override {}
    void ActivateWindow(void*) override {}
    void SetWindowOnTopAndActivate(void*) override {}
    void SetWindowTitle(void*, const char*) override {}
    Core::CCharString GetWindowTitle(void*) override { return Core::CCharString(); }
    Core::C2DPoint GetWindowSize(void*) override { return Core::C2DPoint(); }
    void SetWindowSize(void*, const Core::C2DPoint&) override {}
    Core::C2DPoint GetWindowScreenPosition(void*) override { return Core::C2DPoint(); }
    void SetWindowPosition(void*, const Core::C2DPoint&) override {}
    void MoveWindowBy(void*, const Core::C2DPoint&) override {}
    Core::C2DRectangle GetWindowContentRect(void*) override { return Core::C2DRectangle(); }
    void SetWindowContentView(void*, void*) override {}
    void CloseWindow(void*) override {}
    IWindow* GetWindowFromHandle(void*) override { return nullptr; }

    void* CreateStandardCursor(EStandardCursor) override { return nullptr; }
    void* CreateCursorFromFile(const char*) override { return nullptr; }
    void ReleaseCursor(void*) override {}
    void* GetCurrentCursor() override { return nullptr; }
    void SetCurrentCursor(void*) override {}

    // Black text on a white background.
    unsigned GetSystemTextColor(int index) override { return index == 1 || index == 2 ? 0xFFFFFFu : 0u; }
    Core::C2DPoint GetMouseScreenPosition() override { return Core::C2DPoint(); }
};

// Called at load by the platform layer with a set that lives as long as the module; null puts
// the null set back (tests).
void SetGUIPlatformOperations(IGUIPlatformOperations* operations);

// The registered set, or the null set; never null.
IGUIPlatformOperations& GetGUIPlatformOperations();

// The portable front-end over the set, for code that holds only platform handles.

// The toolkit widget of a view, or null.
IWidget* WidgetOfView(void* view);
// The toolkit window of a platform window, or null.
IWindow* WindowOfHandle(void* window);
// A toolkit window answers from its own transparency, any other window from its alpha value.
bool IsWindowOpaque(void* window);
// A toolkit window through its opacity setter (clamping and notifying), any other directly.
void SetWindowOpacity(void* window, float opacity);
// Two toolkit widgets through the widget's SetParent, any other views directly.
void AttachView(void* view, void* parent);
void* GetCurrentCursor();
void SetCurrentCursor(void* cursor);
// A system text colour, 0x00BBGGRR.
unsigned GetSystemColor(int index);
// The packed colour as the drawing code's colour.
Graphics::CColor ColorOfSystemColor(unsigned color);
// Where the mouse pointer is, on screen.
Core::C2DPoint GetMouseScreenPosition();
// A screen point into the view's own coordinates, in place.
void ScreenToClient(void* view, Core::C2DPoint& point);

} // namespace GUI
} // namespace Zelvo
