#pragma once

// Event providers: ordered lists of listener commands executed, one after the other, whenever the
// provider is notified (see TListenerList for the rules of a notification pass). A provider can
// listen to another one through a TConstCommand bound to its INotify side, so events can be
// forwarded along a chain. CEventProvider takes no lock: one thread at a time; CMTEventProvider
// is the thread-safe form.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ListenerList.h"

namespace Zelvo {
namespace Core {

class IEventProvider
{
public:
    virtual void AddListener(ICommand* listener) = 0;
    // The same registration for a listener the caller holds by value.
    virtual void AddListenerForward(ICommand& listener) = 0;
    // With a null variable, nothing. Otherwise removes every entry of the command and, with
    // destroy, deletes it and nulls the variable.
    virtual void RemoveOwnedListener(ICommand*& listener, bool destroy) = 0;
    virtual void RemoveListener(ICommand* listener) = 0;
    virtual ~IEventProvider() {}
};

// RemoveOwnedListener of the providers: removes through the provider's (virtual) RemoveListener.
template <class P, class L>
void RemoveOwnedListenerOf(P& provider, L*& listener, bool destroy)
{
    if (listener == nullptr)
        return;
    provider.RemoveListener(listener);
    if (destroy)
    {
        delete listener;
        listener = nullptr;
    }
}

class INotify
{
public:
    virtual void Notify() const = 0;
    virtual ~INotify() {}
};

// Listeners are not owned: destruction frees the entries without calling or deleting them.
class CEventProvider : public virtual IEventProvider, public virtual INotify
{
public:
    void AddListener(ICommand* listener) override;
    void AddListenerForward(ICommand& listener) override;
    void RemoveOwnedListener(ICommand*& listener, bool destroy) override;
    void RemoveListener(ICommand* listener) override;
    void Notify() const override;

private:
    // Notify is const for its callers; the pass itself marks the entries it is calling.
    mutable TListenerList<ICommand> listeners;
};

// The same family for listeners that take an argument of type A.

template <class A>
class TIArgEventProvider
{
public:
    virtual void AddListener(TIArgCommand<A>* listener) = 0;
    virtual void AddListenerForward(TIArgCommand<A>& listener) = 0;
    virtual void RemoveOwnedListener(TIArgCommand<A>*& listener, bool destroy) = 0;
    virtual void RemoveListener(TIArgCommand<A>* listener) = 0;
    virtual ~TIArgEventProvider() {}
};

template <class A>
class TIArgNotify
{
public:
    virtual void Notify(A argument) const = 0;
    virtual ~TIArgNotify() {}
};

template <class A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A>
{
public:
    void AddListener(TIArgCommand<A>* listener) override { listeners.Add(listener); }
    void AddListenerForward(TIArgCommand<A>& listener) override { AddListener(&listener); }
    void RemoveOwnedListener(TIArgCommand<A>*& listener, bool destroy) override
    {
        RemoveOwnedListenerOf(*this, listener, destroy);
    }
    void RemoveListener(TIArgCommand<A>* listener) override { listeners.Remove(listener); }
    void Notify(A argument) const override { listeners.Notify(argument); }

private:
    mutable TListenerList<TIArgCommand<A>> listeners;
};

} // namespace Core
} // namespace Zelvo
