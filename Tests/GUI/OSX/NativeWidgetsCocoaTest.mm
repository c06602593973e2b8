// Native widgets on real views in a real window: mouse and key dispatch from synthetic events sent
// through the window, hover, hit testing of transparent widgets, immediate redraw, frame changes,
// opacity, focus, the offscreen bitmap, widget adapters and the child iterator.

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/WindowRoot.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/ColorDrawer.h"

#include <cmath>

namespace NativeWidgetsCocoaTests {

namespace {

using namespace NativeWidgetsTest;

class NativeWidgets : public CWindowFixture
{
};

TEST_F(NativeWidgets, ClicksFollowTheCountOfTheirPresses)
{
    const struct
    {
        NSEventType down, up;
        int presses;
        CLog expected;
    } cases[] = {
        {NSLeftMouseDown, NSLeftMouseUp, 1, {"left down", "left up", "left click"}},
        {NSLeftMouseDown, NSLeftMouseUp, 2, {"left down", "left up", "left click", "left up", "left double"}},
        {NSLeftMouseDown, NSLeftMouseUp, 3,
         {"left down", "left up", "left click", "left up", "left double", "left up"}},
        {NSRightMouseDown, NSRightMouseUp, 2, {"right down", "right up", "right click", "right up", "right double"}},
        {NSRightMouseDown, NSRightMouseUp, 3,
         {"right down", "right up", "right click", "right up", "right double", "right up"}},
    };
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    for (const auto& c : cases)
    {
        widget.mouse.log.clear();
        for (int press = 1; press <= c.presses; ++press)
            Click(c.down, c.up, 50, 40, press);
        EXPECT_EQ(c.expected, widget.mouse.log) << c.presses << " presses of " << c.down;
    }

    // A release whose press happened elsewhere: the window gives it to the view that was pressed,
    // so it is handed to this view directly.
    for (NSEventType up : {NSLeftMouseUp, NSRightMouseUp})
    {
        widget.mouse.log.clear();
        NSEvent* release = Mouse(up, 50, 40);
        if (up == NSLeftMouseUp)
            [widget.View() mouseUp:release];
        else
            [widget.View() rightMouseUp:release];
        EXPECT_EQ(CLog{up == NSLeftMouseUp ? "left up" : "right up"}, widget.mouse.log);
    }
}

TEST_F(NativeWidgets, DragsGoToTheMouseTargetAndOtherButtonsToCocoa)
{
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    Send(Mouse(NSLeftMouseDown, 50, 40));
    Send(Mouse(NSLeftMouseDragged, 60, 40));
    Send(Mouse(NSLeftMouseUp, 60, 40));
    [widget.View() otherMouseDown:Mouse(NSOtherMouseDown, 50, 40)];
    EXPECT_EQ((CLog{"left down", "drag", "left up", "left click"}), widget.mouse.log);
}

NSEvent* Flags(NSUInteger flags)
{
    return CocoaTest::KeyEvent(NSFlagsChanged, @"", @"", flags);
}

TEST_F(NativeWidgets, OptionAndShiftAreKeysOfTheirOwn)
{
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    ASSERT_TRUE([window makeFirstResponder:widget.View()]);
    const NSUInteger option = NSAlternateKeyMask;
    const NSUInteger shift = NSShiftKeyMask;
    const struct
    {
        NSUInteger flags;
        CLog expected;
    } steps[] = {
        {option, {"key down 6"}},
        {option | shift, {"key down 5"}}, // Shift while Option is held: one event
        {shift, {"key up 6"}},
        {shift | NSControlKeyMask, {}}, // Control and Command give none
        {0, {"key up 5"}},
    };
    for (const auto& step : steps)
    {
        widget.keys.log.clear();
        Send(Flags(step.flags));
        EXPECT_EQ(step.expected, widget.keys.log) << step.flags;
    }
}

TEST_F(NativeWidgets, ARefusedKeyGoesToCocoaAndUpTheResponderChain)
{
    ZelvoRecordingView* parent = [[ZelvoRecordingView alloc] initWithFrame:NSMakeRect(0, 0, 200, 150)];
    [[window contentView] addSubview:parent];
    [parent release];
    IWidget* parentWidget = AdaptNative(parent);
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60), parentWidget);
    ASSERT_TRUE([window makeFirstResponder:widget.View()]);
    widget.keys.log.clear();
    NSEvent* key = CocoaTest::KeyEvent(NSKeyDown, @"a", @"a");

