/*
 * Runs a toolkit window against a fake platform and checks both sides: what the window reports and
 * what the platform was asked to do. A window starts without a native counterpart and then only
 * stores state; after Attach its setters act on a CFakeWindow and its getters read from it.
 * Counters on the window's events show that repeated or clamped values stay silent. The later
 * tests cover the content widget: how its size drives the frame, who deletes it, and what happens
 * when either side dies first.
 */
#include "Zelvo/GUI/WindowRoot.h"

#include "GUI/GUITestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace WindowRootTests {

using namespace GUITest;

namespace {

// Adds nothing to its base, which supplies the fake platform and the call log the tests query.
class WindowRootTest : public CFakePlatformTest
{
};

// Counts its own destruction.
class CCountedWidget : public CTestWidget
{
public:
    // The counter is held by reference, so it can still be read after the widget is gone and must
    // outlive it.
    explicit CCountedWidget(int& deleted) : m_deleted(deleted) {}
    ~CCountedWidget() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST_F(WindowRootTest, WithoutAWindowKeepsTheStateAndAsksThePlatformNothing)
{
    CTestWindow window;
    EXPECT_FALSE(window.HasNative());
    EXPECT_STREQ("", window.GetTitle());
    EXPECT_EQ(1.0f, window.GetOpacity());
    EXPECT_FALSE(window.IsCloseOnEscape());

    window.SetPosition(C2DPoint(100, 50));
    // The move is relative to the stored position: 100 + 5 and 50 - 5 give the (105, 45) expected
    // below.
    window.MoveBy(C2DPoint(5, -5));
    window.SetSize(C2DPoint(300, 200));
    window.SetTitle("Tessel");
    window.SetVisible(false);
    window.SetEnabled(false);
    window.SetOpacity(-1.0f);
    window.SetFocus(true);
    window.BringToFront();
    window.ShowOnTop();
    window.DestroyNative();
    window.SetCloseOnEscape(true);

    EXPECT_EQ(C2DPoint(105, 45), window.GetPosition());
    EXPECT_EQ(C2DPoint(0, 0), window.GetSize()); // until the window exists
    EXPECT_EQ(C2DPoint(0, 0), window.GetClientSize());
    EXPECT_STREQ("Tessel", window.GetTitle());
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.IsVisibleInTree());
    EXPECT_FALSE(window.IsEnabled());
    EXPECT_EQ(0.0f, window.GetOpacity());
    // A focus request made without a native window is dropped, not remembered.
    EXPECT_FALSE(window.HasFocus());
    EXPECT_EQ(nullptr, window.GetNativeWindow());
    EXPECT_TRUE(window.IsCloseOnEscape());
    // The empty log covers all the calls above, including the destroy of a native window that
    // never existed.
    EXPECT_TRUE(platform.log.empty());

    window.SetTitle(nullptr);
    EXPECT_STREQ("", window.GetTitle());
}

TEST_F(WindowRootTest, SettersNotifyOnlyRealChanges)
{
    CTestWindow window;
    CFakeWindow native;
    window.Attach(native);
    CCounter enabled(window.GetEnabledEventProvider());
    CCounter visible(window.GetVisibleChangedEvent());
    CCounter opacity(window.GetOpacityChangedEvent());

    // 1.5 is clamped to 1, which is already the opacity, so no event may fire here; otherwise the
    // opacity count below would be 2.
    window.SetOpacity(1.5f);
    EXPECT_EQ(1.0f, window.GetOpacity());
    // The second pass repeats the values of the first and must cause neither events nor platform
    // calls.
    for (int i = 0; i < 2; ++i)
    {
        window.SetEnabled(false);
        window.SetVisible(false);
        window.SetOpacity(0.5f);
    }
    EXPECT_EQ(1, enabled.count);
    EXPECT_EQ(1, visible.count);
    EXPECT_EQ(1, opacity.count);
    EXPECT_EQ(0.5f, native.alpha);
    EXPECT_TRUE(window.IsTransparent());
    EXPECT_EQ(1, platform.Count("ShowWindow"));
    EXPECT_EQ(1, platform.Count("SetWindowAlpha"));
}

// An opacity that is not a number, or beyond the unit range, becomes the nearest opacity a window
// can take; the window is told only of real changes.
TEST_F(WindowRootTest, OpacityIsClampedToTheUnitRangeBeforeTheWindowSeesIt)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CTestWindow window;
    CFakeWindow native;
    window.Attach(native);
    CCounter changed(window.GetOpacityChangedEvent());
    // The rows run in order on one window, so each result depends on the row before. After 0.25,
    // negative infinity is stored as 0 and raises the total to 4; -2 also clamps to 0, which is no
    // change, so the total stays 4.
    const struct
    {
        float given;
        float stored;
        int notified; // in total
    } steps[] = {
        {0.5f, 0.5f, 1}, {nan, 1.0f, 2}, {nan, 1.0f, 2}, {1.0f, 1.0f, 2}, {0.25f, 0.25f, 3}, {-inf, 0.0f, 4},
        {-2.0f, 0.0f, 4}, {inf, 1.0f, 5}, {2.0f, 1.0f, 5}, {0.0f, 0.0f, 6},
    };
    for (const auto& step : steps)
    {
        window.SetOpacity(step.given);
        // NaN never compares equal to anything, so this would also fail if a NaN were stored
        // unchanged.
        EXPECT_EQ(step.stored, window.GetOpacity()) << step.given;
        EXPECT_EQ(step.stored, native.alpha) << step.given;
        EXPECT_EQ(step.notified, changed.count) << step.given;
        EXPECT_EQ(step.stored < 1.0f, window.IsTransparent()) << step.given;
    }
    EXPECT_EQ(6, platform.Count("SetWindowAlpha"));

