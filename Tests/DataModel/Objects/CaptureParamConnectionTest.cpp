/*
 * Checks a two-way connection that keeps a pair of parameters in step. A change on either side is
 * mapped through the connection's settings and written to the other, and edit gestures are
 * repeated in the same way. Enabling, resuming, changing a setting or attaching the second
 * parameter while enabled sends the first side's value across, except in difference mode, where
 * only later changes count.
 */
#include "Zelvo/DataModel/Objects/CaptureParamConnection.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"

#include "DataModel/ParamTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace CaptureParamConnectionTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// Two parameters, connected and enabled in the order the skin model uses.
class CaptureParamConnection : public ::testing::Test
{
protected:
    // Enabling comes last, so that the first transfer already uses the chosen settings.
    void Connect(bool constraint = false, bool diff = false)
    {
        connection.SetParam1(&first);
        connection.SetParam2(&second);
        connection.SetConstraint(constraint);
        connection.SetDiffMode(diff);
        connection.SetEnabled(true);
    }

    // The ranges differ on purpose: a value above 5 fits the first parameter but not the second.
    // The connection is declared last and so is destroyed before the parameters it points to.
    CTestParam first{0.0f, 10.0f, 4.0f};
    CTestParam second{0.0f, 5.0f, 1.0f};
    CEventRecorder events;
    CCaptureParamConnection connection;
};

TEST_F(CaptureParamConnection, EnablingCarriesTheFirstValueToTheSecond)
{
    Connect();
    EXPECT_EQ(4.0f, first.GetValue());
    EXPECT_EQ(4.0f, second.GetValue());
    second.SetValue(2.0f);
    EXPECT_EQ(2.0f, first.GetValue());
}

TEST_F(CaptureParamConnection, ConstraintPullsAValueTheOtherSideClampedBack)
{
    const struct
    {
        bool constraint;
        float firstAfter;
    } cases[] = {{true, 5.0f}, {false, 8.0f}};
    for (const auto& c : cases)
    {
        CTestParam a(0.0f, 10.0f, 0.0f);
        CTestParam b(0.0f, 5.0f, 0.0f);
        CCaptureParamConnection link;
        link.SetParam1(&a);
        link.SetParam2(&b);
        link.SetConstraint(c.constraint);
        link.SetEnabled(true);
        // The second side limits 8 to 5. With the constraint that 5 is written back to the first
        // side; without it the two stay apart at 8 and 5.
        a.SetValue(8.0f);
        EXPECT_EQ(5.0f, b.GetValue()) << c.constraint;
        EXPECT_EQ(c.firstAfter, a.GetValue()) << c.constraint;
    }
}

TEST_F(CaptureParamConnection, DiffModeMovesEachSideByTheOthersChange)
{
    Connect(true, true);
    // Enabling copies nothing in this mode, so second keeps its 1. Then 4 to 6 on the first side
    // adds 2, giving 3, and 3 to 2 on the second side takes 1 from 6, giving 5.
    EXPECT_EQ(1.0f, second.GetValue());
    first.SetValue(6.0f);
    EXPECT_EQ(3.0f, second.GetValue());
    EXPECT_EQ(6.0f, first.GetValue());
    second.SetValue(2.0f);
    EXPECT_EQ(5.0f, first.GetValue());
    EXPECT_EQ(2.0f, second.GetValue());
}

TEST_F(CaptureParamConnection, NormalizedCurvesMapBothWaysConsistently)
{
    connection.SetNormalized(true);
    connection.SetResponseCurve(eParamValueCurveSquare);
    Connect();
    // 4 of 10 is 0.4, squared 0.16, of 5 is 0.8.
    EXPECT_FLOAT_EQ(0.8f, second.GetValue());
    // The way back uses the inverse of the curve: 1.25 of 5 is 0.25, its root is 0.5, and of 10
    // that is 5.
    second.SetValue(1.25f);
    EXPECT_FLOAT_EQ(5.0f, first.GetValue());
    connection.SetReverse(true);
    // The first side's 5 is 0.5, squared 0.25, reversed 0.75, and of 5 that is 3.75; the reversal
    // comes after the curve.
    EXPECT_FLOAT_EQ(3.75f, second.GetValue());
}

TEST_F(CaptureParamConnection, RepeatsGesturesAndEndsThemWhenDisabled)
{
    Connect();
    events.Listen(second.GetBeginCaptureEvent(), "second-begin");
    events.Listen(second.GetEndCaptureEvent(), "second-end");
    first.BeginCapture();
    EXPECT_TRUE(second.IsCaptured());
    first.EndCapture();
    EXPECT_FALSE(second.IsCaptured());
    EXPECT_EQ("second-begin second-end ", events.Take());

    first.BeginCapture();
    // Disabling in the middle of a gesture ends it on both sides, including the one where it was
    // begun.
    connection.SetEnabled(false);
    EXPECT_FALSE(second.IsCaptured());
    EXPECT_FALSE(first.IsCaptured());
}

TEST_F(CaptureParamConnection, EnablingForwardsAGestureInProgressOnEitherSide)
{
    second.BeginCapture();
    Connect();
    EXPECT_TRUE(first.IsCaptured());
    second.EndCapture();
    EXPECT_FALSE(first.IsCaptured());
}

TEST_F(CaptureParamConnection, WhilePausedCarriesGesturesButNoValues)
{
    Connect();
    events.Listen(connection.GetEnabledEventProvider(), "enabled");
    connection.Pause(true);
    first.SetValue(2.0f);
    first.BeginCapture();
    EXPECT_EQ(4.0f, second.GetValue());
    EXPECT_TRUE(second.IsCaptured());
    // Resuming carries over the 2 that was set during the pause. Pausing and resuming each raise
    // the enabled event, hence two entries.
    connection.Pause(false);
    EXPECT_EQ(2.0f, second.GetValue());
    EXPECT_EQ("enabled enabled ", events.Take());
}

TEST_F(CaptureParamConnection, DisconnectKeepsTheFlagAndDropsBothParameters)
{
    Connect();
    connection.Disconnect();
    EXPECT_TRUE(connection.IsEnabled());
    first.SetValue(1.0f);
    EXPECT_EQ(4.0f, second.GetValue());
    // The enabled flag survived the disconnect, so attaching both parameters again is enough to
    // send the first value, 1, across.
    connection.SetParam1(&first);
    connection.SetParam2(&second);
    EXPECT_EQ(1.0f, second.GetValue());
}

} // namespace

} // namespace CaptureParamConnectionTests