    widget.keys.accepts = true;
    Send(key);
    EXPECT_EQ(CLog{"key down 0"}, widget.keys.log);
    EXPECT_EQ(0, parent->keyDowns);

    widget.keys.log.clear();
    widget.keys.accepts = false;
    Send(key);
    EXPECT_TRUE(widget.keys.log.empty());
    EXPECT_EQ(1, parent->keyDowns);
}

TEST_F(NativeWidgets, HoverEntersThenMovesAndLeavesOnce)
{
    CTestWidget& widget = AddWidget(C2DRectangle(50, 50, 100, 60));
    MoveTo(10, 10);
    MoveTo(60, 60);
    MoveTo(70, 65);
    EXPECT_EQ((CLog{"enter", "move", "move"}), widget.mouse.log);
    EXPECT_TRUE(widget.IsMouseOver());
    EXPECT_EQ(C2DPoint(20, 15), widget.mouse.lastMove);
    MoveTo(200, 150);
    MoveTo(210, 160);
    EXPECT_EQ((CLog{"enter", "move", "move", "leave"}), widget.mouse.log);
    EXPECT_FALSE(widget.IsMouseOver());
}

TEST_F(NativeWidgets, AViewOnTopKeepsTheHoverAway)
{
    CTestWidget& widget = AddWidget(C2DRectangle(50, 50, 100, 60));
    NSView* cover = [[NSView alloc] initWithFrame:NSMakeRect(50, kWindowHeight - 110, 100, 60)];
    [[window contentView] addSubview:cover];
    [cover release];
    MoveTo(10, 10);
    MoveTo(60, 60);
    MoveTo(70, 65);
    EXPECT_TRUE(widget.mouse.log.empty());
    EXPECT_FALSE(widget.IsMouseOver());
}

TEST_F(NativeWidgets, MovingOntoAViewOnTopEndsTheHoverAndMovingOffStartsItAgain)
{
    // A plain view (not the toolkit's) over the right half of the widget: its moves go up the
    // responder chain to the content view.
    CTestWidget& widget = AddWidget(C2DRectangle(50, 50, 100, 60));
    NSView* cover = [[NSView alloc] initWithFrame:NSMakeRect(100, kWindowHeight - 110, 50, 60)];
    [[window contentView] addSubview:cover];
    [cover release];
    const struct
    {
        C2DPoint to;
        CLog log; // what the widget heard at this step
        bool over;
    } steps[] = {
        {C2DPoint(10, 10), {}, false},
        {C2DPoint(60, 60), {"enter", "move"}, true},
        {C2DPoint(110, 70), {"leave"}, false}, // on the cover
        {C2DPoint(120, 75), {}, false},
        {C2DPoint(70, 65), {"enter", "move"}, true},
        {C2DPoint(130, 80), {"leave"}, false},
        {C2DPoint(200, 150), {}, false},
    };
    for (const auto& step : steps)
    {
        widget.mouse.log.clear();
        MoveTo(step.to.x, step.to.y);
        EXPECT_EQ(step.log, widget.mouse.log) << step.to.x << "," << step.to.y;
        EXPECT_EQ(step.over, widget.IsMouseOver()) << step.to.x << "," << step.to.y;
    }
}

