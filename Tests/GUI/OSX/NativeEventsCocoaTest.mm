// Native events over synthetic NSEvents: key codes, characters, modifiers, wheel deltas, mouse
// positions, and the default targets that hand a message back to Cocoa.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/NativeHandlers.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"

// A superview that records the keys its subviews pass up the responder chain.
@interface ZelvoTestKeyRecorder : NSView
{
@public
    int keyDowns;
}
@end

@implementation ZelvoTestKeyRecorder
- (void)keyDown:(NSEvent*)event
{
    (void)event;
    ++keyDowns;
}
@end

namespace NativeEventsCocoaTests {

namespace {

using namespace Zelvo::GUI;
using namespace Zelvo::GUI::Private;
using CocoaTest::Characters;
using CocoaTest::KeyEvent;

class NativeEvents : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::StartApplication()) << "no display"; }

    Zelvo::System::CAutoreleasePool pool;
};

struct SKeyCase
{
    NSString* characters;
    NSString* unmodified;
    EKeyCode code;
    char character;
};

TEST_F(NativeEvents, KeyDownsGiveTheirCodeAndCharacter)
{
    const SKeyCase cases[] = {
        {@"a", @"a", eKeyCharacter, 'a'},
        {@"A", @"a", eKeyCharacter, 'A'},
        {Characters(0x0D), Characters(0x0D), eKeyReturn, 13},
        {@" ", @" ", eKeySpace, ' '},
        {Characters(0x1B), Characters(0x1B), eKeyEscape, 27},
        // Function keys carry no character: cut to 8 bits, End (0xF72B) would read as "+".
        {Characters(0xF700), Characters(0xF700), eKeyUp, -1},
        {Characters(0xF701), Characters(0xF701), eKeyDown, -1},
        {Characters(0xF702), Characters(0xF702), eKeyLeft, -1},
        {Characters(0xF703), Characters(0xF703), eKeyRight, -1},
        {Characters(0xF72C), Characters(0xF72C), eKeyPageUp, -1},
        {Characters(0xF72D), Characters(0xF72D), eKeyPageDown, -1},
        {Characters(0xF729), Characters(0xF729), eKeyHome, -1},
        {Characters(0xF72B), Characters(0xF72B), eKeyEnd, -1},
        {Characters(0xF735), Characters(0xF735), eKeyOption, -1},
        {Characters(0xF704), Characters(0xF704), eKeyNone, -1}, // F1
        {Characters(0xF728), Characters(0xF728), eKeyNone, -1}, // Delete
        {Characters(0xF736), Characters(0xF736), eKeyNone, -1},
        {Characters(0xF73C), Characters(0xF73C), eKeyNone, -1},
        {Characters(0xF8FF), Characters(0xF8FF), eKeyNone, -1},
        // Only ASCII is a character: U+012B (a key of its own on Latvian keyboards) is no "+".
        {Characters(0x012B), Characters(0x012B), eKeyCharacter, -1},
        {Characters(0x00E9), Characters(0x00E9), eKeyCharacter, -1},
        {Characters(0x001A), @"z", eKeyCharacter, 0x1A}, // Control-Z
        {@"ab", @"ab", eKeyNone, -1}, // a dead-key composition
        {@"", @"", eKeyNone, -1},
    };
    for (const SKeyCase& c : cases)
    {
        for (NSEventType type : {NSKeyDown, NSKeyUp})
        {
            const COSXNativeNSEvent native(nil, @selector(keyDown:), KeyEvent(type, c.characters, c.unmodified));
            const COSXKeyEvent event(native);
            EXPECT_EQ(c.code, event.GetKeyCode()) << [c.unmodified UTF8String];
            EXPECT_EQ(c.character, event.GetCharacter()) << [c.unmodified UTF8String];
            EXPECT_EQ(1, event.GetRepeatCount());
        }
    }
}

