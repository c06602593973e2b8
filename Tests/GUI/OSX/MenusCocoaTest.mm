// Native menus: items of actions that follow their enabled state, check marks, ownership, and
// pop-up menus tracked for real on the test display, chosen or dismissed from a timer once they
// are shown, or ended from code; where a pop-up opens. (The mouse and the keys on a menu: see
// RealInputCocoaTest.mm.)

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Support/CocoaTestSupport.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/GUI/OSX/CustomWidget.h"
#include "Zelvo/GUI/OSX/Menu.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace MenusCocoaTests {

namespace {

using namespace Zelvo::GUI;
using NativeWidgetsTest::CCallCommand;
using Zelvo::Core::C2DPoint;
using Zelvo::DataModel::Objects::CAction;

// Counts its executions and reports its death.
class CCountingCommand : public virtual Zelvo::Core::ICommand
{
public:
    explicit CCountingCommand(int& count) : count(count) {}
    void Execute() override { ++count; }

private:
    int& count;
};

class CNamedAction : public CAction
{
public:
    CNamedAction(const char* name, int& executions, bool* died = nullptr)
        : CAction(new CCountingCommand(executions), 1), died(died)
    {
        GetActionInfo().SetName(name);
    }
    ~CNamedAction() override
    {
        if (died != nullptr)
            *died = true;
    }

private:
    bool* died;
};

NSMenu* Native(IMenu& menu)
{
    return static_cast<NSMenu*>(menu.GetNativeMenu());
}

void EndTracking(IMenu& menu)
{
    CocoaTest::EndTracking(Native(menu));
}

// Tracks the menu over the widget at the point; the action runs from a timer as soon as the menu
// is on screen. Answers what the tracking returned.
int TrackAndAct(CPopupMenu& menu, IWidget& over, const C2DPoint& at, std::function<void()> whileShown)
{
    CocoaTest::CTimedAction action(
        [&] {
            if (!CocoaTest::IsShown(Native(menu)))
                return false;
            whileShown();
            return true;
        },
        0.01, 0.01);
    bool watchdogFired = false;
    CocoaTest::CTimedAction watchdog([&] {
        watchdogFired = true;
        EndTracking(menu);
    }, CocoaTest::DefaultTimeoutSeconds);
    const int chosen = menu.TrackPopup(over, at);
    EXPECT_TRUE(action.Fired()) << "the menu was not shown";
    EXPECT_FALSE(watchdogFired);
    return chosen;
}

class Menus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        window = CocoaTest::OpenTestWindow(NSMakeRect(60, 60, 300, 200));
        content = AdaptNative([window contentView]);
        ASSERT_NE(nullptr, content);
    }
    void TearDown() override
    {
        [window close];
        [window release];
    }

    // Tracks the menu over the content; the action runs from a timer while it shows.
    int Track(CPopupMenu& menu, std::function<void()> whileShown)
    {
        const C2DPoint at(content->GetScreenPosition().x + 20, content->GetScreenPosition().y + 20);
        return TrackAndAct(menu, *content, at, std::move(whileShown));
    }

    NSWindow* window = nil;
    IWidget* content = nullptr;
};

TEST_F(Menus, ItemsFollowTheirActionsEnabledState)
{
    int runs = 0;
    CNamedAction action("Copy", runs);
    CMenu menu("Edit");
    menu.AddTextItem("Header");
    menu.AddActionItem(&action, 0);
    EXPECT_STREQ("Edit", menu.GetTitle());
    NSMenuItem* item = [Native(menu) itemAtIndex:1];
    EXPECT_STREQ("Copy", [[item title] UTF8String]);
    EXPECT_TRUE([item isEnabled]);
    action.SetEnabled(false);
    EXPECT_FALSE([item isEnabled]);
    action.SetEnabled(true);
    EXPECT_TRUE([item isEnabled]);
}

