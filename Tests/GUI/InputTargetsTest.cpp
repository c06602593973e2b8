/*
 * Checks that the forwarding targets hand mouse, keyboard and widget events on to the target they
 * were built with, and what they answer when built with null. One recorder implements all three
 * target interfaces and turns each forwarded event into a line of text, so a single comparison
 * covers the calls, their order and the mouse positions. Further tests cover a mouse event with a
 * shifted position and the dummy native event that the fakes carry.
 */
#include "Zelvo/GUI/DummyEvent.h"
#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/TranslatedMouseEvent.h"
#include "Zelvo/GUI/WidgetEventsTarget.h"

#include "GUI/GUITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace InputTargetsTests {

using namespace GUITest;
using namespace Zelvo::GUI;

namespace {

// Writes every call, with the position of positional events, to a log.
class CRecordingTarget : public IMouseTarget, public IKeyboardTarget, public IWidgetEventsTarget
{
public:
    void OnLeftButtonDown(const IMouseEvent& e) override { Log("LeftButtonDown", e); }
    void OnLeftButtonUp(const IMouseEvent& e) override { Log("LeftButtonUp", e); }
    void OnLeftClick(const IMouseEvent& e) override { Log("LeftClick", e); }
    void OnLeftDoubleClick(const IMouseEvent& e) override { Log("LeftDoubleClick", e); }
    void OnRightButtonDown(const IMouseEvent& e) override { Log("RightButtonDown", e); }
    void OnRightButtonUp(const IMouseEvent& e) override { Log("RightButtonUp", e); }
    void OnRightClick(const IMouseEvent& e) override { Log("RightClick", e); }
    void OnRightDoubleClick(const IMouseEvent& e) override { Log("RightDoubleClick", e); }
    void OnMouseEnter(const IMouseEvent& e) override { Log("MouseEnter", e); }
    void OnMouseMove(const IMouseEvent& e) override { Log("MouseMove", e); }
    void OnMouseHover(const IMouseEvent& e) override { Log("MouseHover", e); }
    // Leaving arrives as a bare event without a position, so only the name is logged.
    void OnMouseLeave(const IEvent&) override { log.push_back("MouseLeave"); }
    void OnMouseDrag(const IMouseEvent& e) override { Log("MouseDrag", e); }
    void OnMouseWheel(const IMouseWheelEvent&) override { log.push_back("MouseWheel"); }

    // Builds a one-character string from the character, so that 'a' is logged as "KeyDown a".
    void OnKeyDown(const IKeyEvent& e) override { log.push_back("KeyDown " + std::string(1, e.GetCharacter())); }
    void OnKeyUp(const IKeyEvent&) override { log.push_back("KeyUp"); }
    void OnKeyPress(const IKeyEvent&) override { log.push_back("KeyPress"); }
    // A query and not an event, so it stays out of the log. Accepting only character keys gives
    // the tests both a true and a false answer to look for.
    bool AcceptsKey(const IKeyEvent& e) override { return e.GetKeyCode() == eKeyCharacter; }
    void OnFocusGained(const IEvent&) override { log.push_back("FocusGained"); }
    void OnFocusLost(const IEvent&) override { log.push_back("FocusLost"); }

    void OnSize(const ISizeEvent&) override { log.push_back("Size"); }
    void OnPosition(const IPositionEvent&) override { log.push_back("Position"); }
    void OnEnable(const IEnableEvent&) override { log.push_back("Enable"); }
    void OnGenericEvent(const IEvent&) override { log.push_back("Generic"); }
    bool OnCreate(const IWindowCreateEvent&) override { log.push_back("Create"); return acceptCreate; }
    void OnDestroy(const IEvent&) override { log.push_back("Destroy"); }
    void OnMovedToWindow(const IEvent&) override { log.push_back("MovedToWindow"); }