TEST_F(NativeWidgets, ATransparentWidgetIsHitOnlyWhereItsDrawingHits)
{
    ZelvoRecordingView* behind = [[ZelvoRecordingView alloc] initWithFrame:NSMakeRect(0, 0, kWindowWidth, kWindowHeight)];
    [[window contentView] addSubview:behind];
    [behind release];
    CPatchDrawer drawer(C2DRectangle(0, 0, 40, 60), CColor(255, 0, 0));
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    widget.graphics = &drawer;
    widget.SetOpacity(0.5f);
    ASSERT_TRUE(widget.IsTransparent());

    Click(NSLeftMouseDown, NSLeftMouseUp, 20, 20, 1); // on the patch
    EXPECT_EQ((CLog{"left down", "left up", "left click"}), widget.mouse.log);
    EXPECT_EQ(0, behind->mouseDowns);

    widget.mouse.log.clear();
    Click(NSLeftMouseDown, NSLeftMouseUp, 80, 20, 1); // inside the widget, off the patch
    EXPECT_TRUE(widget.mouse.log.empty());
    EXPECT_EQ(1, behind->mouseDowns);

    // At opacity 1 an opaque drawing takes every point.
    Zelvo::Graphics::CColorDrawer opaque(CColor(0, 0, 255), false);
    widget.graphics = &opaque;
    widget.SetOpacity(1.0f);
    Click(NSLeftMouseDown, NSLeftMouseUp, 80, 20, 1);
    EXPECT_EQ((CLog{"left down", "left up", "left click"}), widget.mouse.log);
    EXPECT_EQ(1, behind->mouseDowns);
}

TEST_F(NativeWidgets, ImmediateRedrawPostsOneDisplayForManyInvalidations)
{
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    auto& invoker = dynamic_cast<CPostingThreadInvoker&>(widget.GetThreadInvoker());
    widget.SetImmediateRedraw(true);
    for (int i = 0; i < 10; ++i)
        widget.Invalidate();
    EXPECT_TRUE(widget.IsRedrawPending());
    EXPECT_EQ(1, invoker.GetPendingCount());
    ASSERT_TRUE(CocoaTest::RunUntil([&] { return !widget.IsRedrawPending(); }));
    EXPECT_FALSE([widget.View() needsDisplay]); // displayIfNeeded ran

    widget.InvalidateRect(C2DRectangle(0, 0, 5, 5));
    EXPECT_TRUE(widget.IsRedrawPending());
    EXPECT_EQ(1, invoker.GetPendingCount());

    // A widget that goes before its post runs cancels it: the post's turn comes and finds nothing.
    widgets.clear();
    ASSERT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(GetMainThreadInvoker()));
}

TEST_F(NativeWidgets, AnUnflippedViewKeepsItsSubviewsAtTheTop)
{
    const Class flipped = GetFlippedViewClass([NSView class]);
    const struct
    {
        bool flippedView;
        C2DPoint newSize;
        double moved;
    } cases[] = {
        {false, C2DPoint(100, 150), 50.0},
        {false, C2DPoint(140, 100), 0.0},
        {true, C2DPoint(100, 150), 0.0},
    };
    for (const auto& c : cases)
    {
        CTestWidget widget;
        widget.SetPosition(C2DPoint(10, 10));
        widget.SetSize(C2DPoint(100, 100));
        ASSERT_TRUE(widget.CreateNativeView([window contentView], c.flippedView ? flipped : [NSView class], "CWidget"));
        NSView* child = [[NSView alloc] initWithFrame:NSMakeRect(5, 70, 20, 20)];
        [widget.View() addSubview:child];
        [child release];
        int sizeEvents = 0;
        CCallCommand counter([&] { ++sizeEvents; });
        widget.GetSizeChangedEvent().AddListener(&counter);
        widget.SetSize(c.newSize);
        EXPECT_DOUBLE_EQ(70.0 + c.moved, [child frame].origin.y) << c.newSize.x << "x" << c.newSize.y;
        EXPECT_EQ(1, sizeEvents);
        widget.GetSizeChangedEvent().RemoveListener(&counter);
    }
}

