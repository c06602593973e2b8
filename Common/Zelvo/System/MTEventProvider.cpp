/*
 * Puts one lock around each base class operation, so that no other thread changes the listeners
 * while Notify goes through them. The lock is recursive, which lets a listener call back into the
 * provider during the pass without blocking itself.
 */
#include "Zelvo/System/MTEventProvider.h"

namespace Zelvo {
namespace System {

using Core::CAutoLock;
using Core::ICommand;

void CMTEventProvider::AddListener(ICommand* listener)
{
    CAutoLock guard(&lock);
    CEventProvider::AddListener(listener);
}

void CMTEventProvider::AddListenerForward(ICommand& listener)
{
    CAutoLock guard(&lock);
    CEventProvider::AddListenerForward(listener);
}

void CMTEventProvider::RemoveOwnedListener(ICommand*& listener, bool destroy)
{
    CAutoLock guard(&lock);
    CEventProvider::RemoveOwnedListener(listener, destroy);
}

void CMTEventProvider::RemoveListener(ICommand* listener)
{
    CAutoLock guard(&lock);
    CEventProvider::RemoveListener(listener);
}

void CMTEventProvider::Notify() const
{
    CAutoLock guard(&lock);
    CEventProvider::Notify();
}

} // namespace System
} // namespace Zelvo
