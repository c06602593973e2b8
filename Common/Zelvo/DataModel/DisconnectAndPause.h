#pragma once

// What the owner of a link, connection or multiple link does with it: Disconnect forgets every
// object it ties together, so that those may be destroyed first (the skin model disconnects
// them all before it destroys its objects); Pause(true) makes it ignore its sources until
// Pause(false), which brings the targets up to date again.

#include "Zelvo/Core/ConnectablePointer.h"

namespace Zelvo {
namespace DataModel {

class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
    virtual void Pause(bool pause) = 0;
};

} // namespace DataModel
} // namespace Zelvo
