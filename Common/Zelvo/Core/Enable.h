#pragma once

// The plain enabled flag with its change event, for objects that keep the state themselves
// (controls embed one). Enabled at construction; SetEnabled notifies only when the flag changes.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"

namespace Zelvo {
namespace Core {

class CEnable : public virtual IEnable
{
public:
    bool IsEnabled() const override { return enabled; }
    IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }

    void SetEnabled(bool newEnabled) override
    {
        if (newEnabled == enabled)
            return;
        enabled = newEnabled;
        enabledChanged.Notify();
    }

private:
    bool enabled = true;
    CEventProvider enabledChanged;
};

} // namespace Core
} // namespace Zelvo
