#pragma once

// Test doubles and helpers shared by the timer and thread tests: a timer provider ticked by hand,
// a clock moved by hand, a thread invoker whose posts wait until the test runs them, and small
// commands.

#include "Zelvo/System/PreciseCPUWatch.h"
#include "Zelvo/System/ThreadInvoker.h"
#include "Zelvo/System/TimerProvider.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <thread>

namespace ZelvoTest {

using Zelvo::Core::ICommand;

// A command running a function; it can report its own deletion.
class CFunctionCommand : public ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> action = nullptr, bool* deleted = nullptr)
        : action(std::move(action)), deleted(deleted)
    {
    }
    ~CFunctionCommand() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }
    void Execute() override
    {
        if (action)
            action();
    }

private:
    std::function<void()> action;
    bool* deleted;
};

// A command that counts its executions from any thread.
class CCountingCommand : public ICommand
{
public:
    void Execute() override { ++count; }
    std::atomic<int> count{0};
};

// Keeps the registered commands with their periods; Tick executes them all once, in the order
// of their addresses (the tests register one command at a time or do not depend on the order).
class CFakeTimerProvider : public Zelvo::System::ITimerProvider
{
public:
    void AddTimer(int periodMs, ICommand* command) override
    {
        ++addCount;
        registered[command] = periodMs;
    }
    void RemoveTimer(ICommand*& command, bool destroy) override
    {
        ++removeCount;
        registered.erase(command);
        Zelvo::System::DestroyRemovedTimer(command, destroy);
    }
    void Tick()
    {
        std::map<ICommand*, int> current = registered;
        for (auto& timer : current)
        {
            if (registered.count(timer.first) != 0)
                timer.first->Execute();
        }
    }
    bool IsRegistered(ICommand* command) const { return registered.count(command) != 0; }
    int PeriodOf(ICommand* command) const
    {
        auto found = registered.find(command);
        return found == registered.end() ? -1 : found->second;
    }

    std::map<ICommand*, int> registered;
    int addCount = 0;
    int removeCount = 0;
};

// A clock the test moves forward itself, for watches (in their units, nanoseconds). It starts
// far from 0, like a machine that has been running for a while.
class CFakeClock : public Zelvo::System::IClockSource
{
public:
    uint64_t Now() const override { return now; }
    void AdvanceMs(double milliseconds) { now += static_cast<uint64_t>(milliseconds * 1.0e6); }

    uint64_t now = 1000000000000ULL;
};

// Queues every post until the test runs them on its own thread.
class CFakeThreadInvoker : public Zelvo::System::IThreadInvoker
{
public:
    ~CFakeThreadInvoker() override { Discard(); }
    bool InvokeSync(ICommand* command, bool owned) override
    {
        Run(command, owned);
        return true;
    }
    bool InvokeAsync(ICommand* command, bool owned) override
    {
        posts.push_back({command, owned});
        return true;
    }
    // Runs what was posted, including posts made while running.
    void RunAll()
    {
        while (!posts.empty())
        {
            CPost post = posts.front();
            posts.pop_front();
            Run(post.command, post.owned);
        }
    }
    void Discard()
    {
        for (CPost& post : posts)
        {
            if (post.owned)
                delete post.command;
        }
        posts.clear();
    }
    int Pending() const { return static_cast<int>(posts.size()); }

private:
    struct CPost
    {
        ICommand* command;
        bool owned;
    };
    static void Run(ICommand* command, bool owned)
    {
        command->Execute();
        if (owned)
            delete command;
    }

    std::deque<CPost> posts;
};

// Polls condition until it holds or timeoutMs passed (a minute by default: a busy machine may run
// the code under test late); returns whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void SleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace ZelvoTest
