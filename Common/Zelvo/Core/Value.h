#pragma once

// TValue: an observable value that owns what it holds (a plain value, a copy of a text, a clone
// of a function) and notifies its value-changed event, on the caller's thread, after a change.
// Plain values and texts notify only when the new value differs from the held one; functions
// notify on every set, since they cannot be compared. E is the event provider: CEventProvider
// for values used on one thread, System::CMTEventProvider for values observed from several.
//
// A text or function value constructed without an initial value holds nothing (GetHeld is
// null); GetValue of a function value that holds nothing is not allowed.
//
// TValueFactory publishes one TValue as a value factory: readers receive copies.

#include "Zelvo/Core/ValueInterfaces.h"

namespace Zelvo {
namespace Core {

template <class T, class E = CEventProvider>
class TValue : public virtual TIValue<T>
{
    typedef TValueTraits<T> Traits;

public:
    TValue() : held() {}
    explicit TValue(T initial) : held(Traits::Make(initial)) {}
    ~TValue() override { Traits::Release(held); }

    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;

    IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    T GetValue() const override { return Traits::Get(held); }

    void SetValue(T value) override
    {
        if (!Traits::Differs(held, value))
            return;
        // The copy is made before the old one goes: the new value may be the held one.
        typename Traits::Held replacement = Traits::Make(value);
        Traits::Release(held);
        held = replacement;
        valueChanged.Notify();
    }

    // Holds a copy made beforehand (a clone, a new[] text, or null), without comparing, notifies,
    // and hands back the copy it held, which the caller frees. For owners that publish under a
    // lock: the copies are made and freed outside it.
    typename Traits::Held Exchange(typename Traits::Held replacement)
    {
        typename Traits::Held previous = held;
        held = replacement;
        valueChanged.Notify();
        return previous;
    }

    const typename Traits::Held& GetHeld() const { return held; }
    typename Traits::Copy CreateCopy() const { return Traits::MakeCopy(held); }

private:
    typename Traits::Held held;
    E valueChanged;
};

template <class T, class E = CEventProvider>
class TValueFactory : public virtual TIValueFactory<T>
{
public:
    TValueFactory() = default;
    explicit TValueFactory(T initial) : value(initial) {}

    IEventProvider& GetValueChangedEvent() override { return value.GetValueChangedEvent(); }
    typename TValueTraits<T>::Copy CreateValue() const override { return value.CreateCopy(); }
    void SetValue(T newValue) override { value.SetValue(newValue); }

    // For the owner, who reads the held value without copying it.
    TValue<T, E>& GetValueHolder() { return value; }
    const TValue<T, E>& GetValueHolder() const { return value; }

private:
    TValue<T, E> value;
};

} // namespace Core
} // namespace Zelvo
