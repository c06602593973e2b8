// Openings that do not wait for the opener: the call returns while the opener runs, a thread
// hears of its end and says how it went, in a user's words, and nothing of it is left behind.

#include "Zelvo/CoreUtilities/SystemOpen.h"

#include "Support/BlockingOpener.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace SystemOpenConcurrencyTests {

using namespace Zelvo::CoreUtilities;

namespace {

// The outcomes an opening started in the background reports, as they come.
class COutcomes
{
public:
    COpenFinished Recorder()
    {
        // Notified under the lock: the test may end, and these go, as soon as it sees the outcome.
        return [this](const COpenOutcome& outcome) {
            const std::lock_guard<std::mutex> guard(lock);
            outcomes.push_back(outcome);
            reported.notify_all();
        };
    }
    // Waits (a minute at most) for the count of outcomes.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return reported.wait_for(guard, std::chrono::minutes(1), [&] { return outcomes.size() >= count; });
    }
    std::vector<COpenOutcome> Taken()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return outcomes;
    }

private:
    std::mutex lock;
    std::condition_variable reported;
    std::vector<COpenOutcome> outcomes;
};

// Openings of a program that waits until the test releases it.
class StartedOpening : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.Path().empty());
        blocking.reset(new Support::CBlockingOpener(folder.Path()));
        opener = blocking->Program();
        SetSystemOpener(opener.c_str());
    }
    void TearDown() override
    {
        SetSystemOpener(nullptr);
        blocking.reset();
    }

    Support::CTemporaryFolder folder{"zelvo-open"};
    std::unique_ptr<Support::CBlockingOpener> blocking;
    std::string opener;
    COutcomes outcomes;
};

TEST_F(StartedOpening, ReturnsWhileTheOpenerRunsAndHearsOfItsEndOnceWithItsChildCollected)
{
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::string reason = "left over";
    const std::string target = "https://example.org/?plugin; rm -rf ~";
    ASSERT_TRUE(StartOpeningWithSystemCommand(target.c_str(), outcomes.Recorder(), reason));
    EXPECT_EQ("", reason);
    const pid_t child = blocking->WaitUntilStarted();
    ASSERT_LT(0, child) << "the opener did not start";
    EXPECT_EQ(std::vector<std::string>{target}, blocking->Arguments());
    EXPECT_NE(getpgrp(), getpgid(child)) << "the opener shares the caller's process group";
    EXPECT_TRUE(outcomes.Taken().empty()) << "reported before the opener ended";

    ASSERT_TRUE(blocking->Release(3));
    ASSERT_TRUE(outcomes.WaitFor(1));
    const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, output.find("not found")) << "the opener's output reached the terminal";
    const std::vector<COpenOutcome> taken = outcomes.Taken();
    ASSERT_EQ(1u, taken.size());
    EXPECT_FALSE(taken[0].opened);
    EXPECT_EQ("no program to open it was found (\"" + opener + "\" ended with status 3)", taken[0].reason);
    // Collected before the report: no zombie is left.
    EXPECT_EQ(-1, kill(child, 0));
    EXPECT_EQ(ESRCH, errno);
    EXPECT_FALSE(Support::HasZombieChild(getpid()));
}

TEST_F(StartedOpening, EachEndOfTheOpenerIsToldInAUsersWords)
{
    const std::string ended = "\"" + opener + "\" ended with status ";
    const struct
    {
        int status; // -1: killed
        bool opened;
        std::string reason;
    } cases[] = {
        {0, true, ""},
        {1, false, "the opener refused it (" + ended + "1)"},
        {2, false, "it does not exist (" + ended + "2)"},
        {3, false, "no program to open it was found (" + ended + "3)"},
        {4, false, "the program that opens it failed (" + ended + "4)"},
        {77, false, ended + "77"},
        {-1, false, "\"" + opener + "\" was ended by signal 9"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        COutcomes single;
        std::string reason;
        ASSERT_TRUE(StartOpeningWithSystemCommand("/tmp/a.pdf", single.Recorder(), reason));
        ASSERT_LT(0, blocking->WaitUntilStarted());
        if (c.status < 0)
            ASSERT_TRUE(blocking->Kill());
        else
            ASSERT_TRUE(blocking->Release(c.status));
        ASSERT_TRUE(single.WaitFor(1));
        const std::vector<COpenOutcome> taken = single.Taken();
        ASSERT_EQ(1u, taken.size());
        EXPECT_EQ(c.opened, taken[0].opened);
        EXPECT_EQ(c.reason, taken[0].reason);
    }
}

} // namespace

} // namespace SystemOpenConcurrencyTests
