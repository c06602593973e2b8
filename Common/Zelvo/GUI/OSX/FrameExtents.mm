#include "Zelvo/GUI/OSX/FrameExtents.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <vector>

namespace Zelvo {
namespace GUI {

namespace {

struct SKeptWindow
{
    // Not retained: a window let go without closing is forgotten once another object (a window made
    // at its address) reports under another number.
    NSWindow* window;
    NSInteger number;
    long extents[4]; // as the window manager last set them, all 0 while none are known
};

// The windows kept, and the one observer of their notifications while any is.
struct SKept
{
    std::vector<SKeptWindow> windows;
    id observer = nil;
};

SKept& Kept()
{
    static SKept kept;
    return kept;
}

bool HasFrame(const long extents[4])
{
    return std::any_of(extents, extents + 4, [](long width) { return width != 0; });
}

void Forget(size_t index)
{
    SKept& kept = Kept();
    [[NSNotificationCenter defaultCenter] removeObserver:kept.observer name:nil object:kept.windows[index].window];
    kept.windows.erase(kept.windows.begin() + static_cast<std::ptrdiff_t>(index));
    if (kept.windows.empty())
    {
        [kept.observer release];
        kept.observer = nil;
    }
}

// Framed: the widths noted. Hidden and let go, the window manager having said it has no frame: the
// widths noted told again.
void Update(SKeptWindow& kept)
{
    void* display = OSXGUIUtils::GetXDisplay();
    const unsigned long xWindow = OSXGUIUtils::GetXWindow(kept.window);
    long extents[4] = {0, 0, 0, 0};
    const bool told = OSXGUIUtils::GetFrameExtents(display, xWindow, extents);
    if (OSXGUIUtils::IsManagedByWindowManager(display, xWindow))
    {
        // Framed without widths said: those noted before are no longer the frame's, and are not
        // told again.
        if (!told)
            std::fill_n(kept.extents, 4, 0L);
        else if (HasFrame(extents))
            std::copy_n(extents, 4, kept.extents);
    }
    else if (told && ![kept.window isVisible] && !HasFrame(extents) && HasFrame(kept.extents))
        OSXGUIUtils::SetFrameExtents(display, xWindow, kept.extents);
}

void OnWindowNotification(id, SEL, id notification)
{
    NSNotification* note = static_cast<NSNotification*>(notification);
    SKept& kept = Kept();
    for (size_t i = 0; i < kept.windows.size(); ++i)
        if (kept.windows[i].window == [note object])
        {
            if ([[note name] isEqualToString:NSWindowWillCloseNotification] || [kept.windows[i].window windowNumber] != kept.windows[i].number)
                Forget(i);
            else
                Update(kept.windows[i]);
            return;
        }
}

void AddObserverMembers(Class cls)
{
    AddObjCMethod(cls, @selector(windowNotified:), &OnWindowNotification);
}

} // namespace

void KeepFrameExtentsWhileHidden(void* window)
{
    const System::CAutoreleasePool pool;
    NSWindow* shown = AsWindow(window);
    if (shown == nil || OSXGUIUtils::GetXDisplay() == nullptr)
        return;
    SKept& kept = Kept();
    for (size_t i = 0; i < kept.windows.size(); ++i)
        if (kept.windows[i].window == shown)
        {
            if (kept.windows[i].number == [shown windowNumber])
                return;
            Forget(i);
            break;
        }
    if (kept.observer == nil)
    {
        static const Class cls = GetOrCreateObjCClass("CFrameExtents_Observer", Nil, false, &AddObserverMembers);
        kept.observer = CreateObjCInstance(cls);
    }
    kept.windows.push_back({shown, [shown windowNumber], {0, 0, 0, 0}});
    // GNUstep reports a move as it handles the window manager framing the window and putting it
    // back on the root window as it is hidden; a window framed where it was reports no move, but
    // is updated as the next events are handled while it shows.
    for (NSString* name : {NSWindowDidMoveNotification, NSWindowDidUpdateNotification, NSWindowWillCloseNotification})
        [[NSNotificationCenter defaultCenter] addObserver:kept.observer selector:@selector(windowNotified:) name:name object:shown];
}

} // namespace GUI
} // namespace Zelvo
