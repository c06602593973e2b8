#include "Zelvo/GUI/OSX/NestedLoops.h"

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"
#include "Zelvo/System/MTEventProvider.h"

#import <AppKit/NSApplication.h>
#import <AppKit/NSWindow.h>
#import <Foundation/NSArray.h>
#import <Foundation/NSRunLoop.h>
#import <Foundation/NSValue.h>

#include <algorithm>
#include <vector>

namespace Zelvo {
namespace GUI {

namespace {

// Innermost last.
std::vector<CNestedLoopRecord*>& Records()
{
    static std::vector<CNestedLoopRecord*> records;
    return records;
}

System::CMTEventProvider& EndedEvent()
{
    static System::CMTEventProvider ended;
    return ended;
}

// The windows' drawing while a loop runs.
//
// GNUstep draws what its windows were asked to draw from one run-loop performer, which arms itself
// again each time it has run. The run loop takes every due performer out of every mode before it
// runs them one by one; when one of those (work posted to the main thread, such as the editor's
// menu opening) runs a loop of ours, the drawing performer taken out with it waits until that
// returns, and no window of the process is drawn meanwhile: a dialog would take the user's clicks
// and show none of them. So each loop arms a drawer of its own, in every mode a loop waits in,
// which draws the windows after each turn and arms itself again while a loop is on the stack.
// The generation retires the drawers of the loops before (one may sit in such a batch, to run once
// more when it comes free), so that a single one goes on.
unsigned long drawerGeneration = 0;
// After the work posted for the turn, as GNUstep's own drawing.
const NSUInteger kDrawerOrder = 600000;

void ArmDrawer();

// What GNUstep does for a window that waits to be drawn, with nothing on the screen until all of
// it is drawn.
void DrawWindows(id, SEL, id generation)
{
    const System::CAutoreleasePool pool;
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* window = [windows objectAtIndex:i];
        if (![window isVisible] || ![window isAutodisplay] || ![window viewsNeedDisplay])
            continue;
        [window disableFlushWindow];
        [window displayIfNeeded];
        [window enableFlushWindow];
        [window flushWindowIfNeeded];
    }
    if (IsInNestedLoop() && [generation unsignedLongValue] == drawerGeneration)
        ArmDrawer();
}

void AddDrawerMembers(Class cls)
{
    AddObjCMethod(cls, @selector(CNestedLoops_OnDrawWindows:), &DrawWindows);
}

void ArmDrawer()
{
    const System::CAutoreleasePool pool;
    static const id drawer = CreateObjCInstance(GetOrCreateObjCClass("CNestedLoops_WindowDrawer", Nil, false, &AddDrawerMembers));
    NSArray* modes = [NSArray arrayWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode, nil];
    [[NSRunLoop currentRunLoop] performSelector:@selector(CNestedLoops_OnDrawWindows:)
                                         target:drawer
                                       argument:[NSNumber numberWithUnsignedLong:drawerGeneration]
                                          order:kDrawerOrder
                                          modes:modes];
}

} // namespace

CNestedLoopRecord::CNestedLoopRecord(Core::ICommand* ender)
    : ender(ender)
{
    Records().push_back(this);
    ++drawerGeneration;
    ArmDrawer();
}

CNestedLoopRecord::~CNestedLoopRecord()
{
    std::vector<CNestedLoopRecord*>& records = Records();
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
    if (records.empty())
    {
        EndedEvent().Notify();
        return;
    }
    // The application stops only its innermost modal run: the next one ends now that this one
    // returned (a menu around it was ended at once).
    CNestedLoopRecord* next = records.back();
    if (next->ended && next->ender == nullptr)
        OSXGUIUtils::StopModalRun();
}

bool IsInNestedLoop()
{
    return !Records().empty();
}

void EndAllNestedLoops()
{
    std::vector<CNestedLoopRecord*>& records = Records();
    if (records.empty())
        return;
    bool modalRunStopped = false;
    // Innermost first: a menu's ender only asks, a stop reaches the innermost modal run.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
    {
        (*record)->ended = true;
        if ((*record)->ender != nullptr)
            (*record)->ender->Execute();
        else if (!modalRunStopped)
        {
            OSXGUIUtils::StopModalRun();
            modalRunStopped = true;
        }
    }
}

Core::IEventProvider& GetNestedLoopsEndedEvent()
{
    return EndedEvent();
}

} // namespace GUI
} // namespace Zelvo
