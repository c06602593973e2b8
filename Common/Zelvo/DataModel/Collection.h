#pragma once

// A collection: a number of items built from one recorded piece of skin or model content, whose
// count is a model value that can change while the editor runs. Listeners learn of a change
// twice: the count-changing event carries the new count before any item is created or
// destroyed (so that whatever refers to the items about to go can let them go first), the
// count-changed event fires once the items match the new count. Disconnect cuts every item
// loose from the objects it refers to, so that those may be destroyed first.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace DataModel {

class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect
{
public:
    virtual Core::TIArgEventProvider<int>& GetCountChangingEvent() = 0;
    virtual Core::IEventProvider& GetCountChangedEvent() = 0;
};

class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
};

} // namespace DataModel
} // namespace Zelvo
