// The default native targets and the module's adapter list, without a display.

#include "Zelvo/GUI/DummyEvent.h"
#include "Zelvo/GUI/OSX/NativeHandlers.h"
#include "Zelvo/GUI/OSX/ObjectAdapterList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace DefaultHandlersTests {

namespace {

using namespace Zelvo::GUI;
using Zelvo::GUI::Private::CDummyEvent;

// Stands in for the window behind a default target and counts what is passed on to it. It keeps
// the address of the last event, not a copy, so tests can check that the very same event object
// arrived.
class CCountingOwner : public IWindowProc
{
public:
    void CallDefaultProc(const INativeEvent& event) override
    {
        ++calls;
        last = &event;
    }
    int calls = 0;
    const INativeEvent* last = nullptr;
};

// Is its own native event: it inherits the toolkit's event interface and the dummy event, and
// GetNativeEvent returns itself. With multiple bases the address of the native part can differ
// from that of the whole object, so tests compare against &event.GetNativeEvent().
class CMouseEvent : public IMouseEvent, public CDummyEvent
{
public:
    const INativeEvent& GetNativeEvent() const override { return *this; }
    Zelvo::Core::C2DPoint GetPosition() const override { return Zelvo::Core::C2DPoint(); }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }
};

class CWheelEvent : public IMouseWheelEvent, public CDummyEvent
{
public:
    const INativeEvent& GetNativeEvent() const override { return *this; }
    int GetDelta() const override { return 1; }
    bool IsModifierDown(int) const override { return false; }
};

class CKeyEvent : public IKeyEvent, public CDummyEvent
{
public:
    const INativeEvent& GetNativeEvent() const override { return *this; }
    EKeyCode GetKeyCode() const override { return eKeyCharacter; }
    char GetCharacter() const override { return 'a'; }
    bool IsModifierDown(int) const override { return false; }
    int GetRepeatCount() const override { return 1; }
};

class CCreateEvent : public IWindowCreateEvent, public CDummyEvent
{
public:
    const INativeEvent& GetNativeEvent() const override { return *this; }
};

TEST(DefaultMouseTarget, PassesClicksDragsAndTheWheelOnAndIgnoresTheRest)
{
    CCountingOwner owner;
    CNativeMouseTarget target(&owner);
    const CMouseEvent mouse;
    const CWheelEvent wheel;
    // Maps a handler's name to a call of it and to the number of calls the owner should then
    // receive. The lambdas capture nothing, which lets them convert to plain function pointers.
    // Note the less obvious rows: a hover is passed on, while a right click is not, although right
    // button down, up and double click are.
    const std::map<std::string, std::pair<void (*)(IMouseTarget&, const CMouseEvent&), int>> cases = {
        {"OnLeftButtonDown", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnLeftButtonDown(e); }, 1}},
        {"OnLeftButtonUp", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnLeftButtonUp(e); }, 1}},
        {"OnLeftClick", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnLeftClick(e); }, 1}},
        {"OnLeftDoubleClick", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnLeftDoubleClick(e); }, 1}},
        {"OnRightButtonDown", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnRightButtonDown(e); }, 1}},
        {"OnRightButtonUp", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnRightButtonUp(e); }, 1}},
        {"OnRightClick", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnRightClick(e); }, 0}},
        {"OnRightDoubleClick", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnRightDoubleClick(e); }, 1}},
        {"OnMouseEnter", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnMouseEnter(e); }, 0}},
        {"OnMouseMove", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnMouseMove(e); }, 0}},
        {"OnMouseHover", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnMouseHover(e); }, 1}},
        {"OnMouseLeave", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnMouseLeave(e); }, 0}},
        {"OnMouseDrag", {[](IMouseTarget& t, const CMouseEvent& e) { t.OnMouseDrag(e); }, 1}},
    };
    for (const auto& c : cases)
    {
        // One owner serves all cases, so its count keeps growing and each case is judged by the
        // difference it makes.
        const int before = owner.calls;
        c.second.first(target, mouse);
        EXPECT_EQ(c.second.second, owner.calls - before) << c.first;
    }
    target.OnMouseWheel(wheel);
    // After the loop the owner could at most hold the mouse event, so finding the wheel's address
    // here proves that the wheel call got through.
    EXPECT_EQ(&wheel.GetNativeEvent(), owner.last);
}

TEST(DefaultKeyboardTarget, AcceptsNoKeyAndPassesEveryCallOn)
{
    CCountingOwner owner;
    CNativeKeyboardTarget target(&owner);
    const CKeyEvent key;
    EXPECT_FALSE(target.AcceptsKey(key));
    // The refusal is the target's own answer; the owner is not asked.
    EXPECT_EQ(0, owner.calls);
    target.OnKeyDown(key);
    target.OnKeyUp(key);
    target.OnKeyPress(key);
    // The key event also serves as the plain event of the focus calls, so after the last of them
    // the owner must still hold this key's native event.
    target.OnFocusGained(key);
    target.OnFocusLost(key);
    EXPECT_EQ(5, owner.calls);
    EXPECT_EQ(&key.GetNativeEvent(), owner.last);
}