TEST_F(NativeEvents, FlagChangesGiveOptionBeforeShift)
{
    const struct
    {
        NSUInteger flags;
        EKeyCode code;
    } cases[] = {
        {NSAlternateKeyMask | NSShiftKeyMask, eKeyOption},
        {NSAlternateKeyMask, eKeyOption},
        {NSShiftKeyMask, eKeyShift},
        {NSControlKeyMask, eKeyNone},
        {0, eKeyNone},
    };
    for (const auto& c : cases)
    {
        const COSXNativeNSEvent native(nil, @selector(flagsChanged:), CocoaTest::FlagsEvent(c.flags));
        EXPECT_EQ(c.code, COSXKeyEvent(native).GetKeyCode()) << c.flags;
        EXPECT_EQ(-1, COSXKeyEvent(native).GetCharacter());
    }
}

TEST_F(NativeEvents, ModifiersAreReadFromTheEvent)
{
    const COSXNativeNSEvent native(nil, @selector(keyDown:),
                                   KeyEvent(NSKeyDown, @"a", @"a", NSAlternateKeyMask | NSControlKeyMask));
    const COSXKeyEvent event(native);
    EXPECT_TRUE(event.IsModifierDown(eModifierOption));
    EXPECT_FALSE(event.IsModifierDown(eModifierShift));
    EXPECT_TRUE(event.IsModifierDown(eModifierControl));
    EXPECT_FALSE(event.IsModifierDown(3));
    EXPECT_FALSE(event.IsModifierDown(-1));

    const COSXNativeNSEvent none(nil, @selector(keyDown:), nil);
    EXPECT_FALSE(COSXKeyEvent(none).IsModifierDown(eModifierOption));
    EXPECT_EQ(eKeyNone, COSXKeyEvent(none).GetKeyCode());
    EXPECT_EQ(-1, COSXKeyEvent(none).GetCharacter());
    // A mouse event is no key.
    const COSXNativeNSEvent mouse(nil, @selector(mouseDown:), CocoaTest::MouseEvent(NSLeftMouseDown, NSMakePoint(1, 1)));
    EXPECT_EQ(eKeyNone, COSXKeyEvent(mouse).GetKeyCode());
    EXPECT_EQ(-1, COSXKeyEvent(mouse).GetCharacter());
}

// Shift that typed the character is not reported: "+" is Shift and "=" on most keyboards, and a
// "+" steps as far as a "-". On the numeric keypad Shift types nothing, and is reported.
TEST_F(NativeEvents, ShiftCountsForACharacterKeyOnlyWhereItDoesNotTypeIt)
{
    const struct
    {
        NSString* characters;
        NSUInteger flags;
        bool shift;
    } cases[] = {
        {@"+", NSShiftKeyMask, false},
        {@"D", NSShiftKeyMask, false},
        {@"+", NSShiftKeyMask | NSNumericPadKeyMask, true},
        {@"-", 0, false},
        {Characters(0xF700), NSShiftKeyMask | NSFunctionKeyMask, true}, // Shift-Up
        {Characters(0xF72B), NSShiftKeyMask | NSFunctionKeyMask, true}, // Shift-End
    };
    for (const auto& c : cases)
    {
        const COSXNativeNSEvent native(nil, @selector(keyDown:), KeyEvent(NSKeyDown, c.characters, c.characters, c.flags));
        EXPECT_EQ(c.shift, COSXKeyEvent(native).IsModifierDown(eModifierShift)) << [c.characters UTF8String];
    }
}

TEST_F(NativeEvents, WheelDeltasAreTruncatedTowardZero)
{
    const struct
    {
        double deltaY;
        int delta;
    } cases[] = {{2.7, 2}, {-0.5, 0}, {0.9, 0}, {-2.7, -2}, {1e30, INT_MAX}};
    for (const auto& c : cases)
    {
        const COSXNativeNSEvent native(nil, @selector(scrollWheel:), CocoaTest::WheelEvent(c.deltaY));
        EXPECT_EQ(c.delta, COSXMouseWheelEvent(native).GetDelta()) << c.deltaY;
    }
}

