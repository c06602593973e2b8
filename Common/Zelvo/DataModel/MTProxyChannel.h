#pragma once

// The part every multi-thread proxy shares: the two threads it joins, the edit-gesture state it
// mirrors, its own events and the updates it posts. Each proxy embeds one channel.
//
// Threads. The source thread is the thread of the source object (reached through the source
// invoker), the consumer thread the one that reads the proxy (the consumer invoker). The proxy
// is made, used and destroyed on the consumer thread, and its own events fire only there.
// Waiting goes one way: the consumer waits for the source thread (connection, writes, gestures,
// disconnection, each run there while the consumer waits); the source thread only posts to the
// consumer and never waits for it.
//
// Postings. The source-side listeners post the proxy's update and the channel's capture-state
// command, each at most once at a time: while one waits, further changes only leave their values
// pending, which the waiting one takes. A posting is a small command of its own, handed to the
// invoker to delete, that refers to a cell shared by the proxy and its postings and freed by the
// last of them: a posting that runs after the proxy was destroyed finds the cell closed and does
// nothing, and one that the invoker drops unrun (a consumer queue cleared as its skin closes)
// lets go of the cell all the same.
//
// Gestures. The consumer's captured state follows the source's: the source thread records the
// source's state as pending and posts; the consumer applies it, notifying begin-capture exactly
// when its state turns true and end-capture when it turns false. A begin and an end on the
// source before the consumer runs thus notify nothing.
//
// When the source invoker cannot run a command (its thread is gone), the proxy stays
// unconnected: no listeners, the proxy's starting value, not captured.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/System/ThreadInvoker.h"

#include <atomic>

namespace Zelvo {
namespace DataModel {

class CMTProxyChannel
{
public:
    // update: the proxy's command applying a pending value; it runs on the consumer thread
    // only while the proxy lives.
    CMTProxyChannel(System::IThreadInvoker& consumer, System::IThreadInvoker& source, Core::ICommand& update);
    CMTProxyChannel(const CMTProxyChannel&) = delete;
    CMTProxyChannel& operator=(const CMTProxyChannel&) = delete;
    // Later runs of the queued postings do nothing. Disconnect first.
    ~CMTProxyChannel();

    // Consumer thread. On the source thread, while the caller waits: registers the gesture
    // listeners on capture and valueListener on valueChanged, runs readValue (which takes the
    // proxy's copy of the value) and takes the captured state. Then notifies begin-capture when
    // the source was captured. False when the source thread could not run it.
    bool Connect(Core::IConstCapture& capture, Core::IEventProvider& valueChanged, Core::ICommand& valueListener,
                 Core::ICommand& readValue);
    // Consumer thread: removes the three listeners on the source thread (here, when that thread
    // cannot run commands any more, so that the source never calls into a dead proxy).
    void Disconnect();

    // Source thread, when the source is about to go while the proxy lives on: removes the
    // listeners for good. The source is not touched again: later requests for the source thread
    // (writes, gestures, Disconnect) do nothing there.
    void DetachFromSource();

    // Consumer thread: runs function on the source thread and returns after it ran; false when
    // it could not run. The function may refer to the caller's locals. It is skipped once the
    // channel was detached from its source.
    template <class F>
    bool RunOnSource(F function)
    {
        auto unlessDetached = [this, &function] {
            if (!detached.load(std::memory_order_relaxed))
                function();
        };
        TFunctionCommand<decltype(unlessDetached)> command(unlessDetached);
        return RunCommandOnSource(command);
    }

    // Source thread: queues one run of the proxy's update.
    void PostUpdate();

    // Consumer thread, for writable proxies: moves the consumer's state at once (notifying only
    // a change), runs the source's operation on the source thread in every case, and makes sure
    // the state comes back to the source's if the source did not take the gesture.
    void BeginCapture(Core::ICapture& source);
    void EndCapture(Core::ICapture& source);

    Core::IEventProvider& GetValueChangedEvent() { return valueChanged; }
    Core::IEventProvider& GetBeginCaptureEvent() { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() { return endCapture; }
    bool IsCaptured() const { return captured.load(std::memory_order_relaxed); }
    void NotifyValueChanged() const { valueChanged.Notify(); }

private:
    template <class F>
    class TFunctionCommand : public Core::ICommand
    {
    public:
        explicit TFunctionCommand(F& function) : function(function) {}
        void Execute() override { function(); }

    private:
        F& function;
    };

    class CPostings;

    bool RunCommandOnSource(Core::ICommand& command);

    // Source thread.
    void OnSourceBeginCapture();
    void OnSourceEndCapture();
    // After a gesture the consumer started: the source may have refused it.
    void RefreshCaptureState();
    // Consumer thread, posted.
    void ApplyCaptureState();
    void AddListeners();
    void RemoveListeners();

    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    System::IThreadInvoker* source;
    // Written by the consumer thread (and by the connection while it waits), read by both.
    std::atomic<bool> captured;
    // Written by the source thread, read by both.
    std::atomic<bool> pendingCaptured;
    // Source thread only.
    std::atomic<bool> detached;
    Core::IConstCapture* sourceCapture;
    Core::IEventProvider* sourceValueChanged;
    Core::ICommand* valueListener;
    Core::TCommand<CMTProxyChannel> beginListener;
    Core::TCommand<CMTProxyChannel> endListener;
    Core::TCommand<CMTProxyChannel> captureStateCommand;
    CPostings* postings;
};

} // namespace DataModel
} // namespace Zelvo
