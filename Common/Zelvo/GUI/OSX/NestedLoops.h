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
// Main thread only, but for the ended event, which any thread may listen to. The header is plain
// C++.

#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace Core {
class ICommand;
}

namespace GUI {

// Made just before a loop starts and destroyed once it has returned; records nest as the loops do.
class CNestedLoopRecord
{
public:
    // ender: ends a menu's tracking (the command stays its caller's); null for a modal run, which
    // ends by stopping the application's modal run.
    explicit CNestedLoopRecord(Core::ICommand* ender = nullptr);
    ~CNestedLoopRecord();
    CNestedLoopRecord(const CNestedLoopRecord&) = delete;
    CNestedLoopRecord& operator=(const CNestedLoopRecord&) = delete;

    // EndAllNestedLoops asked this loop to end.
    bool IsEnded() const { return ended; }

private:
    friend void EndAllNestedLoops();

    Core::ICommand* ender;
    bool ended = false;
};

// A loop of this module is on the stack.
bool IsInNestedLoop();
// Ends every loop on the stack now: the menus at once, the innermost modal run at once and each
// modal run around it as soon as the one inside has returned. A loop started afterwards is not
// affected.
void EndAllNestedLoops();
// Notified on the main thread whenever the last loop on the stack has returned (what called it
// goes on after the notification: listeners post what they put off).
Core::IEventProvider& GetNestedLoopsEndedEvent();

} // namespace GUI
} // namespace Zelvo
