#pragma once

// Multi-thread proxies of function objects (curves and surfaces): a source capture object that
// lives on another thread shown on the consumer thread under its own interface. See
// MTProxyChannel.h for the threads, the gesture state and the postings.
//
// Reading never waits and takes no lock: GetValue returns the proxy's own clone, valid until
// the proxy's function is next replaced. Before the first connection, and for good when the
// source thread could not connect the proxy, that clone is the default function of the kind.
//
// Changes coalesce: the source-side listener clones the source's function (under the proxy's
// lock) as the pending one and posts an update only when none was pending, so however fast the
// source changes, at most one update waits and it carries the latest function. Every taken
// function notifies value-changed; functions are never compared.
//
// SetValue keeps a clone of the argument at once (the argument may be the proxy's own current
// function), runs the source's setter with the caller's function on the source thread, then
// takes what the source stored as pending: value-changed fires once, when that update arrives.
//
// GetInfo answers from the proxy's own copy of the source's description, taken when it connects
// (see CaptureValueMTProxy.h). The source must outlive the proxy, or the proxy be detached from it
// first, and its thread must run commands during the proxy's whole life, its construction and
// destruction included.

#include "Zelvo/Core/Lock.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectProxy.h"
#include "Zelvo/DataModel/MTProxyChannel.h"
#include "Zelvo/DataModel/Objects/DefaultFunctions.h"
#include "Zelvo/DataModel/Objects/DescriptionCopies.h"
#include "Zelvo/System/CriticalSection.h"

namespace Zelvo {
namespace DataModel {

// F is Math::IFunction or Math::IBinaryFunction.
template <class F, class Info>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<TIConstCaptureObject<const F&, Info>>
{
public:
    // Returns once the proxy holds a clone of the source's function and its captured state.
    TConstObjectMTProxy(TIConstCaptureObject<const F&, Info>& source, System::IThreadInvoker& consumer,
                        System::IThreadInvoker& sourceInvoker)
        : channel(consumer, sourceInvoker, updateCommand),
          current(nullptr),
          pending(nullptr),
          reportedDuringWrite(false),
          source(&source),
          valueListener(this, &TConstObjectMTProxy::OnSourceValueChanged),
          updateCommand(this, &TConstObjectMTProxy::TakePendingFunction)
    {
        Core::TCommand<TConstObjectMTProxy> readValue(this, &TConstObjectMTProxy::ReadSourceValue);
        if (!channel.Connect(source, source.GetValueChangedEvent(), valueListener, readValue))
            current = Objects::TDefaultFunction<F>::Get().Clone();
    }
    TConstObjectMTProxy(const TConstObjectMTProxy&) = delete;
    TConstObjectMTProxy& operator=(const TConstObjectMTProxy&) = delete;

    ~TConstObjectMTProxy() override
    {
        channel.Disconnect();
        delete current;
        Core::CAutoLock guard(&lock);
        delete pending;
    }

    Core::IEventProvider& GetValueChangedEvent() override { return channel.GetValueChangedEvent(); }
    const F& GetValue() const override { return *current; }
    const Info& GetInfo() const override { return info; }
    Info& GetInfo() override { return info; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return channel.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return channel.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return channel.IsCaptured(); }
    void Update() override { TakePendingFunction(); }

protected:
    // Consumer thread.
    void WriteFunction(const F& function, TICaptureObject<const F&, Info>& writable)
    {
        // The argument may be the current function itself: it is cloned first and freed only
        // once the source has taken its own copy.
        const F* previous = current;
        current = function.Clone();
        channel.RunOnSource([this, &writable, &function] {
            reportedDuringWrite = false;
            writable.SetValue(function);
            // Whether or not the source reported the change, the consumer gets what it stored;
            // a report already took it as pending, so it is not cloned a second time.
            if (!reportedDuringWrite)
                OnSourceValueChanged();
        });
        delete previous;
    }

    CMTProxyChannel channel;

private:
    // Source thread, while the consumer waits in the constructor.
    void ReadSourceValue()
    {
        current = source->GetValue().Clone();
        info.CopyFrom(source->GetInfo());
    }

    // Source thread; called directly, never through the proxy's interfaces (see the value proxy).
    void OnSourceValueChanged()
    {
        reportedDuringWrite = true;
        bool wasPending = false;
        {
            Core::CAutoLock guard(&lock);
            wasPending = pending != nullptr;
            delete pending;
            pending = source->GetValue().Clone();
        }
        if (!wasPending)
            channel.PostUpdate();
    }

    // Consumer thread.
    void TakePendingFunction()
    {
        const F* taken = nullptr;
        {
            Core::CAutoLock guard(&lock);
            taken = pending;
            pending = nullptr;
        }
        if (taken == nullptr)
            return;
        delete current;
        current = taken;
        channel.NotifyValueChanged();
    }

    System::CCriticalSection lock;
    // The consumer's function; never null once constructed.
    const F* current;
    // Guarded by lock; not null exactly while an update is queued that has not taken it.
    const F* pending;
    // Source thread only: whether the source reported a change since a write began.
    bool reportedDuringWrite;
    typename Objects::TDescriptionCopy<Info>::Type info;
    TIConstCaptureObject<const F&, Info>* source;
    Core::TCommand<TConstObjectMTProxy> valueListener;
    Core::TCommand<TConstObjectMTProxy> updateCommand;
};

template <class F, class Info>
class TObjectMTProxy
    : public TConstObjectMTProxy<F, Info>,
      public virtual TICaptureObjectProxy<TIConstCaptureObject<const F&, Info>, TICaptureObject<const F&, Info>>
{
public:
    TObjectMTProxy(TICaptureObject<const F&, Info>& source, System::IThreadInvoker& consumer,
                   System::IThreadInvoker& sourceInvoker)
        : TConstObjectMTProxy<F, Info>(source, consumer, sourceInvoker), writableSource(&source), sourceCapture(&source)
    {
    }

    void SetValue(const F& function) override { this->WriteFunction(function, *writableSource); }
    void BeginCapture() override { this->channel.BeginCapture(*sourceCapture); }
    void EndCapture() override { this->channel.EndCapture(*sourceCapture); }

private:
    TICaptureObject<const F&, Info>* writableSource;
    // Converted while the source surely lives (see TCaptureValueMTProxy).
    Core::ICapture* sourceCapture;
};

namespace Objects {

typedef TConstObjectMTProxy<Math::IFunction, IConstCurveInfo> CConstCaptureCurveMTProxy;
typedef TObjectMTProxy<Math::IFunction, IConstCurveInfo> CCaptureCurveMTProxy;
typedef TConstObjectMTProxy<Math::IBinaryFunction, IConstSurfaceInfo> CConstCaptureSurfaceMTProxy;
typedef TObjectMTProxy<Math::IBinaryFunction, IConstSurfaceInfo> CCaptureSurfaceMTProxy;

} // namespace Objects

} // namespace DataModel
} // namespace Zelvo
