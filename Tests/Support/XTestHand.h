#pragma once

// A user's steps given while a modal panel or a tracked menu holds the run loop (real input,
// XTestInput.h): each step acts (injects input) once its condition holds. The steps are tried on
// the main thread, every few milliseconds, from work a helper thread posts to it through a thread
// invoker: posted work runs in every mode the run loop waits in (default, modal panel, event
// tracking), as a host's calls do. (Timers would not do: GNUstep loses a timer that fires in a
// loop tracking a menu when the menu was opened from work posted to the default mode, as the
// editor's menu is.) A modal run still open, or a menu still tracked, after the deadline is ended,
// so that a step that never comes fails the test instead of hanging it. Made and destroyed on the
// main thread.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/Menu.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace XTest {

class CHand
{
public:
    struct SStep
    {
        const char* name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit CHand(std::vector<SStep> steps)
        : steps(std::move(steps)),
          deadline([[NSDate dateWithTimeIntervalSinceNow:CocoaTest::DefaultTimeoutSeconds] retain]),
          invoker([NSThread currentThread]), ticker([this] { Tick(); })
    {
    }
    ~CHand()
    {
        stopped = true;
        ticker.join();
        // The invoker, destroyed after this, cancels an attempt still posted.
        [deadline release];
    }
    CHand(const CHand&) = delete;
    CHand& operator=(const CHand&) = delete;

    bool Done() const { return next == steps.size(); }
    bool Finished() const { return Done() || timedOut; }
    // The step that did not come, for the failure message.
    const char* Waiting() const { return Done() ? "nothing" : steps[next].name; }

private:
    // An attempt posted to the main thread.
    class CAttempt : public Zelvo::Core::ICommand
    {
    public:
        explicit CAttempt(CHand& hand) : hand(hand) {}
        void Execute() override
        {
            hand.finished = hand.Attempt();
            hand.posted = false;
        }

    private:
        CHand& hand;
    };

    // The helper thread: an attempt at a time, every few milliseconds, until the steps are done.
    void Tick()
    {
        while (!stopped && !finished)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!posted.exchange(true) && !invoker.InvokeAsync(new CAttempt(*this), true))
                posted = false;
        }
    }

    bool Attempt()
    {
        if (Done())
            return true;
        if ([deadline timeIntervalSinceNow] <= 0)
        {
            timedOut = true;
            Zelvo::GUI::CPopupMenu::EndAllTracking();
            if ([NSApp modalWindow] != nil)
                Zelvo::GUI::OSXGUIUtils::StopModalRun(); // a stop alone waits for the next event
            return true;
        }
        if (!steps[next].ready())
            return false;
        steps[next++].act();
        return Done();
    }

    std::vector<SStep> steps;
    std::size_t next = 0;
    bool timedOut = false;
    NSDate* deadline;
    std::atomic<bool> stopped{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> posted{false};
    Zelvo::GUI::COSXThreadInvoker invoker;
    std::thread ticker; // last: it starts once the rest is there, and is joined first
};

inline std::vector<CHand::SStep> Join(std::vector<CHand::SStep> steps, const std::vector<CHand::SStep>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

} // namespace XTest
