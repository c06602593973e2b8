#pragma once

// The meeting point of the DSP's output curves, surfaces and strings, produced on the audio
// thread, and the editor and the plug-in model, which show them on their own threads. One factory
// per output holds the last published value and hands out independent copies of it, so no reader
// ever touches the DSP's own objects or a value that is being replaced.
//
// All factories of one plug-in instance share the instance's recursive lock: a copy (CreateValue)
// and a replacement of the held value (SetValue, or the internals' publication through the value
// holder) each hold it while they touch the value, and no longer. The events are multi-thread
// providers: listeners may come and go on any thread while the audio thread notifies. A listener
// of a published output runs on the audio thread with the shared lock held; it should only note
// the change and take its copy later on its own thread (the timer and thread proxies do).
//
// TConstMTCaptureObjectFactories is the collection of one kind of output, in the DSP's output
// order; readers see its elements as read-only factories, the owner reaches the factories
// themselves through GetFactory. Its factories are made once, with the collection, and die with
// it in reverse order.

#include "Zelvo/Core/Lock.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/System/MTEventProvider.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

template <class T, class Info>
class TMTCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, Info>, public virtual Core::ILock
{
public:
    typedef typename Core::TValueTraits<T>::Copy Copy;
    typedef Core::TValue<T> CValueHolder;

    // No description, no value, no lock; the collection gives them.
    TMTCaptureObjectFactory() : sharedLock(nullptr), info(nullptr), captured(false) {}
    TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;
    TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }

    // A copy of the held value, owned by the caller: a clone (null before any value) or a new[]
    // text (null for a null text).
    Copy CreateValue() const override
    {
        CSharedLockScope scope(sharedLock);
        return value.CreateValue();
    }

    const Info& GetInfo() const override { return *info; }
    Info& GetInfo() override { return *info; }

    // The shared lock, when one is given.
    void Lock() override
    {
        if (sharedLock != nullptr)
            sharedLock->Lock();
    }
    void Unlock() override
    {
        if (sharedLock != nullptr)
            sharedLock->Unlock();
    }

    // Replaces the held value under the lock (a function is cloned every time; a text is copied
    // only when it differs), then notifies value-changed without the lock, every time.
    void SetValue(T newValue) override
    {
        {
            CSharedLockScope scope(sharedLock);
            value.SetValue(newValue);
        }
        valueChanged.Notify();
    }

    void BeginCapture() override
    {
        if (captured)
            return;
        captured = true;
        beginCapture.Notify();
    }
    void EndCapture() override
    {
        if (!captured)
            return;
        captured = false;
        endCapture.Notify();
    }
    bool IsCaptured() const override { return captured; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }

    // For the owner, which publishes under the shared lock: the holder of the value (its own
    // listeners hear every replacement), and the public notification that follows.
    CValueHolder& GetValueHolder() { return value.GetValueHolder(); }
    void NotifyValueChanged() const { valueChanged.Notify(); }

    void SetInfo(Info& description) { info = &description; }
    void SetLock(Core::ILock* lock) { sharedLock = lock; }

private:
    // Takes a lock that may not be there yet.
    class CSharedLockScope
    {
    public:
        explicit CSharedLockScope(Core::ILock* lock) : lock(lock)
        {
            if (lock != nullptr)
                lock->Lock();
        }
        ~CSharedLockScope()
        {
            if (lock != nullptr)
                lock->Unlock();
        }
        CSharedLockScope(const CSharedLockScope&) = delete;
        CSharedLockScope& operator=(const CSharedLockScope&) = delete;

    private:
        Core::ILock* lock;
    };

    Core::TValueFactory<T> value;
    Core::ILock* sharedLock;
    Info* info;
    System::CMTEventProvider valueChanged;
    System::CMTEventProvider beginCapture;
    System::CMTEventProvider endCapture;
    bool captured;
};

template <class T, class Info>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<
          TMTCaptureObjectFactory<T, Info>, DataModel::TIConstCaptureObjectFactory<T, Info>,
          Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, Info>>,
          Core::TNCDynamicVector<TMTCaptureObjectFactory<T, Info>, Core::CStepGrowthStrategy>>
{
public:
    typedef TMTCaptureObjectFactory<T, Info> CFactory;

    // One factory per description, holding the DSP's current value of the same index (none when
    // the DSP has fewer values than descriptions); the factories are given the shared lock only
    // after their first value, when nobody can be reading yet.
    TConstMTCaptureObjectFactories(Containers::IVector<Info>& descriptions,
                                   const Containers::IConstValueVector<T>& values, Core::ILock* lock)
        : CBase(descriptions.GetCount())
    {
        for (int i = 0; i < descriptions.GetCount(); ++i)
        {
            CFactory& factory = GetFactory(i);
            factory.SetInfo(descriptions.GetAt(i));
            if (i < values.GetCount())
                factory.SetValue(values.GetValue(i));
            factory.SetLock(lock);
        }
    }

    CFactory& GetFactory(int index) { return this->GetStorage()[index]; }

private:
    typedef CoreUtilities::TDynamicCollection<CFactory, DataModel::TIConstCaptureObjectFactory<T, Info>,
                                              Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, Info>>,
                                              Core::TNCDynamicVector<CFactory, Core::CStepGrowthStrategy>>
        CBase;
};

typedef TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>
    CCurveCaptureFactories;
typedef TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>
    CSurfaceCaptureFactories;
typedef TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo> CStringCaptureFactories;

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
