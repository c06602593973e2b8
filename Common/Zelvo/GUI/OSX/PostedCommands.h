#pragma once

// The thread-independent core of a thread invoker: the commands posted to a target thread and not
// run yet, shared by reference count between the invoker and every post still in flight, so that
// an invoker may be destroyed on any thread while the target thread runs or has queued its posts.
// Destroying the invoker cancels what is pending (owned commands are deleted unrun) and waits for
// a command that is running; a post that arrives afterwards finds nothing to run.
//
// Locks: the execution lock, then the set lock, always in that order. Posting takes only the set
// lock, so a running command may post further commands.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/System/CriticalSection.h"
#include "Zelvo/System/ThreadInvoker.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Zelvo {
namespace GUI {

class CPostedCommands
{
public:
    CPostedCommands();
    CPostedCommands(const CPostedCommands&) = delete;
    CPostedCommands& operator=(const CPostedCommands&) = delete;
    ~CPostedCommands();

    // Records a command to run; answers the key its post runs it by.
    std::uint64_t Add(Core::ICommand* command, bool owned);
    // On the target thread: runs the command of key unless it was cancelled, then forgets it
    // (deleting it when owned).
    void Run(std::uint64_t key);
    // Forgets the command of key without running it (deleting it when owned).
    void Cancel(std::uint64_t key);
    // Forgets every pending command without running it; waits for one that is running.
    void CancelAll();
    int GetPendingCount() const;

private:
    struct CRecord
    {
        CRecord(Core::ICommand* command, bool owned) : command(command, owned ? 1 : 0) {}
        Core::TOwnership<Core::ICommand> command;
    };

    System::CCriticalSection executionLock;
    mutable System::CCriticalSection setLock;
    std::map<std::uint64_t, std::unique_ptr<CRecord>> pending;
    std::uint64_t nextKey;
};

// What travels to the target thread: the shared state and the key of one command.
struct CPostedCommand
{
    std::shared_ptr<CPostedCommands> commands;
    std::uint64_t key;

    void Run() const { commands->Run(key); }
};

// An invoker whose subclass supplies the step that hands a post to the target thread.
class CPostingThreadInvoker : public virtual System::IThreadInvoker
{
public:
    CPostingThreadInvoker();
    CPostingThreadInvoker(const CPostingThreadInvoker&) = delete;
    CPostingThreadInvoker& operator=(const CPostingThreadInvoker&) = delete;
    // Cancels the posts not run yet; a subclass calls Cancel first in its own destructor.
    ~CPostingThreadInvoker() override;

    // Without a target thread: false, and an owned command is deleted.
    bool InvokeSync(Core::ICommand* command, bool owned) override;
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    int GetPendingCount() const { return commands->GetPendingCount(); }

protected:
    void Cancel() { commands->CancelAll(); }

    // Hands the post to the target thread, which calls its Run once (also when it was cancelled
    // meanwhile) and then deletes it; with wait, returns after Run. False, with the post left to
    // the caller, when there is no target thread.
    virtual bool Post(CPostedCommand* post, bool wait) = 0;

private:
    bool Invoke(Core::ICommand* command, bool owned, bool wait);

    std::shared_ptr<CPostedCommands> commands;
};

} // namespace GUI
} // namespace Zelvo
