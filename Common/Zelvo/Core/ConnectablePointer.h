#pragma once

// Late binding: a pointer that the skin engine can re-target after construction, with events
// just before and just after each change. An owner typically moves its listeners from the old
// target to the new one in listeners on those two events.

#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace Core {

template <class T>
class TIConnect
{
public:
    virtual void Connect(T& object) = 0;
    virtual ~TIConnect() {}
};

// Detaches an object from whatever source it observes.
class IDisconnect
{
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() {}
};

template <class T>
class TConnectablePointer : public virtual TIConnect<T>
{
public:
    explicit TConnectablePointer(T* initial = nullptr) : pointer(initial) {}

    // Connecting the object already connected fires both events again.
    void Connect(T& object) override
    {
        beforeChangeEvent.Notify();
        pointer = &object;
        afterChangeEvent.Notify();
    }

    T* GetPointer() const { return pointer; }
    CEventProvider& GetBeforeChangeEvent() { return beforeChangeEvent; }
    CEventProvider& GetAfterChangeEvent() { return afterChangeEvent; }

private:
    T* pointer;
    CEventProvider beforeChangeEvent;
    CEventProvider afterChangeEvent;
};

} // namespace Core
} // namespace Zelvo
