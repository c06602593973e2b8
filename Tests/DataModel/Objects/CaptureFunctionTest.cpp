/*
 * Checks the curve and surface objects that hold a function and announce its replacement. The
 * writable ones clone what they are given, while the read-only curve works on the very function
 * passed in and deletes it only when the flag says so. CTrackedFunction counts its live instances,
 * which is how leaks and stray copies show up.
 */
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/Math/Constants.h"

#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace CaptureFunctionTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// The read-only curve as a formula-driven curve uses it: on a function it is given.
class CGivenCurve : public CConstCaptureCurve
{
public:
    CGivenCurve(const Zelvo::Math::IFunction* function, int ownership) : CConstCaptureCurve(function, ownership) {}
};

TEST(CaptureFunction, StartsWithTheDefaultFunctionOfItsKindAndBlankDescriptions)
{
    CCaptureCurve curve;
    CCaptureSurface surface;
    // An untouched curve returns its input, 3 for 3, and an untouched surface gives 2 for 1 and 3,
    // their mean.
    EXPECT_EQ(3.0f, curve.GetValue().Evaluate(3.0f));
    EXPECT_EQ(2.0f, surface.GetValue().Evaluate(1.0f, 3.0f));
    EXPECT_STREQ("", curve.GetInfo().GetName());
    EXPECT_EQ(0.0f, curve.GetInfo().GetYInfo().GetMax());
    EXPECT_EQ(Zelvo::DataModel::Objects::eParamTypeFloat, surface.GetInfo().GetZInfo().GetType());
}

TEST(CaptureFunction, KeepsItsOwnCloneOfEveryFunctionSet)
{
    // The count is shared by the whole process, so the test compares against this starting value
    // and not against zero.
    const int liveBefore = CTrackedFunction::LiveCount();
    {
        CCaptureCurve curve;
        CEventRecorder events;
        events.Listen(curve.GetValueChangedEvent(), "changed", [&] {
            // The new function is in place when listeners hear of it.
            EXPECT_EQ(8.0f, curve.GetValue().Evaluate(4.0f));
        });

        auto doubling = std::make_unique<CTrackedFunction>(2.0f);
        curve.SetValue(*doubling);
        doubling.reset();
        // The argument is the function the curve itself holds, so it has to be cloned before the
        // old one is released. The listener above then still reads 2 * 4 = 8 on this second
        // notification.
        curve.SetValue(curve.GetValue());
        EXPECT_EQ("changed changed ", events.Take());
        // The original is gone and the first clone was replaced, which leaves one live instance,
        // the curve's current clone.
        EXPECT_EQ(liveBefore + 1, CTrackedFunction::LiveCount());

        CCaptureSurface surface;
        surface.SetValue(Zelvo::Math::CConstantBinaryFunction(4.0f));
        EXPECT_EQ(4.0f, surface.GetValue().Evaluate(0.0f, 1.0f));
    }
    EXPECT_EQ(liveBefore, CTrackedFunction::LiveCount());
}

TEST(CaptureFunction, AReadOnlyCurveDeletesOnlyAnOwnedFunction)
{
    const int liveBefore = CTrackedFunction::LiveCount();
    CTrackedFunction borrowed(5.0f);
    {
        const CGivenCurve owning(new CTrackedFunction(3.0f), 1);
        const CGivenCurve borrowing(&borrowed, 0);
        EXPECT_EQ(&borrowed, &borrowing.GetValue());
        EXPECT_EQ(6.0f, owning.GetValue().Evaluate(2.0f));
    }
    // The one extra instance is borrowed, still alive on the stack; the owned function went with
    // its curve.
    EXPECT_EQ(liveBefore + 1, CTrackedFunction::LiveCount());
}

TEST(CaptureFunction, RepeatedBeginsAndEndsNotifyOnce)
{
    CCaptureSurface surface;
    CEventRecorder events;
    events.Listen(surface.GetBeginCaptureEvent(), "begin");
    events.Listen(surface.GetEndCaptureEvent(), "end");
    surface.BeginCapture();
    surface.BeginCapture();
    EXPECT_TRUE(surface.IsCaptured());
    surface.EndCapture();
    surface.EndCapture();
    EXPECT_EQ("begin end ", events.Take());
}

} // namespace

} // namespace CaptureFunctionTests
