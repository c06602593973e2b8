#pragma once

// A C++ function that an Objective-C object of the tests calls back (a timer's target), which the
// object holds through the interface. Not through a pointer to std::function: GCC writes the type
// of every instance variable into its class's type encoding, down through the structs it points
// to, and has no encoding for the member-function pointer stored inside std::function.

#include <functional>
#include <utility>

namespace TestSupport {

template <class Signature>
class IObjCCallback;

template <class R, class... A>
class IObjCCallback<R(A...)>
{
public:
    virtual R operator()(A... arguments) = 0;

protected:
    ~IObjCCallback() = default;
};

template <class Signature>
class CObjCCallback;

template <class R, class... A>
class CObjCCallback<R(A...)> final : public IObjCCallback<R(A...)>
{
public:
    explicit CObjCCallback(std::function<R(A...)> function) : function(std::move(function)) {}

    R operator()(A... arguments) override { return function(std::forward<A>(arguments)...); }
    bool IsEmpty() const { return !function; }

private:
    std::function<R(A...)> function;
};

} // namespace TestSupport
