#include "Zelvo/GUI/OSX/WindowStacking.h"

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/FrameExtents.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <vector>

namespace Zelvo {
namespace GUI {

namespace {

NSWindow* AsWindowOf(id object)
{
    if (object == nil)
        return nil;
    if ([object isKindOfClass:[NSWindow class]])
        return object;
    if ([object isKindOfClass:[NSView class]])
        return [static_cast<NSView*>(object) window];
    // An NSAlert: its panel.
    if ([object respondsToSelector:@selector(window)])
    {
        id window = [object window];
        return [window isKindOfClass:[NSWindow class]] ? window : nil;
    }
    return nil;
}

NSWindow* WindowNumbered(long number)
{
    return number > 0 ? [NSApp windowWithWindowNumber:number] : nil;
}

// The owner may take the keyboard: it is shown and can, no other shown window of the application
// has it (the user went there), no window manager manages it (one gives the keyboard to the window
// below as a window closes, and a second hand at it races with its own), and no other application
// has it. Without a window manager the X input focus falls back to the root window as the window
// that had it goes, and GNUstep then takes the application for inactive: it takes the keyboard all
// the same.
bool MayTakeKeyboard(NSWindow* owner)
{
    if (owner == nil || ![owner isVisible] || ![owner canBecomeKeyWindow])
        return false;
    NSWindow* key = [NSApp keyWindow];
    if (key != nil && key != owner && [key isVisible])
        return false;
    void* display = OSXGUIUtils::GetXDisplay();
    if (OSXGUIUtils::IsManagedByWindowManager(display, OSXGUIUtils::GetXWindow(owner)))
        return false;
    return [NSApp isActive] || OSXGUIUtils::IsInputFocusOnNoWindow(display);
}

void TakeKeyboard(NSWindow* owner)
{
    // Inactive, the application would show its next modal window without giving it the keyboard.
    if (![NSApp isActive])
        [NSApp activateIgnoringOtherApps:YES];
    [owner makeKeyWindow];
}

void MakeTransient(NSWindow* window, NSWindow* owner)
{
    if (window == nil || owner == nil || window == owner || ![window isVisible])
        return;
    void* display = OSXGUIUtils::GetXDisplay();
    const unsigned long xWindow = OSXGUIUtils::GetXWindow(window);
    const unsigned long xOwner = OSXGUIUtils::GetXWindow(owner);
    if (display != nullptr && xWindow != 0 && xOwner != 0)
        OSXGUIUtils::SetTransientFor(display, xWindow, xOwner);
}

bool HasNoTitle(NSWindow* window)
{
    NSString* title = [window title];
    NSCharacterSet* blanks = [NSCharacterSet whitespaceAndNewlineCharacterSet];
    return title == nil || [[title stringByTrimmingCharactersInSet:blanks] length] == 0;
}

// The owner takes the keyboard when it may.
class CKeyboardBack : public Core::ICommand
{
public:
    explicit CKeyboardBack(long number) : number(number) {}
    void Execute() override
    {
        NSWindow* owner = WindowNumbered(number);
        if (MayTakeKeyboard(owner))
            TakeKeyboard(owner);
    }

private:
    const long number;
};

// Once the run has shown its window (an alert's panel exists only then): a post to the main thread,
// which runs at the first turn of that run's loop. It may come after the run: the window is then
// hidden and left alone.
class CKeepAboveOnceShown : public Core::ICommand
{
public:
    CKeepAboveOnceShown(id shown, long ownerNumber) : shown([shown retain]), ownerNumber(ownerNumber) {}
    ~CKeepAboveOnceShown() override { [shown release]; }
    CKeepAboveOnceShown(const CKeepAboveOnceShown&) = delete;
    CKeepAboveOnceShown& operator=(const CKeepAboveOnceShown&) = delete;

