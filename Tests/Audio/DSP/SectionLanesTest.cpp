#include "Zelvo/Audio/DSP/SectionLanes.h"

#include "Zelvo/Audio/DSP/ButterworthFilter.h"
#include "Zelvo/Audio/DSP/CrossoverBank.h"
#include "Zelvo/Audio/DSP/Flush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace SectionLanesTests {

using Zelvo::Audio::DSP::FlushSubnormal;
using Zelvo::Audio::DSP::Algorithm::CSectionLanes;
using Zelvo::Audio::DSP::Algorithm::TButterworthFilter;

namespace {

typedef TButterworthFilter<float> CFilter;

// Bit for bit, signed zeros included; any NaN matches any NaN.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// The run itself is inlined into its caller and takes the caller's instruction set.
void RunBaseline(CSectionLanes& lanes, int frames, bool round, int roundAfter)
{
    lanes.Run(frames, round, 0, roundAfter);
}

__attribute__((target("avx2"))) void RunAvx2(CSectionLanes& lanes, int frames, bool round, int roundAfter)
{
    lanes.Run(frames, round, 0, roundAfter);
}

__attribute__((target(ZELVO_LANES_AVX512_TARGET))) void RunAvx512(CSectionLanes& lanes, int frames, bool round,
                                                                   int roundAfter)
{
    lanes.Run<32>(frames, round, 0, roundAfter);
}

typedef void (*CRunLanes)(CSectionLanes&, int, bool, int);

// Every way of running the lanes that this processor has.
std::vector<CRunLanes> RunFunctions()
{
    using Zelvo::Audio::DSP::ELaneInstructions;
    using Zelvo::Audio::DSP::ProcessorHasLaneInstructions;
    std::vector<CRunLanes> runs{RunBaseline};
    if (ProcessorHasLaneInstructions(ELaneInstructions::eAvx2))
        runs.push_back(RunAvx2);
    if (ProcessorHasLaneInstructions(ELaneInstructions::eAvx512))
        runs.push_back(RunAvx512);
    return runs;
}

// Lane l's input: noise, at full scale in lanes 4 and 5; in the others at a level that falls
// slowly from 2^-1000 to 2^-1030, so that many stage outputs land on both sides of the flushing
// threshold 2^-1021. Signed zeros, values at the threshold and (in lane 3) a NaN, which then stays
// in that lane's state.
std::vector<double> LaneInput(int lane, int length)
{
    std::mt19937 generator(static_cast<unsigned>(17 + lane));
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> input(static_cast<std::size_t>(length));
    for (int t = 0; t < length; ++t)
        input[static_cast<std::size_t>(t)] = std::ldexp(uniform(generator), lane >= 4 ? 0 : -1000 - 30 * t / length);
    input[50] = -0.0;
    input[51] = 0x1p-1021;
    input[52] = -std::nextafter(0x1p-1021, 0.0);
    input[53] = 1e-310;
    if (lane == 3)
        input[static_cast<std::size_t>(length - 40)] = std::numeric_limits<double>::quiet_NaN();
    return input;
}

void ExpectLanesMatchTheirCascades(CRunLanes run)
{
    // Cascades of different depths (a first-order stage, padding by identity sections) and both
    // kinds of section the crossovers use, in more lanes than one vector holds.
    const int orders[] = {8, 3, 4, 1, 8, 6};
    const int laneCount = 6;
    const int length = 40 * CSectionLanes::kRows;
    CSectionLanes lanes(laneCount, 5);
    ASSERT_TRUE(lanes.Configure(laneCount, 5));
    std::vector<CFilter> inLanes, alone;
    for (int l = 0; l < laneCount; ++l)
    {
        CFilter lowPass(8);
        lowPass.SetOrder(orders[l]);
        lowPass.DesignLowPass(0.02f + 0.3f * l);
        CFilter filter(8);
        filter.SetOrder(orders[l]);
        if (l % 2 == 0)
            filter.CopyCoefficients(lowPass);
        else
            filter.DesignAllPass(lowPass);
        inLanes.push_back(filter);
        alone.push_back(filter);
    }
    std::vector<std::vector<double>> input;
    for (int l = 0; l < laneCount; ++l)
        input.push_back(LaneInput(l, length));

    for (int start = 0; start < length; start += CSectionLanes::kRows)
    {
        const bool round = (start / CSectionLanes::kRows) % 2 != 0;
        for (int l = 0; l < laneCount; ++l)
            lanes.Load(l, inLanes[static_cast<std::size_t>(l)]);
        for (int t = 0; t < CSectionLanes::kRows; ++t)
            for (int l = 0; l < laneCount; ++l)
                lanes.GetRow(t)[l] = input[static_cast<std::size_t>(l)][static_cast<std::size_t>(start + t)];
        run(lanes, CSectionLanes::kRows, round, -1);
        for (int l = 0; l < laneCount; ++l)
            lanes.Store(l, inLanes[static_cast<std::size_t>(l)]);

        for (int t = 0; t < CSectionLanes::kRows; ++t)
            for (int l = 0; l < laneCount; ++l)
            {
                double expected =
                    alone[static_cast<std::size_t>(l)].ProcessSample(input[static_cast<std::size_t>(l)][static_cast<std::size_t>(start + t)]);
                if (round)
                    expected = FlushSubnormal(static_cast<float>(expected));
                ASSERT_TRUE(SameBits(lanes.GetRow(t)[l], expected))
                    << "lane " << l << ", sample " << start + t << ": " << lanes.GetRow(t)[l] << " for " << expected;
            }
    }
    for (int l = 0; l < laneCount; ++l)
    {
        const CFilter& a = inLanes[static_cast<std::size_t>(l)];
        const CFilter& b = alone[static_cast<std::size_t>(l)];
        for (int j = 0; j < a.GetSectionCount(); ++j)
        {
            EXPECT_TRUE(SameBits(a.GetSection(j).x1, b.GetSection(j).x1)) << l;
            EXPECT_TRUE(SameBits(a.GetSection(j).x2, b.GetSection(j).x2)) << l;
            EXPECT_TRUE(SameBits(a.GetSection(j).y1, b.GetSection(j).y1)) << l;
            EXPECT_TRUE(SameBits(a.GetSection(j).y2, b.GetSection(j).y2)) << l;
        }
        if (a.HasOddStage())
        {
            EXPECT_TRUE(SameBits(a.GetFirstOrderStage().y1, b.GetFirstOrderStage().y1)) << l;
        }
    }
}

} // namespace

