#pragma once

// Every callback of the framework is a command object: a component hands out a command that binds
// one of its member functions to itself, never a bare function pointer. Commands carry no lock and
// run on whichever thread executes them; their creator decides their lifetime.

namespace Zelvo {
namespace Core {

class ICommand
{
public:
    virtual void Execute() = 0;
    virtual ~ICommand() {}
};

template <class A>
class TIArgCommand
{
public:
    virtual void Execute(A argument) = 0;
    virtual ~TIArgCommand() {}
};

template <class R>
class TIReturnCommand
{
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() {}
};

template <class R, class A>
class TIArgReturnCommand
{
public:
    virtual R Execute(A argument) = 0;
    virtual ~TIArgReturnCommand() {}
};

// The binding templates call method on object (not owned); a virtual method dispatches on the
// object's dynamic type.

template <class X>
class TCommand : public virtual ICommand
{
public:
    using Method = void (X::*)();
    TCommand(X* object, Method method) : method(method), object(object) {}
    void Execute() override { (object->*method)(); }

private:
    Method method;
    X* object;
};

template <class X>
class TConstCommand : public virtual ICommand
{
public:
    using Method = void (X::*)() const;
    TConstCommand(const X* object, Method method) : method(method), object(object) {}
    void Execute() override { (object->*method)(); }

private:
    Method method;
    const X* object;
};

template <class X, class A>
class TArgCommand : public virtual TIArgCommand<A>
{
public:
    using Argument = A;
    using Method = void (X::*)(A);
    TArgCommand(X* object, Method method) : method(method), object(object) {}
    void Execute(A argument) override { (object->*method)(argument); }

private:
    Method method;
    X* object;
};

template <class X, class A>
class TConstArgCommand : public virtual TIArgCommand<A>
{
public:
    using Argument = A;
    using Method = void (X::*)(A) const;
    TConstArgCommand(const X* object, Method method) : method(method), object(object) {}
    void Execute(A argument) override { (object->*method)(argument); }

private:
    Method method;
    const X* object;
};

template <class X, class R>
class TReturnCommand : public virtual TIReturnCommand<R>
{
public:
    using Method = R (X::*)();
    TReturnCommand(X* object, Method method) : method(method), object(object) {}
    R Execute() override { return (object->*method)(); }

private:
    Method method;
    X* object;
};

template <class X, class R, class A>
class TArgReturnCommand : public virtual TIArgReturnCommand<R, A>
{
public:
    using Method = R (X::*)(A);
    TArgReturnCommand(X* object, Method method) : method(method), object(object) {}
    R Execute(A argument) override { return (object->*method)(argument); }

private:
    Method method;
    X* object;
};

// Turns an argument command (a TArgCommand or TConstArgCommand) and a stored argument into a plain
// ICommand, so that it can be posted to a thread invoker. A reference argument is stored as the
// reference: the referred object must outlive the wrapper.
template <class C>
class TArgCommandWrapper : public virtual ICommand
{
public:
    using Argument = typename C::Argument;
    TArgCommandWrapper(const C& command, Argument argument) : command(command), argument(argument) {}
    void Execute() override { command.Execute(argument); }

private:
    C command;
    Argument argument;
};

} // namespace Core
} // namespace Zelvo