    // Without a window the value is kept for the window to come.
    CTestWindow later;
    later.SetOpacity(nan);
    EXPECT_EQ(1.0f, later.GetOpacity());
}

TEST_F(WindowRootTest, WithAWindowActsOnItAndReadsItBack)
{
    CTestWindow window;
    CFakeWindow native, parent;
    native.parent = &parent;
    native.position = C2DPoint(10, 10);
    // The frame is 22 taller than the client area, and that strip lies on top: the client height
    // is 122 - 22 = 100 and the client rectangle starts at y = 10 + 22 = 32.
    native.frame = C2DPoint(200, 122);
    window.Attach(native);

    EXPECT_EQ(C2DPoint(10, 10), window.GetPosition());
    EXPECT_EQ(C2DPoint(200, 122), window.GetSize());
    EXPECT_EQ(C2DPoint(200, 100), window.GetClientSize());
    EXPECT_EQ((std::vector<int>{10, 32, 200, 100}), Values(window.GetClientRect()));
    // The handle returned is that of the attached window's parent, not of the attached window
    // itself.
    EXPECT_EQ(&parent, window.GetNativeWindow());
    EXPECT_FALSE(window.IsTransparent());

    // Setting the position the window already has must not reach the platform; the size is treated
    // the same way further down.
    window.SetPosition(C2DPoint(10, 10));
    EXPECT_EQ(0, platform.Count("SetWindowPosition"));
    window.SetPosition(C2DPoint(40, 30));
    window.MoveBy(C2DPoint(1, 2));
    EXPECT_EQ(C2DPoint(41, 32), window.GetPosition());
    window.SetSize(C2DPoint(200, 122));
    EXPECT_EQ(0, platform.Count("SetWindowSize"));

    window.SetTitle(nullptr);
    EXPECT_EQ("", native.title);
    EXPECT_STREQ("", window.GetTitle());
    // With a native window the title is read from it each time, so a rename made behind the
    // toolkit's back is seen.
    native.title = "Renamed by the platform";
    EXPECT_STREQ("Renamed by the platform", window.GetTitle());

    window.SetFocus(false); // not key: nothing
    EXPECT_EQ(0, platform.Count("ResignWindowKey"));
    window.SetFocus(true);
    EXPECT_TRUE(window.HasFocus());
    window.SetFocus(false);
    EXPECT_FALSE(window.HasFocus());

    EXPECT_EQ(&window, Zelvo::GUI::WindowOfHandle(&native));
    EXPECT_TRUE(Zelvo::GUI::IsWindowOpaque(&native));
    Zelvo::GUI::SetWindowOpacity(&native, 2.0f); // through the window: clamped
    EXPECT_EQ(1.0f, native.alpha);
    Zelvo::GUI::SetWindowOpacity(&parent, 0.25f); // no toolkit window: directly
    EXPECT_EQ(0.25f, parent.alpha);
    EXPECT_FALSE(Zelvo::GUI::IsWindowOpaque(&parent));

    window.DestroyNative();
    EXPECT_TRUE(native.closed);
    EXPECT_FALSE(window.HasNative());
}

