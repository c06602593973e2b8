#pragma once

// Timer proxies of curves, surfaces and strings: a value that changes on another thread (the
// DSP side publishes output curves and texts) shown under the read-only capture-object
// interface, with its changes published from a timer tick on the timer provider's thread (see
// TimerProxyPublisher.h).
//
// The proxy keeps its own copy of the value, taken at construction and again by the tick that
// publishes a change, so GetValue is stable between ticks on the timer thread: a text copy, or
// a function clone (the kind's default function when the source had none). The copy is one per
// published change, however often the source changed.
//
// Two kinds of source:
//   - a capture object used on the timer's own thread: the copy is made from GetValue;
//   - a capture-object factory whose value another thread replaces: the copy is its
//     CreateValue, which copies under the owner's lock, so the tick never reads a value that is
//     being replaced.
// The source and the timer provider must outlive the proxy.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectProxy.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/DefaultFunctions.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/DataModel/TimerProxyPublisher.h"

namespace Zelvo {
namespace DataModel {

namespace TimerProxyCopies {

// A copy that is never null: "" for a text, the default function for a function.
inline char* NonNull(char* text)
{
    return text != nullptr ? text : CoreUtilities::DuplicateText("");
}

template <class F>
const F* NonNull(const F* function)
{
    return function != nullptr ? function : Objects::TDefaultFunction<F>::Get().Clone();
}

} // namespace TimerProxyCopies

// T is const char*, const Math::IFunction& or const Math::IBinaryFunction&.
template <class T, class Info>
class TConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, Info>>
{
    typedef Core::TValueTraits<T> Traits;

public:
    TConstCaptureObjectTimerProxy(TIConstCaptureObject<T, Info>& source, System::ITimerProvider& timers)
        : TConstCaptureObjectTimerProxy(source, &source, nullptr, timers)
    {
    }
    TConstCaptureObjectTimerProxy(TIConstCaptureObjectFactory<T, Info>& source, System::ITimerProvider& timers)
        : TConstCaptureObjectTimerProxy(source, nullptr, &source, timers)
    {
    }
    TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
    TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;

    ~TConstCaptureObjectTimerProxy() override
    {
        // No tick runs after this, so the copy can go.
        publisher.Stop();
        Traits::Release(cached);
    }

    Core::IEventProvider& GetValueChangedEvent() override { return publisher.GetValueChangedEvent(); }
    T GetValue() const override { return Traits::Get(cached); }
    const Info& GetInfo() const override { return info->GetInfo(); }
    Info& GetInfo() override { return info->GetInfo(); }
    Core::IEventProvider& GetBeginCaptureEvent() override { return publisher.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return publisher.GetEndCaptureEvent(); }
    void SetRefreshTime(int milliseconds) override { publisher.SetRefreshTime(milliseconds); }
    int GetRefreshTime() override { return publisher.GetRefreshTime(); }
    bool IsCaptured() const override { return publisher.IsCaptured(); }
    // Takes a new copy and notifies value-changed when a change was pending.
    void Update() override { PublishValue(); }

    bool IsPaused() const { return publisher.IsPaused(); }
    void SetPaused(bool paused) { publisher.SetPaused(paused); }

private:
    template <class Source>
    TConstCaptureObjectTimerProxy(Source& source, const Core::TIConstValue<T>* value,
                                  const Core::TIConstValueFactory<T>* factory, System::ITimerProvider& timers)
        : publishCommand(this, &TConstCaptureObjectTimerProxy::PublishValue),
          publisher(timers, publishCommand),
          cached(),
          info(&source),
          value(value),
          factory(factory)
    {
        publisher.Start(source, source.GetValueChangedEvent());
        cached = TakeCopy();
    }

    typename Traits::Held TakeCopy() const
    {
        if (factory != nullptr)
            return TimerProxyCopies::NonNull(factory->CreateValue());
        return TimerProxyCopies::NonNull(Traits::Make(value->GetValue()));
    }

    void PublishValue()
    {
        if (!publisher.TakeValuePending())
            return;
        // The new copy is made before the old one goes.
        typename Traits::Held copy = TakeCopy();
        Traits::Release(cached);
        cached = copy;
        publisher.NotifyValueChanged();
    }

    // Made before the publisher, which keeps it (binding it to its interface reads its vtable).
    Core::TCommand<TConstCaptureObjectTimerProxy> publishCommand;
    CTimerProxyPublisher publisher;
    typename Traits::Held cached;
    TIInfoProvider<Info>* info;
    const Core::TIConstValue<T>* value;
    const Core::TIConstValueFactory<T>* factory;
};

namespace Objects {

typedef TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo> CConstCaptureCurveTimerProxy;
typedef TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, IConstSurfaceInfo> CConstCaptureSurfaceTimerProxy;
typedef TConstCaptureObjectTimerProxy<const char*, IConstStringInfo> CConstCaptureStringTimerProxy;

} // namespace Objects

} // namespace DataModel
} // namespace Zelvo
