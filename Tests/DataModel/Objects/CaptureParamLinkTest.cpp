/*
 * Checks a one-way link that writes a target parameter whenever its source changes. The source
 * value passes through optional scaling, a transfer function or response curve, and a reversal,
 * and the target then limits the result to its own range. Further tests cover difference mode, the
 * writes that a change of settings causes, and the ownership of transfer functions, for which
 * CTrackedFunction counts live instances.
 */
#include "Zelvo/DataModel/Objects/CaptureParamLink.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"
#include "Zelvo/Math/Constants.h"

#include "DataModel/ParamTestHelpers.h"
#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

namespace CaptureParamLinkTests {

using namespace Zelvo::DataModel::Objects;
using Zelvo::Math::CConstantFunction;

namespace {

// One row of the mapping table. A null function leaves the link's own default in place, and
// targetValue is what the target holds after applying its range.
struct CMappingCase
{
    const char* what;
    float sourceMin;
    float sourceMax;
    float targetMin;
    float targetMax;
    bool normalized;
    bool reverse;
    const Zelvo::Math::IFunction* function;
    float sourceValue;
    float targetValue;
};

TEST(CaptureParamLink, MapsTheSourceOntoTheTargetsRange)
{
    const CConstantFunction tooHigh(1.5f);
    const CConstantFunction tooLow(-0.5f);
    const CTrackedFunction doubling(2.0f);
    // Worked example for the second row: 2 of 10 is 0.2, reversed 0.8, and 0.8 of the 120 units
    // from -60 upwards is 36. In the third row 1.5 would land on 120, so the target ends at its
    // bound of 60.
    const CMappingCase cases[] = {
        {"normalized", 0, 10, -60, 60, true, false, nullptr, 5.0f, 0.0f},
        {"normalized and reversed", 0, 10, -60, 60, true, true, nullptr, 2.0f, 36.0f},
        {"normalized result above the range", 0, 10, -60, 60, true, false, &tooHigh, 5.0f, 60.0f},
        {"normalized result below the range", 0, 10, -60, 60, true, false, &tooLow, 5.0f, -60.0f},
        {"plain", 0, 10, 0, 100, false, false, &doubling, 3.0f, 6.0f},
        {"plain and reversed", 0, 10, 0, 10, false, true, nullptr, 3.0f, 7.0f},
        {"plain clamped by the target", 0, 10, 0, 5, false, false, nullptr, 8.0f, 5.0f},
    };
    for (const auto& c : cases)
    {
        // Both start at their minimum. No row sets the source to that same value, so setting it is
        // a real change that reaches the link.
        CTestParam source(c.sourceMin, c.sourceMax, c.sourceMin);
        CTestParam target(c.targetMin, c.targetMax, c.targetMin);
        CCaptureParamLink link(&source, &target);
        link.SetNormalized(c.normalized);
        link.SetReverse(c.reverse);
        if (c.function != nullptr)
            link.SetTransferFunction(c.function, 0);
        link.SetEnabled(true);
        source.SetValue(c.sourceValue);
        EXPECT_FLOAT_EQ(c.targetValue, target.GetValue()) << c.what;
    }
}

TEST(CaptureParamLink, ResponseCurvesShapeTheNormalizedMapping)
{
    CTestParam source(0.0f, 10.0f, 0.0f);
    CTestParam target(0.0f, 100.0f, 0.0f);
    CCaptureParamLink link(&source, &target);
    link.SetNormalized(true);
    link.SetResponseCurve(eParamValueCurveSquare);
    link.SetEnabled(true);
    // 5 of 10 is 0.5, squared 0.25, and of 100 that is 25.
    source.SetValue(5.0f);
    EXPECT_FLOAT_EQ(25.0f, target.GetValue());
}

TEST(CaptureParamLink, DiffModeMovesTheTargetByTheChangeOnly)
{
    CTestParam source(0.0f, 10.0f, 2.0f);
    CTestParam target(0.0f, 10.0f, 5.0f);
    CCaptureParamLink link(&source, &target);
    link.SetDiffMode(true);
    link.SetEnabled(true);
    EXPECT_EQ(5.0f, target.GetValue());
    source.SetValue(3.0f);
    EXPECT_EQ(6.0f, target.GetValue());

    link.SetEnabled(false);
    // This change of 5 happens while the link is off and is never made up for, neither by enabling
    // nor by a pause and resume. The next change, 8 to 7, takes 1 from the target's 6.
    source.SetValue(8.0f);
    link.SetEnabled(true);
    link.Pause(true);
    link.Pause(false);
    EXPECT_EQ(6.0f, target.GetValue());
    source.SetValue(7.0f);
    EXPECT_EQ(5.0f, target.GetValue());

    // Back in normal mode the target takes the mapped value.
    link.SetDiffMode(false);
    EXPECT_EQ(7.0f, target.GetValue());
}

TEST(CaptureParamLink, SettingsRewriteTheTargetUnlessTriggeredOnModify)
{
    CTestParam source(0.0f, 10.0f, 2.0f);
    CTestParam target(0.0f, 10.0f, 0.0f);
    CCaptureParamLink link(&source, &target);
    // Settings do not look at the enabled state.
    link.SetReverse(true);
    // The source's 2 reversed in 0..10 is 8, written although the link was never enabled.
    EXPECT_EQ(8.0f, target.GetValue());

    link.SetTriggerOnModify(true);
    link.SetEnabled(true);
    link.SetReverse(false);
    link.SetNormalized(true);
    link.SetResponseCurve(eParamValueCurveSquare);
    link.SetTransferFunction(nullptr, 0);
    // The single write is the one from the first SetReverse; enabling and the four settings after
    // it added none.
    EXPECT_EQ(1, target.setCalls);
    // A report of an unchanged value writes nothing.
    dynamic_cast<Zelvo::Core::INotify&>(source.GetValueChangedEvent()).Notify();
    EXPECT_EQ(1, target.setCalls);
    source.SetValue(5.0f);
    // The null function has replaced the square curve, so 0.5 passes unchanged and gives 5 where
    // the square would give 2.5.
    EXPECT_EQ(5.0f, target.GetValue());
}

TEST(CaptureParamLink, KeepsATransferFunctionItIsGivenAgain)
{
    const int liveBefore = CTrackedFunction::LiveCount();
    {
        CTestParam source(0.0f, 10.0f, 2.0f);
        CTestParam target(0.0f, 10.0f, 0.0f);
        CCaptureParamLink link(&source, &target);
        link.SetEnabled(true);
        auto* tripling = new CTrackedFunction(3.0f);
        link.SetTransferFunction(tripling, 1);
        // Passing the held function again must not delete it. Only the flag changes, and the last
        // call leaves the link as owner.
        link.SetTransferFunction(tripling, 0);
        link.SetTransferFunction(tripling, 1);
        EXPECT_EQ(6.0f, target.GetValue());
        EXPECT_EQ(liveBefore + 1, CTrackedFunction::LiveCount());
        // Choosing a response curve replaces the transfer function, which deletes the owned one at
        // once. The function set next is deleted by the link's destructor.
        link.SetResponseCurve(eParamValueCurveLinear);
        EXPECT_EQ(liveBefore, CTrackedFunction::LiveCount());
        link.SetTransferFunction(new CTrackedFunction(4.0f), 1);
    }
    EXPECT_EQ(liveBefore, CTrackedFunction::LiveCount());
}

} // namespace

} // namespace CaptureParamLinkTests
