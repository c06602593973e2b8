/*
 * Stands in for the platform by keeping its state in plain records. A native handle is the address
 * of a CFakeView or CFakeWindow, which CFakePlatform casts back to read or change the record,
 * while Attach links a record and a test widget or window in both directions. The fixture makes
 * the fake the registered platform, so library calls end in these records and tests inspect them
 * afterwards. The records link to one another by raw pointers and own nothing, so a test must keep
 * them alive while a handle or link still refers to them.
 */
#pragma once

// Helpers of the GUI tests: a fake set of platform operations over plain view and window records,
// registered for the life of a fixture; concrete widget and window roots; small portable events;
// and a counter of event notifications.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/DummyEvent.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/GUI/WidgetRoot.h"
#include "Zelvo/GUI/WindowRoot.h"
#include "Zelvo/System/ThreadInvoker.h"
#include "Zelvo/System/TimerProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace Zelvo {
namespace Core {
// Readable points in test failures.
inline void PrintTo(const C2DPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
} // namespace Core
} // namespace Zelvo

namespace GUITest {

using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;

// Declared ahead because views and windows point at each other.
struct CFakeWindow;

// x, y, width, height, for comparing rectangles in tests.
inline std::vector<int> Values(const C2DRectangle& r)
{
    return {r.x, r.y, r.width, r.height};
}

// A platform view: frame in its parent's top-left coordinates.
struct CFakeView
{
    C2DPoint position;
    C2DPoint size;
    CFakeView* parent = nullptr;
    CFakeWindow* window = nullptr; // set on the content view and inherited by its subviews
    // Kept in step with the children's parent pointers by AddChild and Detach; changing one side
    // by hand breaks the upward or downward walk.
    std::vector<CFakeView*> children;
    bool hidden = false;
    bool enabled = true;
    bool opaque = false;
    Zelvo::GUI::IWidget* widget = nullptr; // back pointer
};

// A platform window whose client area lies below a title bar of 22 pixels.
struct CFakeWindow
{
    // Counted within the frame height: a frame of 100 x 122 leaves a client area of 100 x 100.
    static const int kTitleBar = 22;

    C2DPoint position;
    // Size of the whole window, title bar included; position is its top left corner.
    C2DPoint frame;
    std::string title;
    float alpha = 1.0f;
    bool visible = false;
    bool key = false;
    CFakeView* contentView = nullptr;
    CFakeWindow* parent = nullptr;
    Zelvo::GUI::IWindow* window = nullptr; // back pointer
    bool closed = false;
};

// Answers from the records; every call is also written to the log by name.
class CFakePlatform : public Zelvo::GUI::CNullGUIPlatformOperations
{
public:
    // The cast checks nothing, so the handle must really be the address of a view record; a window
    // record passed here would be read as a view.
    static CFakeView* View(void* handle) { return static_cast<CFakeView*>(handle); }
    static CFakeWindow* Window(void* handle) { return static_cast<CFakeWindow*>(handle); }

