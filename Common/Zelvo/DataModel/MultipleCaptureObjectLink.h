#pragma once

// Multiple links tie any number of source capture objects to any number of targets of the same
// kind: whenever a source changes, the derived link combines all sources into one value (Update)
// and writes it into the targets, and the sources' edit gestures are repeated on the targets.
// The skin model creates them empty and disabled, enables them, then adds the sources and
// targets a model element names; it owns them and disconnects them before destroying any object.
//
// Rules:
//   - sources and targets are never owned and stay until Disconnect or destruction; null ones
//     are ignored; a source's listeners stay registered whatever the enabled and paused states;
//   - while enabled, not paused and not trigger-on-modify, adding a source or a target and
//     enabling write the targets; with trigger on modify only a source's reported change does;
//   - a gesture begun on any source is begun on every target not yet captured (a link that writes
//     only some of its targets, as a group of switches does, begins it on a target only as it
//     writes that target a new value, so that a target that does not change sees no gesture);
//     the end of a gesture on any source ends it on every captured target, even while another
//     source is still captured; disabling or pausing leaves forwarded gestures open;
//   - resuming from a pause disables and re-enables the link (the enabled-changed event fires
//     twice);
//   - an object that is both source and target (a group of parameters that follow each other)
//     is not written by its own change, and the writes an update makes start no other update.
// No lock: everything runs on the thread that changes the sources.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/DisconnectAndPause.h"

#include <list>
#include <vector>

namespace Zelvo {
namespace DataModel {

// Src is a read-only capture object interface (TIConstCaptureObject), Dst the writable one of the
// same value and description types.
template <class Src, class Dst>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

    // Disabled without notifying (the listeners of the enabled state may be gone already);
    // gestures forwarded to the targets stay open.
    ~TMultipleCaptureObjectLink() override
    {
        enabled = false;
        DropSources();
    }

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }

    void SetEnabled(bool enable) override
    {
        if (!enable)
        {
            if (!enabled)
                return;
            enabled = false;
            enabledChanged.Notify();
            return;
        }
        if (enabled)
            return;
        enabled = true;
        if (!paused && IsAnySourceCaptured() && BeginsTargetGesturesAtOnce())
            BeginCaptureOfTargets(nullptr);
        if (!triggerOnModify && !paused && !updating)
            RunUpdate(nullptr);
        enabledChanged.Notify();
    }

    void Pause(bool pause) override
    {
        if (pause == paused)
            return;
        paused = pause;
        if (!paused && enabled)
        {
            SetEnabled(false);
            SetEnabled(true);
        }
    }

    // Forgets every target and source; the enabled flag stays as it is.
    void Disconnect() override
    {
        targets.clear();
        DropSources();
        OnDisconnected();
    }

    void AddSource(Src* source)
    {
        if (source == nullptr)
            return;
        CItem item{source, nullptr, nullptr, nullptr};
        item.beginListener = MakeListener(&TMultipleCaptureObjectLink::OnSourceBeginCapture, source);
        item.endListener = MakeListener(&TMultipleCaptureObjectLink::OnSourceEndCapture, source);
        item.valueListener = MakeListener(&TMultipleCaptureObjectLink::OnSourceValueChanged, source);
        source->GetBeginCaptureEvent().AddListener(item.beginListener);
        source->GetEndCaptureEvent().AddListener(item.endListener);
        source->GetValueChangedEvent().AddListener(item.valueListener);
        sources.push_back(item);
        OnSourceAdded();
        if (MayWriteOnItsOwn() && !updating)
            RunUpdate(source);
    }

    void AddTarget(Dst* target)
    {
        if (target == nullptr)
            return;
        targets.push_back(target);
        if (MayWriteOnItsOwn() && !updating)
            RunUpdate(nullptr);
    }

    void SetTriggerOnModify(bool onModify) { triggerOnModify = onModify; }
    bool IsTriggerOnModify() const { return triggerOnModify; }
    bool IsPaused() const { return paused; }

protected:
    struct CItem
    {
        Src* source;
        Core::ICommand* beginListener;
        Core::ICommand* endListener;
        Core::ICommand* valueListener;
    };
    typedef std::list<CItem> CItems;