    std::vector<std::string> log;
    // False by default, the opposite of what a forwarding target without a recorder answers, so
    // the test can tell whose answer it got.
    bool acceptCreate = false;

private:
    void Log(const char* name, const IMouseEvent& e)
    {
        // A mouse move at (3, 4) becomes "MouseMove 3,4". Expected logs must match this format
        // exactly.
        log.push_back(std::string(name) + " " + std::to_string(e.GetPosition().x) + "," + std::to_string(e.GetPosition().y));
    }
};

// The size is fixed because the recorder logs only that the event came.
struct CFakeSizeEvent : ISizeEvent
{
    const INativeEvent& GetNativeEvent() const override { return native; }
    C2DPoint GetSize() const override { return C2DPoint(1, 1); }
    Private::CDummyEvent native;
};

struct CFakeCreateEvent : IWindowCreateEvent
{
    const INativeEvent& GetNativeEvent() const override { return native; }
    Private::CDummyEvent native;
};

// Sends one event of every mouse operation.
void SendMouse(IMouseTarget& target, const IMouseEvent& e, const IEvent& bare, const IMouseWheelEvent& wheel)
{
    // This order must match the expected list in the forwarding test, which compares the whole
    // log. A new mouse operation has to be added in both places.
    target.OnLeftButtonDown(e);
    target.OnLeftButtonUp(e);
    target.OnLeftClick(e);
    target.OnLeftDoubleClick(e);
    target.OnRightButtonDown(e);
    target.OnRightButtonUp(e);
    target.OnRightClick(e);
    target.OnRightDoubleClick(e);
    target.OnMouseEnter(e);
    target.OnMouseMove(e);
    target.OnMouseHover(e);
    target.OnMouseLeave(bare);
    target.OnMouseDrag(e);
    target.OnMouseWheel(wheel);
}

} // namespace

TEST(InputTargetsTest, ForwardingTargetsPassEveryCallOnAndDoNothingWithoutATarget)
{
    CRecordingTarget recorder;
    const CFakeMouseEvent mouse(C2DPoint(3, 4));
    const Private::CDummyEvent bare;
    const GUITest::CFakeWheelEvent wheel;
    // A character key and a key of another code, one for each answer of the recorder's AcceptsKey.
    const CFakeKeyEvent letter(eKeyCharacter, 'a'), escape(eKeyEscape, 27);

    CMouseTarget mouseTarget(&recorder);
    SendMouse(mouseTarget, mouse, bare, wheel);
    EXPECT_EQ((std::vector<std::string>{"LeftButtonDown 3,4", "LeftButtonUp 3,4", "LeftClick 3,4",
                                        "LeftDoubleClick 3,4", "RightButtonDown 3,4", "RightButtonUp 3,4",
                                        "RightClick 3,4", "RightDoubleClick 3,4", "MouseEnter 3,4", "MouseMove 3,4",
                                        "MouseHover 3,4", "MouseLeave", "MouseDrag 3,4", "MouseWheel"}),
              recorder.log);

    // Drops the mouse entries, since the same recorder now serves the keyboard target.
    recorder.log.clear();
    CKeyboardTarget keyboardTarget(&recorder);
    // Both answers are checked, so a target returning a constant would fail one of the two lines.
    EXPECT_TRUE(keyboardTarget.AcceptsKey(letter));
    EXPECT_FALSE(keyboardTarget.AcceptsKey(escape));
    keyboardTarget.OnKeyDown(letter);
    keyboardTarget.OnKeyUp(letter);
    keyboardTarget.OnKeyPress(letter);
    keyboardTarget.OnFocusGained(bare);
    keyboardTarget.OnFocusLost(bare);
    EXPECT_EQ((std::vector<std::string>{"KeyDown a", "KeyUp", "KeyPress", "FocusGained", "FocusLost"}), recorder.log);

    // Built on no target: calls are swallowed and keys are left to the platform.
    CMouseTarget noMouse(nullptr);
    // There is no log to compare here: the test passes if every mouse call returns without using
    // the null target.
    SendMouse(noMouse, mouse, bare, wheel);
    CKeyboardTarget noKeyboard(nullptr);
    EXPECT_FALSE(noKeyboard.AcceptsKey(letter));
    noKeyboard.OnKeyDown(letter);
    noKeyboard.OnFocusLost(bare);
}