TEST_F(Menus, OwnedActionsDieWithTheMenuAndClearedMenusChooseNothing)
{
    int runs = 0;
    bool ownedDied = false;
    bool keptDied = false;
    CNamedAction* kept = new CNamedAction("Kept", runs, &keptDied);
    {
        CMenu menu("File");
        menu.AddActionItem(new CNamedAction("Owned", runs, &ownedDied), 1);
        menu.AddActionItem(kept, 0);
    }
    EXPECT_TRUE(ownedDied);
    EXPECT_FALSE(keptDied);

    CMenu menu("Again");
    menu.AddActionItem(kept, 0);
    menu.ClearItems(false);
    EXPECT_EQ(0, [Native(menu) numberOfItems]);
    EXPECT_EQ(0, menu.GetItemCount());
    menu.OnItemSelected(0);
    EXPECT_EQ(0, runs);
    kept->SetEnabled(false); // no listener left on the action
    delete kept;
}

TEST_F(Menus, ChoosingAPopupItemRunsItsActionAndReturnsItsIndex)
{
    int copies = 0;
    int pastes = 0;
    CPopupMenu menu;
    menu.AddActionItem(new CNamedAction("Copy", copies), 1);
    menu.AddSeparator();
    menu.AddTextItem("Just text");
    menu.AddActionItem(new CNamedAction("Paste", pastes), 1);
    menu.CheckItem(3, true);
    const int chosen = Track(menu, [&] {
        [Native(menu) performActionForItemAtIndex:0];
        EndTracking(menu);
    });
    EXPECT_EQ(0, chosen);
    EXPECT_EQ(1, copies);
    EXPECT_EQ(0, pastes);
    EXPECT_EQ(NSOnState, [[Native(menu) itemAtIndex:3] state]) << "the check mark stays";
    EXPECT_EQ(NSOffState, [[Native(menu) itemAtIndex:0] state]);

    const int text = Track(menu, [&] {
        [Native(menu) performActionForItemAtIndex:2];
        EndTracking(menu);
    });
    EXPECT_EQ(2, text) << "a text item is reported by its index";
}

TEST_F(Menus, ASubMenuChoiceRunsItsActionWhileThePopupReturnsNone)
{
    int runs = 0;
    CPopupMenu menu;
    CMenu sub("More");
    sub.AddActionItem(new CNamedAction("Deep", runs), 1);
    menu.AddTextItem("Top");
    menu.AddSubMenu(&sub, 0);
    EXPECT_STREQ("More", [[[Native(menu) itemAtIndex:1] title] UTF8String]);
    EXPECT_EQ(nullptr, menu.GetItemCommand(1));
    const int chosen = Track(menu, [&] {
        [Native(sub) performActionForItemAtIndex:0];
        EndTracking(menu);
    });
    EXPECT_EQ(-1, chosen);
    EXPECT_EQ(1, runs);

    const int dismissed = Track(menu, [&] { EndTracking(menu); });
    EXPECT_EQ(-1, dismissed);
    EXPECT_EQ(1, runs);
}

// Code that must not wait for the user ends whatever menu is tracked: the tracking returns as if
// dismissed, and nothing of the menu runs.
TEST_F(Menus, EndingTheTrackingDismissesTheMenuWithoutAChoice)
{
    int runs = 0;
    CPopupMenu menu;
    menu.AddActionItem(new CNamedAction("Run", runs), 1);
    EXPECT_FALSE(CPopupMenu::IsAnyTracking());
    menu.EndTracking(); // not tracked: nothing to end, nor to remember
    for (bool all : {false, true})
    {
        SCOPED_TRACE(all ? "every menu" : "this menu");
        bool trackingSeen = false;
        const int chosen = Track(menu, [&] {
            trackingSeen = CPopupMenu::IsAnyTracking();
            if (all)
                CPopupMenu::EndAllTracking();
            else
                menu.EndTracking();
        });
        EXPECT_TRUE(trackingSeen);
        EXPECT_EQ(-1, chosen);
        EXPECT_FALSE(CPopupMenu::IsAnyTracking());
        EXPECT_FALSE(CocoaTest::IsShown(Native(menu)));
    }
    EXPECT_EQ(0, runs);
    EXPECT_EQ(0, Track(menu, [&] {
                  [Native(menu) performActionForItemAtIndex:0];
                  EndTracking(menu);
              })) << "an ended tracking leaves the next one alone";
    EXPECT_EQ(1, runs);
}

// An action the menu only borrows, which counts every call made on it once it is watched: the
// code that ends a tracking may destroy such an action before TrackPopup returns.
class CWatchedAction : public virtual Zelvo::DataModel::Objects::IConstAction
{
public:
    explicit CWatchedAction(const char* name) : action(new CCountingCommand(runs), 1)
    {
        action.GetActionInfo().SetName(name);
    }

