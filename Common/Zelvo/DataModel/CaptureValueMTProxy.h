#pragma once

// Multi-thread proxies of value objects (float parameters and strings): a source capture object
// that lives on another thread shown on the consumer thread under its own interface. See
// MTProxyChannel.h for the threads, the gesture state and the postings.
//
// Reading never waits and takes no lock: the proxy answers from its own copy of the value (a
// string proxy's text stays valid until the proxy's value next changes). GetInfo answers from
// the proxy's own copy of the source's description, taken when it connects: nothing the consumer
// thread holds points into the source, which may go first once the proxy was detached from it
// (a description is fixed once its object is published).
//
// Changes travel as queued updates. The source-side listener records the source's value as
// pending and posts an update whenever that record changes; the update compares the pending
// value with the consumer's current one and notifies value-changed only on a difference. So a
// change to the value the proxy already holds, a NaN, or a change away and back before the
// consumer runs notify nothing. (The source side never reads the consumer's copy: the consumer
// may be rewriting it.)
//
// Writes travel the other way and wait: SetValue stores the value locally (notifying a change
// after the source took it), runs the source's setter on the source thread in every case, and
// then re-reads what the source holds, so a value the source clamped or refused comes back with
// a second value-changed event. A string write hands the source the caller's own text (null
// stays null for the source, "" for the proxy).
//
// The source must outlive the proxy, or the proxy be detached from it first (on the source thread,
// CMTProxyChannel::DetachFromSource), and its thread must run commands during the proxy's whole
// life, its construction and destruction included.

#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectProxy.h"
#include "Zelvo/DataModel/MTProxyChannel.h"
#include "Zelvo/DataModel/Objects/DescriptionCopies.h"
#include "Zelvo/DataModel/Objects/ProxyValueHolders.h"

namespace Zelvo {
namespace DataModel {

template <class T, class Info, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<TIConstCaptureObject<T, Info>>
{
public:
    // Returns once the proxy holds the source's value and captured state.
    TConstCaptureValueMTProxy(TIConstCaptureObject<T, Info>& source, System::IThreadInvoker& consumer,
                              System::IThreadInvoker& sourceInvoker)
        : channel(consumer, sourceInvoker, updateCommand),
          source(&source),
          valueListener(this, &TConstCaptureValueMTProxy::OnSourceValueChanged),
          updateCommand(this, &TConstCaptureValueMTProxy::ApplyPendingValue)
    {
        Core::TCommand<TConstCaptureValueMTProxy> readValue(this, &TConstCaptureValueMTProxy::ReadSourceValue);
        channel.Connect(source, source.GetValueChangedEvent(), valueListener, readValue);
    }
    TConstCaptureValueMTProxy(const TConstCaptureValueMTProxy&) = delete;
    TConstCaptureValueMTProxy& operator=(const TConstCaptureValueMTProxy&) = delete;

    ~TConstCaptureValueMTProxy() override { channel.Disconnect(); }

    Core::IEventProvider& GetValueChangedEvent() override { return channel.GetValueChangedEvent(); }
    T GetValue() const override { return current.Get(); }
    const Info& GetInfo() const override { return info; }
    Info& GetInfo() override { return info; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return channel.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return channel.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return channel.IsCaptured(); }
    void Update() override { ApplyPendingValue(); }

protected:
    // Consumer thread: stores the value locally and runs the source's setter on the source
    // thread; true when the local value changed.
    bool WriteValue(T value, TICaptureObject<T, Info>& writable)
    {
        const bool differs = !current.Equals(value);
        if (differs)
            current.Set(value);
        channel.RunOnSource([this, &writable, value] {
            writable.SetValue(value);
            // The consumer waits: its copy can be compared here.
            pending.Lock();
            pending.Set(source->GetValue());
            const bool stale = !current.Equals(pending.Get());
            pending.Unlock();
            if (stale)
                channel.PostUpdate();
        });
        return differs;
    }

    CMTProxyChannel channel;

private:
    // Source thread, while the consumer waits in the constructor.
    void ReadSourceValue()
    {
        current.Set(source->GetValue());
        pending.Set(current.Get());
        info.CopyFrom(source->GetInfo());
    }

    // Source thread. Called directly (never through the proxy's interfaces) so that it touches
    // nothing the consumer thread may be changing, such as the proxy's dispatch tables while it
    // is being built or destroyed.
    void OnSourceValueChanged()
    {
        const T value = source->GetValue();
        pending.Lock();
        const bool changed = !pending.Equals(value);
        if (changed)
            pending.Set(value);
        pending.Unlock();
        if (changed)
            channel.PostUpdate();
    }

    // Consumer thread.
    void ApplyPendingValue()
    {
        pending.Lock();
        const Holder taken(pending);
        pending.Unlock();
        if (current.Equals(taken.Get()))
            return;
        current.Set(taken.Get());
        channel.NotifyValueChanged();
    }

    Holder current;
    Holder pending;
    typename Objects::TDescriptionCopy<Info>::Type info;
    TIConstCaptureObject<T, Info>* source;
    Core::TCommand<TConstCaptureValueMTProxy> valueListener;
    Core::TCommand<TConstCaptureValueMTProxy> updateCommand;
};

template <class T, class Info, class Holder>
class TCaptureValueMTProxy : public TConstCaptureValueMTProxy<T, Info, Holder>,
                             public virtual TICaptureObjectProxy<TIConstCaptureObject<T, Info>, TICaptureObject<T, Info>>
{
public:
    TCaptureValueMTProxy(TICaptureObject<T, Info>& source, System::IThreadInvoker& consumer,
                         System::IThreadInvoker& sourceInvoker)
        : TConstCaptureValueMTProxy<T, Info, Holder>(source, consumer, sourceInvoker),
          writableSource(&source),
          sourceCapture(&source)
    {
    }

    void SetValue(T value) override
    {
        if (this->WriteValue(value, *writableSource))
            this->channel.NotifyValueChanged();
    }
    void BeginCapture() override { this->channel.BeginCapture(*sourceCapture); }
    void EndCapture() override { this->channel.EndCapture(*sourceCapture); }

private:
    TICaptureObject<T, Info>* writableSource;
    // The source's gesture face, converted while the source surely lives: the conversion reads
    // the source's own tables.
    Core::ICapture* sourceCapture;
};

namespace Objects {

typedef TConstCaptureValueMTProxy<float, IConstParamInfo, CParamFloatValueHolder> CConstCaptureParamMTProxy;
typedef TCaptureValueMTProxy<float, IConstParamInfo, CParamFloatValueHolder> CCaptureParamMTProxy;
typedef TConstCaptureValueMTProxy<const char*, IConstStringInfo, CStringValueHolder> CConstCaptureStringMTProxy;
typedef TCaptureValueMTProxy<const char*, IConstStringInfo, CStringValueHolder> CCaptureStringMTProxy;

} // namespace Objects

} // namespace DataModel
} // namespace Zelvo
