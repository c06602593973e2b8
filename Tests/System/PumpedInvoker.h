#pragma once

// A thread invoker for the thread that makes it, which the test pumps itself: postings from any
// thread wait in a queue until the test runs them.

#include "Zelvo/System/ThreadInvoker.h"

#include <deque>
#include <mutex>
#include <thread>

namespace ZelvoTest {

class CPumpedInvoker : public Zelvo::System::IThreadInvoker
{
public:
    ~CPumpedInvoker() override { Pump(); }

    // Only the consumer itself may wait for its own thread: the proxies never ask anything else.
    bool InvokeSync(Zelvo::Core::ICommand* command, bool owned) override
    {
        if (std::this_thread::get_id() != consumerThread)
            return false;
        Run(command, owned);
        return true;
    }

    bool InvokeAsync(Zelvo::Core::ICommand* command, bool owned) override
    {
        std::lock_guard<std::mutex> guard(lock);
        posts.push_back({command, owned});
        return true;
    }

    // Runs what is queued, including what running it queues; returns how many ran.
    int Pump()
    {
        int count = 0;
        for (;;)
        {
            CPost post;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (posts.empty())
                    return count;
                post = posts.front();
                posts.pop_front();
            }
            Run(post.command, post.owned);
            ++count;
        }
    }

private:
    struct CPost
    {
        Zelvo::Core::ICommand* command = nullptr;
        bool owned = false;
    };

    static void Run(Zelvo::Core::ICommand* command, bool owned)
    {
        command->Execute();
        if (owned)
            delete command;
    }

    std::thread::id consumerThread = std::this_thread::get_id();
    std::mutex lock;
    std::deque<CPost> posts;
};

} // namespace ZelvoTest