    const Zelvo::DataModel::Objects::IConstActionInfo& GetInfo() const override
    {
        Note();
        return action.GetInfo();
    }
    Zelvo::DataModel::Objects::IConstActionInfo& GetInfo() override
    {
        Note();
        return action.GetInfo();
    }
    bool IsEnabled() const override
    {
        Note();
        return action.IsEnabled();
    }
    Zelvo::Core::IEventProvider& GetEnabledEventProvider() override
    {
        Note();
        return action.GetEnabledEventProvider();
    }
    void Execute() override
    {
        Note();
        action.Execute();
    }

    bool watched = false;
    mutable int touches = 0;
    int runs = 0;

private:
    void Note() const { touches += watched ? 1 : 0; }

    CAction action;
};

// Code that runs while a menu is tracked (a timer, a call posted from another thread as a host's
// calls are) ends the tracking as Escape does: nothing runs, and TrackPopup, once its loop has
// unwound, returns -1 without touching the items, whose borrowed actions may be gone by then.
TEST_F(Menus, EndingTheTrackingFromCodeClosesTheMenuWithNothingRun)
{
    Zelvo::GUI::COSXThreadInvoker invoker([NSThread currentThread]);
    for (const bool fromAnotherThread : {false, true})
    {
        SCOPED_TRACE(fromAnotherThread ? "posted from another thread" : "from a timer");
        CWatchedAction undo("Undo");
        CPopupMenu menu;
        menu.AddActionItem(&undo, 0);
        menu.AddTextItem("Text");
        CPopupMenu untracked;
        untracked.AddTextItem("Other");
        bool trackedWhileShown = false;
        bool shownAfterAnotherMenuEnded = false;
        std::thread poster;
        const int chosen = Track(menu, [&] {
            trackedWhileShown = CPopupMenu::IsAnyTracking();
            untracked.EndTracking();
            shownAfterAnotherMenuEnded = CocoaTest::IsShown(Native(menu)) && CPopupMenu::IsAnyTracking();
            undo.watched = true;
            if (fromAnotherThread)
                poster = std::thread([&invoker] { invoker.InvokeAsync(new CCallCommand([] { CPopupMenu::EndAllTracking(); }), true); });
            else
                menu.EndTracking();
        });
        if (poster.joinable())
            poster.join();
        EXPECT_EQ(-1, chosen);
        EXPECT_TRUE(trackedWhileShown);
        EXPECT_TRUE(shownAfterAnotherMenuEnded) << "ending a menu that is not tracked ended this one";
        EXPECT_EQ(0, undo.touches) << "TrackPopup touched the action after the tracking ended";
        EXPECT_EQ(0, undo.runs);
        EXPECT_FALSE(CPopupMenu::IsAnyTracking());
        EXPECT_FALSE(CocoaTest::IsShown(Native(menu)));
        undo.watched = false;
    }
}

// What arrives in the wait in which code ends the menu (a timer, a host's call, a dismisser closing
// its window) and is not the user's input is not the menu's to drop: the window manager's request
// to close another window (the window the menu was shown over) or an event the application posted
// waits in the queue for the next loop, as if the menu had never been up. (The event is put at the
// front, as the X server's events read in that wait are, ahead of the menu's own wake-up.)
TEST_F(Menus, AWindowsCloseOrAnApplicationsEventThatComesAsCodeEndsTheMenuIsKept)
{
    const short kOwnSubtype = 0x1234;
    for (const bool closeRequest : {true, false})
        for (const bool byClosingItsWindow : {false, true})
        {
            SCOPED_TRACE(std::string(closeRequest ? "a close request" : "an application's event")
                         + (byClosingItsWindow ? ", the menu's window closed" : ", the tracking ended"));
            NSWindow* closable = CocoaTest::OpenTestWindow(NSMakeRect(400, 60, 200, 100), NSTitledWindowMask | NSClosableWindowMask);
            CPopupMenu menu;
            menu.AddTextItem("Item");
            EXPECT_EQ(-1, Track(menu, [&] {
                          const NSEventType type = closeRequest ? NSAppKitDefined : NSApplicationDefined;
                          const short subtype = closeRequest ? static_cast<short>(GSAppKitWindowClose) : kOwnSubtype;
                          [NSApp postEvent:[NSEvent otherEventWithType:type
                                                              location:NSMakePoint(0, 0)
                                                         modifierFlags:0
                                                             timestamp:0
                                                          windowNumber:(closeRequest ? [closable windowNumber] : 0)
                                                               context:nil
                                                               subtype:subtype
                                                                 data1:0
                                                                 data2:0]
                                   atStart:YES];
                          if (byClosingItsWindow)
                              [Native(menu) close];
                          else
                              menu.EndTracking();
                      }));
            // What the application's loop does next: every queued event sent.
            bool ownSeen = false;
            for (NSEvent* event; (event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                             untilDate:[NSDate distantPast]
                                                                inMode:NSDefaultRunLoopMode
                                                               dequeue:YES]) != nil;)
            {
                ownSeen = ownSeen || ([event type] == NSApplicationDefined && [event subtype] == kOwnSubtype);
                [NSApp sendEvent:event];
            }
            if (closeRequest)
                EXPECT_FALSE([closable isVisible]) << "the close request was lost with the menu";
            else
                EXPECT_TRUE(ownSeen) << "the application's event was lost with the menu";
            [closable close];
            [closable release];
        }
}