TEST_F(NativeEvents, MousePositionsAreInTheViewsTopLeftCoordinates)
{
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(0, 0, 200, 100)
                                                   styleMask:NSBorderlessWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:YES];
    NSView* plain = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 200, 100)];
    NSView* flipped = [[GetFlippedViewClass([NSView class]) alloc] initWithFrame:NSMakeRect(0, 0, 200, 100)];
    [[window contentView] addSubview:plain];
    [[window contentView] addSubview:flipped];
    const struct
    {
        NSView* view;
        NSPoint inWindow;
        Zelvo::Core::C2DPoint expected;
    } cases[] = {
        {plain, NSMakePoint(10, 0), {10, 99}},
        {plain, NSMakePoint(10.7, 99.5), {10, 0}},
        {plain, NSMakePoint(0, 50), {0, 49}},
        {flipped, NSMakePoint(10.7, 20.2), {10, 79}}, // flipped: y counts from the top already
    };
    for (const auto& c : cases)
    {
        const COSXNativeNSEvent native(c.view, @selector(mouseDown:), CocoaTest::MouseEvent(NSLeftMouseDown, c.inWindow));
        const COSXMouseEvent event(native, true, false, false);
        const Zelvo::Core::C2DPoint position = event.GetPosition();
        EXPECT_EQ(c.expected.x, position.x) << c.inWindow.x << "," << c.inWindow.y;
        EXPECT_EQ(c.expected.y, position.y) << c.inWindow.x << "," << c.inWindow.y;
    }
    // Not a view, or no event: (0, 0).
    const COSXNativeNSEvent notAView(window, @selector(mouseDown:), CocoaTest::MouseEvent(NSLeftMouseDown, NSMakePoint(5, 5)));
    EXPECT_EQ(0, COSXMouseEvent(notAView, true, false, false).GetPosition().y);
    const COSXNativeNSEvent noEvent(plain, @selector(mouseDown:), nil);
    EXPECT_EQ(0, COSXMouseEvent(noEvent, true, false, false).GetPosition().x);
    [plain release];
    [flipped release];
    [window release];
}

TEST_F(NativeEvents, ButtonsComeFromTheWidgetsOwnState)
{
    const COSXNativeNSEvent native(nil, @selector(mouseDown:), CocoaTest::MouseEvent(NSRightMouseDown, NSMakePoint(0, 0)));
    const COSXMouseEvent right(native, false, false, true);
    EXPECT_FALSE(right.IsButtonDown(eLeftButton));
    EXPECT_TRUE(right.IsButtonDown(eRightButton));
    EXPECT_FALSE(right.IsButtonDown(eMiddleButton));
    EXPECT_FALSE(right.IsButtonDown(3));
    EXPECT_TRUE(right.IsAnyButtonDown());
    EXPECT_FALSE(COSXMouseEvent(native, false, false, false).IsAnyButtonDown());
    const COSXNativeNSEvent none(nil, @selector(mouseDown:), nil);
    EXPECT_FALSE(COSXMouseEvent(none, true, true, true).IsAnyButtonDown());
}

TEST_F(NativeEvents, EventsTheToolkitMadeUpHaveNoNativeSide)
{
    const COSXNativeNSEvent native(nil, @selector(flagsChanged:), CocoaTest::FlagsEvent(NSShiftKeyMask));
    const COSXModifierKeyEvent modifier(native, eKeyShift);
    const COSXSizeEvent size(Zelvo::Core::C2DPoint(30, 40));
    const COSXPositionEvent position(NSMakePoint(3.9, -2.5));
    const COSXOpenEvent open(Zelvo::Core::C2DRectangle(1, 2, 3, 4));
    for (const IEvent* event : std::initializer_list<const IEvent*>{&modifier, &size, &position, &open})
    {
        const INativeEvent& inner = event->GetNativeEvent();
        EXPECT_EQ(nullptr, inner.GetObject());
        EXPECT_EQ(nullptr, inner.GetSelector());
        EXPECT_EQ(nullptr, inner.GetNSEvent());
        inner.CallSuper([NSView class]); // does nothing
    }
    EXPECT_EQ(eKeyShift, modifier.GetKeyCode());
    EXPECT_EQ(-1, modifier.GetCharacter());
    EXPECT_TRUE(modifier.IsModifierDown(eModifierShift));
    EXPECT_EQ(40, size.GetSize().y);
    EXPECT_EQ(3, position.GetPosition().x);
    EXPECT_EQ(-2, position.GetPosition().y);
    EXPECT_EQ(4, open.GetRect().height);

    const COSXNativeBoolEvent enable(nil, @selector(setEnabled:), true);
    EXPECT_TRUE(COSXEnableEvent(enable).IsEnabled());
    EXPECT_EQ(&enable.GetNativeEvent(), &COSXEnableEvent(enable).GetNativeEvent());
}

