#pragma once

// Observable values: a current value with an event that fires when it changes. TIConstValue reads,
// TIValue also writes; each implementation says whether SetValue copies, clones or clamps and
// when it notifies. The value factories hand out copies instead of the value itself, for readers
// that must keep what they read while the holder replaces it (possibly on another thread).
//
// The value types in use are plain values (bool, int, float, double, enumerations), texts
// (const char*, a zero-terminated text belonging to the value) and functions passed by reference
// (const IFunction&, const IBinaryFunction&, designating the function the value holds).

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace Core {

// How a value of type T is kept and copied. Plain values are kept and copied as they are.
template <class T>
struct TValueTraits
{
    typedef T Held;
    // What a factory hands out.
    typedef T Copy;

    static Held Make(T value) { return value; }
    static void Release(Held&) {}
    static T Get(const Held& held) { return held; }
    static Copy MakeCopy(const Held& held) { return held; }
    static bool Differs(const Held& held, T value) { return held != value; }
};

// Texts are kept as owned arrays, null for a null text; copies are new arrays the receiver frees
// with delete[].
template <>
struct TValueTraits<const char*>
{
    typedef char* Held;
    typedef char* Copy;

    static Held Make(const char* text) { return CoreUtilities::DuplicateText(text); }
    static void Release(Held& held) { delete[] held; }
    static const char* Get(const Held& held) { return held; }
    static Copy MakeCopy(const Held& held) { return CoreUtilities::DuplicateText(held); }
    // A null text differs from every non-null one, the empty text included.
    static bool Differs(const Held& held, const char* text) { return !CoreUtilities::StringsEqual(held, text); }
};

// Objects passed by reference (functions) are kept as owned clones, null until one is set; copies
// are clones the receiver deletes. They are never compared: every set counts as a change.
template <class X>
struct TValueTraits<const X&>
{
    typedef const X* Held;
    typedef X* Copy;

    static Held Make(const X& value) { return value.Clone(); }
    static void Release(Held& held) { delete held; }
    static const X& Get(const Held& held) { return *held; }
    static Copy MakeCopy(const Held& held) { return held != nullptr ? held->Clone() : nullptr; }
    static bool Differs(const Held&, const X&) { return true; }
};

template <class T>
class TIConstValue : public virtual IValueChangedEventProvider
{
public:
    // A text stays valid until the next SetValue or the value's destruction; a function reference
    // designates the function the value holds.
    virtual T GetValue() const = 0;
};

template <class T>
class TIValue : public virtual TIConstValue<T>
{
public:
    virtual void SetValue(T value) = 0;
};

template <class T>
class TIConstValueFactory : public virtual IValueChangedEventProvider
{
public:
    // A new copy of the current value, owned by the caller: a function's clone (deleted by the
    // caller), a new text array (freed with delete[]; null for a null text), or the plain value.
    virtual typename TValueTraits<T>::Copy CreateValue() const = 0;
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T>
{
public:
    virtual void SetValue(T value) = 0;
};

} // namespace Core
} // namespace Zelvo