    TMultipleCaptureObjectLink() = default;

    // Whether a gesture begun on a source is begun at once on every target; a link that answers
    // false calls BeginGestureOfWrittenTarget before each write of a new value instead.
    virtual bool BeginsTargetGesturesAtOnce() const { return true; }

    // Begins the gesture on a target about to be written while a source's gesture is open.
    void BeginGestureOfWrittenTarget(Dst* target)
    {
        if (!forwardingBegin && IsAnySourceCaptured() && !target->IsCaptured())
        {
            forwardingBegin = true;
            target->BeginCapture();
            forwardingBegin = false;
        }
    }

    // Writes the targets from the sources; changed is the source that reported a change, or null
    // when the link writes for another reason (enabling, a new target, a setting).
    virtual void Update(Src* changed) = 0;
    virtual void OnSourceAdded() {}
    virtual void OnDisconnected() {}

    const CItems& GetSources() const { return sources; }
    const std::vector<Dst*>& GetTargets() const { return targets; }

    // Whether a changed setting writes the targets at once.
    bool WritesOnSettings() const { return enabled && !triggerOnModify; }

    static bool IsSameObject(const Dst* target, const Src* source)
    {
        return source != nullptr && static_cast<const Src*>(target) == source;
    }

private:
    typedef Core::TArgCommand<TMultipleCaptureObjectLink, Src*> CSourceCommand;

    Core::ICommand* MakeListener(typename CSourceCommand::Method handler, Src* source)
    {
        return new Core::TArgCommandWrapper<CSourceCommand>(CSourceCommand(this, handler), source);
    }

    bool MayWriteOnItsOwn() const { return enabled && !triggerOnModify && !paused; }

    void RunUpdate(Src* changed)
    {
        updating = true;
        Update(changed);
        updating = false;
    }

    bool IsAnySourceCaptured() const
    {
        for (const CItem& item : sources)
            if (item.source->IsCaptured())
                return true;
        return false;
    }

    // By index: a target's notification may add another target.
    void BeginCaptureOfTargets(const Src* except)
    {
        if (forwardingBegin)
            return;
        forwardingBegin = true;
        for (size_t i = 0; i < targets.size(); ++i)
            if (!IsSameObject(targets[i], except) && !targets[i]->IsCaptured())
                targets[i]->BeginCapture();
        forwardingBegin = false;
    }

    void EndCaptureOfTargets(const Src* except)
    {
        if (forwardingEnd)
            return;
        forwardingEnd = true;
        for (size_t i = 0; i < targets.size(); ++i)
            if (!IsSameObject(targets[i], except) && targets[i]->IsCaptured())
                targets[i]->EndCapture();
        forwardingEnd = false;
    }

    void OnSourceBeginCapture(Src* source)
    {
        if (!paused && enabled && BeginsTargetGesturesAtOnce())
            BeginCaptureOfTargets(source);
    }

    void OnSourceEndCapture(Src* source)
    {
        if (!paused && enabled)
            EndCaptureOfTargets(source);
    }

    void OnSourceValueChanged(Src* source)
    {
        if (!paused && enabled && !updating)
            RunUpdate(source);
    }

    void DropSources()
    {
        for (CItem& item : sources)
        {
            item.source->GetBeginCaptureEvent().RemoveOwnedListener(item.beginListener, true);
            item.source->GetEndCaptureEvent().RemoveOwnedListener(item.endListener, true);
            item.source->GetValueChangedEvent().RemoveOwnedListener(item.valueListener, true);
        }
        sources.clear();
    }

    CItems sources;
    std::vector<Dst*> targets;
    bool enabled = false;
    bool paused = false;
    bool triggerOnModify = false;
    bool updating = false;
    bool forwardingBegin = false;
    bool forwardingEnd = false;
    Core::CEventProvider enabledChanged;
};

} // namespace DataModel
} // namespace Zelvo