TEST_F(NativeWidgets, OpacityIsClampedBeforeTheViewSeesIt)
{
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    const struct
    {
        float opacity;
        double alpha;
    } cases[] = {{1.5f, 1.0}, {0.25f, 0.25}, {-2.0f, 0.0}, {std::nanf(""), 0.0}};
    for (const auto& c : cases)
    {
        widget.SetOpacity(c.opacity);
        EXPECT_DOUBLE_EQ(c.alpha, [widget.View() alphaValue]) << c.opacity;
        EXPECT_FLOAT_EQ(static_cast<float>(c.alpha), widget.GetOpacity()) << c.opacity;
    }
}

// Answers NO to becoming first responder.
class CRefusingWidget : public CTestWidget
{
protected:
    void OnFocusGained(const Private::COSXNativeBoolReturnEvent&) override {}
};

TEST_F(NativeWidgets, FocusFollowsTheResponderAnswers)
{
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    int focusEvents = 0;
    CCallCommand counter([&] { ++focusEvents; });
    widget.GetFocusChangedEvent().AddListener(&counter);
    ASSERT_TRUE([window makeFirstResponder:widget.View()]);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_EQ(CLog{"focus gained"}, widget.keys.log);
    [window makeFirstResponder:nil];
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(2, focusEvents);
    widget.GetFocusChangedEvent().RemoveListener(&counter);

    CRefusingWidget refusing;
    refusing.SetSize(C2DPoint(50, 50));
    ASSERT_TRUE(refusing.CreateInNativeView(*content));
    CCallCommand refusedCounter([&] { ++focusEvents; });
    refusing.GetFocusChangedEvent().AddListener(&refusedCounter);
    [window makeFirstResponder:refusing.View()];
    EXPECT_NE([window firstResponder], refusing.View());
    EXPECT_FALSE(refusing.HasFocus());
    EXPECT_EQ(2, focusEvents);
    refusing.GetFocusChangedEvent().RemoveListener(&refusedCounter);
}

TEST_F(NativeWidgets, OffscreenTypeTwoDrawsThroughABitmapOfTheWidgetsSize)
{
    CPatchDrawer drawer(C2DRectangle(0, 0, 20, 20), CColor(0, 200, 0));
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    widget.graphics = &drawer;
    widget.SetOffscreenType(2);
    Display();
    ASSERT_TRUE(widget.HasOffscreenBitmap());
    Zelvo::Graphics::IBitmap* bitmap = widget.GetOffscreenBitmap();
    EXPECT_EQ(C2DPoint(100, 60), bitmap->GetSize());
    std::unique_ptr<Zelvo::Graphics::IRGBPixelAccess> pixels(bitmap->CreatePixelAccess());
    EXPECT_EQ(CColor(0, 200, 0), pixels->GetPixel(C2DPoint(5, 5)));

    // The drawable is transparent: the next draw starts from a clear bitmap.
    drawer.patch = C2DRectangle(50, 30, 20, 20);
    Display();
    EXPECT_EQ(CColor(0, 0, 0), pixels->GetPixel(C2DPoint(5, 5)));
    EXPECT_EQ(CColor(0, 200, 0), pixels->GetPixel(C2DPoint(55, 35)));
    NSBitmapImageRep* capture = CocoaTest::CaptureView(widget.View());
    EXPECT_EQ(CColor(0, 200, 0), PixelAt(capture, 55, 35));

    // A resize makes a new bitmap at the next draw; leaving type 2 frees it, 2 again keeps it.
    pixels.reset();
    widget.SetSize(C2DPoint(120, 70));
    Display();
    EXPECT_EQ(C2DPoint(120, 70), widget.GetOffscreenBitmap()->GetSize());
    widget.SetOffscreenType(2);
    EXPECT_TRUE(widget.HasOffscreenBitmap());
    widget.SetOffscreenType(1);
    EXPECT_FALSE(widget.HasOffscreenBitmap());

    // Too large to allocate: nothing is drawn and nothing breaks.
    widget.SetOffscreenType(2);
    widget.SetSize(C2DPoint(70000, 70000));
    EXPECT_EQ(nullptr, widget.GetOffscreenBitmap());
    Display();
}

