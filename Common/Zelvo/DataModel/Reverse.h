#pragma once

// A reverse flag with a change event: viewer configurations show a parameter upside down with
// it, parameter links and connections map the source's range onto the target's the other way
// round. Implementations notify only when the flag changes.

#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace DataModel {

class IReverse
{
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    virtual Core::IEventProvider& GetReverseChangedEvent() = 0;
    virtual ~IReverse() {}
};

} // namespace DataModel
} // namespace Zelvo