TEST_F(Menus, APopupAskedForWhileAnotherIsTrackedReturnsAtOnce)
{
    CPopupMenu menu;
    menu.AddTextItem("First");
    CPopupMenu second;
    second.AddTextItem("Second");
    int nested = 0;
    bool secondShown = true;
    EXPECT_EQ(-1, Track(menu, [&] {
                  nested = second.TrackPopup(*content, C2DPoint());
                  secondShown = CocoaTest::IsShown(Native(second));
                  menu.EndTracking();
              }));
    EXPECT_EQ(-1, nested);
    EXPECT_FALSE(secondShown);
}

// The menu's top-left corner is at the point, unless the menu would leave the screen there: then
// it opens to the left of the point, or upwards from it.
TEST_F(Menus, ThePopupOpensAtThePointAndStaysOnTheScreen)
{
    CPopupMenu menu;
    for (const char* text : {"One", "Two", "Three"})
        menu.AddTextItem(text);
    const NSRect screen = [[[NSScreen screens] objectAtIndex:0] frame];
    const int width = static_cast<int>(NSWidth(screen));
    const int height = static_cast<int>(NSHeight(screen));
    const C2DPoint inside(content->GetScreenPosition().x + 20, content->GetScreenPosition().y + 20);
    const struct
    {
        const char* name;
        C2DPoint point;
        bool leftOfPoint;
        bool abovePoint;
    } cases[] = {
        {"inside the window", inside, false, false},
        {"at the right edge", C2DPoint(width - 5, 100), true, false},
        {"at the bottom", C2DPoint(100, height - 5), false, true},
        {"in the bottom right corner", C2DPoint(width - 5, height - 5), true, true},
    };
    for (const auto& place : cases)
    {
        SCOPED_TRACE(place.name);
        NSRect frame = NSZeroRect;
        TrackAndAct(menu, *content, place.point, [&] {
            frame = [[Native(menu) window] frame];
            menu.EndTracking();
        });
        const int left = static_cast<int>(NSMinX(frame));
        const int right = static_cast<int>(NSMaxX(frame));
        const int top = height - static_cast<int>(NSMaxY(frame));
        const int bottom = height - static_cast<int>(NSMinY(frame));
        EXPECT_EQ(place.point.x, place.leftOfPoint ? right : left);
        EXPECT_EQ(place.point.y, place.abovePoint ? bottom : top);
        EXPECT_LE(0, left);
        EXPECT_LE(right, width);
        EXPECT_LE(0, top);
        EXPECT_LE(bottom, height);
    }
}
} // namespace