TEST_F(NativeWidgets, AdaptNativeGivesEachViewOneWidget)
{
    NSView* plain = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 50, 50)];
    [[window contentView] addSubview:plain];
    const int adoptedBefore = GetAdoptedViewCount();
    const int adaptersBefore = CObjectAdapterList::GetInstance().GetCount();

    IWidget* adapter = AdaptNative(plain);
    ASSERT_NE(nullptr, adapter);
    EXPECT_EQ(adapter, AdaptNative(plain));
    EXPECT_NE([NSView class], object_getClass(plain));
    EXPECT_EQ(adoptedBefore + 1, GetAdoptedViewCount());
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 20, 20));
    EXPECT_EQ(static_cast<IWidget*>(&widget), AdaptNative(widget.View()));
    EXPECT_EQ(nullptr, AdaptNative(nullptr));
    EXPECT_EQ(nullptr, AdaptNative(window)); // a window is no view

    // Detach gives the view its class back; the next request adopts it anew.
    dynamic_cast<IObjectAdapter*>(adapter)->Detach();
    EXPECT_EQ([NSView class], object_getClass(plain));
    EXPECT_EQ(adoptedBefore, GetAdoptedViewCount());
    IWidget* second = AdaptNative(plain);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(adaptersBefore + 2, CObjectAdapterList::GetInstance().GetCount());

    // The view's last release deletes its adapter and leaves no entry.
    [plain removeFromSuperview];
    [plain release];
    EXPECT_EQ(adoptedBefore, GetAdoptedViewCount());
    EXPECT_EQ(adaptersBefore + 1, CObjectAdapterList::GetInstance().GetCount()); // the detached one
    CObjectAdapterList::GetInstance().Remove(dynamic_cast<IObjectAdapter*>(adapter));
    delete adapter;
}

TEST_F(NativeWidgets, ReleasingEveryAdapterGivesTheViewsTheirClassesBack)
{
    NSView* plain = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 50, 50)];
    [[window contentView] addSubview:plain];
    [plain release];
    ASSERT_NE(nullptr, AdaptNative(plain));
    // What the module's unload does, before its run-time classes go.
    CObjectAdapterList::GetInstance().ReleaseAll();
    EXPECT_EQ([NSView class], object_getClass(plain));
    EXPECT_FALSE(class_respondsToSelector(object_getClass([window contentView]), @selector(CWidgetBase_OnFrameChanged:)));
    EXPECT_EQ(0, GetAdoptedViewCount());
    EXPECT_EQ(0, CObjectAdapterList::GetInstance().GetCount());
    content = nullptr;
}

TEST_F(NativeWidgets, TheChildIteratorWalksBothWays)
{
    CTestWidget noView;
    std::unique_ptr<Zelvo::Containers::IIterator<IWidget>> none(noView.CreateChildIterator());
    auto* ways = dynamic_cast<Zelvo::Containers::I2WaysIterator<IWidget>*>(none.get());
    ASSERT_NE(nullptr, ways);
    ways->GoToFirst();
    EXPECT_TRUE(ways->IsEnd());
    ways->GoToLast();
    EXPECT_TRUE(ways->IsEnd());

    CTestWidget& parent = AddWidget(C2DRectangle(0, 0, 200, 100));
    std::unique_ptr<Zelvo::Containers::IIterator<IWidget>> empty(parent.CreateChildIterator());
    auto* emptyWays = dynamic_cast<Zelvo::Containers::I2WaysIterator<IWidget>*>(empty.get());
    emptyWays->GoToFirst();
    EXPECT_TRUE(emptyWays->IsEnd());
    emptyWays->GoToLast();
    EXPECT_TRUE(emptyWays->IsEnd());

    CTestWidget& first = AddWidget(C2DRectangle(0, 0, 10, 10), &parent);
    NSView* foreign = [[NSView alloc] initWithFrame:NSMakeRect(20, 20, 10, 10)];
    [parent.View() addSubview:foreign];
    [foreign release];
    std::unique_ptr<Zelvo::Containers::IIterator<IWidget>> children(parent.CreateChildIterator());
    auto* it = dynamic_cast<Zelvo::Containers::I2WaysIterator<IWidget>*>(children.get());
    it->GoToFirst();
    ASSERT_FALSE(it->IsEnd());
    EXPECT_EQ(static_cast<IWidget*>(&first), &it->GetCurrent());
    it->GoToNext();
    ASSERT_FALSE(it->IsEnd());
    EXPECT_EQ(foreign, it->GetCurrent().GetNativeHandle()); // adopted on the way
    it->GoToNext();
    EXPECT_TRUE(it->IsEnd());
    it->GoToLast();
    EXPECT_EQ(foreign, it->GetCurrent().GetNativeHandle());
    it->GoToPrevious();
    EXPECT_EQ(static_cast<IWidget*>(&first), &it->GetCurrent());
    it->GoToPrevious();
    EXPECT_TRUE(it->IsEnd());
}