    void* GetViewWindow(void* v) override { return View(v)->window; }
    void* GetParentView(void* v) override { return View(v)->parent; }
    int GetChildViewCount(void* v) override { return int(View(v)->children.size()); }
    void* GetChildView(void* v, int i) override
    {
        // An index outside the list gives null; the range is tested before the conversion to an
        // unsigned type, which would turn -1 into a huge index.
        return i >= 0 && i < GetChildViewCount(v) ? View(v)->children[std::size_t(i)] : nullptr;
    }
    bool IsViewOpaque(void* v) override { return View(v)->opaque; }
    bool IsViewVisible(void* v) override
    {
        // One hidden ancestor hides the whole branch. The visible flag of the window plays no
        // part.
        for (CFakeView* view = View(v); view != nullptr; view = view->parent)
            if (view->hidden)
                return false;
        return true;
    }
    void SetViewVisible(void* v, bool visible) override { Log("SetViewVisible"); View(v)->hidden = !visible; }
    void SetViewEnabled(void* v, bool enabled) override { Log("SetViewEnabled"); View(v)->enabled = enabled; }
    // The platform holds a single focused view, so focusing one view takes the focus from the
    // previous one.
    bool ViewHasFocus(void* v) override { return focused == v; }
    void SetViewFocus(void* v) override { Log("SetViewFocus"); focused = View(v); }
    // Clears the focus whichever view is passed in.
    void ResignViewFocus(void*) override { Log("ResignViewFocus"); focused = nullptr; }
    void SetViewParent(void* v, void* parent) override
    {
        Log("SetViewParent");
        // Detaching first keeps the view out of two child lists at once. With a null parent
        // AddChild does nothing, which leaves the view without a parent.
        Detach(View(v));
        AddChild(View(parent), View(v));
    }
    void RemoveView(void* v) override { Log("RemoveView"); Detach(View(v)); }
    bool ViewHitTest(void* v, const C2DPoint& p) override
    {
        // The point is in the view's own coordinates, so the tested rectangle starts at the origin
        // and not at the view's position.
        return p.IsInside(C2DRectangle(C2DPoint(), View(v)->size));
    }
    // A content view reports the origin whatever its record holds, because it fills the client
    // area of its window.
    C2DPoint GetViewPosition(void* v) override { return IsContentView(View(v)) ? C2DPoint() : View(v)->position; }
    void SetViewPosition(void* v, const C2DPoint& p) override
    {
        // Logged before the check, so Count also includes calls on a content view, whose position
        // stays unchanged.
        Log("SetViewPosition");
        if (!IsContentView(View(v)))
            View(v)->position = p;
    }
    void MoveViewBy(void* v, const C2DPoint& d) override { Log("MoveViewBy"); View(v)->position += d; }
    C2DPoint GetViewScreenPosition(void* v) override
    {
        C2DPoint p;
        // Adds up positions towards the root. A view at (5, 6) in a panel at (10, 20) on a content
        // view gives (15, 26), since the content view adds nothing and the window's position is
        // not included.
        for (CFakeView* view = View(v); view != nullptr; view = view->parent)
            p += GetViewPosition(view);
        return p;
    }
    C2DPoint GetNativeViewSize(void* v) override { return View(v)->size; }
    void SetNativeViewSize(void* v, const C2DPoint& s) override
    {
        Log("SetNativeViewSize");
        View(v)->size = s;
    }
    Zelvo::GUI::IWidget* GetWidgetFromView(void* v) override { return View(v)->widget; }
    // Accepts a null handle, unlike GetWidgetFromView above, which reads the record at once.
    Zelvo::GUI::IWidget* AdaptView(void* v) override { return v != nullptr ? View(v)->widget : nullptr; }

    void* GetParentWindow(void* w) override { return Window(w)->parent; }
    bool IsWindowVisible(void* w) override { return Window(w)->visible; }
    void ShowWindow(void* w, bool show) override { Log("ShowWindow"); Window(w)->visible = show; }
    // Exact comparison works because the alpha is stored as given and never computed.
    bool IsWindowFullyOpaque(void* w) override { return Window(w)->alpha == 1.0f; }
    void SetWindowAlpha(void* w, float alpha) override { Log("SetWindowAlpha"); Window(w)->alpha = alpha; }
    bool IsWindowKey(void* w) override { return Window(w)->key; }
    // Each window has its own flag, so making one window key does not clear it on another.
    void MakeWindowKey(void* w) override { Log("MakeWindowKey"); Window(w)->key = true; }
    void ResignWindowKey(void* w) override { Log("ResignWindowKey"); Window(w)->key = false; }
    void SetWindowTitle(void* w, const char* title) override
    {
        Log("SetWindowTitle");
        // A std::string must not be built from a null pointer, so a null title is stored as an
        // empty one.
        Window(w)->title = title != nullptr ? title : "";
    }
    Zelvo::Core::CCharString GetWindowTitle(void* w) override { return Window(w)->title.c_str(); }
    C2DPoint GetWindowSize(void* w) override { return Window(w)->frame; }
    // The top edge, which is the position in top-left screen coordinates, stays.
    void SetWindowSize(void* w, const C2DPoint& size) override { Log("SetWindowSize"); Window(w)->frame = size; }
    C2DPoint GetWindowScreenPosition(void* w) override { return Window(w)->position; }
    void SetWindowPosition(void* w, const C2DPoint& p) override { Log("SetWindowPosition"); Window(w)->position = p; }
    void MoveWindowBy(void* w, const C2DPoint& d) override { Log("MoveWindowBy"); Window(w)->position += d; }
    C2DRectangle GetWindowContentRect(void* w) override
    {
        // Moves the top down by the title bar and shortens the height by the same amount: position
        // (10, 20) with frame 200 x 122 gives (10, 42, 200, 100).
        const CFakeWindow& window = *Window(w);
        return C2DRectangle(window.position.x, window.position.y + CFakeWindow::kTitleBar, window.frame.x,
                            window.frame.y - CFakeWindow::kTitleBar);
    }
    void SetWindowContentView(void* w, void* v) override
    {
        Log("SetWindowContentView");
        Window(w)->contentView = View(v);
        // Only this view receives the window. Subviews copy it from their parent in AddChild, so
        // set the content view first and add the subviews afterwards.
        if (v != nullptr)
            View(v)->window = Window(w);
    }
    // Only marks the record, which stays readable for the test.
    void CloseWindow(void* w) override { Log("CloseWindow"); Window(w)->closed = true; }
    Zelvo::GUI::IWindow* GetWindowFromHandle(void* w) override { return Window(w)->window; }

