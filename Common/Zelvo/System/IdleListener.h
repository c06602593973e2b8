#pragma once

// An object that wants a tick whenever its host has nothing else to do (the host's idle time on the
// GUI thread). The tick may be frequent: a listener does little in it, or nothing.

namespace Zelvo {
namespace System {

class IIdleListener
{
public:
    virtual void OnIdle() = 0;
    virtual ~IIdleListener() {}
};

} // namespace System
} // namespace Zelvo
