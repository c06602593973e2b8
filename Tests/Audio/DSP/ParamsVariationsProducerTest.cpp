#include "Zelvo/Audio/DSP/ParamsVariationsProducer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace ParamsVariationsProducerTests {

using namespace Zelvo::Audio::DSP;

namespace {

// What a block hands the filter: per order, the values of every parameter.
std::vector<std::vector<float>> Orders(const IParamsVariations& variations)
{
    std::vector<std::vector<float>> orders;
    for (int k = 0; k < variations.GetCount(); ++k)
    {
        orders.emplace_back();
        for (int i = 0; i < variations.GetVariation(k).GetCount(); ++i)
            orders.back().push_back(variations.GetVariation(k).GetValue(i));
    }
    return orders;
}

typedef std::vector<std::vector<float>> COrders;

} // namespace

TEST(ParamsVariationsProducer, RampThenTargetOnceThenNothing)
{
    CParamsVariationsProducer producer(2);
    CParamsValues host(2);

    // The first block hands the host's values once, as a single order.
    EXPECT_EQ((COrders{{0, 0}}), Orders(producer.Produce(host, 4)));
    EXPECT_EQ((COrders{}), Orders(producer.Produce(host, 4)));

    // 0 -> 1 over 4 frames: the filter sees 0, .25, .5, .75, then lands on 1.
    host.SetValue(1, 1.0f);
    EXPECT_EQ((COrders{{0, 0}, {0, 0.25f}}), Orders(producer.Produce(host, 4)));
    EXPECT_EQ((COrders{{0, 1}}), Orders(producer.Produce(host, 4)));
    EXPECT_EQ((COrders{}), Orders(producer.Produce(host, 4)));
    EXPECT_EQ(1.0f, producer.GetLastValues().GetValue(1));

    // A parameter that does not move rides along with its value and no increment.
    host.SetValue(0, -2.0f);
    EXPECT_EQ((COrders{{0, 1}, {-0.03125f, 0}}), Orders(producer.Produce(host, 64)));
}

TEST(ParamsVariationsProducer, IncrementIsTheFloatDifferenceDividedInDouble)
{
    CParamsVariationsProducer producer(1);
    CParamsValues host(1);
    producer.Produce(host, 3);
    host.SetValue(0, 1.0f);
    const IParamsVariations& ramp = producer.Produce(host, 3);
    ASSERT_EQ(2, ramp.GetCount());
    EXPECT_EQ(static_cast<float>(1.0 / 3.0), ramp.GetVariation(1).GetValue(0));
}

TEST(ParamsVariationsProducer, ChangesThatDoNotRamp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CParamsVariationsProducer producer(1);
    CParamsValues host(1);
    producer.Produce(host, 8);
    producer.Produce(host, 8);

    // A block of 0 frames does not consume the change: it ramps on the next block with frames.
    host.SetValue(0, 0.5f);
    EXPECT_EQ((COrders{}), Orders(producer.Produce(host, 0)));
    EXPECT_EQ(0.0f, producer.GetLastValues().GetValue(0));
    EXPECT_EQ((COrders{{0}, {0.0625f}}), Orders(producer.Produce(host, 8)));
    producer.Produce(host, 8);
    producer.Produce(host, 8);

    // A NaN target and a change of sign of zero compare equal: no ramp.
    for (float target : {nan, 0.5f})
    {
        host.SetValue(0, target);
        EXPECT_EQ(0, producer.Produce(host, 8).GetCount()) << target;
        EXPECT_EQ(0.5f, producer.GetLastValues().GetValue(0));
    }
    CParamsVariationsProducer zero(1);
    CParamsValues zeroHost(1);
    zero.Produce(zeroHost, 8);
    zero.Produce(zeroHost, 8);
    zeroHost.SetValue(0, -0.0f);
    EXPECT_EQ(0, zero.Produce(zeroHost, 8).GetCount());
}

TEST(ParamsVariationsProducer, LastValuesFromTheHostStartWithoutARamp)
{
    CParamsVariationsProducer producer(2);
    const float values[] = {3.0f, -1.0f};
    const CParamsValues host(2, values);
    producer.SetLastValues(host);
    EXPECT_EQ((COrders{{3, -1}}), Orders(producer.Produce(host, 16)));

    // A host vector shorter than the filter's parameters leaves the others where they are.
    const CParamsValues shorter(1, values);
    EXPECT_EQ((COrders{}), Orders(producer.Produce(shorter, 16)));
}

} // namespace ParamsVariationsProducerTests
