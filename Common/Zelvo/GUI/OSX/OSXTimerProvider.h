#pragma once

// Periodic commands on a thread's run loop: one repeating run-loop timer per registered command,
// firing in the run loop's default mode (not during modal or event-tracking runs). Every native
// widget and window owns one, made on the thread that makes the widget.
//
// No lock: every call comes from the run loop's thread, where the commands run. A command may
// remove itself, or another, from inside its tick; with destroy, a command that removes itself is
// deleted while its Execute still runs and must not touch itself afterwards. A period of 0 or
// below makes a one-shot timer.

#include "Zelvo/System/TimerProvider.h"

#include <CoreFoundation/CFRunLoop.h>

#include <unordered_map>

namespace Zelvo {
namespace GUI {

class COSXTimerProvider : public System::ITimerProvider
{
public:
    // The calling thread's run loop.
    COSXTimerProvider();
    explicit COSXTimerProvider(CFRunLoopRef runLoop);
    COSXTimerProvider(const COSXTimerProvider&) = delete;
    COSXTimerProvider& operator=(const COSXTimerProvider&) = delete;
    // Stops every timer; the commands stay their owners'.
    ~COSXTimerProvider() override;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    // The interval of the command's timer in seconds; -1 when it has none.
    double GetTimerInterval(const Core::ICommand* command) const;

private:
    static void Callout(CFRunLoopTimerRef timer, void* info);

    CFRunLoopRef runLoop;
    std::unordered_map<Core::ICommand*, CFRunLoopTimerRef> timers;
};

} // namespace GUI
} // namespace Zelvo