TEST(InputTargetsTest, AControlTargetOverridesWhatItHandlesAndForwardsTheRest)
{
    // Shows the intended use of the forwarding base: inherit its constructor, override the events
    // the control handles and leave the others to the base.
    struct CClickCounter : CMouseTarget
    {
        using CMouseTarget::CMouseTarget;
        // Does not call the base, so the click stops here and never reaches the recorder.
        void OnLeftClick(const IMouseEvent&) override { ++clicks; }
        int clicks = 0;
    };
    CRecordingTarget recorder;
    CClickCounter control(&recorder);
    // The fake takes buttons as a bit mask, so the button's enumerator has to be shifted into
    // place.
    const CFakeMouseEvent mouse(C2DPoint(1, 2), 1 << eLeftButton);
    control.OnLeftButtonDown(mouse);
    control.OnLeftClick(mouse);
    EXPECT_EQ(1, control.clicks);
    // Only the press came through; a forwarded click would add a second entry.
    EXPECT_EQ((std::vector<std::string>{"LeftButtonDown 1,2"}), recorder.log);
}

TEST(InputTargetsTest, EventsTargetForwardsAndWithoutATargetAcceptsCreation)
{
    CRecordingTarget recorder;
    CWidgetEventsTarget forwarding(&recorder);
    const Private::CDummyEvent bare;
    const CFakeSizeEvent size;
    const CFakeCreateEvent create;
    forwarding.OnSize(size);
    forwarding.OnGenericEvent(bare);
    // The recorder refuses creation by default, so false proves that the answer is passed back and
    // not replaced by the target's own.
    EXPECT_FALSE(forwarding.OnCreate(create)); // the target's answer
    forwarding.OnDestroy(bare);
    forwarding.OnMovedToWindow(bare);
    EXPECT_EQ((std::vector<std::string>{"Size", "Generic", "Create", "Destroy", "MovedToWindow"}), recorder.log);

    CWidgetEventsTarget empty(nullptr);
    empty.OnSize(size);
    empty.OnDestroy(bare);
    // With nobody to ask, creation is accepted. A default of false would refuse it for a widget
    // that merely has no events target.
    EXPECT_TRUE(empty.OnCreate(create));
}

TEST(InputTargetsTest, TranslatedMouseEventMovesOnlyThePosition)
{
    // One button and one modifier are set, so the checks below can tell a forwarded state from a
    // constant answer.
    const CFakeMouseEvent source(C2DPoint(15, 25), 1 << eRightButton, 1 << eModifierShift);
    Private::CTranslatedMouseEvent translated(source);
    EXPECT_EQ(C2DPoint(15, 25), translated.GetPosition());
    // The offset is added to the source position: 15 - 10 = 5 and 25 - 20 = 5. Before this call
    // the position equals that of the source.
    translated.SetOffset(C2DPoint(-10, -20));
    EXPECT_EQ(C2DPoint(5, 5), translated.GetPosition());
    EXPECT_TRUE(translated.IsButtonDown(eRightButton));
    EXPECT_FALSE(translated.IsButtonDown(eLeftButton));
    EXPECT_TRUE(translated.IsAnyButtonDown());
    EXPECT_TRUE(translated.IsModifierDown(eModifierShift));
    EXPECT_FALSE(translated.IsModifierDown(eModifierOption));
    // Compares addresses, so the wrapper must hand out the source's own native event and not a
    // copy.
    EXPECT_EQ(&source.GetNativeEvent(), &translated.GetNativeEvent());

    // Through a forwarding target, as a light-widget host passes it into its tree.
    CRecordingTarget recorder;
    CMouseTarget target(&recorder);
    target.OnMouseMove(translated);
    // The recorder sees the shifted position, so the target passed on the wrapper itself and not
    // the event inside it.
    EXPECT_EQ((std::vector<std::string>{"MouseMove 5,5"}), recorder.log);
}

TEST(InputTargetsTest, DummyNativeEventAnswersNullAndCannotBePassedOn)
{
    const Private::CDummyEvent dummy;
    const INativeEvent& native = dummy.GetNativeEvent();
    EXPECT_EQ(nullptr, native.GetObject());
    EXPECT_EQ(nullptr, native.GetSelector());
    EXPECT_EQ(nullptr, native.GetNSEvent());
    EXPECT_EQ(nullptr, native.GetArgument());
    native.CallSuper(nullptr);
    int someClass = 0;
    // The pointer leads to a plain int, not a class, so the dummy must ignore it. Both calls pass
    // simply by returning.
    native.CallSuper(&someClass);
}

} // namespace InputTargetsTests
