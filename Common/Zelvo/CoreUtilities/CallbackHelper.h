#pragma once

// Bounds a listener registration to the helper's lifetime: registers on construction, removes on
// destruction. It owns neither the provider nor the listener.

#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace CoreUtilities {

class CCallbackHelper
{
public:
    CCallbackHelper(Core::IEventProvider* provider, Core::ICommand* listener)
        : provider(provider), listener(listener)
    {
        provider->AddListener(listener);
    }
    CCallbackHelper(const CCallbackHelper&) = delete;
    CCallbackHelper& operator=(const CCallbackHelper&) = delete;
    virtual ~CCallbackHelper() { provider->RemoveListener(listener); }

private:
    Core::IEventProvider* provider;
    Core::ICommand* listener;
};

} // namespace CoreUtilities
} // namespace Zelvo
