/*
 * Exercises links that copy a source's value and forward its gestures to a target of the same
 * kind. Most cases share a fixture with two parameters and a recorder on the target, then drive
 * the link through enabling, pausing, reconnecting and destruction. The order of the recorded
 * events matters as much as the final value, because a gesture has to open before the value it
 * covers arrives. The last case uses curves and strings to show that each end keeps storage of its
 * own.
 */
#include "Zelvo/DataModel/CaptureObjectLink.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureObjectLinks.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"

#include "DataModel/ParamTestHelpers.h"
#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace CaptureObjectLinkTests {

using namespace Zelvo::DataModel;
using namespace Zelvo::DataModel::Objects;

namespace {

typedef TCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>, TICaptureObject<float, IConstParamInfo>>
    CParamCopyLink;

// A source and a target, both 0 to 10, with the target's events recorded.
class CaptureObjectLink : public ::testing::Test
{
protected:
    CaptureObjectLink()
    {
        // Listening starts before a test creates its link, so what enabling does to the target is
        // recorded too.
        targetEvents.Listen(target.GetBeginCaptureEvent(), "begin");
        targetEvents.Listen(target.GetValueChangedEvent(), "changed");
        targetEvents.Listen(target.GetEndCaptureEvent(), "end");
    }

    CTestParam source{0.0f, 10.0f, 3.0f};
    CTestParam target{0.0f, 10.0f, 0.0f};
    CEventRecorder targetEvents;
};

TEST_F(CaptureObjectLink, CopiesOnlyOnceEnabled)
{
    CParamCopyLink link(&source, &target);
    // Construction leaves the target alone; it is enabling that copies the initial 3.
    EXPECT_EQ(0, target.setCalls);
    link.SetEnabled(true);
    EXPECT_EQ(3.0f, target.GetValue());
    source.SetValue(4.0f);
    EXPECT_EQ(4.0f, target.GetValue());
    link.SetEnabled(false);
    source.SetValue(5.0f);
    EXPECT_EQ(4.0f, target.GetValue());
}

TEST_F(CaptureObjectLink, ForwardsAGestureInProgressBeforeTheValueAndEndsItWhenDisabled)
{
    CParamCopyLink link(&source, &target);
    source.BeginCapture();
    link.SetEnabled(true);
    // The source's gesture was open before enabling, so the link opens one on the target first and
    // then copies 3.
    EXPECT_EQ("begin changed ", targetEvents.Take());
    link.SetEnabled(false);
    EXPECT_EQ("end ", targetEvents.Take());
    // Disabling closes the gesture on the target only; the source's own gesture goes on.
    EXPECT_TRUE(source.IsCaptured());
}

TEST_F(CaptureObjectLink, TriggerOnModifyCopiesOnlyReportedChanges)
{
    CTestParam otherTarget(0.0f, 10.0f, 0.0f);
    CParamCopyLink link(&source, &target);
    link.SetTriggerOnModify(true);
    link.SetEnabled(true);
    // Enabling, resuming and changing the target would each be an occasion to catch up with the
    // source. In this mode none of them writes, so the two setter counts add up to 0 until the
    // source reports 6.
    link.Pause(true);
    link.Pause(false);
    link.SetTarget(&otherTarget);
    EXPECT_EQ(0, target.setCalls + otherTarget.setCalls);
    source.SetValue(6.0f);
    EXPECT_EQ(6.0f, otherTarget.GetValue());
    EXPECT_EQ(0.0f, target.GetValue());
}

TEST_F(CaptureObjectLink, WhilePausedIgnoresTheSourceAndCatchesUpOnResuming)
{
    CParamCopyLink link(&source, &target);
    link.SetEnabled(true);
    // Drops the events of the initial copy, so that an empty record below proves that pausing
    // holds back both value and gesture.
    targetEvents.Take();
    link.Pause(true);
    source.SetValue(7.0f);
    source.BeginCapture();
    EXPECT_EQ("", targetEvents.Take());
    link.Pause(false);
    EXPECT_EQ("begin changed ", targetEvents.Take());
    EXPECT_EQ(7.0f, target.GetValue());
    // Resuming again while the forwarded gesture is open ends and re-forwards it.
    link.Pause(true);
    link.Pause(false);
    // No changed appears, since the target already holds 7.
    EXPECT_EQ("end begin ", targetEvents.Take());
}

TEST_F(CaptureObjectLink, NotifiesEnabledChangesButNeverForPauses)
{
    // The recorder outlives the link, whose destruction reports being disabled.
    CEventRecorder events;
    CParamCopyLink link;
    events.Listen(link.GetEnabledEventProvider(), "enabled");
    // Enabled before it is connected, as the skin model does: only the flag is stored.
    link.SetEnabled(true);
    // Setting the flag to the value it already has reports nothing, so one event is expected for
    // the two calls.
    link.SetEnabled(true);
    EXPECT_EQ("enabled ", events.Take());
    link.SetTarget(&target);
    link.SetSource(&source);
    // Connecting a link that is already enabled reports enabled again, twice for the two calls
    // together.
    EXPECT_EQ("enabled enabled ", events.Take());
    EXPECT_EQ(3.0f, target.GetValue());
    link.Pause(true);
    link.Pause(false);
    EXPECT_EQ("", events.Take());
}

TEST_F(CaptureObjectLink, DisconnectKeepsTheEnabledFlagForTheNextConnection)
{
    CTestParam newSource(0.0f, 10.0f, 2.0f);
    CParamCopyLink link(&source, &target);
    link.SetEnabled(true);
    source.BeginCapture();
    targetEvents.Take();
    link.Disconnect();
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_EQ(nullptr, link.GetSource());
    // The target was dropped first: the gesture forwarded to it stays open.
    EXPECT_TRUE(target.IsCaptured());
    // With the link disconnected, the 9 goes nowhere and the target keeps the 3 copied on
    // enabling.
    source.SetValue(9.0f);
    EXPECT_EQ(3.0f, target.GetValue());

    link.SetSource(&newSource);
    link.SetTarget(&target);
    // The kept flag makes the new connection copy 2 at once, without another SetEnabled.
    EXPECT_EQ(2.0f, target.GetValue());
}

TEST_F(CaptureObjectLink, DestructionLeavesTheSourceAndEndsTheForwardedGesture)
{
    {
        CParamCopyLink link(&source, &target);
        link.SetEnabled(true);
        source.BeginCapture();
    }
    // Unlike Disconnect, which leaves the target captured, destroying a connected link closes the
    // gesture it forwarded.
    EXPECT_FALSE(target.IsCaptured());
    source.SetValue(8.0f);
    EXPECT_EQ(3.0f, target.GetValue());
}

TEST_F(CaptureObjectLink, TwoLinksInACycleSettle)
{
    CParamCopyLink forward(&source, &target);
    CParamCopyLink backward(&target, &source);
    forward.SetEnabled(true);
    backward.SetEnabled(true);
    // The 5 reaches the target through forward, whose change then triggers backward towards the
    // source. The exchange has to come to rest there, or the call would never return; the same
    // holds for the gesture below.
    source.SetValue(5.0f);
    EXPECT_EQ(5.0f, target.GetValue());
    target.SetValue(6.0f);
    EXPECT_EQ(6.0f, source.GetValue());
    source.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    source.EndCapture();
    EXPECT_FALSE(target.IsCaptured());
}

TEST(CaptureObjectLinks, CurveAndStringTargetsKeepTheirOwnCopies)
{
    CCaptureCurve sourceCurve;
    CCaptureCurve targetCurve;
    CCaptureCurveLink curveLink(&sourceCurve, &targetCurve);
    curveLink.SetEnabled(true);
    {
        const auto doubling = std::make_unique<CTrackedFunction>(2.0f);
        // The function is destroyed at the end of this block, so evaluating the target afterwards,
        // 2 times 3 giving 6, works only if the curves hold copies.
        sourceCurve.SetValue(*doubling);
    }
    EXPECT_EQ(6.0f, targetCurve.GetValue().Evaluate(3.0f));
    EXPECT_NE(&sourceCurve.GetValue(), &targetCurve.GetValue());

    CCaptureString sourceText;
    CCaptureString targetText;
    CCaptureStringLink textLink(&sourceText, &targetText);
    textLink.SetEnabled(true);
    sourceText.SetValue("hello");
    EXPECT_STREQ("hello", targetText.GetValue());
    // Compares addresses, not characters: equal text must sit in separate buffers.
    EXPECT_NE(sourceText.GetValue(), targetText.GetValue());
}

} // namespace

} // namespace CaptureObjectLinkTests