TEST_F(WindowRootTest, TheFrameFollowsTheContentWidgetKeepingTheTopEdge)
{
    CTestWindow window;
    CFakeWindow native;
    native.position = C2DPoint(100, 80);
    native.frame = C2DPoint(300, 222); // client 300 x 200
    window.Attach(native);
    // Declared after the window, so it is destroyed first, while still set as the content.
    CTestWidget content;
    content.SetSize(C2DPoint(300, 200));
    window.SetContentWidget(&content, 0);

    content.SetSize(C2DPoint(310, 220));
    // The frame follows the size event, which the test fires itself. The new height is the
    // content's 220 plus the 22 above the client area.
    content.GetSizeChangedEvent().Notify();
    EXPECT_EQ(C2DPoint(310, 242), native.frame);
    EXPECT_EQ(C2DPoint(100, 80), native.position);
    EXPECT_EQ(C2DPoint(310, 220), window.GetClientSize());

    // Without a platform window the content size becomes the size to create the window with.
    CTestWindow unmade;
    CTestWidget other;
    other.SetSize(C2DPoint(120, 90));
    unmade.SetContentWidget(&other, 0);
    other.GetSizeChangedEvent().Notify();
    // GetSize reports only an existing native window; the content's size waits in GetCreationSize.
    EXPECT_EQ(C2DPoint(0, 0), unmade.GetSize());
    EXPECT_EQ(C2DPoint(120, 90), unmade.GetCreationSize());
}

TEST_F(WindowRootTest, ForgetsABorrowedContentWidgetThatDiesFirst)
{
    CTestWindow window;
    auto* widget = new CTestWidget;
    // The second argument decides ownership: 0 leaves the widget to the caller, 1 makes the window
    // delete it.
    window.SetContentWidget(widget, 0);
    delete widget;
    EXPECT_EQ(nullptr, window.GetContentWidget());
    // Even one the window was told it owns: the widget is gone, whoever deleted it.
    auto* owned = new CTestWidget;
    window.SetContentWidget(owned, 1);
    delete owned;
    // The pointer must be cleared, or the window would delete the widget a second time at the end
    // of the test.
    EXPECT_EQ(nullptr, window.GetContentWidget());
}

TEST_F(WindowRootTest, OwnedContentWidgetsAreDeletedWhenReplacedAndWithTheWindow)
{
    int deleted = 0;
    // Declared outside the block so that it outlives the window; its own destruction is counted
    // only after the last check.
    CCountedWidget borrowed(deleted);
    {
        CTestWindow window;
        CFakeWindow native;
        CFakeView view;
        window.Attach(native);
        auto* owned = new CCountedWidget(deleted);
        // The widget gets its view before it becomes the content, so the window can install that
        // view in the native window.
        owned->Attach(view);
        window.SetContentWidget(owned, 1);
        EXPECT_EQ(owned, window.GetContentWidget());
        EXPECT_EQ(&view, native.contentView);
        window.SetContentWidget(new CCountedWidget(deleted), 1);
        EXPECT_EQ(1, deleted);
        window.SetContentWidget(&borrowed, 0);
        // Switching to a borrowed widget still deletes the owned one it replaces.
        EXPECT_EQ(2, deleted);
    }
    EXPECT_EQ(2, deleted);
    borrowed.GetSizeChangedEvent().Notify(); // the window listens no more
}

TEST_F(WindowRootTest, DestructorFiresTheDestroyEventWhileTheWindowIsWhole)
{
    int deleted = 0;
    struct CProbe
    {
        CTestWindow* window;
        int* deleted;
        std::string title;
        // Stays -1 if the event never fires, which the check for 0 below would catch.
        int contentDeletedBefore = -1;
        void OnDestroy()
        {
            // Copied into a string because the window no longer exists when the title is compared.
            title = window->GetTitle();
            contentDeletedBefore = *deleted;
        }
    };
    auto* window = new CTestWindow;
    window->SetTitle("Editor");
    window->SetContentWidget(new CCountedWidget(deleted), 1);
    CProbe probe{window, &deleted, std::string()};
    Zelvo::Core::TCommand<CProbe> command(&probe, &CProbe::OnDestroy);
    window->GetDestroyEvent().AddListener(&command);
    delete window;
    EXPECT_EQ("Editor", probe.title);
    // The count was 0 during the event and is 1 afterwards, so the owned content is deleted only
    // after the listeners have run.
    EXPECT_EQ(0, probe.contentDeletedBefore);
    EXPECT_EQ(1, deleted);
}

} // namespace

} // namespace WindowRootTests
