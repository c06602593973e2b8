/*
 * Keeps commands bound for another thread in a set under numeric keys, so a post needs only its
 * key to find its command. Invoke adds the command and hands the post to the derived class's Post;
 * Run later takes the record out by key and executes it. A key already run or cancelled finds
 * nothing. One lock guards the set, another is held while a command runs.
 */
#include "Zelvo/GUI/OSX/PostedCommands.h"

namespace Zelvo {
namespace GUI {

CPostedCommands::CPostedCommands()
    : nextKey(1)
{
}

CPostedCommands::~CPostedCommands()
{
    CancelAll();
}

std::uint64_t CPostedCommands::Add(Core::ICommand* command, bool owned)
{
    Core::CAutoLock guard(&setLock);
    const std::uint64_t key = nextKey++;
    pending.emplace(key, std::unique_ptr<CRecord>(new CRecord(command, owned)));
    return key;
}

void CPostedCommands::Run(std::uint64_t key)
{
    // Held until Execute returns, so CancelAll on another thread waits for a running command.
    Core::CAutoLock execution(&executionLock);
    std::unique_ptr<CRecord> record;
    {
        Core::CAutoLock guard(&setLock);
        const auto found = pending.find(key);
        if (found == pending.end())
            return; // cancelled
        record = std::move(found->second);
        pending.erase(found);
    }
    // The set's lock is already released, so other threads can add or cancel posts during a long
    // command.
    if (record->command.GetObject() != nullptr)
        record->command->Execute();
}

void CPostedCommands::Cancel(std::uint64_t key)
{
    // Declared before the guard, so the record is destroyed only after the set's lock is released.
    std::unique_ptr<CRecord> cancelled;
    Core::CAutoLock guard(&setLock);
    const auto found = pending.find(key);
    if (found != pending.end())
    {
        cancelled = std::move(found->second);
        pending.erase(found);
    }
}

void CPostedCommands::CancelAll()
{
    Core::CAutoLock execution(&executionLock);
    std::map<std::uint64_t, std::unique_ptr<CRecord>> cancelled;
    {
        Core::CAutoLock guard(&setLock);
        cancelled.swap(pending);
    }
}

int CPostedCommands::GetPendingCount() const
{
    Core::CAutoLock guard(&setLock);
    return static_cast<int>(pending.size());
}

CPostingThreadInvoker::CPostingThreadInvoker()
    : commands(std::make_shared<CPostedCommands>())
{
}

CPostingThreadInvoker::~CPostingThreadInvoker()
{
    Cancel();
}

bool CPostingThreadInvoker::InvokeSync(Core::ICommand* command, bool owned)
{
    return Invoke(command, owned, true);
}

bool CPostingThreadInvoker::InvokeAsync(Core::ICommand* command, bool owned)
{
    return Invoke(command, owned, false);
}

bool CPostingThreadInvoker::Invoke(Core::ICommand* command, bool owned, bool wait)
{
    std::unique_ptr<CPostedCommand> post(new CPostedCommand{commands, commands->Add(command, owned)});
    if (!Post(post.get(), wait))
    {
        commands->Cancel(post->key);
        return false;
    }
    // After a successful Post this side must not delete the object.
    post.release();
    return true;
}

} // namespace GUI
} // namespace Zelvo
