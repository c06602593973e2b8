/*
 * Passes registration and notification on to one listener list; the two convenience forms go
 * through the virtual AddListener and RemoveListener, so overriding those covers them too.
 */
#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace Core {

void CEventProvider::AddListener(ICommand* listener)
{
    // The list ignores null, so Notify never meets a null entry.
    listeners.Add(listener);
}

void CEventProvider::AddListenerForward(ICommand& listener)
{
    AddListener(&listener);
}

void CEventProvider::RemoveOwnedListener(ICommand*& listener, bool destroy)
{
    RemoveOwnedListenerOf(*this, listener, destroy);
}

void CEventProvider::RemoveListener(ICommand* listener)
{
    listeners.Remove(listener);
}

void CEventProvider::Notify() const
{
    listeners.Notify();
}

} // namespace Core
} // namespace Zelvo
