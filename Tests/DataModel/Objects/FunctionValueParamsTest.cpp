/*
 * Tests parameters whose value is a curve read at an x parameter, or a surface read at an x and a
 * y parameter. Nothing is set on the point itself: it is computed from its sources on reading,
 * takes its description from the function's output axis, and passes on the sources' change events.
 * Gestures are merged, so the point begins with the first captured source and ends with the last,
 * also when a source is replaced or disconnected midway.
 */
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/DataModel/Objects/FunctionValueParams.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"

#include "DataModel/ParamTestHelpers.h"
#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace FunctionValueParamsTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// A surface f(x, y) = x * y.
class CProductSurface : public Zelvo::Math::IBinaryFunction
{
public:
    bool Serialize(Zelvo::Serialization::IWriteDataStream&) const override { return true; }
    const char* GetTypeID() const override { return "{7E57F00D-0000-4000-8000-00000000F002}"; }
    float Evaluate(float x, float y) const override { return x * y; }
    // SetValue is given a temporary surface below, so what is kept for later evaluation must be an
    // independent object. There is no state to carry over.
    IBinaryFunction* Clone() const override { return new CProductSurface(); }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream&) override { return true; }
};

class CurveValueParam : public ::testing::Test
{
protected:
    // The listeners are added after the curve and its axis are set up, so each test starts with an
    // empty event log.
    CurveValueParam()
    {
        CParamInfo& y = curve.GetCurveInfo().GetYInfo();
        y.SetName("Gain");
        y.SetUnit("dB");
        y.SetMin(-24.0f);
        y.SetMax(24.0f);
        y.SetDefault(-3.0f);
        curve.SetValue(CTrackedFunction(10.0f));
        events.Listen(point.GetValueChangedEvent(), "changed");
        events.Listen(point.GetBeginCaptureEvent(), "begin");
        events.Listen(point.GetEndCaptureEvent(), "end");
    }

    // The sources are declared before the point, so they are destroyed after it and the point
    // never outlives what it listens to.
    CCaptureCurve curve;
    CTestParam x{0.0f, 10.0f, 2.0f};
    CCaptureCurveValueParam point{&curve, &x};
    CEventRecorder events;
};

TEST_F(CurveValueParam, ReadsTheCurveAtTheXParameterWithTheCurvesYDescription)
{
    EXPECT_EQ(20.0f, point.GetValue()) << "outside the y range, unchanged";
    EXPECT_STREQ("Gain", point.GetInfo().GetName());
    EXPECT_STREQ("dB", point.GetInfo().GetUnit());
    EXPECT_EQ(24.0f, point.GetInfo().GetMax());
    curve.GetCurveInfo().GetYInfo().SetUnit("%");
    EXPECT_STREQ("%", point.GetInfo().GetUnit()) << "follows the y axis";
    EXPECT_EQ("", events.Take()) << "description changes notify no value change";
}

TEST_F(CurveValueParam, EverySourceChangeNotifiesOnceWithoutComparing)
{
    x.SetValue(3.0f);
    EXPECT_EQ("changed ", events.Take());
    // 10 times 3 is 30, above the y maximum of 24, and it is returned without clamping.
    EXPECT_EQ(30.0f, point.GetValue());
    // An equal curve still notifies, because the point passes the event on without comparing
    // values.
    curve.SetValue(CTrackedFunction(10.0f));
    EXPECT_EQ("changed ", events.Take()) << "the same value read afterwards";
    CTestParam otherX(0.0f, 10.0f, 1.0f);
    point.SetXParam(&otherX);
    EXPECT_EQ("", events.Take()) << "connecting notifies nothing";
    EXPECT_EQ(10.0f, point.GetValue());
    x.SetValue(4.0f);
    EXPECT_EQ("", events.Take()) << "the old x parameter is no longer heard";
    // The point belongs to the fixture and outlives the local otherX, so it is disconnected before
    // that parameter goes out of scope.
    point.Disconnect();
    EXPECT_EQ(-3.0f, point.GetValue()) << "the default of the last description";
    EXPECT_STREQ("dB", point.GetInfo().GetUnit()) << "the description keeps its last copy";
}

