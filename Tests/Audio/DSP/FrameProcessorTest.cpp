#include "Zelvo/Audio/DSP/FrameProcessor.h"

#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FrameProcessorTests {

using namespace Zelvo::Audio::DSP;

namespace {

// A frame user that adds its ramped offset to input 1 and swaps the channels, and writes down
// every call of the driver as a letter: S start values, U<order> increments, A<orders> advance,
// D derived update, F frame.
struct CRecordingUser
{
    static constexpr int kRampOrders = 3;

    void SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& values)
    {
        calls += "S";
        offset[0] = values.GetValue(0);
    }
    bool UpdateCoefficients(const Zelvo::Containers::IConstValueVector<float>& values, int order)
    {
        calls += "U" + std::to_string(order);
        if (values.GetCount() != 1)
            return false;
        offset[order] = values.GetValue(0);
        return true;
    }
    void AdvanceCoefficients(int orders)
    {
        calls += "A" + std::to_string(orders);
        for (int k = orders - 2; k >= 0; --k)
            offset[k] += offset[k + 1];
    }
    void UpdateDerivedCoefficients() { calls += "D"; }
    void ProcessFrame(float* frame)
    {
        calls += "F";
        const float first = frame[0] + offset[0];
        frame[0] = frame[1];
        frame[1] = first;
    }

    float offset[3] = {0.0f, 0.0f, 0.0f};
    std::string calls;
};

// One value per order.
CDynamicParamsVariations Orders(const std::vector<std::vector<float>>& orders)
{
    CDynamicParamsVariations variations(static_cast<int>(orders.size()), 1);
    for (std::size_t k = 0; k < orders.size(); ++k)
    {
        variations.GetOrder(static_cast<int>(k)).SetCount(static_cast<int>(orders[k].size()));
        for (std::size_t i = 0; i < orders[k].size(); ++i)
            variations.GetOrder(static_cast<int>(k)).SetValue(static_cast<int>(i), orders[k][i]);
    }
    return variations;
}

} // namespace

// The increments are taken before the start values; after each frame the orders advance, highest
// first, and derived coefficients follow every 2^k frames. Increments that do not fit stop the
// ramp at their order; without variations nothing but frames is called.
TEST(FrameProcessor, DrivesRampsAndDerivedUpdates)
{
    struct CCase
    {
        const char* what;
        int exponent;
        std::vector<std::vector<float>> orders;
        const char* calls;
        std::vector<float> first;
    };
    const CCase cases[] = {
        {"no variations", 0, {}, "FFFF", {0, 0, 0, 0}},
        {"start values", 0, {{1}}, "SFFFF", {1, 1, 1, 1}},
        {"a line", 0, {{1}, {0.5f}}, "U1SFA2DFA2DFA2DFA2D", {1, 1.5f, 2, 2.5f}},
        {"a parabola", 0, {{0}, {1}, {1}}, "U1U2SFA3DFA3DFA3DFA3D", {0, 2, 5, 9}},
        {"every second frame", 1, {{0}, {1}}, "U1SFA2DFA2FA2DFA2", {0, 1, 2, 3}},
        {"a second order that does not fit", 0, {{0}, {1}, {1, 2}}, "U1U2SFA2DFA2DFA2DFA2D", {0, 1, 2, 3}},
        {"a first order that does not fit", 0, {{2}, {1, 2}, {1}}, "U1SFFFF", {2, 2, 2, 2}},
    };
    for (const CCase& c : cases)
    {
        const TFrameProcessor<2, 2> driver(c.exponent);
        EXPECT_EQ(driver.GetUpdateMask(), (1 << c.exponent) - 1);
        CRecordingUser user;
        CTestStreams in(2, 4, 0.0f), out(2, 4, -1.0f);
        const CDynamicParamsVariations variations = Orders(c.orders);
        EXPECT_TRUE(driver.Process(&in.Set(), &out.Set(), 4, c.orders.empty() ? nullptr : &variations, user));
        EXPECT_EQ(user.calls, c.calls) << c.what;
        EXPECT_EQ(out[1], c.first) << c.what;
        EXPECT_EQ(out[0], std::vector<float>(4, 0.0f)) << c.what;
    }
}

// Strides are followed, every input of a frame is read before any output is written (in place),
// an input without samples reads as silence, an output that cannot be written is skipped, and a
// block with too few streams calls nothing.
TEST(FrameProcessor, ReadsAndWritesTheStreamsAsTheyAre)
{
    const TFrameProcessor<2, 2> driver;
    std::vector<float> interleaved = {1, 10, 2, 20, 3, 30};
    CAudioStream records[2];
    records[0].data = interleaved.data();
    records[0].size = 6;
    records[0].stride = 2;
    records[1].data = interleaved.data();
    records[1].offset = 1;
    records[1].size = 5;
    records[1].stride = 2;
    CAudioStreams io(2, records);
    CRecordingUser swap;
    EXPECT_TRUE(driver.Process(&io, &io, 3, nullptr, swap));
    EXPECT_EQ(interleaved, (std::vector<float>{10, 1, 20, 2, 30, 3}));

    CAudioStream halfEmpty[2];
    halfEmpty[0].data = interleaved.data();
    halfEmpty[0].size = 6;
    halfEmpty[0].stride = 2;
    CAudioStreams inputs(2, halfEmpty);
    CEmptyStreams unwritable(2, 3);
    CTestStreams out(2, 3, -1.0f);
    CRecordingUser user;
    EXPECT_TRUE(driver.Process(&inputs, &out.Set(), 3, nullptr, user));
    EXPECT_EQ(out[0], std::vector<float>(3, 0.0f));
    EXPECT_EQ(out[1], (std::vector<float>{10, 20, 30}));
    EXPECT_TRUE(driver.Process(&inputs, &unwritable, 3, nullptr, user));

    CTestStreams one(1, 3, 5.0f);
    CRecordingUser idle;
    const CDynamicParamsVariations start = Orders({{1}});
    EXPECT_FALSE(driver.Process(&one.Set(), &out.Set(), 3, &start, idle));
    EXPECT_FALSE(driver.Process(&out.Set(), &one.Set(), 3, &start, idle));
    EXPECT_FALSE(driver.Process(nullptr, &out.Set(), 3, &start, idle));
    EXPECT_EQ(idle.calls, "");
    EXPECT_EQ(one[0], std::vector<float>(3, 5.0f));
}

} // namespace FrameProcessorTests