TEST(DefaultWidgetEventsHandler, AcceptsCreationAndPassesOnlyTheWindowMoveOn)
{
    CCountingOwner owner;
    CNativeWidgetEventsHandler handler(&owner);
    const CCreateEvent create;
    const CDummyEvent plain;
    EXPECT_TRUE(handler.OnCreate(create));
    handler.OnDestroy(plain);
    handler.OnGenericEvent(plain);
    EXPECT_EQ(0, owner.calls);
    handler.OnMovedToWindow(plain);
    handler.OnNativeEvent(plain);
    // The count was still 0 after creation, destruction and the generic event, so both calls come
    // from the window move and the native event.
    EXPECT_EQ(2, owner.calls);

    CNativeWidgetEventsHandler ownerless(nullptr); // nothing to pass on to: nothing happens
    ownerless.OnMovedToWindow(plain);
    EXPECT_TRUE(ownerless.OnCreate(create));
}

// An adapter that removes itself from its list when destroyed, as the widget adapters do.
class CAdapter : public IObjectAdapter
{
public:
    // The adapter enters itself in the list, so a test that calls Add again creates a second
    // entry. The list and both maps are held by reference and must outlive the adapter.
    CAdapter(CObjectAdapterList& list, std::map<const void*, int>& detached, std::map<const void*, int>& deleted)
        : list(list), detached(detached), deleted(deleted)
    {
        list.Add(this);
    }
    ~CAdapter() override
    {
        // Counted by address in a map outside the adapter, because the object is gone when the
        // test looks.
        ++deleted[this];
        // When the list itself deletes the adapter, this call comes back into the list in the
        // middle of its release, so Remove has to work at that moment too.
        list.Remove(this);
    }
    void Detach() override { ++detached[this]; }

private:
    CObjectAdapterList& list;
    std::map<const void*, int>& detached;
    std::map<const void*, int>& deleted;
};

TEST(ObjectAdapterList, AnAdapterAddedTwiceAndRemovedOnceLeavesNoEntry)
{
    CObjectAdapterList list;
    std::map<const void*, int> detached, deleted;
    CAdapter adapter(list, detached, deleted);
    CAdapter other(list, detached, deleted);
    list.Add(&adapter);
    EXPECT_EQ(2, list.GetCount(&adapter));
    // One Remove takes out both entries, the constructor's and the extra one, so the count for
    // this adapter goes from 2 to 0 and only the other adapter's entry remains.
    list.Remove(&adapter);
    EXPECT_EQ(0, list.GetCount(&adapter));
    EXPECT_EQ(1, list.GetCount());
    // Both adapters are on the stack and call Remove once more from their destructors, so removing
    // an absent adapter has to be harmless. The list is declared first and thus destroyed last.
    list.Remove(&other);
    EXPECT_EQ(0, list.GetCount());
}

TEST(ObjectAdapterList, ReleasingDetachesAndDeletesEachLiveAdapterOnce)
{
    // Declared outside the block so that the counts survive the list, whose end triggers the
    // release.
    std::map<const void*, int> detached, deleted;
    CAdapter* first = nullptr;
    CAdapter* second = nullptr;
    {
        CObjectAdapterList list;
        first = new CAdapter(list, detached, deleted);
        second = new CAdapter(list, detached, deleted);
        list.Add(first); // a duplicate entry must not delete it twice
        list.Add(nullptr);
        // Two entries from the constructors, the duplicate and the null one: null is stored and
        // counted as well.
        EXPECT_EQ(4, list.GetCount());
    } // the module unloads
    // Both adapters are deleted by now; their pointers serve only as map keys and must not be
    // dereferenced.
    EXPECT_EQ(1, detached[first]);
    EXPECT_EQ(1, detached[second]);
    EXPECT_EQ(1, deleted[first]);
    EXPECT_EQ(1, deleted[second]);
    // No third address appears, so the null and duplicate entries caused no further deletion.
    EXPECT_EQ(2u, deleted.size());
}

TEST(ObjectAdapterList, ReleaseAllEmptiesTheListForLaterAdapters)
{
    CObjectAdapterList list;
    std::map<const void*, int> detached, deleted;
    // No pointer is kept here: the constructor registers the adapter, and releasing the list is
    // what deletes it.
    new CAdapter(list, detached, deleted);
    list.ReleaseAll();
    EXPECT_EQ(0, list.GetCount());
    CAdapter later(list, detached, deleted);
    EXPECT_EQ(1, list.GetCount());
    // This adapter is on the stack, so it must be out of the list before the list releases, which
    // would delete it.
    list.Remove(&later);
}

} // namespace

} // namespace DefaultHandlersTests
