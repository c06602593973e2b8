#include "Zelvo/Audio/DSP/OutputDataSync.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace OutputDataSyncTests {

using Zelvo::Audio::DSP::COutputDataSync;

namespace {

// Runs blocks the way the plug-in does (advance, check, reset when due) and writes "1" for every
// block after which output was due, "0" otherwise.
std::string DueAfterBlocks(COutputDataSync& sync, int blocks, int frames)
{
    std::string due;
    for (int i = 0; i < blocks; ++i)
    {
        sync.Advance(frames);
        const bool isDue = sync.IsDue();
        if (isDue)
            sync.Reset();
        due += isDue ? "1" : "0";
    }
    return due;
}

} // namespace

TEST(OutputDataSync, DueAfterEnoughSamplesDroppingTheSurplus)
{
    COutputDataSync sync;
    sync.SetRefreshRate(50.0);
    sync.SetSampleRate(44100.0);
    EXPECT_EQ(882, sync.GetPeriod());
    // Blocks 1, 3, 5, 7: the 142 surplus samples of each due block are not carried over.
    EXPECT_EQ("10101010", DueAfterBlocks(sync, 8, 512));

    // A later sample rate makes the next check due again.
    sync.SetSampleRate(48000.0);
    EXPECT_TRUE(sync.IsDue());
    EXPECT_EQ(960, sync.GetPeriod());
}

TEST(OutputDataSync, ZeroAndUnusableRatesMakeEveryBlockDue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double rate : {0.0, -50.0, nan})
    {
        COutputDataSync sync;
        sync.SetRefreshRate(rate);
        sync.SetSampleRate(44100.0);
        EXPECT_TRUE(sync.IsDue()) << rate;
        EXPECT_EQ("111", DueAfterBlocks(sync, 3, 64)) << rate;
    }

    // A period beyond the int range is cut to it rather than wrapped.
    COutputDataSync slow;
    slow.SetRefreshRate(1e-300);
    slow.SetSampleRate(44100.0);
    EXPECT_EQ(std::numeric_limits<int>::max(), slow.GetPeriod());
    slow.Reset();
    slow.Advance(std::numeric_limits<int>::max());
    slow.Advance(1024);
    EXPECT_TRUE(slow.IsDue());
}

TEST(OutputDataSync, NewRefreshRateKeepsTheElapsedCount)
{
    COutputDataSync sync;
    sync.SetRefreshRate(100.0);
    sync.SetSampleRate(1000.0);
    sync.Reset();
    sync.Advance(8);
    EXPECT_FALSE(sync.IsDue());
    sync.SetRefreshRate(50.0);
    EXPECT_EQ(50.0, sync.GetRefreshRate());
    EXPECT_EQ(8, sync.GetElapsed());
    sync.Advance(8);
    EXPECT_FALSE(sync.IsDue()) << "a lower rate lengthens the current wait";
    sync.Advance(4);
    EXPECT_TRUE(sync.IsDue());
}

} // namespace OutputDataSyncTests
