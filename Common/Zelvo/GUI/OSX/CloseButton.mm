#include "Zelvo/GUI/OSX/CloseButton.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

namespace Zelvo {
namespace GUI {

namespace {

NSWindow* WindowOf(id object)
{
    if ([object isKindOfClass:[NSWindow class]])
        return object;
    if ([object respondsToSelector:@selector(window)])
    {
        id window = [object window];
        return [window isKindOfClass:[NSWindow class]] ? window : nil;
    }
    return nil;
}

// GNUstep has no setStyleMask:. Its back end reads the window's own variable when it makes the X
// window (and the close request is announced from then on); performClose: reads it at each close.
void MakeClosable(NSWindow* window)
{
    if (window == nil || ([window styleMask] & NSClosableWindowMask) != 0)
        return;
    static const Ivar styleMask = class_getInstanceVariable([NSWindow class], "_styleMask");
    if (styleMask == nullptr)
        return;
    NSUInteger* style = reinterpret_cast<NSUInteger*>(reinterpret_cast<char*>(window) + ivar_getOffset(styleMask));
    *style |= NSClosableWindowMask;
}

// A window on the screen made closable: its X window, made before, announces the request now.
void OfferCloseButton(NSWindow* window)
{
    if (window == nil)
        return;
    MakeClosable(window);
    OSXGUIUtils::AnnounceDeleteWindow(OSXGUIUtils::GetXDisplay(), OSXGUIUtils::GetXWindow(window));
}

// Once the run has shown the window (GNUstep has announced its own list on showing it).
class COfferOnceShown : public Core::ICommand
{
public:
    explicit COfferOnceShown(id shown) : shown([shown retain]) {}
    ~COfferOnceShown() override { [shown release]; }
    COfferOnceShown(const COfferOnceShown&) = delete;
    COfferOnceShown& operator=(const COfferOnceShown&) = delete;

    void Execute() override { OfferCloseButton(WindowOf(shown)); }

private:
    id const shown;
};

void OnWindowBecameKey(id, SEL, id notification)
{
    OfferCloseButton(WindowOf([static_cast<NSNotification*>(notification) object]));
}

void AddObserverMembers(Class cls)
{
    AddObjCMethod(cls, @selector(windowBecameKey:), &OnWindowBecameKey);
}

} // namespace

CCloseButtonsOffered::CCloseButtonsOffered(void* shown)
{
    const System::CAutoreleasePool pool;
    id offered = static_cast<id>(shown);
    if (offered != nil)
    {
        MakeClosable(WindowOf(offered));
        GetMainThreadInvoker().InvokeAsync(new COfferOnceShown(offered), true);
    }
    static const Class cls = GetOrCreateObjCClass("CCloseButtonsOffered_Observer", Nil, false, &AddObserverMembers);
    id watcher = CreateObjCInstance(cls);
    [[NSNotificationCenter defaultCenter] addObserver:watcher
                                             selector:@selector(windowBecameKey:)
                                                 name:NSWindowDidBecomeKeyNotification
                                               object:nil];
    observer = watcher;
}

CCloseButtonsOffered::~CCloseButtonsOffered()
{
    id watcher = static_cast<id>(observer);
    [[NSNotificationCenter defaultCenter] removeObserver:watcher];
    [watcher release];
}

} // namespace GUI
} // namespace Zelvo
