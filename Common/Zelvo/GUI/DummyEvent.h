#pragma once

// The native side of an event the toolkit makes up itself (a size or creation notification, a
// key event for a modifier): there is no platform message behind it, so every accessor answers
// null and passing it on to the platform does nothing.

#include "Zelvo/GUI/EventInterfaces.h"

namespace Zelvo {
namespace GUI {
namespace Private {

class CDummyEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    const INativeEvent& GetNativeEvent() const override { return *this; }

    void CallSuper(void*) const override {}
    void* GetObject() const override { return nullptr; }
    void* GetSelector() const override { return nullptr; }
    void* GetNSEvent() const override { return nullptr; }
    const void* GetArgument() const override { return nullptr; }
};

} // namespace Private
} // namespace GUI
} // namespace Zelvo