TEST_F(NativeWidgets, PointsGoToTheScreenThroughTheView)
{
    CTestWidget& widget = AddWidget(C2DRectangle(10, 20, 100, 60));
    C2DPoint point(5, 7);
    ClientToScreen(widget, point);
    const C2DPoint origin = widget.GetScreenPosition();
    EXPECT_EQ(C2DPoint(origin.x + 5, origin.y + 7), point);
    EXPECT_EQ([window isKeyWindow] == YES, IsInKeyWindow(widget));

    CTestWidget noView;
    C2DPoint untouched(3, 4);
    ClientToScreen(noView, untouched);
    EXPECT_EQ(C2DPoint(3, 4), untouched);
    EXPECT_FALSE(IsInKeyWindow(noView));
}

// A window root over a platform window made by the test.
class CTestWindow : public CWindowRoot
{
public:
    explicit CTestWindow(NSWindow* window) { SetNativeHandle(window); }
    ~CTestWindow() override { SetNativeHandle(nullptr); }
    Zelvo::System::ITimerProvider& GetTimerProvider() override { return timers; }
    Zelvo::System::IThreadInvoker& GetThreadInvoker() override { return GetMainThreadInvoker(); }
    void CallDefaultProc(const INativeEvent&) override {}

    COSXTimerProvider timers;
};

TEST_F(NativeWidgets, CreationInAWindowMakesTheViewItsContent)
{
    CTestWindow toolkitWindow(window);
    CTestWidget widget;
    widget.SetSize(C2DPoint(kWindowWidth, kWindowHeight));
    ASSERT_TRUE(widget.CreateInWindow(toolkitWindow));
    EXPECT_EQ(widget.View(), [window contentView]);
    EXPECT_EQ(static_cast<IWidget*>(&widget), toolkitWindow.GetContentWidget());
    toolkitWindow.SetContentWidget(nullptr, 0);
}

TEST_F(NativeWidgets, AWidgetDestroyedWhileItsViewLivesOnLeavesTheViewInert)
{
    auto* widget = new CTestWidget;
    widget->SetSize(C2DPoint(50, 50));
    ASSERT_TRUE(widget->CreateInNativeView(*content));
    NSView* view = [widget->View() retain];
    int destroyed = 0;
    CCallCommand counter([&] { ++destroyed; });
    widget->GetNativeDestroyedEvent().AddListener(&counter);
    widget->DestroyNative();
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(widget->HasNative());
    EXPECT_EQ(nil, [view hitTest:NSMakePoint(10, 10)]);
    [view mouseDown:Mouse(NSLeftMouseDown, 10, 10)];
    EXPECT_TRUE(widget->mouse.log.empty());
    widget->GetNativeDestroyedEvent().RemoveListener(&counter);
    delete widget;
    [view release];
}

} // namespace

} // namespace NativeWidgetsCocoaTests
