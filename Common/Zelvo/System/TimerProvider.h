#pragma once

// Periodic execution of commands. The provider never owns its timer commands; the registrant
// removes them before destroying them.

#include "Zelvo/Core/Commands.h"

namespace Zelvo {
namespace System {

class ITimerProvider
{
public:
    // Executes the command every periodMs milliseconds from now on; registering a command again
    // changes its period.
    virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
    // Stops executing it; with destroy, also deletes the command and nulls the variable.
    virtual void RemoveTimer(Core::ICommand*& command, bool destroy) = 0;
    virtual ~ITimerProvider() {}
};

// The last step of every RemoveTimer: with destroy, deletes the command and nulls the variable,
// whether or not the command was registered.
inline void DestroyRemovedTimer(Core::ICommand*& command, bool destroy)
{
    if (destroy && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

} // namespace System
} // namespace Zelvo
