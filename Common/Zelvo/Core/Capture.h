#pragma once

// The edit-gesture state of a value as stored values keep it: a captured flag and the
// begin-capture and end-capture events. A change of the flag is made before its event is
// notified, so listeners asking IsCaptured see the new state; a call that changes nothing
// notifies nothing, and calls are not counted: one EndCapture ends any number of BeginCapture.
// Destruction drops the listeners without notifying them, also while captured.
//
// CCaptureState leaves the changes to the class that embeds it (read-only values expose only
// IConstCapture); CCapture is the stand-alone, writable state that view models embed.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"

namespace Zelvo {
namespace Core {

class CCaptureState : public virtual IConstCapture
{
public:
    IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    IEventProvider& GetEndCaptureEvent() override { return endCapture; }
    bool IsCaptured() const override { return captured; }

protected:
    void DoBeginCapture()
    {
        if (captured)
            return;
        captured = true;
        beginCapture.Notify();
    }

    void DoEndCapture()
    {
        if (!captured)
            return;
        captured = false;
        endCapture.Notify();
    }

    // For values that report the gestures of their sources without taking the state themselves.
    void NotifyBeginCapture() const { beginCapture.Notify(); }
    void NotifyEndCapture() const { endCapture.Notify(); }

    // Leaves the captured state without notifying, for a value cut loose from its source.
    void DropCapture() { captured = false; }

private:
    CEventProvider beginCapture;
    CEventProvider endCapture;
    bool captured = false;
};

class CCapture : public CCaptureState, public virtual ICapture
{
public:
    void BeginCapture() override { DoBeginCapture(); }
    void EndCapture() override { DoEndCapture(); }
};

} // namespace Core
} // namespace Zelvo
