#include "Zelvo/GUI/OSX/CloseButton.h"

#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <objc/runtime.h>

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
    if (([window styleMask] & NSClosableWindowMask) != 0)
        return;
    static const Ivar styleMask = class_getInstanceVariable([NSWindow class], "_styleMask");
    if (styleMask == nullptr)
        return;
    *reinterpret_cast<NSUInteger*>(reinterpret_cast<char*>(window) + ivar_getOffset(styleMask)) |= NSClosableWindowMask;
}

// Once the window is on the screen: an X window made before the window was closable announces
// the request now (GNUstep has announced its own list on showing it).
class CAnnounceCloseRequest : public Core::ICommand
{
public:
    explicit CAnnounceCloseRequest(id object) : object([object retain]) {}
    ~CAnnounceCloseRequest() override { [object release]; }
    CAnnounceCloseRequest(const CAnnounceCloseRequest&) = delete;
    CAnnounceCloseRequest& operator=(const CAnnounceCloseRequest&) = delete;

    void Execute() override
    {
        NSWindow* window = WindowOf(object);
        if (window == nil)
            return;
        MakeClosable(window);
        OSXGUIUtils::AnnounceDeleteWindow(OSXGUIUtils::GetXDisplay(), OSXGUIUtils::GetXWindow(window));
    }

private:
    id const object;
};

} // namespace

void OfferCloseButtonForModalRun(void* object)
{
    const System::CAutoreleasePool pool;
    id offered = static_cast<id>(object);
    if (offered == nil)
        return;
    if (NSWindow* window = WindowOf(offered))
        MakeClosable(window);
    GetMainThreadInvoker().InvokeAsync(new CAnnounceCloseRequest(offered), true);
}

} // namespace GUI
} // namespace Zelvo
