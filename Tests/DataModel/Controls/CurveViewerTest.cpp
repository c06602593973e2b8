/*
 * Checks viewers that turn a curve or surface into relative positions on configurable axes and
 * report what made the picture change. A position runs through the x axis to an argument, through
 * the function to a value, and through the last axis back to a relative position. Changes to
 * values, axis settings and ranges come out as zoom, view and changed events in a fixed order. A
 * viewer keeps referring to the object it is connected to, so tests that connect a local one
 * switch back before it is destroyed.
 */
#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/Math/Constants.h"

#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace CurveViewerTests {

using namespace Zelvo::DataModel::Controls;
using namespace Zelvo::DataModel::Objects;

namespace {

void SetRange(CParamInfo& axis, float min, float max)
{
    axis.SetMin(min);
    axis.SetMax(max);
}

class CurveViewer : public ::testing::Test
{
protected:
    CurveViewer()
    {
        // Ranges and value are set before the viewer is built, and listening starts last, so each
        // test begins with an empty record. Doubling over x 0 to 10 exactly fills y 0 to 20.
        SetRange(curve.GetCurveInfo().GetXInfo(), 0.0f, 10.0f);
        SetRange(curve.GetCurveInfo().GetYInfo(), 0.0f, 20.0f);
        curve.SetValue(CTrackedFunction(2.0f));
        viewer.reset(new CCurveViewer(curve));
        events.Listen(viewer->GetZoomChangedEvent(), "zoom");
        events.Listen(viewer->GetViewChangedEvent(), "view");
        events.Listen(viewer->GetChangedEvent(), "changed");
        events.Listen(viewer->GetBeginCaptureEvent(), "begin");
        events.Listen(viewer->GetEndCaptureEvent(), "end");
    }

    // Declared before the viewer, so it is destroyed after the viewer that refers to it.
    CCaptureCurve curve;
    std::unique_ptr<CCurveViewer> viewer;
    CEventRecorder events;
};

TEST_F(CurveViewer, MapsPositionsThroughBothAxes)
{
    EXPECT_FLOAT_EQ(0.5f, viewer->GetCurvePosition(false, 0.5f)) << "x 5, y 10";
    EXPECT_FLOAT_EQ(1.0f, viewer->GetCurvePosition(false, 1.0f));
    viewer->GetYConfig().SetReverse(true);
    // x is 7.5 and y is 15, which is 0.75 of the axis; reversed, that gives 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, viewer->GetCurvePosition(false, 0.75f));
    curve.SetValue(CTrackedFunction(4.0f));
    // x 10 gives y 40, twice the axis length, so reversing gives 1 - 2 = -1. Passing true below
    // clips this to 0.
    EXPECT_FLOAT_EQ(-1.0f, viewer->GetCurvePosition(false, 1.0f)) << "beyond the y axis, unclipped";
    EXPECT_FLOAT_EQ(0.0f, viewer->GetCurvePosition(true, 1.0f));
    EXPECT_EQ(&curve, viewer->GetCurve());
}

TEST_F(CurveViewer, FiresTheEventsOfEachCauseInOrder)
{
    curve.SetValue(CTrackedFunction(1.0f));
    EXPECT_EQ("changed ", events.Take()) << "a value change";
    // A zoom fires all three events, a log scale or orientation change leaves out zoom, and a new
    // value fires changed alone.
    viewer->GetXConfig().SetZoom(2.0f);
    EXPECT_EQ("zoom view changed ", events.Take());
    viewer->GetYConfig().SetLogScale(true);
    EXPECT_EQ("view changed ", events.Take());
    viewer->SetVertical(true);
    EXPECT_TRUE(viewer->IsVertical());
    EXPECT_EQ("view changed ", events.Take());
    viewer->SetVertical(true);
    EXPECT_EQ("", events.Take()) << "the current orientation";
    // Gestures on the curve are passed on by the viewer, which also reports itself captured
    // meanwhile.
    curve.BeginCapture();
    EXPECT_TRUE(viewer->IsCaptured());
    curve.EndCapture();
    EXPECT_EQ("begin end ", events.Take());
}

TEST_F(CurveViewer, ConnectRebindsBothAxesAndFiresChangedOnceMore)
{
    CCaptureCurve other;
    SetRange(other.GetCurveInfo().GetXInfo(), 0.0f, 1.0f);
    SetRange(other.GetCurveInfo().GetYInfo(), 0.0f, 4.0f);
    viewer->Connect(other);
    // Each of the two axes contributes view and changed, and the last changed is for the curve
    // itself.
    EXPECT_EQ("view changed view changed changed ", events.Take());
    EXPECT_EQ(&other.GetCurveInfo().GetXInfo(), viewer->GetXConfig().GetParamInfo());
    EXPECT_FLOAT_EQ(0.125f, viewer->GetCurvePosition(false, 0.5f)) << "the identity at 0.5 on 0..4";
    curve.SetValue(CTrackedFunction(1.0f));
    EXPECT_EQ("", events.Take()) << "the old curve is no longer heard";
    // The viewer follows the new curve's description too: a different range counts as a view
    // change.
    other.GetCurveInfo().GetYInfo().SetMax(2.0f);
    EXPECT_EQ("view changed ", events.Take());
    // The local curve is destroyed when this test body ends, before the fixture's viewer.
    viewer->Connect(curve);
}

TEST(SurfaceViewer, MapsThreeAxesAndConnectingFiresOnlyTheAxesEvents)
{
    CCaptureSurface surface;
    surface.SetValue(Zelvo::Math::CConstantBinaryFunction(3.0f));
    SetRange(surface.GetSurfaceInfo().GetXInfo(), 0.0f, 1.0f);
    SetRange(surface.GetSurfaceInfo().GetYInfo(), 0.0f, 1.0f);
    SetRange(surface.GetSurfaceInfo().GetZInfo(), 0.0f, 4.0f);
    CSurfaceViewer viewer(surface);
    CEventRecorder events;
    events.Listen(viewer.GetZoomChangedEvent(), "zoom");
    events.Listen(viewer.GetViewChangedEvent(), "view");
    events.Listen(viewer.GetChangedEvent(), "changed");
    // The function is 3 everywhere, so x and y do not matter: 3 on 0 to 4 is 0.75.
    EXPECT_FLOAT_EQ(0.75f, viewer.GetSurfacePosition(false, 0.2f, 0.9f));
    viewer.GetZConfig().SetZoom(4.0f);
    EXPECT_EQ("zoom view changed ", events.Take());
    surface.SetValue(Zelvo::Math::CConstantBinaryFunction(8.0f));
    EXPECT_EQ("changed ", events.Take());
    // 8 lies beyond the z maximum of 4, so the clipped position stops at 1.
    EXPECT_FLOAT_EQ(1.0f, viewer.GetSurfacePosition(true, 0.0f, 0.0f));
    viewer.GetZConfig().SetZoom(1.0f);

    CCaptureSurface other;
    // Discards what resetting the zoom recorded, leaving only the events of Connect.
    events.Take();
    viewer.Connect(other);
    // One pair for each of the three axes, without the extra changed that connecting a curve adds.
    EXPECT_EQ("view changed view changed view changed ", events.Take());
    EXPECT_EQ(&other, viewer.GetSurface());
    // The local surface declared last is destroyed before the viewer, so the viewer goes back to
    // the one that outlives it.
    viewer.Connect(surface);
}

} // namespace

} // namespace CurveViewerTests
