#pragma once

// The interfaces of every proxy of a capture object, timer-polled or multi-thread. A proxy shows
// a source object under the source's own interface (so widgets, links and controls connect to it
// as to a local object) and applies the source's changes on its reading thread when Update runs.

#include "Zelvo/Core/StateFlags.h"

namespace Zelvo {
namespace DataModel {

class IProxyValueUpdate
{
public:
    // On the reading thread: applies whatever change is pending and notifies the matching event.
    virtual void Update() = 0;
    virtual ~IProxyValueUpdate() {}
};

// ConstObject is a read-only capture-object interface (TIConstCaptureObject).
template <class ConstObject>
class TIConstCaptureObjectProxy : public virtual ConstObject, public virtual IProxyValueUpdate
{
};

// Object is the writable form (TICaptureObject) of ConstObject.
template <class ConstObject, class Object>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<ConstObject>, public virtual Object
{
};

// Timer proxies can also be given their own refresh period.
template <class ConstObject>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<ConstObject>,
                                       public virtual Core::IRefreshTime
{
};

template <class ConstObject, class Object>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<ConstObject>,
                                  public virtual TICaptureObjectProxy<ConstObject, Object>
{
};

} // namespace DataModel
} // namespace Zelvo