// Every lane gives exactly what its cascade gives sample by sample, with runs that round and runs
// that do not, down through the flushing threshold, and leaves the same states behind.
TEST(SectionLanesTest, LanesMatchTheirCascadesBitForBit)
{
    for (CRunLanes run : RunFunctions())
        ExpectLanesMatchTheirCascades(run);
}

// Two cascades loaded one after the other in a lane (a first-order one and a second-order one
// before a second-order one, or a lone one before identity sections) give what the second gives
// on the first's output rounded to a single-precision sample, as a split's two low-passes do,
// down through the smallest floats; Store gives each cascade its states back.
TEST(SectionLanesTest, ACascadeLoadedAfterAnotherTakesItsRoundedOutput)
{
    const int laneCount = 6;
    const int length = 24 * CSectionLanes::kRows;
    for (CRunLanes run : RunFunctions())
    {
        CSectionLanes lanes(laneCount, 2);
        ASSERT_TRUE(lanes.Configure(laneCount, 2));
        std::vector<CFilter> first, second, firstAlone, secondAlone;
        for (int l = 0; l < laneCount; ++l)
        {
            CFilter filter(2);
            filter.SetOrder(l % 3 == 0 ? 1 : 2);
            filter.DesignLowPass(0.05f + 0.4f * l);
            first.push_back(filter);
            second.push_back(filter);
        }
        firstAlone = first;
        secondAlone = second;
        std::mt19937 generator(5);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        for (int start = 0; start < length; start += CSectionLanes::kRows)
        {
            for (int l = 0; l < laneCount; ++l)
            {
                lanes.Load(l, first[static_cast<std::size_t>(l)]);
                // Odd lanes leave their second stage to identity.
                if (l % 2 == 0)
                    lanes.Load(l, second[static_cast<std::size_t>(l)], 1);
            }
            std::vector<double> expected(static_cast<std::size_t>(CSectionLanes::kRows * laneCount));
            for (int t = 0; t < CSectionLanes::kRows; ++t)
                for (int l = 0; l < laneCount; ++l)
                {
                    // Falls from full scale to below the smallest normal float.
                    const double x = std::ldexp(uniform(generator), -135 * (start + t) / length);
                    lanes.GetRow(t)[l] = x;
                    const std::size_t i = static_cast<std::size_t>(l);
                    double y = FlushSubnormal(static_cast<float>(firstAlone[i].ProcessSample(x)));
                    if (l % 2 == 0)
                        y = FlushSubnormal(static_cast<float>(secondAlone[i].ProcessSample(y)));
                    expected[static_cast<std::size_t>(t * laneCount + l)] = y;
                }
            run(lanes, CSectionLanes::kRows, true, 0);
            for (int l = 0; l < laneCount; ++l)
            {
                lanes.Store(l, first[static_cast<std::size_t>(l)]);
                if (l % 2 == 0)
                    lanes.Store(l, second[static_cast<std::size_t>(l)], 1);
            }
            for (int t = 0; t < CSectionLanes::kRows; ++t)
                for (int l = 0; l < laneCount; ++l)
                    ASSERT_TRUE(SameBits(lanes.GetRow(t)[l], expected[static_cast<std::size_t>(t * laneCount + l)]))
                        << "lane " << l << ", sample " << start + t;
        }
        const auto expectSameState = [](const CFilter& a, const CFilter& b, int l) {
            if (a.GetSectionCount() > 0)
            {
                EXPECT_TRUE(SameBits(a.GetSection(0).y1, b.GetSection(0).y1)) << l;
                EXPECT_TRUE(SameBits(a.GetSection(0).x1, b.GetSection(0).x1)) << l;
            }
            else
            {
                EXPECT_TRUE(SameBits(a.GetFirstOrderStage().y1, b.GetFirstOrderStage().y1)) << l;
            }
        };
        for (int l = 0; l < laneCount; ++l)
        {
            const std::size_t i = static_cast<std::size_t>(l);
            expectSameState(first[i], firstAlone[i], l);
            expectSameState(second[i], secondAlone[i], l);
        }
    }
}

} // namespace SectionLanesTests