TEST_F(CurveValueParam, IsCapturedWhileAnySourceIs)
{
    // The two gestures overlap: only the first begin and the last end reach the listeners,
    // whichever source they come from.
    x.BeginCapture();
    curve.BeginCapture();
    EXPECT_TRUE(point.IsCaptured());
    x.EndCapture();
    EXPECT_TRUE(point.IsCaptured());
    curve.EndCapture();
    EXPECT_FALSE(point.IsCaptured());
    EXPECT_EQ("begin end ", events.Take());
}

TEST_F(CurveValueParam, ASourceReplacedOrDisconnectedDuringItsGestureEndsIt)
{
    CTestParam otherX(0.0f, 10.0f, 1.0f);
    x.BeginCapture();
    // The new x parameter is not captured, so dropping the old one leaves no captured source and
    // the point has to send the end itself. Otherwise its listeners would wait for an end that
    // never comes.
    point.SetXParam(&otherX);
    EXPECT_FALSE(point.IsCaptured());
    EXPECT_EQ("begin end ", events.Take());
    x.EndCapture();
    EXPECT_EQ("", events.Take()) << "no longer heard";

    curve.BeginCapture();
    otherX.BeginCapture();
    point.Disconnect();
    EXPECT_FALSE(point.IsCaptured());
    EXPECT_EQ("begin end ", events.Take()) << "one end when the last source goes";
    curve.EndCapture();
    otherX.EndCapture();
    EXPECT_EQ("", events.Take());

    point.SetCurve(&curve);
    point.SetXParam(&x);
    x.BeginCapture();
    // Setting the same source again must neither end the gesture nor count it twice; the single
    // EndCapture that follows has to bring the point back to uncaptured.
    point.SetXParam(&x);
    EXPECT_TRUE(point.IsCaptured()) << "the same source set again keeps its gesture";
    x.EndCapture();
    EXPECT_FALSE(point.IsCaptured());
}

TEST(SurfaceValueParam, ReadsTheSurfaceAtTheTwoPositionsWithItsZDescription)
{
    CCaptureSurface surface;
    surface.SetValue(CProductSurface());
    surface.GetSurfaceInfo().GetZInfo().SetName("Level");
    surface.GetSurfaceInfo().GetZInfo().SetDefault(-1.0f);
    CTestParam x(0.0f, 10.0f, 2.0f);
    CTestParam y(0.0f, 10.0f, 3.0f);
    CCaptureSurfaceValueParam point(&surface, &x, &y);
    CEventRecorder events;
    events.Listen(point.GetValueChangedEvent(), "changed");
    events.Listen(point.GetBeginCaptureEvent(), "begin");
    events.Listen(point.GetEndCaptureEvent(), "end");
    EXPECT_EQ(6.0f, point.GetValue());
    EXPECT_STREQ("Level", point.GetInfo().GetName());
    // Each source change is passed on separately, giving two events. The value afterwards is 1
    // times 4.
    y.SetValue(4.0f);
    x.SetValue(1.0f);
    EXPECT_EQ("changed changed ", events.Take());
    EXPECT_EQ(4.0f, point.GetValue());

    // Three overlapping gestures, one on each source, still make a single begin and a single end.
    x.BeginCapture();
    y.BeginCapture();
    surface.BeginCapture();
    x.EndCapture();
    y.EndCapture();
    surface.EndCapture();
    EXPECT_EQ("begin end ", events.Take());

    // Both positions now come from x, so one change is heard twice and the surface gives 3 times
    // 3, which is 9.
    point.SetYParam(&x);
    x.SetValue(3.0f);
    EXPECT_EQ("changed changed ", events.Take()) << "one object in two slots is heard in both";
    EXPECT_EQ(9.0f, point.GetValue());
    // Clearing one slot must remove just that slot's connection, not every connection to the same
    // object.
    point.SetXParam(nullptr);
    x.SetValue(2.0f);
    EXPECT_EQ("changed ", events.Take()) << "still heard through the y slot";
    // With no surface left, the value falls back to the z default of -1.
    point.Disconnect();
    EXPECT_EQ(-1.0f, point.GetValue());
}

} // namespace

} // namespace FunctionValueParamsTests
