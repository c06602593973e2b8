#pragma once

// Posting commands to another thread. With owned set, the invoker deletes the command after it
// ran, or when it discards it unrun; otherwise the caller keeps it alive until it ran.

#include "Zelvo/Core/Commands.h"

namespace Zelvo {
namespace System {

class IThreadInvoker
{
public:
    // Runs the command on the invoker's thread and returns after it ran.
    virtual bool InvokeSync(Core::ICommand* command, bool owned) = 0;
    // Queues the command for the invoker's thread and returns at once.
    virtual bool InvokeAsync(Core::ICommand* command, bool owned) = 0;
    virtual ~IThreadInvoker() {}
};

// A command whose execution posts a member-function command of X to an invoker, to run later on
// the invoker's thread. The posted command is this object's own, so the invoker never deletes it.
template <class X>
class TAsyncCommand : public Core::ICommand
{
public:
    TAsyncCommand(const Core::TCommand<X>& command, IThreadInvoker* invoker)
        : command(command), invoker(invoker)
    {
    }
    void Execute() override { invoker->InvokeAsync(&command, false); }

private:
    Core::TCommand<X> command;
    IThreadInvoker* invoker;
};

} // namespace System
} // namespace Zelvo
