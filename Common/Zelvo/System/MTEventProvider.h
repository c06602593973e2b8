#pragma once

// The event provider for several threads: every operation runs under one recursive lock, and a
// notification holds it for the whole pass. Listeners may add, remove or notify on the same
// provider from their own thread; other threads wait until the pass is over, so a listener must
// not wait for another thread that uses this provider.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/System/CriticalSection.h"

namespace Zelvo {
namespace System {

class CMTEventProvider : public Core::CEventProvider
{
public:
    void AddListener(Core::ICommand* listener) override;
    void AddListenerForward(Core::ICommand& listener) override;
    void RemoveOwnedListener(Core::ICommand*& listener, bool destroy) override;
    void RemoveListener(Core::ICommand* listener) override;
    void Notify() const override;

private:
    mutable CCriticalSection lock;
};

} // namespace System
} // namespace Zelvo
