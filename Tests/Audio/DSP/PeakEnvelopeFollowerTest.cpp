/*
 * Feeds followers one frame at a time and compares the envelope, maximum and clip flag kept for a
 * channel with values worked out by hand. The envelope rises with the attack, is held for a number
 * of frames, then falls with the release; most steps build on the state the earlier ones left, so
 * their order matters. The TMem variant is used where the maximum and clip memories are read, the
 * plain one where only the envelope counts.
 */
#include "Zelvo/Audio/DSP/PeakEnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace PeakEnvelopeFollowerTests {

using Zelvo::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower;
using Zelvo::Audio::DSP::Algorithm::TPeakEnvelopeFollower;

namespace {

// The envelope of channel 0 after each of the given one-channel frames.
template <class F>
std::vector<float> Envelopes(F& follower, std::vector<float> inputs)
{
    std::vector<float> envelopes;
    for (float x : inputs)
    {
        // The address of one float serves as a whole frame, because the follower has one channel.
        // The follower is taken by reference, so a second call goes on from the envelope and hold
        // the first one left.
        follower.ProcessFrame(&x);
        envelopes.push_back(follower.GetEnvelope(0));
    }
    return envelopes;
}

} // namespace

// One follower goes through all the steps, so maximum and clip must outlive the peak that set
// them. In the last step silence lowers the envelope to 1.5 x 10^(-1/100), about 1.466, while the
// maximum stays 1.5 and the clip flag stays set.
TEST(PeakEnvelopeFollower, InstantAttackMaximumAndClip)
{
    TMemPeakEnvelopeFollower<float> follower(1);
    follower.SetAttackTime(0.0f);
    follower.SetReleaseTime(100.0f);

    // Exactly full scale is no clip; the magnitude is followed, whatever the sign.
    const struct
    {
        float in;
        float envelope;
        float max;
        bool clip;
    } steps[] = {
        {0.5f, 0.5f, 0.5f, false},
        {-1.0f, 1.0f, 1.0f, false},
        {-1.5f, 1.5f, 1.5f, true},
        {0.0f, 1.5f * std::pow(10.0f, -0.01f), 1.5f, true},
    };
    for (const auto& step : steps)
    {
        follower.ProcessFrame(&step.in);
        EXPECT_NEAR(step.envelope, follower.GetEnvelope(0), 1e-6f) << step.in;
        EXPECT_EQ(step.max, follower.GetMax(0)) << step.in;
        EXPECT_EQ(step.clip, follower.GetClip(0)) << step.in;
    }
}

TEST(PeakEnvelopeFollower, HoldThenRelease)
{
    TPeakEnvelopeFollower<float> follower(1);
    follower.SetHoldTime(3);
    follower.SetReleaseTime(0.0f);
    // The peak is followed by three held frames. The fifth frame is the first release step, and a
    // release time of 0 drops straight to the input.
    EXPECT_EQ((std::vector<float>{0.8f, 0.8f, 0.8f, 0.8f, 0.0f}), Envelopes(follower, {0.8f, 0, 0, 0, 0}));

    // An input equal to the envelope is not above it: it uses up the hold, and a release step
    // towards it leaves the envelope where it is.
    follower.SetReleaseTime(10.0f);
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}), Envelopes(follower, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    // The six equal inputs have already used up the hold of 3, so this first zero releases at
    // once, to about 0.5 x 10^(-1/10) = 0.397. Had equal inputs restarted the hold, it would still
    // read 0.5.
    const std::vector<float> released = Envelopes(follower, {0.0f});
    EXPECT_LT(released[0], 0.5f);
}

// With time T the gap to the input shrinks to a tenth in T samples, both ways.
TEST(PeakEnvelopeFollower, TimesAreTwentyDecibelSpans)
{
    TPeakEnvelopeFollower<float> follower(1);
    follower.SetAttackTime(50.0f);
    follower.SetReleaseTime(200.0f);
    EXPECT_EQ(200, follower.GetReleaseTime());
    std::vector<float> ones(50, 1.0f);
    // The gap starts at 1 and is 0.1 after 50 samples, which leaves the envelope at 0.9.
    EXPECT_NEAR(0.9f, Envelopes(follower, ones).back(), 1e-5f);

    TPeakEnvelopeFollower<float> falling(1);
    falling.SetReleaseTime(200.0f);
    const float one = 1.0f;
    falling.ProcessFrame(&one);
    EXPECT_NEAR(0.1f, Envelopes(falling, std::vector<float>(200, 0.0f)).back(), 1e-5f);

    // A release speed of 1 / 200 decades per sample is the same release.
    TPeakEnvelopeFollower<float> speed(1);
    speed.SetReleaseSpeed(1.0f / 200.0f);
    EXPECT_EQ(200, speed.GetReleaseTime());
    EXPECT_FLOAT_EQ(falling.GetReleaseCoefficient(), speed.GetReleaseCoefficient());
}

