#pragma once

// The loops this module runs on the main thread while it waits for the user: pop-up menus being
// tracked and the modal runs of its windows, panels and alerts. Each registers itself while it is
// on the stack, so that code which must not take apart what such a loop is using can tell that it
// runs inside one (a post or a timer of the main thread runs there too) and put its work off until
// the last one has returned; and so that code which must not wait for the user (a host call that
// needs the main thread) can end them all as the user's cancel would: a menu chooses nothing, a
// window answers no Ok, a panel no path, an alert nothing. While one is on the stack the
// application's windows are drawn after each turn of the loop, whatever work the loop was
// started from.
//
// One rule holds for every loop of the module: while a refusal lives (CNestedLoopsRefusal, held by
// code of any thread that waits for the main thread), no loop starts; nor does one inside a loop
// that was ended. A loop about to start finds its record ended at once and does not run: a menu
// shows nothing and chooses nothing, a modal window answers a cancel, a panel no path, an alert
// is not shown (the box stays recorded, see MessageBoxes.h). Together with ending the loops
// already on the stack, this is how a waiting caller can be sure that no user keeps it waiting,
// however the user's clicks and its own call interleave: a loop either registered before the end
// reached the main thread, and is ended, or finds the refusal when it registers.
//
// Modal runs that are no records of ours end too. The application stops only its innermost modal
// run, and a run that other code starts inside one of ours (GNUstep's own question inside a panel,
// an alert of the host's) takes that stop; after it returns, ours would go on. So while a modal
// run of ours that was ended is on the stack, the innermost modal run is stopped again after each
// turn of the run loop (a stop reaches a run once; stopping a stopped one does nothing): whatever
// runs inside ours ends at its first turn, and ours once it is back in its own loop. A modal record
// is therefore made just before the runs it stands for and destroyed once they have returned, with
// no turn of the run loop in between. The save panel's questions (its own and GNUstep's whether to
// replace a file) run inside a record of their own (FileDialogs.mm), so that they are refused as
// any loop is.
//
// Main thread only, but for the refusals, IsInNestedLoop (false on other threads) and the ended
// event, which any thread may listen to. The header is plain C++.

#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace Core {
class ICommand;
}

namespace GUI {

// Made just before a loop starts and destroyed once it has returned; records nest as the loops do.
// A loop whose record is ended when it is made must not run (see the rule above).
class CNestedLoopRecord
{
public:
    // ender: ends a menu's tracking (the command stays its caller's); null for a modal run, which
    // ends by stopping the application's modal run.
    explicit CNestedLoopRecord(Core::ICommand* ender = nullptr);
    ~CNestedLoopRecord();
    CNestedLoopRecord(const CNestedLoopRecord&) = delete;
    CNestedLoopRecord& operator=(const CNestedLoopRecord&) = delete;

    // EndAllNestedLoops asked this loop to end, or it was refused when made.
    bool IsEnded() const { return ended; }
    // A modal run that has run (not refused): one the application's stop ends.
    bool IsModalRun() const { return ender == nullptr && !refused; }

private:
    friend void EndAllNestedLoops();

    Core::ICommand* ender;
    // Refused when made: the loop never ran, so there is nothing to stop.
    const bool refused;
    bool ended;
};

// While one lives no loop of the module starts. Any thread; objects nest and may overlap across
// threads. Whoever holds one and waits for the main thread also ends the loops already on the
// stack there (EndAllNestedLoops, posted to run inside them).
class CNestedLoopsRefusal
{
public:
    CNestedLoopsRefusal();
    ~CNestedLoopsRefusal();
    CNestedLoopsRefusal(const CNestedLoopsRefusal&) = delete;
    CNestedLoopsRefusal& operator=(const CNestedLoopsRefusal&) = delete;
};

// A loop of this module is on the stack; always false on other threads than the main one.
bool IsInNestedLoop();
// Ends every loop on the stack now: the menus at once, the innermost modal run at once (whoever
// started it) and each modal run around it as soon as the one inside has returned. A loop started
// afterwards inside one of them does not run; one started once they have all returned is not
// affected, unless a refusal lives.
void EndAllNestedLoops();
// Notified on the main thread whenever the last loop on the stack has returned (what called it
// goes on after the notification: listeners post what they put off).
Core::IEventProvider& GetNestedLoopsEndedEvent();
// Runs the command (then deletes it) on the main thread at the top level, once no loop is on the
// stack and what called the last one has returned too: for what a frame still inside a loop may
// use, which must outlive its owner (views a destroyed editor leaves behind). Posted at once when
// no loop is on the stack. Commands put off are deleted unrun when the module unloads.
void RunAfterNestedLoops(Core::ICommand* command);

} // namespace GUI
} // namespace Zelvo