    void* CreateStandardCursor(Zelvo::GUI::EStandardCursor cursor) override
    {
        cursors.push_back(cursor);
        ++liveCursors;
        // The handle is an address inside a 64-byte array, used only as a distinct non-null value.
        // The first request gets offset 0, the second offset 1, and the 65th offset 0 again.
        // Clearing cursors restarts the offsets.
        return cursorHandles + (cursors.size() - 1) % sizeof cursorHandles;
    }
    void ReleaseCursor(void* cursor) override
    {
        // Keeps duplicates and order, so a handle released twice shows up here and also drives
        // liveCursors below its expected value.
        released.push_back(cursor);
        --liveCursors;
    }

    static void AddChild(CFakeView* parent, CFakeView* child)
    {
        if (parent == nullptr)
            return;
        child->parent = parent;
        // Copied once, at the time of adding; a later change of the parent's window does not reach
        // the child.
        child->window = parent->window;
        parent->children.push_back(child);
    }
    static void Detach(CFakeView* view)
    {
        if (view->parent != nullptr)
        {
            auto& siblings = view->parent->children;
            // std::remove only moves the remaining entries forward; erase then cuts off the tail.
            // The other siblings keep their order.
            siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
        }
        view->parent = nullptr;
    }
    static bool IsContentView(CFakeView* view) { return view->window != nullptr && view->window->contentView == view; }

    // Calls that reached a platform object, by name, in order.
    int Count(const std::string& name) const { return int(std::count(log.begin(), log.end(), name)); }

    std::vector<std::string> log;
    CFakeView* focused = nullptr;
    std::vector<Zelvo::GUI::EStandardCursor> cursors;
    std::vector<void*> released;
    int liveCursors = 0;
    char cursorHandles[64] = {};

private:
    // Called by the operations that change a view or window. Queries leave no entry, and cursor
    // calls are recorded in cursors and released instead.
    void Log(const char* name) { log.push_back(name); }
};

// Registers a fake platform for the life of a test.
class CFakePlatformTest : public ::testing::Test
{
protected:
    // The constructor body runs after the platform member is built and the destructor body before
    // it is destroyed, so the registered pointer never outlives the object. GoogleTest makes a new
    // fixture for each test, so the records start empty.
    CFakePlatformTest() { Zelvo::GUI::SetGUIPlatformOperations(&platform); }
    ~CFakePlatformTest() override { Zelvo::GUI::SetGUIPlatformOperations(nullptr); }

    CFakePlatform platform;
};

// The thread services of a widget or window, which these tests never use.
class CNoTimers : public Zelvo::System::ITimerProvider
{
public:
    void AddTimer(int, Zelvo::Core::ICommand*) override {}
    void RemoveTimer(Zelvo::Core::ICommand*& command, bool destroy) override
    {
        // No timer is stored, so the command goes straight to the library's helper along with the
        // caller's destroy flag.
        Zelvo::System::DestroyRemovedTimer(command, destroy);
    }
};

// Answers false to both kinds of call and never runs the command.
class CNoInvoker : public Zelvo::System::IThreadInvoker
{
public:
    bool InvokeSync(Zelvo::Core::ICommand*, bool) override { return false; }
    bool InvokeAsync(Zelvo::Core::ICommand*, bool) override { return false; }
};

// The operations the OS X layer supplies, answered trivially; the handle can be set from outside.
class CTestWidget : public Zelvo::GUI::CWidgetRoot
{
public:
    // Attaches the view and its back pointer.
    void Attach(CFakeView& view)
    {
        // Both directions are needed: the platform finds the widget through the record, and the
        // widget reaches the record through its handle. The view must outlive this use.
        view.widget = this;
        SetNativeHandle(&view);
    }