TEST(PeakEnvelopeFollower, ReleaseSpeedZeroHoldsForEver)
{
    TPeakEnvelopeFollower<float> follower(1);
    follower.SetReleaseSpeed(0.0f);
    // A time of 0 here does not mean an instant release, as it does after SetReleaseTime(0): the
    // coefficient has to be read to tell the two apart.
    EXPECT_EQ(0, follower.GetReleaseTime());
    // The lower 0.1 does not pull the envelope down, yet the higher 0.6 still raises it.
    EXPECT_EQ((std::vector<float>{0.3f, 0.3f, 0.3f, 0.6f, 0.6f}), Envelopes(follower, {0.3f, 0, 0.1f, 0.6f, 0}));
}

TEST(PeakEnvelopeFollower, SubnormalEnvelopeBecomesZero)
{
    TPeakEnvelopeFollower<float> follower(1);
    follower.SetReleaseTime(1.0f); // coefficient 0.1
    // One release step gives 4 x 0.1 = 0.4 times FLT_MIN, below the smallest normal float, so it
    // must become zero. The first value is still normal and has to come through unchanged.
    const std::vector<float> envelopes = Envelopes(follower, {FLT_MIN * 4.0f, 0.0f});
    EXPECT_EQ(FLT_MIN * 4.0f, envelopes[0]);
    EXPECT_EQ(0.0f, envelopes[1]);
    // -0.0 compares equal to 0.0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(envelopes[1]));
}

TEST(PeakEnvelopeFollower, ResetsClearOnlyWhatTheyName)
{
    TMemPeakEnvelopeFollower<float> follower(2);
    follower.SetHoldTime(10);
    const float loud[] = {2.0f, 0.25f};
    follower.ProcessFrame(loud);

    follower.Reset();
    EXPECT_EQ(0.0f, follower.GetEnvelope(0));
    EXPECT_EQ(0.0f, follower.GetEnvelope(1));
    EXPECT_TRUE(follower.GetClip(0));
    EXPECT_FALSE(follower.GetClip(1));
    EXPECT_EQ(2.0f, follower.GetMax(0));
    EXPECT_EQ(0.25f, follower.GetMax(1));
    EXPECT_EQ(10, follower.GetHoldTime());

    follower.ResetClip();
    EXPECT_FALSE(follower.GetClip(0));
    EXPECT_EQ(2.0f, follower.GetMax(0));
    follower.ResetMax();
    EXPECT_EQ(0.0f, follower.GetMax(0));
}

TEST(PeakEnvelopeFollower, WithoutChannelsNothingHappens)
{
    for (int channels : {0, -3})
    {
        TMemPeakEnvelopeFollower<float> follower(channels);
        EXPECT_EQ(0, follower.GetChannelsCount());
        // With no channels the frame must not be read at all, so a null pointer is allowed. A
        // negative count behaves as zero.
        follower.ProcessFrame(nullptr);
        follower.Reset();
        follower.ResetClip();
        follower.ResetMax();
    }
}

TEST(PeakEnvelopeFollower, CopiesAreIndependent)
{
    TMemPeakEnvelopeFollower<float> original(1);
    original.SetHoldTime(5);
    const float peak = 1.25f;
    original.ProcessFrame(&peak);

    TMemPeakEnvelopeFollower<float> copy(original);
    EXPECT_EQ(1.25f, copy.GetEnvelope(0));
    EXPECT_EQ(1.25f, copy.GetMax(0));
    EXPECT_TRUE(copy.GetClip(0));
    EXPECT_EQ(5, copy.GetHoldTime());

    // Clearing everything in the copy would show up in the original if the two shared their
    // channel memory.
    copy.ResetMax();
    copy.ResetClip();
    copy.Reset();
    EXPECT_EQ(1.25f, original.GetEnvelope(0));
    EXPECT_EQ(1.25f, original.GetMax(0));
    EXPECT_TRUE(original.GetClip(0));
}

} // namespace PeakEnvelopeFollowerTests
