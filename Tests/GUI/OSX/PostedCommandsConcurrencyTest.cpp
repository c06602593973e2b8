// The thread invoker's core under ThreadSanitizer: invokers posting to a plain worker thread are
// destroyed on other threads while their callbacks run and while posts are still queued.

#include "Zelvo/GUI/OSX/PostedCommands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace PostedCommandsConcurrencyTests {

namespace {

using namespace Zelvo::GUI;

// A target thread: runs the posts handed to it, in order, each once, then deletes them.
class CWorker
{
public:
    CWorker() : thread([this] { Run(); }) {}
    ~CWorker()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    void Post(CPostedCommand* post, bool wait)
    {
        std::unique_lock<std::mutex> guard(lock);
        const unsigned long ticket = ++posted;
        queue.push_back(post);
        wake.notify_all();
        if (wait)
            wake.wait(guard, [&] { return ran >= ticket; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> guard(lock);
        for (;;)
        {
            wake.wait(guard, [&] { return stopping || !queue.empty(); });
            if (queue.empty())
                return;
            CPostedCommand* post = queue.front();
            queue.pop_front();
            guard.unlock();
            post->Run();
            delete post;
            guard.lock();
            ++ran;
            wake.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::deque<CPostedCommand*> queue;
    unsigned long posted = 0;
    unsigned long ran = 0;
    bool stopping = false;
    std::thread thread;
};

class CWorkerInvoker : public CPostingThreadInvoker
{
public:
    explicit CWorkerInvoker(CWorker* worker) : worker(worker) {}
    ~CWorkerInvoker() override { Cancel(); }

protected:
    bool Post(CPostedCommand* post, bool wait) override
    {
        if (worker == nullptr)
            return false;
        worker->Post(post, wait);
        return true;
    }

private:
    CWorker* const worker;
};

// Counts its runs and deletions in shared counters; optionally holds its run until released.
class CProbe : public Zelvo::Core::ICommand
{
public:
    CProbe(std::atomic<int>& runs, std::atomic<int>& deletions, std::atomic<bool>* started = nullptr,
           std::atomic<bool>* release = nullptr)
        : runs(runs), deletions(deletions), started(started), release(release)
    {
    }
    ~CProbe() override { ++deletions; }
    void Execute() override
    {
        if (started != nullptr)
            *started = true;
        while (release != nullptr && !*release)
            std::this_thread::yield();
        ++runs;
    }

private:
    std::atomic<int>& runs;
    std::atomic<int>& deletions;
    std::atomic<bool>* started;
    std::atomic<bool>* release;
};

TEST(PostedCommands, PostsRunOnceAndOwnedCommandsAreDeletedOnce)
{
    CWorker worker;
    std::atomic<int> runs(0), deletions(0);
    {
        CWorkerInvoker invoker(&worker);
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(invoker.InvokeAsync(new CProbe(runs, deletions), true));
        EXPECT_TRUE(invoker.InvokeSync(new CProbe(runs, deletions), true));
        EXPECT_EQ(51, runs.load()); // in order: the synchronous post ran last
        EXPECT_EQ(0, invoker.GetPendingCount());
    }
    EXPECT_EQ(51, deletions.load());
}

TEST(PostedCommands, WithoutATargetThePostFailsAndAnOwnedCommandIsDeleted)
{
    CWorkerInvoker invoker(nullptr);
    std::atomic<int> runs(0), deletions(0);
    EXPECT_FALSE(invoker.InvokeAsync(new CProbe(runs, deletions), true));
    EXPECT_EQ(1, deletions.load());
    CProbe kept(runs, deletions);
    EXPECT_FALSE(invoker.InvokeSync(&kept, false));
    EXPECT_EQ(1, deletions.load());
    EXPECT_FALSE(invoker.InvokeAsync(nullptr, true));
    EXPECT_EQ(0, runs.load());
}

TEST(PostedCommands, DestroyingTheInvokerWaitsForTheRunningCommandAndCancelsTheRest)
{
    CWorker worker;
    std::atomic<int> runs(0), deletions(0);
    std::atomic<bool> started(false), release(false);
    auto* invoker = new CWorkerInvoker(&worker);
    invoker->InvokeAsync(new CProbe(runs, deletions, &started, &release), true);
    for (int i = 0; i < 10; ++i)
        invoker->InvokeAsync(new CProbe(runs, deletions), true);
    while (!started)
        std::this_thread::yield();
    std::thread destroyer([&] { delete invoker; }); // waits for the running command
    release = true;
    destroyer.join();
    // The worker may have run more before the destructor took over; nothing runs after it.
    const int runsBeforeDestruction = runs.load();
    EXPECT_GE(runsBeforeDestruction, 1);
    EXPECT_EQ(11, deletions.load());
    // The queued callbacks still arrive; flush them through another invoker's synchronous post.
    CWorkerInvoker flush(&worker);
    CProbe last(runs, deletions);
    flush.InvokeSync(&last, false);
    EXPECT_EQ(runsBeforeDestruction + 1, runs.load());
}

TEST(PostedCommands, ACommandThatDestroysItsInvokerCancelsThePostsBehindIt)
{
    CWorker worker;
    std::atomic<int> runs(0), deletions(0);
    auto* invoker = new CWorkerInvoker(&worker);
    struct CDestroyer : CProbe
    {
        CDestroyer(std::atomic<int>& runs, std::atomic<int>& deletions, CWorkerInvoker*& invoker)
            : CProbe(runs, deletions), invoker(invoker)
        {
        }
        void Execute() override
        {
            CProbe::Execute();
            delete invoker; // on the target thread, inside its own run
            invoker = nullptr;
        }
        CWorkerInvoker*& invoker;
    };
    std::atomic<bool> release(false), started(false);
    CWorkerInvoker gate(&worker);
    CProbe hold(runs, deletions, &started, &release); // keeps the worker busy while we queue
    gate.InvokeAsync(&hold, false);
    invoker->InvokeAsync(new CDestroyer(runs, deletions, invoker), true);
    for (int i = 0; i < 10; ++i)
        invoker->InvokeAsync(new CProbe(runs, deletions), true);
    release = true;
    CProbe last(runs, deletions);
    gate.InvokeSync(&last, false);
    EXPECT_EQ(nullptr, invoker);
    EXPECT_EQ(3, runs.load()); // hold, the destroyer, last
    EXPECT_EQ(11, deletions.load());
}

TEST(PostedCommands, InvokersDestroyedOnOtherThreadsWhileTheirCallbacksRun)
{
    CWorker worker;
    std::atomic<int> runs(0), deletions(0);
    const int rounds = 40;
    const int postsPerRound = 25;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&] {
            for (int round = 0; round < rounds; ++round)
            {
                auto* invoker = new CWorkerInvoker(&worker);
                std::thread poster([&] {
                    for (int i = 0; i < postsPerRound; ++i)
                        invoker->InvokeAsync(new CProbe(runs, deletions), true);
                });
                poster.join();
                delete invoker; // races with the worker running this invoker's posts
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    CWorkerInvoker flush(&worker);
    CProbe last(runs, deletions);
    flush.InvokeSync(&last, false);
    EXPECT_EQ(4 * rounds * postsPerRound, deletions.load()); // each run or cancelled, deleted once
    EXPECT_LE(runs.load(), 4 * rounds * postsPerRound + 1);
}

} // namespace

} // namespace PostedCommandsConcurrencyTests