    void InvalidateRect(const C2DRectangle& rectangle) override { invalidated.push_back(rectangle); }
    void ReservedHook(void*, void*) override {}
    bool CanBecomeKeyView() override { return false; }
    void SetAcceptsFocus(bool) override {}
    void ReservedHook2() override {}
    void SetOffscreenType(int) override {}
    void SetImmediateRedraw(bool) override {}
    Zelvo::System::ITimerProvider& GetTimerProvider() override { return timers; }
    Zelvo::System::IThreadInvoker& GetThreadInvoker() override { return invoker; }
    void CallDefaultProc(const Zelvo::GUI::INativeEvent&) override {}

    // Collects the requested rectangles in call order, since nothing is painted here.
    std::vector<C2DRectangle> invalidated;
    CNoTimers timers;
    CNoInvoker invoker;
};

class CTestWindow : public Zelvo::GUI::CWindowRoot
{
public:
    using CWindowRoot::GetCreationSize;

    void Attach(CFakeWindow& window)
    {
        // Same two-way link as for a widget, here for GetWindowFromHandle and the window's own
        // handle.
        window.window = this;
        SetNativeHandle(&window);
    }

    Zelvo::System::ITimerProvider& GetTimerProvider() override { return timers; }
    Zelvo::System::IThreadInvoker& GetThreadInvoker() override { return invoker; }
    void CallDefaultProc(const Zelvo::GUI::INativeEvent&) override {}

    CNoTimers timers;
    CNoInvoker invoker;
};

// Counts the notifications of an event provider while it lives.
class CCounter
{
public:
    explicit CCounter(Zelvo::Core::IEventProvider& provider) : m_provider(provider), m_command(this, &CCounter::OnEvent)
    {
        // The provider is given the address of a member, so the counter must stay where it is;
        // hence the deleted copy operations. The provider must outlive the counter, whose
        // destructor still calls it.
        m_provider.AddListener(&m_command);
    }
    ~CCounter() { m_provider.RemoveListener(&m_command); }
    CCounter(const CCounter&) = delete;
    CCounter& operator=(const CCounter&) = delete;

    int count = 0;

private:
    void OnEvent() { ++count; }

    Zelvo::Core::IEventProvider& m_provider;
    Zelvo::Core::TCommand<CCounter> m_command;
};

// Portable mouse and key events over a dummy native side.
class CFakeMouseEvent : public Zelvo::GUI::IMouseEvent
{
public:
    explicit CFakeMouseEvent(const C2DPoint& position, int buttons = 0, int modifiers = 0)
        : position(position), buttons(buttons), modifiers(modifiers)
    {
    }
    const Zelvo::GUI::INativeEvent& GetNativeEvent() const override { return native; }
    C2DPoint GetPosition() const override { return position; }
    // The range check comes first because shifting by a negative count is undefined. With
    // modifiers 5, binary 101, modifiers 0 and 2 are down and 1 is not.
    bool IsModifierDown(int m) const override { return m >= 0 && m < 3 && (modifiers >> m & 1) != 0; }
    bool IsButtonDown(int b) const override { return b >= 0 && b < 3 && (buttons >> b & 1) != 0; }
    // The mask 7 covers the same three bits that IsButtonDown accepts, so higher bits count in
    // neither.
    bool IsAnyButtonDown() const override { return (buttons & 7) != 0; }

    C2DPoint position;
    int buttons;   // bit n: button n down
    int modifiers; // bit n: modifier n down
    Zelvo::GUI::Private::CDummyEvent native;
};

class CFakeWheelEvent : public Zelvo::GUI::IMouseWheelEvent
{
public:
    const Zelvo::GUI::INativeEvent& GetNativeEvent() const override { return native; }
    // A fixed non-zero delta, enough for tests that only check whether a wheel event arrives.
    int GetDelta() const override { return 2; }
    bool IsModifierDown(int) const override { return false; }

    Zelvo::GUI::Private::CDummyEvent native;
};

class CFakeKeyEvent : public Zelvo::GUI::IKeyEvent
{
public:
    CFakeKeyEvent(Zelvo::GUI::EKeyCode code, char character) : code(code), character(character) {}
    const Zelvo::GUI::INativeEvent& GetNativeEvent() const override { return native; }
    Zelvo::GUI::EKeyCode GetKeyCode() const override { return code; }
    char GetCharacter() const override { return character; }
    bool IsModifierDown(int) const override { return false; }
    int GetRepeatCount() const override { return 1; }

    Zelvo::GUI::EKeyCode code;
    char character;
    Zelvo::GUI::Private::CDummyEvent native;
};

} // namespace GUITest