    void Execute() override { MakeTransient(AsWindowOf(shown), WindowNumbered(ownerNumber)); }

private:
    id const shown;
    const long ownerNumber;
};

// The runs on the stack, innermost first, and the one observer of the windows that become key
// while any is.
struct SRuns
{
    COpenedOverOwner* innermost = nullptr;
    id observer = nil;
};

SRuns& Runs()
{
    static SRuns runs;
    return runs;
}

void OnWindowBecameKey(id, SEL, id notification)
{
    if (COpenedOverOwner* run = Runs().innermost)
        run->OnWindowBecameKey([static_cast<NSNotification*>(notification) object]);
}

void AddObserverMembers(Class cls)
{
    AddObjCMethod(cls, @selector(windowBecameKey:), &OnWindowBecameKey);
}

// The windows of the application shown now.
std::vector<long> ShownWindowNumbers()
{
    std::vector<long> numbers;
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* window = [windows objectAtIndex:i];
        if ([window isVisible])
            numbers.push_back([window windowNumber]);
    }
    return numbers;
}

} // namespace

void KeepAboveOwner(void* window, void* owner)
{
    const System::CAutoreleasePool pool;
    MakeTransient(AsWindowOf(static_cast<id>(window)), AsWindowOf(static_cast<id>(owner)));
}

void GiveKeyboardBack(long ownerWindowNumber, bool closing)
{
    if (closing)
        GetMainThreadInvoker().InvokeAsync(new CKeyboardBack(ownerWindowNumber), true);
    else
        CKeyboardBack(ownerWindowNumber).Execute();
}

COpenedOverOwner::COpenedOverOwner(void* owner, void* shownObject)
    : ownerNumber(0), shown([static_cast<id>(shownObject) retain]), alreadyShown(ShownWindowNumbers()),
      outer(Runs().innermost)
{
    const System::CAutoreleasePool pool;
    NSWindow* ownerWindow = AsWindowOf(static_cast<id>(owner));
    for (NSWindow* candidate : {[NSApp keyWindow], [NSApp mainWindow]})
        if (ownerWindow == nil && candidate != ShownWindow())
            ownerWindow = candidate;
    if (ownerWindow != nil && ownerWindow != ShownWindow())
        ownerNumber = [ownerWindow windowNumber];
    SRuns& runs = Runs();
    runs.innermost = this;
    if (runs.observer == nil)
    {
        static const Class cls = GetOrCreateObjCClass("COpenedOverOwner_Observer", Nil, false, &AddObserverMembers);
        runs.observer = CreateObjCInstance(cls);
        [[NSNotificationCenter defaultCenter] addObserver:runs.observer
                                                 selector:@selector(windowBecameKey:)
                                                     name:NSWindowDidBecomeKeyNotification
                                                   object:nil];
    }
    if (shown != nullptr && ownerNumber != 0)
    {
        // Shown already (a dialog shown before its run), else once the run shows it.
        MakeTransient(AsWindowOf(static_cast<id>(shown)), ownerWindow);
        GetMainThreadInvoker().InvokeAsync(new CKeepAboveOnceShown(static_cast<id>(shown), ownerNumber), true);
    }
}

COpenedOverOwner::~COpenedOverOwner()
{
    SRuns& runs = Runs();
    runs.innermost = outer;
    if (runs.innermost == nullptr && runs.observer != nil)
    {
        [[NSNotificationCenter defaultCenter] removeObserver:runs.observer];
        [runs.observer release];
        runs.observer = nil;
    }
    // At once, so that a key struck as soon as the window has gone reaches the owner. The window
    // the run showed may still count as the application's key window: it lives on (retained here)
    // and is told that it resigned.
    GiveKeyboardBack(ownerNumber, false);
    [static_cast<id>(shown) release];
}

void* COpenedOverOwner::ShownWindow() const
{
    return AsWindowOf(static_cast<id>(shown));
}

void COpenedOverOwner::OnWindowBecameKey(void* window)
{
    NSWindow* opened = AsWindowOf(static_cast<id>(window));
    NSWindow* shownWindow = static_cast<NSWindow*>(ShownWindow());
    NSWindow* owner = WindowNumbered(ownerNumber);
    if (opened == nil || opened == owner)
        return;
    KeepFrameExtentsWhileHidden(opened);
    if (opened == shownWindow)
    {
        MakeTransient(opened, owner);
        return;
    }
    // What was on the screen before the run (the owner's own window coming back) stays as it is.
    if (shownWindow == nil
        || std::find(alreadyShown.begin(), alreadyShown.end(), [opened windowNumber]) != alreadyShown.end())
        return;
    // A question the kit asks over the window the run shows.
    if (HasNoTitle(opened) && !HasNoTitle(shownWindow))
        [opened setTitle:[shownWindow title]];
    MakeTransient(opened, shownWindow);
}

} // namespace GUI
} // namespace Zelvo
