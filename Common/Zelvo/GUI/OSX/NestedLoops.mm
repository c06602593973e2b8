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

// The selector runs on the target, with the generation, at the next turn of the run loop in any
// mode a loop waits in.
void PerformAtNextTurn(id target, SEL selector, unsigned long generation, NSUInteger order)
{
    const System::CAutoreleasePool pool;
    NSArray* modes = [NSArray arrayWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode, nil];
    [[NSRunLoop currentRunLoop] performSelector:selector
                                         target:target
                                       argument:[NSNumber numberWithUnsignedLong:generation]
                                          order:order
                                          modes:modes];
}

void ArmDrawer()
{
    static const id drawer = CreateObjCInstance(GetOrCreateObjCClass("CNestedLoops_WindowDrawer", Nil, false, &AddDrawerMembers));
    PerformAtNextTurn(drawer, @selector(CNestedLoops_OnDrawWindows:), drawerGeneration, kDrawerOrder);
}

// The modal runs that are not ours.
//
// The application stops only its innermost modal run, and a run that someone else started inside
// one of ours (a question GNUstep's save panel asks, an alert of the host's) takes the stop meant
// for ours: once it has returned, ours would go on as if never ended. So while a run of ours that
// was ended is on the stack, a stopper stops the innermost modal run after each turn of the run
// loop, in every mode a loop waits in: whatever runs inside ours ends at its first turn, and ours
// as soon as it comes back to its loop. Stopping a run that is stopped already does nothing; the
// wake-up that a run waiting for events needs is posted once for each window newly stopped.
NSWindow* lastStopped = nil; // only compared
unsigned long stopperGeneration = 0;
// Before the drawer: a window that is being ended need not be drawn first.
const NSUInteger kStopperOrder = 500000;

// A run of ours that was ended is on the stack. A modal record is made just before the runs it
// stands for and destroyed once they have returned, with no turn of the run loop in between: while
// one that was ended is on the stack, the innermost modal run is inside what was ended.
bool IsEndedModalRunOnStack()
{
    for (const CNestedLoopRecord* record : Records())
        if (record->IsModalRun() && record->IsEnded())
            return true;
    return false;
}

// With the wake-up, whatever was stopped before.
void StopInnermostModalRun()
{
    OSXGUIUtils::StopModalRun();
    lastStopped = [NSApp modalWindow];
}

void ArmStopper();

void StopAfterTurn(id, SEL, id generation)
{
    if ([generation unsignedLongValue] != stopperGeneration)
        return;
    if (!IsEndedModalRunOnStack())
        return;
    NSWindow* modal = [NSApp modalWindow];
    if (modal != nil && modal != lastStopped)
        StopInnermostModalRun();
    else if (modal != nil)
        [NSApp stopModal];
    ArmStopper();
}

void AddStopperMembers(Class cls)
{
    AddObjCMethod(cls, @selector(CNestedLoops_OnStopAfterTurn:), &StopAfterTurn);
}

// A fresh one retires any armed before (which may wait in a batch of performers behind a loop).
void ArmStopper()
{
    static const id stopper = CreateObjCInstance(GetOrCreateObjCClass("CNestedLoops_Stopper", Nil, false, &AddStopperMembers));
    PerformAtNextTurn(stopper, @selector(CNestedLoops_OnStopAfterTurn:), ++stopperGeneration, kStopperOrder);
}

// Refused when made: loops are refused, or it would run inside one that was ended.
bool IsRefusedNow()
{
    if (Refusals().load() > 0)
        return true;
    for (const CNestedLoopRecord* record : Records())
        if (record->IsEnded())
            return true;
    return false;
}

} // namespace

CNestedLoopRecord::CNestedLoopRecord(Core::ICommand* ender)
    : ender(ender), refused(IsRefusedNow()), ended(refused)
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
        lastStopped = nil;
        EndedEvent().Notify();
        PutOff().OnLoopsEnded();
        return;
    }
    // The application stops only its innermost modal run: the next one ends now that this one
    // returned (a menu around it was ended at once).
    CNestedLoopRecord* next = records.back();
    if (next->ended && next->IsModalRun())
        StopInnermostModalRun();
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
    // Innermost first: a menu's ender only asks (a menu ended before has been asked already).
    for (auto record = records.rbegin(); record != records.rend(); ++record)
    {
        const bool endedBefore = (*record)->ended;
        (*record)->ended = true;
        if ((*record)->ender != nullptr && !endedBefore)
            (*record)->ender->Execute();
    }
    // The stop reaches the innermost modal run, ours or one started inside ours; the stopper ends
    // the rest as they come back to their loops.
    if (IsEndedModalRunOnStack())
    {
        StopInnermostModalRun();
        ArmStopper();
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