namespace {

// Takes the view out of its window and gives up the last reference to it.
class CViewRemover : public virtual Zelvo::Core::ICommand
{
public:
    explicit CViewRemover(NSView* view) : view(view) {}
    void Execute() override
    {
        [view removeFromSuperview];
        [view release];
        view = nil;
    }

private:
    NSView* view;
};

TEST_F(Menus, AChosenItemMayTakeAwayTheViewThePopupIsShownOver)
{
    NSView* child = [[NSView alloc] initWithFrame:NSMakeRect(10, 10, 120, 80)];
    [[window contentView] addSubview:child];
    IWidget* over = AdaptNative(child);
    ASSERT_NE(nullptr, over);
    CPopupMenu menu;
    CAction* remove = new CAction(new CViewRemover(child), 1);
    remove->GetActionInfo().SetName("Remove");
    menu.AddActionItem(remove, 1);
    EXPECT_EQ(0, TrackAndAct(menu, *over, over->GetScreenPosition(), [&] {
                  [Native(menu) performActionForItemAtIndex:0];
                  EndTracking(menu);
              }));
    EXPECT_EQ(0, [[[window contentView] subviews] count]);
}

// Answers every pop-up with a fixed path and keeps what it was shown.
class CAnsweringObserver : public IPopupMenuObserver
{
public:
    explicit CAnsweringObserver(std::vector<int> answer) : answer(std::move(answer))
    {
        SetPopupMenuObserver(this);
    }
    ~CAnsweringObserver() override { SetPopupMenuObserver(nullptr); }

    bool OnTrackPopup(const std::vector<CMenuItemRecord>& items, const C2DPoint& point, std::vector<int>& path) override
    {
        shown = items;
        shownAt = point;
        ++calls;
        path = answer;
        return true;
    }

    std::vector<int> answer;
    std::vector<CMenuItemRecord> shown;
    C2DPoint shownAt;
    int calls = 0;
};

TEST_F(Menus, AnObserverSeesThePopupAsShownAndChoosesInTheUsersPlace)
{
    int runs = 0;
    int deep = 0;
    CNamedAction off("Off", runs);
    off.SetEnabled(false);
    CMenu sub("More");
    sub.AddActionItem(new CNamedAction("Deep", deep), 1);
    CPopupMenu menu;
    menu.AddSubMenu(&sub, 0);
    menu.AddSeparator();
    menu.AddActionItem(new CNamedAction("On", runs), 1);
    menu.AddActionItem(&off, 0);
    menu.AddTextItem("Text");
    menu.CheckItem(2, true);

    CAnsweringObserver observer({0, 0});
    EXPECT_EQ(-1, menu.TrackPopup(*content, C2DPoint(31, 47)));
    EXPECT_EQ(1, deep) << "a choice inside a sub-menu runs there and the pop-up reports none";
    EXPECT_EQ(31, observer.shownAt.x);
    EXPECT_EQ(47, observer.shownAt.y);

    typedef CMenuItemRecord R;
    const struct
    {
        R::EKind kind;
        const char* text;
        bool enabled;
        bool checked;
    } expected[] = {
        {R::eSubMenuItem, "More", true, false}, {R::eSeparatorItem, "", false, false},
        {R::eActionItem, "On", true, true},     {R::eActionItem, "Off", false, false},
        {R::eTextItem, "Text", true, false},
    };
    ASSERT_EQ(5u, observer.shown.size());
    for (size_t i = 0; i < observer.shown.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].kind, observer.shown[i].kind);
        EXPECT_EQ(expected[i].text, observer.shown[i].text);
        EXPECT_EQ(expected[i].enabled, observer.shown[i].enabled);
        EXPECT_EQ(expected[i].checked, observer.shown[i].checked);
    }
    ASSERT_EQ(1u, observer.shown[0].subItems.size());
    EXPECT_EQ("Deep", observer.shown[0].subItems[0].text);

    // Answers that name nothing a user could click dismiss the menu.
    const std::vector<int> dismissals[] = {{}, {1}, {3}, {0}, {9}, {2, 0}, {0, 5}};
    for (const std::vector<int>& path : dismissals)
    {
        observer.answer = path;
        EXPECT_EQ(-1, menu.TrackPopup(*content, C2DPoint()));
    }
    EXPECT_EQ(0, runs);
    EXPECT_EQ(1, deep);

    observer.answer = {2};
    EXPECT_EQ(2, menu.TrackPopup(*content, C2DPoint()));
    EXPECT_EQ(1, runs);
    observer.answer = {4};
    EXPECT_EQ(4, menu.TrackPopup(*content, C2DPoint())) << "a text item is reported by its index";
    EXPECT_EQ(1 + 7 + 2, observer.calls) << "every pop-up is shown to the observer";
}

} // namespace

} // namespace MenusCocoaTests