TEST_F(NativeEvents, CallSuperSendsOnlyWhatTheClassImplements)
{
    NSView* view = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)];
    const COSXNativeBoolReturnEvent unknown(view, @selector(hvdExtShouldNotMoveWhileResize));
    unknown.CallSuper([NSView class]);
    EXPECT_EQ(NO, unknown.GetResult());
    const COSXNativeBoolReturnEvent noClass(view, @selector(acceptsFirstResponder));
    noClass.CallSuper(nullptr);
    EXPECT_EQ(NO, noClass.GetResult());
    const COSXNativeHitTestEvent hit(view, @selector(hitTest:), NSMakePoint(5, 5));
    hit.CallSuper([NSView class]);
    EXPECT_EQ(view, hit.GetResult());
    EXPECT_EQ(5.0, static_cast<const NSPoint*>(hit.GetArgument())->x);
    const COSXNativeNSEvent noEvent(view, @selector(keyDown:), nil);
    noEvent.CallSuper([NSView class]); // no NSEvent: nothing sent
    [view release];
}


// The owner a default target hands messages back to: Cocoa's implementation above the toolkit
// view's class.
class CViewOwner : public IWindowProc
{
public:
    void CallDefaultProc(const INativeEvent& event) override
    {
        ++calls;
        id object = static_cast<id>(event.GetObject());
        event.CallSuper(object != nil ? [object superclass] : Nil);
    }
    int calls = 0;
};

class CRecordingKeys : public CKeyboardTarget
{
public:
    CRecordingKeys() : CKeyboardTarget(nullptr) {}
    void OnKeyDown(const IKeyEvent&) override { ++keyDowns; }
    int keyDowns = 0;
};

IKeyboardTarget* keyboardTarget = nullptr;

// keyDown: of a toolkit view: offered to its keyboard target, else left to Cocoa.
void ToolkitKeyDown(id self, SEL selector, id argument)
{
    const COSXNativeNSEvent native(self, selector, argument);
    const COSXKeyEvent event(native);
    if (keyboardTarget->AcceptsKey(event))
        keyboardTarget->OnKeyDown(event);
    else
        native.CallSuper([self superclass]);
}

void AddKeyViewMembers(Class cls)
{
    AddObjCMethod(cls, @selector(keyDown:), &ToolkitKeyDown);
}

TEST_F(NativeEvents, AKeyOnADefaultTargetReachesNSViewsOwnHandling)
{
    ZelvoTestKeyRecorder* parent = [[ZelvoTestKeyRecorder alloc] initWithFrame:NSMakeRect(0, 0, 100, 100)];
    Class cls = GetOrCreateObjCClass("KeyView", [NSView class], true, &AddKeyViewMembers);
    NSView* view = [[cls alloc] initWithFrame:NSMakeRect(0, 0, 50, 50)];
    [parent addSubview:view];

    CViewOwner owner;
    CNativeKeyboardTarget defaults(&owner);
    CRecordingKeys recording;
    keyboardTarget = &defaults;
    [view keyDown:KeyEvent(NSKeyDown, @"a", @"a")];
    EXPECT_EQ(1, parent->keyDowns); // NSView's keyDown: passes it up the responder chain

    keyboardTarget = &recording; // accepts nothing either: a CKeyboardTarget without a target
    [view keyDown:KeyEvent(NSKeyDown, @"b", @"b")];
    EXPECT_EQ(2, parent->keyDowns);
    EXPECT_EQ(0, recording.keyDowns);

    // The default target's own operations forward too, through the owner.
    const COSXNativeNSEvent native(view, @selector(keyDown:), KeyEvent(NSKeyDown, @"c", @"c"));
    defaults.OnKeyDown(COSXKeyEvent(native));
    EXPECT_EQ(1, owner.calls);
    EXPECT_EQ(3, parent->keyDowns);
    keyboardTarget = nullptr;
    [view release];
    [parent release];
}

} // namespace

} // namespace NativeEventsCocoaTests
