#include "Zelvo/GUI/OSX/NestedLoops.h"

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"
#include "Zelvo/System/MTEventProvider.h"

#import <AppKit/NSApplication.h>
#import <AppKit/NSWindow.h>
#import <Foundation/NSArray.h>
#import <Foundation/NSRunLoop.h>
#import <Foundation/NSThread.h>
#import <Foundation/NSValue.h>

#include <algorithm>
#include <atomic>
#include <memory>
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

std::atomic<int>& Refusals()
{
    static std::atomic<int> refusals{0};
    return refusals;
}

// The commands put off until no loop is on the stack, and the post that runs them at the top level.
class CPutOff : public Core::ICommand
{
public:
    void Add(Core::ICommand* command)
    {
        commands.emplace_back(command);
        if (Records().empty())
            Post();
    }

    // Whenever the last loop has returned.
    void OnLoopsEnded()
    {
        if (!commands.empty())
            Post();
    }

    void Execute() override
    {
        posted = false;
        // A top-level post also runs where a loop starts: the loop's frames still use what waits.
        if (!Records().empty())
            return;
        std::vector<std::unique_ptr<Core::ICommand>> running;
        running.swap(commands);
        for (std::unique_ptr<Core::ICommand>& command : running)
            command->Execute();
    }

private:
    void Post()
    {
        if (posted)
            return;
        // Made on the main thread, bound to it: its posts run in the default mode only, once what
        // called the loops has returned to the run loop.
        static COSXThreadInvoker topLevel([NSThread mainThread], true);
        posted = topLevel.InvokeAsync(this, false);
    }

    std::vector<std::unique_ptr<Core::ICommand>> commands;
    bool posted = false;
};

CPutOff& PutOff()
{
    static CPutOff putOff;
    return putOff;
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
    : ender(ender), refused(Refusals().load() > 0), ended(refused)
{
    Records().push_back(this);
    // A refused loop does not run: nothing waits to be drawn for it.
    if (!refused)
    {
        ++drawerGeneration;
        ArmDrawer();
    }
}

CNestedLoopRecord::~CNestedLoopRecord()
{
    std::vector<CNestedLoopRecord*>& records = Records();
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
    if (records.empty())
    {
        EndedEvent().Notify();
        PutOff().OnLoopsEnded();
        return;
    }
    // The application stops only its innermost modal run: the next one ends now that this one
    // returned (a menu around it was ended at once).
    CNestedLoopRecord* next = records.back();
    if (next->ended && next->ender == nullptr && !next->refused)
        OSXGUIUtils::StopModalRun();
}

CNestedLoopsRefusal::CNestedLoopsRefusal()
{
    ++Refusals();
}

CNestedLoopsRefusal::~CNestedLoopsRefusal()
{
    --Refusals();
}

bool IsInNestedLoop()
{
    return [NSThread isMainThread] && !Records().empty();
}

void EndAllNestedLoops()
{
    std::vector<CNestedLoopRecord*>& records = Records();
    bool modalRunStopped = false;
    // Innermost first: a menu's ender only asks, a stop reaches the innermost modal run. A loop
    // ended before has been asked already.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
    {
        const bool endedBefore = (*record)->ended;
        (*record)->ended = true;
        if ((*record)->ender != nullptr)
        {
            if (!endedBefore)
                (*record)->ender->Execute();
        }
        else if (!modalRunStopped)
        {
            if (!endedBefore)
                OSXGUIUtils::StopModalRun();
            modalRunStopped = true;
        }
    }
}

Core::IEventProvider& GetNestedLoopsEndedEvent()
{
    return EndedEvent();
}

void RunAfterNestedLoops(Core::ICommand* command)
{
    if (command != nullptr)
        PutOff().Add(command);
}

} // namespace GUI
} // namespace Zelvo
