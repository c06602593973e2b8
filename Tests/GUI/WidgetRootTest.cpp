/*
 * Checks the state and behaviour common to widgets, against fake views and windows instead of a
 * real platform. A widget without a view answers from its own fields; after Attach it acts on the
 * view and reads position and size back from it. The tests therefore compare three things: the
 * widget's getters, the fields of the fake view, and the calls the fake platform logged. Parent
 * and child lookups follow the links between views, so those are set up along with the widgets.
 */
#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/WidgetRoot.h"

#include "GUI/GUITestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace WidgetRootTests {

using namespace GUITest;
using Zelvo::GUI::CCursor;
using Zelvo::GUI::IWidget;

namespace {

class WidgetRootTest : public CFakePlatformTest
{
};

TEST_F(WidgetRootTest, WithoutAViewKeepsTheStateAndAsksThePlatformNothing)
{
    CTestWidget widget;
    EXPECT_FALSE(widget.HasNative());
    EXPECT_EQ(nullptr, widget.GetNativeHandle());
    EXPECT_TRUE(widget.IsEnabled());
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_EQ(1.0f, widget.GetOpacity());
    EXPECT_TRUE(widget.IsMouseSensitive());
    EXPECT_FALSE(widget.IsAutoFocus());
    EXPECT_FALSE(widget.IsMouseOver());

    widget.SetPosition(C2DPoint(10, 20));
    // Relative to the position just set: 10 - 3 = 7 and 20 + 4 = 24, which all four position
    // getters below report while there is no view.
    widget.MoveBy(C2DPoint(-3, 4));
    widget.SetSize(C2DPoint(30, 40));
    widget.SetMouseSensitive(false);
    widget.SetAutoFocus(true);
    widget.SetEnabled(false);
    widget.SetVisible(false);
    widget.SetFocus(true);
    widget.BringToFront();
    widget.Invalidate();
    widget.DestroyNative();

    EXPECT_EQ(C2DPoint(7, 24), widget.GetPosition());
    EXPECT_EQ(C2DPoint(7, 24), widget.GetNativePosition());
    EXPECT_EQ(C2DPoint(7, 24), widget.GetScreenPosition());
    EXPECT_EQ(C2DPoint(7, 24), widget.GetPositionInNativeView());
    EXPECT_EQ(C2DPoint(30, 40), widget.GetSize());
    EXPECT_EQ(C2DPoint(30, 40), widget.GetClientSize());
    EXPECT_EQ((std::vector<int>{0, 0, 30, 40}), Values(widget.GetClientRect()));
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_TRUE(widget.IsAutoFocus());
    EXPECT_FALSE(widget.IsEnabled());
    EXPECT_FALSE(widget.IsVisible());
    // Without a view this stays true, although SetVisible(false) ran above and IsVisible reports
    // false.
    EXPECT_TRUE(widget.IsVisibleInTree());
    EXPECT_TRUE(widget.IsTransparent());
    // The point lies inside the 30 by 40 size, but without a view nothing is hit.
    EXPECT_FALSE(widget.HitTest(C2DPoint(1, 1)));
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(nullptr, widget.GetParent());
    EXPECT_EQ(nullptr, widget.GetNativeWindow());
    const std::unique_ptr<Zelvo::Containers::IIterator<IWidget>> children(widget.CreateChildIterator());
    children->GoToFirst();
    EXPECT_TRUE(children->IsEnd());
    EXPECT_TRUE(widget.invalidated.empty());
    EXPECT_TRUE(platform.log.empty());
}

TEST_F(WidgetRootTest, SettersNotifyOnlyRealChanges)
{
    CTestWidget widget;
    CCounter enabled(widget.GetEnabledEventProvider());
    CCounter visible(widget.GetVisibleChangedEvent());
    CCounter opacity(widget.GetOpacityChangedEvent());

    // A new widget is already enabled, visible and fully opaque, so these three calls must fire
    // nothing.
    widget.SetEnabled(true);
    widget.SetVisible(true);
    widget.SetOpacity(1.5f); // clamped to the 1.0 it already has
    EXPECT_EQ(1.0f, widget.GetOpacity());
    // The second pass repeats the values of the first, so each counter ends at 1 rather than 2.
    for (int i = 0; i < 2; ++i)
    {
        widget.SetEnabled(false);
        widget.SetVisible(false);
        widget.SetOpacity(0.25f);
    }
    EXPECT_EQ(1, enabled.count);
    EXPECT_EQ(1, visible.count);
    EXPECT_EQ(1, opacity.count);
}

TEST_F(WidgetRootTest, OpacityIsClampedToTheUnitRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities go to the nearer end of the range. NaN has no nearer end, since it compares false
    // with every number, and is stored as fully opaque.
    const struct
    {
        float given;
        float stored;
    } cases[] = {
        {0.5f, 0.5f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {std::nanf(""), 1.0f}, {0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // A fresh widget for each case, so no value carries over from the one before.
        CTestWidget widget;
        widget.SetOpacity(c.given);
        EXPECT_EQ(c.stored, widget.GetOpacity()) << c.given;
    }
}

TEST_F(WidgetRootTest, WithAViewActsOnItAndReadsItBack)
{
    // The views are declared before the widgets attached to them, so they are destroyed after
    // them.
    CFakeView parentView, view;
    CFakePlatform::AddChild(&parentView, &view);
    view.position = C2DPoint(5, 6);
    view.size = C2DPoint(50, 60);
    CTestWidget parent, widget;
    parent.Attach(parentView);
    widget.Attach(view);

    EXPECT_EQ(C2DPoint(5, 6), widget.GetPosition());
    EXPECT_EQ(C2DPoint(50, 60), widget.GetSize());
    EXPECT_EQ(&parent, widget.GetParent());

    widget.SetPosition(C2DPoint(8, 9));
    EXPECT_EQ(C2DPoint(8, 9), view.position);
    widget.SetPosition(C2DPoint(8, 9)); // already there
    // Just the first call reached the platform; setting the position the view already has is
    // filtered out.
    EXPECT_EQ(1, platform.Count("SetViewPosition"));

    widget.MoveBy(C2DPoint(0, 0));
    EXPECT_EQ(0, platform.Count("MoveViewBy"));
    // From (8, 9) this gives 8 + 2 = 10 and 9 - 1 = 8.
    widget.MoveBy(C2DPoint(2, -1));
    EXPECT_EQ(C2DPoint(10, 8), widget.GetPosition());

    widget.SetSize(C2DPoint(50, 60)); // the view's size already
    EXPECT_EQ(0, platform.Count("SetNativeViewSize"));
    widget.SetSize(C2DPoint(70, 80));
    EXPECT_EQ(C2DPoint(70, 80), view.size);

    widget.SetEnabled(false);
    EXPECT_FALSE(view.enabled);
    widget.SetVisible(false);
    EXPECT_TRUE(view.hidden);
    EXPECT_FALSE(widget.IsVisibleInTree());
    widget.Invalidate(); // hidden: no redraw
    widget.SetVisible(true);
    // The widget's own view is shown again here, so the false below comes from the hidden parent
    // alone.
    parentView.hidden = true;
    EXPECT_FALSE(widget.IsVisibleInTree());
    parentView.hidden = false;
    widget.Invalidate();
    // Exactly one entry: the Invalidate made while hidden left none.
    ASSERT_EQ(1u, widget.invalidated.size());
    EXPECT_EQ((std::vector<int>{0, 0, 70, 80}), Values(widget.invalidated[0]));

    // The right edge is exclusive: with a width of 70, x = 69 is the last column inside and 70 is
    // already outside.
    EXPECT_TRUE(widget.HitTest(C2DPoint(69, 79)));
    EXPECT_FALSE(widget.HitTest(C2DPoint(70, 0)));
    view.opaque = true;
    EXPECT_FALSE(widget.IsTransparent());

    widget.SetFocus(false); // no focus to give up
    EXPECT_EQ(0, platform.Count("ResignViewFocus"));
    widget.SetFocus(true);
    EXPECT_TRUE(widget.HasFocus());
    widget.SetFocus(false);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(1, platform.Count("ResignViewFocus"));

    widget.DestroyNative();
    EXPECT_FALSE(widget.HasNative());
    // Destroying the native view also unlinks it from its parent view.
    EXPECT_EQ(nullptr, view.parent);
    EXPECT_EQ(C2DPoint(70, 80), widget.GetSize()); // the last size read stays
}

TEST_F(WidgetRootTest, AContentViewLiesAtTheOriginAndHasNoParent)
{
    CFakeWindow window;
    CFakeView content, child;
    window.contentView = &content;
    content.window = &window;
    // An offset other than zero, to show that the widget neither reports a content view's own
    // position nor changes it.
    content.position = C2DPoint(3, 3);
    CFakePlatform::AddChild(&content, &child);
    CTestWidget contentWidget, childWidget;
    contentWidget.Attach(content);
    childWidget.Attach(child);

    EXPECT_EQ(C2DPoint(0, 0), contentWidget.GetPosition());
    contentWidget.SetPosition(C2DPoint(40, 40));
    EXPECT_EQ(C2DPoint(3, 3), content.position);
    EXPECT_EQ(nullptr, contentWidget.GetParent());
    EXPECT_EQ(&window, contentWidget.GetNativeWindow());
    EXPECT_EQ(&contentWidget, childWidget.GetParent());
}

TEST_F(WidgetRootTest, ChildIteratorWalksTheChildViewsBothWays)
{
    CFakeView parentView, first, second;
    CFakePlatform::AddChild(&parentView, &first);
    CFakePlatform::AddChild(&parentView, &second);
    CTestWidget parent, a, b;
    parent.Attach(parentView);
    a.Attach(first);
    b.Attach(second);

    const std::unique_ptr<Zelvo::Containers::IIterator<IWidget>> it(parent.CreateChildIterator());
    // A new iterator stands at the end until GoToFirst or GoToLast places it.
    EXPECT_TRUE(it->IsEnd());
    std::vector<IWidget*> seen;
    for (it->GoToFirst(); !it->IsEnd(); it->GoToNext())
        seen.push_back(&it->GetCurrent());
    EXPECT_EQ((std::vector<IWidget*>{&a, &b}), seen);

    // The iterator is handed out as a one-way type, but the same object also walks backwards. The
    // cast pointer is just another view of it; the unique_ptr keeps the ownership.
    auto* twoWays = dynamic_cast<Zelvo::Containers::I2WaysIterator<IWidget>*>(it.get());
    ASSERT_NE(nullptr, twoWays);
    twoWays->GoToLast();
    EXPECT_EQ(&b, &twoWays->GetCurrent());
    twoWays->GoToPrevious();
    EXPECT_EQ(&a, &twoWays->GetCurrent());
    // Stepping back from the first child also counts as the end.
    twoWays->GoToPrevious();
    EXPECT_TRUE(twoWays->IsEnd());
}

TEST_F(WidgetRootTest, SetParentMovesTheViewAndAttachViewPrefersTheWidget)
{
    CFakeView oldParent, newParent, view, foreign;
    CFakePlatform::AddChild(&oldParent, &view);
    CTestWidget parent, widget;
    parent.Attach(newParent);
    widget.Attach(view);

    widget.SetParent(parent);
    EXPECT_EQ(&newParent, view.parent);

    // Two toolkit views go through the widget, a foreign parent straight to the platform.
    Zelvo::GUI::AttachView(&view, &oldParent);
    EXPECT_EQ(&oldParent, view.parent);
    Zelvo::GUI::AttachView(&foreign, &newParent);
    EXPECT_EQ(&newParent, foreign.parent);
    // A view leads back to the widget attached to it; a view without a widget, or a null view,
    // gives null.
    EXPECT_EQ(&widget, Zelvo::GUI::WidgetOfView(&view));
    EXPECT_EQ(nullptr, Zelvo::GUI::WidgetOfView(&foreign));
    EXPECT_EQ(nullptr, Zelvo::GUI::WidgetOfView(nullptr));
}

TEST_F(WidgetRootTest, KeepsItsOwnCloneOfTheCursor)
{
    CTestWidget widget;
    {
        // The cursor dies with this block, so the one still alive afterwards is the widget's
        // clone.
        CCursor cursor(platform.CreateStandardCursor(Zelvo::GUI::eIBeamCursor));
        widget.SetCursor(&cursor);
    }
    ASSERT_NE(nullptr, widget.GetCursor());
    EXPECT_EQ(1, platform.liveCursors);
    // The argument is the very clone about to be replaced, so it must not be deleted before it has
    // been copied or recognised. The count of 1 also shows that no second clone is left over.
    widget.SetCursor(widget.GetCursor()); // its own cursor again
    EXPECT_EQ(1, platform.liveCursors);
    widget.SetCursor(nullptr);
    EXPECT_EQ(nullptr, widget.GetCursor());
    EXPECT_EQ(0, platform.liveCursors);
}

TEST_F(WidgetRootTest, DestructorFiresTheDestroyEventFirst)
{
    int fired = 0;
    struct CProbe
    {
        CTestWidget* widget;
        int* fired;
        void OnDestroy()
        {
            ++*fired;
            // Reading the size inside the callback shows that the event fires while the widget's
            // state can still be used.
            EXPECT_EQ(C2DPoint(4, 4), widget->GetSize()); // still whole
        }
    };
    auto* widget = new CTestWidget;
    widget->SetSize(C2DPoint(4, 4));
    // The probe and its command are locals that outlive the widget, so the listener is still valid
    // when the destructor fires the event.
    CProbe probe{widget, &fired};
    Zelvo::Core::TCommand<CProbe> command(&probe, &CProbe::OnDestroy);
    widget->GetDestroyEvent().AddListener(&command);
    delete widget;
    EXPECT_EQ(1, fired);
}

} // namespace

} // namespace WidgetRootTests
