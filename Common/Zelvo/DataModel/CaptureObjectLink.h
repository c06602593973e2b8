#pragma once

// Links make one capture object follow another: whenever the source reports a new value, the
// link writes it (or something derived from it) into the target, and the source's edit gestures
// are repeated on the target. The skin model creates links with nothing connected, names their
// source and target by id once the whole model is read, enables them, and disconnects them all
// before it destroys any object.
//
// TBaseCaptureObjectLink is what every one-source link shares: source and target (neither
// owned; both must outlive the link or be dropped by Disconnect first), the enabled and paused
// states, and the trigger-on-modify rule. What is written into the target is the derived class's
// UpdateTarget. Rules:
//   - a link is created disabled and running; while disabled, paused, or missing its source or
//     target, it writes nothing and forwards no gesture;
//   - enabling copies the source's value at once and forwards a gesture in progress on the
//     source (begin first); disabling ends a gesture the link forwarded to its target;
//   - with trigger on modify the link writes only because its source reported a change, never on
//     its own initiative (enabling, resuming, a new target, a changed setting);
//   - resuming from a pause re-applies the enable transition without the enabled-changed event;
//   - Disconnect drops the target first, then the source (a gesture forwarded to the target
//     stays open), and keeps the enabled flag, so re-connecting needs no re-enabling.
// Links take no lock: everything runs on the thread that changes the source. They have no guard
// against cycles of their own; a cycle of links settles because event providers do not call a
// listener that is still running and capture objects notify only real changes.
//
// TCaptureObjectLink writes the source's value unchanged: the target stores its own copy of a
// text or a function.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/DisconnectAndPause.h"

namespace Zelvo {
namespace DataModel {

// Src is a read-only capture object interface (TIConstCaptureObject), Dst a writable one
// (TICaptureObject); their value types may differ.
template <class Src, class Dst>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

    // Leaves the source's events and ends a gesture forwarded to a target that is still set.
    ~TBaseCaptureObjectLink() override
    {
        SetSource(nullptr);
        ApplyEnabled(false);
    }

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }

    void SetEnabled(bool enable) override
    {
        if (enable == enabled)
            return;
        ApplyEnabled(enable);
        enabledChanged.Notify();
    }

    void Pause(bool pause) override
    {
        if (pause == paused)
            return;
        paused = pause;
        if (!paused && enabled)
        {
            ApplyEnabled(false);
            ApplyEnabled(true);
        }
    }

    void Disconnect() override
    {
        target = nullptr;
        OnTargetChanged();
        SetSource(nullptr);
    }

    // Null detaches. The link is disabled around the change and re-enabled as it was, so a new
    // source's value is copied at once and its gesture in progress is forwarded.
    void SetSource(Src* newSource)
    {
        const bool wasEnabled = enabled;
        SetEnabled(false);
        if (source != nullptr)
        {
            source->GetValueChangedEvent().RemoveListener(&valueListener);
            source->GetBeginCaptureEvent().RemoveListener(&beginListener);
            source->GetEndCaptureEvent().RemoveListener(&endListener);
        }
        source = newSource;
        if (source != nullptr)
        {
            source->GetValueChangedEvent().AddListener(&valueListener);
            source->GetBeginCaptureEvent().AddListener(&beginListener);
            source->GetEndCaptureEvent().AddListener(&endListener);
        }
        OnSourceChanged();
        SetEnabled(wasEnabled);
    }

    // Null detaches. The previous target is told nothing: a gesture forwarded to it stays open.
    void SetTarget(Dst* newTarget)
    {
        target = newTarget;
        OnTargetChanged();
        if (!triggerOnModify && target != nullptr)
            OnSourceValueChanged();
    }

    Src* GetSource() const { return source; }
    Dst* GetTarget() const { return target; }

    void SetTriggerOnModify(bool onModify) { triggerOnModify = onModify; }
    bool IsTriggerOnModify() const { return triggerOnModify; }

protected:
    TBaseCaptureObjectLink(Src* initialSource, Dst* initialTarget)
        : valueListener(this, &TBaseCaptureObjectLink::OnSourceValueChanged),
          beginListener(this, &TBaseCaptureObjectLink::OnSourceBeginCapture),
          endListener(this, &TBaseCaptureObjectLink::OnSourceEndCapture)
    {
        // Disabled: neither step writes the target.
        SetSource(initialSource);
        target = initialTarget;
        OnTargetChanged();
    }

    // Writes the target from the source; called only while enabled and running, and by settings
    // of derived links.
    virtual void UpdateTarget() = 0;
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnSourceChanged() {}
    virtual void OnTargetChanged() {}

    virtual void OnSourceBeginCapture()
    {
        if (!IsForwarding())
            return;
        targetCaptured = true;
        target->BeginCapture();
    }

    virtual void OnSourceValueChanged()
    {
        if (!paused && enabled)
            UpdateTarget();
    }

    virtual void OnSourceEndCapture()
    {
        if (IsForwarding())
            EndTargetCapture();
    }

    // Whether the target is in a gesture the link began on it.
    bool IsTargetCaptured() const { return targetCaptured; }

    // Ends the target's gesture now, whatever the enabled and paused states, for links that
    // pass the end of a gesture on later than it happened.
    void EndTargetCapture()
    {
        targetCaptured = false;
        if (target != nullptr)
            target->EndCapture();
    }

private:
    bool IsForwarding() const { return !paused && enabled && target != nullptr; }

    void ApplyEnabled(bool enable)
    {
        if (source == nullptr)
        {
            enabled = enable;
            return;
        }
        if (!enable)
        {
            // Still enabled here, so the target receives the end of the gesture it was given.
            if (targetCaptured)
                OnSourceEndCapture();
            enabled = false;
            OnDisabled();
            return;
        }
        if (enabled)
            return;
        enabled = true;
        if (source->IsCaptured())
            OnSourceBeginCapture();
        OnEnabled();
        if (!triggerOnModify)
            OnSourceValueChanged();
    }

    Src* source = nullptr;
    Dst* target = nullptr;
    bool triggerOnModify = false;
    bool targetCaptured = false;
    Core::TCommand<TBaseCaptureObjectLink> valueListener;
    Core::TCommand<TBaseCaptureObjectLink> beginListener;
    Core::TCommand<TBaseCaptureObjectLink> endListener;
    bool enabled = false;
    bool paused = false;
    Core::CEventProvider enabledChanged;
};

template <class Src, class Dst>
class TCaptureObjectLink : public TBaseCaptureObjectLink<Src, Dst>
{
public:
    explicit TCaptureObjectLink(Src* source = nullptr, Dst* target = nullptr)
        : TBaseCaptureObjectLink<Src, Dst>(source, target)
    {
    }

protected:
    void UpdateTarget() override
    {
        Src* source = this->GetSource();
        Dst* target = this->GetTarget();
        if (source != nullptr && target != nullptr)
            target->SetValue(source->GetValue());
    }
};

} // namespace DataModel
} // namespace Zelvo
