#pragma once

// The capture factories of one kind of DSP output (curves, surfaces or strings) together with what
// the audio thread needs to publish new values into them while the editor and the model copy
// values out under the instance's lock.
//
// A publication runs in four steps, so that the lock is held only while values are swapped in and
// announced, never while they are cloned, copied or freed:
// 1. Stage (no lock): a clone of every curve or surface whose changed flag is set, a copy of every
//    text that differs from the factory's;
// 2. SwapIn (under the lock): each factory's value holder takes its staged copy and hands back the
//    copy it held (the holder's own listeners hear of it);
// 3. Notify (under the lock): for each swapped value, the curve's or surface's changed flag is
//    cleared and the factory's multi-thread value-changed event fires;
// 4. ReleaseReplaced (no lock): the copies handed back are freed.
//
// Only the publishing thread writes the factories' values, so Stage may compare texts with the held
// ones without the lock. Sizes are fixed at construction: a publication allocates nothing but the
// clones and copies themselves, and reads no further than the shortest of the DSP's vectors.

#include "Zelvo/Audio/Plugin/MTCaptureObjectFactory.h"

#include <vector>

namespace Zelvo {
namespace Audio {
namespace Plugin {

template <class T, class Info>
class TCaptureFactoryPublisher
{
public:
    typedef TConstMTCaptureObjectFactories<T, Info> CFactories;
    typedef Containers::IVector<Core::IDirty> IDirtyFlags;

    // The factories over the DSP's descriptions and current values, sharing lock.
    TCaptureFactoryPublisher(Containers::IVector<Info>& descriptions, const Containers::IConstValueVector<T>& values,
                             Core::ILock* lock)
        : factories(descriptions, values, lock), copies(Count(), Held()), pending(Count(), 0)
    {
    }
    TCaptureFactoryPublisher(const TCaptureFactoryPublisher&) = delete;
    TCaptureFactoryPublisher& operator=(const TCaptureFactoryPublisher&) = delete;
    ~TCaptureFactoryPublisher() { ReleaseReplaced(); }

    CFactories& GetFactories() { return factories; }

    // Curves and surfaces: a clone of each value whose changed flag is set.
    void StageChanged(const Containers::IConstValueVector<T>& values, IDirtyFlags& changed)
    {
        const int count = Bounded(values.GetCount() < changed.GetCount() ? values.GetCount() : changed.GetCount());
        for (int i = 0; i < count; ++i)
        {
            if (changed.GetAt(i).IsDirty())
                Stage(i, values.GetValue(i));
        }
    }

    // Texts: a copy of each text that differs from the held one (a null text differs from every
    // other, the empty one included).
    void StageDiffering(const Containers::IConstValueVector<T>& values)
    {
        const int count = Bounded(values.GetCount());
        for (int i = 0; i < count; ++i)
        {
            const T value = values.GetValue(i);
            if (Traits::Differs(factories.GetFactory(i).GetValueHolder().GetHeld(), value))
                Stage(i, value);
        }
    }

    void SwapIn()
    {
        for (int i = 0; i < Count(); ++i)
        {
            if (pending[i] != 0)
                copies[i] = factories.GetFactory(i).GetValueHolder().Exchange(copies[i]);
        }
    }

    // changed: the flags to clear, null for texts, which have none.
    void Notify(IDirtyFlags* changed)
    {
        for (int i = 0; i < Count(); ++i)
        {
            if (pending[i] == 0)
                continue;
            if (changed != nullptr)
                changed->GetAt(i).ClearDirty();
            factories.GetFactory(i).NotifyValueChanged();
            pending[i] = 0;
        }
    }

    void ReleaseReplaced()
    {
        for (Held& copy : copies)
        {
            Traits::Release(copy);
            copy = Held();
        }
    }

private:
    typedef Core::TValueTraits<T> Traits;
    typedef typename Traits::Held Held;

    int Count() const { return factories.GetCount(); }

    // No further than the factories go.
    int Bounded(int count) const { return count < Count() ? count : Count(); }

    void Stage(int index, T value)
    {
        copies[index] = Traits::Make(value);
        pending[index] = 1;
    }

    CFactories factories;
    // Per factory: the staged copy until SwapIn, then the replaced one until ReleaseReplaced.
    std::vector<Held> copies;
    // Per factory: 1 from Stage until Notify.
    std::vector<unsigned char> pending;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
