#pragma once

// A capture object made from other objects (a value wrapper over an owner's property, a value
// over time, a formula fed by parameters) that can be cut loose from them: Disconnect drops
// every reference and subscription, so that those objects may be destroyed first. The skin
// model disconnects every such object it holds before it destroys what it owns.

#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"

namespace Zelvo {
namespace DataModel {

template <class T, class Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect, public virtual TIConstCaptureObject<T, Info>
{
};

template <class T, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, Info>, public virtual TICaptureObject<T, Info>
{
};

} // namespace DataModel
} // namespace Zelvo
