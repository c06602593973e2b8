#pragma once

// Member functions of an owner object bound once and called later on the owner, whatever their
// exact signature: a getter may be const or not and belong to the owner's class or to any of its
// bases (also a virtual base, as IsEnabled of IEnable); a call's result, if any, is dropped.
// Virtual functions dispatch on the owner's actual class.
//
// The member pointer is kept as its bytes and copied back into its own type before each call,
// next to a function made for that type which does the call.

#include <cstddef>
#include <cstring>

namespace Zelvo {
namespace DataModel {

namespace OwnerOperations {

class CAnyClass;

// Room for any member-function pointer (they all have one size on the platforms we build for).
class CStoredMethod
{
public:
    template <class M>
    explicit CStoredMethod(M method)
    {
        static_assert(sizeof(M) <= sizeof(bytes), "member-function pointer too large");
        std::memcpy(bytes, &method, sizeof(M));
    }

    template <class M>
    M Get() const
    {
        M method;
        std::memcpy(&method, bytes, sizeof(M));
        return method;
    }

private:
    alignas(void (CAnyClass::*)()) unsigned char bytes[sizeof(void (CAnyClass::*)())];
};

} // namespace OwnerOperations

// Reads a T from an Owner.
template <class Owner, class T>
class TOwnerGetter
{
    typedef OwnerOperations::CStoredMethod CStored;

public:
    template <class C>
    TOwnerGetter(T (C::*getter)() const) : method(getter), call(&CallConst<C>)
    {
    }
    template <class C>
    TOwnerGetter(T (C::*getter)()) : method(getter), call(&CallMutable<C>)
    {
    }

    T operator()(Owner& owner) const { return call(owner, method); }

private:
    template <class C>
    static T CallConst(Owner& owner, const CStored& stored)
    {
        const C& object = owner;
        return (object.*stored.Get<T (C::*)() const>())();
    }
    template <class C>
    static T CallMutable(Owner& owner, const CStored& stored)
    {
        C& object = owner;
        return (object.*stored.Get<T (C::*)()>())();
    }

    CStored method;
    T (*call)(Owner&, const CStored&);
};

// Calls an operation of Owner taking A...; may be left unbound (null).
template <class Owner, class... A>
class TOwnerCall
{
    typedef OwnerOperations::CStoredMethod CStored;

public:
    TOwnerCall(std::nullptr_t = nullptr) : method(nullptr), call(nullptr) {}
    template <class C, class R>
    TOwnerCall(R (C::*operation)(A...)) : method(operation), call(&Call<C, R>)
    {
    }

    bool IsBound() const { return call != nullptr; }
    void operator()(Owner& owner, A... arguments) const { call(owner, method, arguments...); }

private:
    template <class C, class R>
    static void Call(Owner& owner, const CStored& stored, A... arguments)
    {
        C& object = owner;
        (object.*stored.Get<R (C::*)(A...)>())(arguments...);
    }

    CStored method;
    void (*call)(Owner&, const CStored&, A...);
};

} // namespace DataModel
} // namespace Zelvo
