#pragma once

// A time link is a link (CaptureObjectLink.h) that does not copy the source's value into the
// target at once: wherever a plain link would write, it starts a glide that moves the target to
// the source's value over a set duration (250 ms at first), one step per tick of a timer (every
// 50 ms at first). A new start during a glide replaces it from where the target stands; a glide
// whose target already holds the end value stops without writing; a duration of 0 or less
// writes the end value at once, inside the source's notification. A glide in progress runs to
// its end even when the link is disabled or paused.
//
// Edit gestures: the begin is forwarded as by any link. The end of a gesture reaches the target
// when the glide running then ends, so that the host sees the whole glide inside the gesture;
// with no glide running it reaches the target at once.
//
// The tick is registered with the timer provider from construction to destruction; the provider
// must outlive the link, and its ticks must come on the thread that fires the source's events.
// Durations and periods come from model files: a negative duration counts as 0 and a period
// below 1 ms as 1 ms. The clock that times glides can be replaced (GetClock).

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/CaptureObjectLink.h"
#include "Zelvo/System/PreciseCPUWatch.h"
#include "Zelvo/System/TimerProvider.h"

namespace Zelvo {
namespace DataModel {

template <class Src, class Dst>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<Src, Dst>, public virtual Core::IRefreshTime
{
public:
    ~TCaptureObjectTimeLink() override { timerProvider.RemoveTimer(tickHandle, false); }

    void SetRefreshTime(int milliseconds) override
    {
        if (milliseconds < 1)
            milliseconds = 1;
        if (milliseconds == refreshTime)
            return;
        refreshTime = milliseconds;
        timerProvider.RemoveTimer(tickHandle, false);
        timerProvider.AddTimer(refreshTime, tickHandle);
    }
    int GetRefreshTime() override { return refreshTime; }

    // Takes effect from the next tick, also for a glide in progress.
    void SetDuration(int milliseconds) { duration = milliseconds > 0 ? milliseconds : 0.0; }
    double GetDuration() const { return duration; }

    bool IsGliding() const { return gliding; }
    // True only while a tick writes a glide step into the target, so that observers of the
    // target can tell the link's own writes from others.
    bool IsApplying() const { return applying; }

    System::CPreciseCPUWatch& GetClock() { return clock; }
    System::ITimerProvider& GetTimerProvider() { return timerProvider; }
    Core::ICommand& GetTickCommand() { return tickCommand; }

protected:
    TCaptureObjectTimeLink(System::ITimerProvider& provider, Src* source, Dst* target)
        : TBaseCaptureObjectLink<Src, Dst>(source, target),
          timerProvider(provider),
          tickCommand(this, &TCaptureObjectTimeLink::Tick),
          tickHandle(&tickCommand)
    {
        timerProvider.RemoveTimer(tickHandle, false);
        timerProvider.AddTimer(refreshTime, tickHandle);
    }

    // Records where a glide starts and ends; false when there is nothing to glide.
    virtual bool BeginTransition() = 0;
    // Writes the step at fraction (0 to 1) of the glide; false when the glide is over.
    virtual bool ApplyTransition(double fraction) = 0;

    void UpdateTarget() override
    {
        clock.Start();
        gliding = BeginTransition();
        if (!gliding)
            PassPendingEnd();
        else if (duration <= 0.0)
            Tick();
    }

    void OnSourceBeginCapture() override
    {
        TBaseCaptureObjectLink<Src, Dst>::OnSourceBeginCapture();
        endPending = false;
    }

    void OnSourceEndCapture() override
    {
        if (gliding)
            endPending = true;
        else if (this->IsTargetCaptured())
            this->EndTargetCapture();
    }

private:
    void Tick()
    {
        if (!gliding)
            return;
        double fraction = duration <= 0.0 ? 1.0 : clock.GetElapsedTime() / duration;
        if (fraction > 1.0)
            fraction = 1.0;
        if (!(fraction >= 0.0))
            fraction = 0.0;
        applying = true;
        const bool going = ApplyTransition(fraction);
        applying = false;
        if (fraction == 1.0 || !going)
        {
            gliding = false;
            PassPendingEnd();
        }
    }

    void PassPendingEnd()
    {
        if (!endPending)
            return;
        endPending = false;
        this->EndTargetCapture();
    }

    System::CPreciseCPUWatch clock;
    bool gliding = false;
    bool applying = false;
    bool endPending = false;
    System::ITimerProvider& timerProvider;
    double duration = 250.0;
    int refreshTime = 50;
    Core::TCommand<TCaptureObjectTimeLink> tickCommand;
    // The timer provider's handle of the embedded tick command.
    Core::ICommand* tickHandle;
};

} // namespace DataModel
} // namespace Zelvo
