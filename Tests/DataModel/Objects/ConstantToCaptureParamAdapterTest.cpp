/*
 * Checks that the adapter presents a constant as a capture parameter by reading it anew on each
 * request. A change to the constant therefore shows in the next read, while the listeners on the
 * adapter hear nothing.
 */
#include "Zelvo/DataModel/Objects/ConstantToCaptureParamAdapter.h"
#include "Zelvo/Math/Constants.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace ConstantToCaptureParamAdapterTests {

using Zelvo::DataModel::Objects::CConstantToCaptureParamAdapter;
using Zelvo::Math::CConstant;

namespace {

TEST(ConstantToCaptureParamAdapter, ReadsTheConstantOnEveryRequestWithoutEvents)
{
    // Without a constant the adapter reads as 0.
    const CConstantToCaptureParamAdapter zero(nullptr, 0);
    EXPECT_EQ(0.0f, zero.GetValue());

    CConstant constant(3.0f);
    CConstantToCaptureParamAdapter adapter(&constant, 0);
    // The maximum of 1 only describes the parameter: the constant's later value of 7 is returned
    // unclamped.
    adapter.GetParamInfo().SetMax(1.0f);
    CEventRecorder events;
    events.Listen(adapter.GetValueChangedEvent(), "changed");
    events.Listen(adapter.GetBeginCaptureEvent(), "begin");

    constant.SetValue(7.0f);
    EXPECT_EQ(7.0f, adapter.GetValue());
    EXPECT_EQ("", events.Take());
    EXPECT_FALSE(adapter.IsCaptured());

    // An owned constant goes with the adapter (the sanitizer reports it otherwise).
    const CConstantToCaptureParamAdapter owning(new CConstant(2.0f), 1);
    EXPECT_EQ(2.0f, owning.GetValue());
}

} // namespace

} // namespace ConstantToCaptureParamAdapterTests
