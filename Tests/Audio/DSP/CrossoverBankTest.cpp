#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include "Support/NumericConstants.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace CrossoverBankTests {

using namespace Zelvo::Audio::DSP;

namespace {

using Support::kPi;

float Angular(double frequency, double rate = 48000.0)
{
    return static_cast<float>(2.0 * kPi / rate) * static_cast<float>(frequency);
}

// One channel's bank and its streams.
struct CSplitter
{
    explicit CSplitter(int bands = 3, int frames = 4096) : bank(16, bands), low(1, frames), high(1, frames)
    {
        banks[0] = &bank;
    }

    void Split(int index, std::vector<float> input, CFrequencyRamp ramp = CFrequencyRamp())
    {
        high[0] = input;
        SplitBand(banks, 1, index, high.Set(), low.Set(), static_cast<int>(input.size()), ramp);
        lastRamp = ramp;
    }

    CCrossoverBank bank;
    CCrossoverBank* banks[1];
    // The band split off.
    CTestStreams low;
    // The input, then the rest.
    CTestStreams high;
    CFrequencyRamp lastRamp;
};

std::vector<float> Sine(double frequency, int length, double rate = 48000.0)
{
    std::vector<float> x(static_cast<std::size_t>(length));
    for (int t = 0; t < length; ++t)
        x[static_cast<std::size_t>(t)] = static_cast<float>(std::sin(2.0 * kPi * frequency * t / rate));
    return x;
}

double Peak(const std::vector<float>& x, std::size_t from)
{
    double peak = 0.0;
    for (std::size_t t = from; t < x.size(); ++t)
        peak = std::fmax(peak, std::fabs(x[t]));
    return peak;
}

bool SameCoefficients(const CCrossoverBank::CCascade& a, const CCrossoverBank::CCascade& b)
{
    if (a.GetSectionCount() != b.GetSectionCount() || a.HasOddStage() != b.HasOddStage())
        return false;
    for (int j = 0; j < a.GetSectionCount(); ++j)
    {
        const auto& x = a.GetSection(j);
        const auto& y = b.GetSection(j);
        if (x.b0 != y.b0 || x.b1 != y.b1 || x.b2 != y.b2 || x.a1 != y.a1 || x.a2 != y.a2)
            return false;
    }
    return !a.HasOddStage() || (a.GetFirstOrderStage().b0 == b.GetFirstOrderStage().b0 &&
                                a.GetFirstOrderStage().a1 == b.GetFirstOrderStage().a1);
}

} // namespace

TEST(CrossoverBankTest, BanksHaveEveryCrossoverAndCompensationFromConstruction)
{
    struct CCase
    {
        int bands;
        int crossovers;
        int compensations;
    };
    for (const CCase& c : {CCase{1, 0, 0}, CCase{2, 1, 0}, CCase{3, 2, 1}, CCase{7, 6, 5}})
    {
        CCrossoverBank bank(16, c.bands);
        EXPECT_EQ(bank.GetCrossoverCount(), c.crossovers);
        EXPECT_EQ(bank.GetCompensationCount(), c.compensations);
        EXPECT_EQ(bank.GetCrossoversInUse(), c.crossovers);
        EXPECT_EQ(bank.GetCompensationsInUse(), c.compensations);
        if (c.crossovers > 0)
        {
            EXPECT_EQ(bank.GetCrossover(0).lowPass1.GetSectionCapacity(), 8);
            EXPECT_EQ(bank.GetCrossover(0).lowPass1.GetSectionCount(), 8);
        }
    }
    CCrossoverBank bank(16, 7);
    for (int bands : {0, 1, 3, 7, 9})
    {
        bank.SetActiveBands(bands);
        EXPECT_EQ(bank.GetCrossoversInUse(), std::min(std::max(bands - 1, 0), 6));
        EXPECT_EQ(bank.GetCompensationsInUse(), std::min(std::max(bands - 2, 0), 5));
    }
}

// Slope 1 makes a second-order Linkwitz-Riley crossover of two first-order Butterworth stages;
// slope 16 uses eight sections per low-pass cascade.
TEST(CrossoverBankTest, TheSlopeIsTheOrderOfEachLowPassCascade)
{
    CCrossoverBank bank(16, 3);
    bank.Design(1, 1, Angular(1000.0));
    EXPECT_EQ(bank.GetCrossover(1).lowPass1.GetSectionCount(), 0);
    EXPECT_TRUE(bank.GetCrossover(1).lowPass2.HasOddStage());
    EXPECT_TRUE(bank.GetCompensation(0).HasOddStage());
    EXPECT_TRUE(SameCoefficients(bank.GetCompensation(0), bank.GetCrossover(1).allPass));
    bank.Design(0, 16, Angular(1000.0));
    EXPECT_EQ(bank.GetCrossover(0).allPass.GetSectionCount(), 8);
    EXPECT_FALSE(bank.GetCrossover(0).allPass.HasOddStage());
    EXPECT_TRUE(SameCoefficients(bank.GetCrossover(0).lowPass1, bank.GetCrossover(0).lowPass2));
}

// At the crossover frequency both bands are -6.02 dB and in phase; the band and the remainder
// add up to the input through the allpass, for every slope.
TEST(CrossoverBankTest, BandsMeetInPhaseAtHalfAmplitudeAndSumToTheAllpass)
{
    for (int slope : {1, 2, 3, 4, 8, 16})
    {
        CSplitter splitter(2, 48000);
        splitter.bank.Design(0, slope, Angular(1000.0));
        const std::vector<float> input = Sine(1000.0, 48000);
        splitter.Split(0, input);
        const std::vector<float>& low = splitter.low[0];
        const std::vector<float>& high = splitter.high[0];
        EXPECT_NEAR(20.0 * std::log10(Peak(low, 24000)), -6.02, 0.01) << slope;
        EXPECT_NEAR(20.0 * std::log10(Peak(high, 24000)), -6.02, 0.01) << slope;
        for (std::size_t t = 24000; t < low.size(); ++t)
            ASSERT_NEAR(low[t], high[t], 1e-4f) << slope << ", sample " << t;

        CSplitter reference(2, 48000);
        reference.bank.Design(0, slope, Angular(1000.0));
        CCrossoverBank::CCascade& allPass = reference.bank.GetCrossover(0).allPass;
        for (std::size_t t = 0; t < input.size(); ++t)
            ASSERT_NEAR(low[t] + high[t], static_cast<float>(allPass.ProcessSample(input[t])), 1e-6f) << slope;
    }
}

// The sum runs from the bottom: with two bands they are added plainly; with three, band 0 passes
// the compensation (crossover 1's allpass) before band 1 is added, and band 2 is added plainly.
TEST(CrossoverBankTest, BandsAreSummedFromTheBottomWithCompensation)
{
    CCrossoverBank bank(16, 3);
    bank.Design(0, 4, Angular(100.0));
    bank.Design(1, 4, Angular(1000.0));
    CCrossoverBank* banks[1] = {&bank};
    const std::vector<float> band0 = {1.0f, 2.0f, 3.0f};
    const std::vector<float> band1 = {0.5f, 0.5f, 0.5f};
    const std::vector<float> band2 = {0.25f, -1.0f, 4.0f};

    bank.SetActiveBands(2);
    CTestStreams sum({band0});
    CTestStreams second({band1});
    AddBand(banks, 1, 0, sum.Set(), second.Set(), 3);
    EXPECT_EQ(sum[0], (std::vector<float>{1.5f, 2.5f, 3.5f}));

    bank.SetActiveBands(3);
    CTestStreams partial({band0});
    CTestStreams third({band2});
    AddBand(banks, 1, 0, partial.Set(), second.Set(), 3);
    AddBand(banks, 1, 1, partial.Set(), third.Set(), 3);
    CCrossoverBank::CCascade compensation(4);
    compensation.CopyCoefficients(bank.GetCrossover(1).allPass);
    for (std::size_t t = 0; t < 3; ++t)
        EXPECT_EQ(partial[0][t], (static_cast<float>(compensation.ProcessSample(band0[t])) + band1[t]) + band2[t]) << t;
}

// Frequencies below half the sample rate are designed exactly as given; from there on (and NaN)
// the design moves just below it.
TEST(CrossoverBankTest, OnlyFrequenciesAtOrAboveHalfTheSampleRateAreLimited)
{
    const float below = std::nextafter(static_cast<float>(kPi), 0.0f);
    for (float w : {0.001f, 1.0f, 3.0f, below})
        EXPECT_EQ(LimitDesignFrequency(w), w);
    const float limit = LimitDesignFrequency(static_cast<float>(kPi));
    EXPECT_LT(limit, static_cast<float>(kPi));
    EXPECT_GT(limit, 3.1f);
    for (float w : {static_cast<float>(kPi), 3.2f, 100.0f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(LimitDesignFrequency(w), limit) << w;

    CCrossoverBank bank(16, 2);
    bank.Design(0, 4, Angular(15000.0, 32000.0));
    CCrossoverBank::CCascade lowPass(4);
    lowPass.DesignLowPass(Angular(15000.0, 32000.0));
    EXPECT_TRUE(SameCoefficients(bank.GetCrossover(0).lowPass1, lowPass));
}

// A ramp redesigns every second sample from the advanced frequency; trailing zero increments are
// no ramp; a second-order ramp with a zero first order still ramps.
TEST(CrossoverBankTest, RampsRedesignEverySecondSample)
{
    const float start = Angular(1000.0);
    const float step = Angular(1.0);
    CSplitter ramped;
    ramped.bank.Design(0, 4, start);
    CFrequencyRamp ramp;
    ramp.orders = 2;
    ramp.w[0] = start;
    ramp.w[1] = step;
    ramped.Split(0, std::vector<float>(6, 0.0f), ramp);
    float expected = start;
    for (int t = 0; t < 6; ++t)
        expected += step;
    EXPECT_EQ(ramped.lastRamp.w[0], expected);

    // The design after the block is the one at the frequency reached after the last odd sample.
    CCrossoverBank::CCascade lowPass(4);
    lowPass.DesignLowPass(expected);
    EXPECT_TRUE(SameCoefficients(ramped.bank.GetCrossover(0).lowPass1, lowPass));

    // Sample by sample: samples 0 and 1 on the block-start design, 2 and 3 on w advanced twice.
    CSplitter reference;
    reference.bank.Design(0, 4, start);
    const std::vector<float> input = {1.0f, -0.5f, 0.25f, 0.75f, -1.0f, 0.5f};
    CSplitter checked;
    checked.bank.Design(0, 4, start);
    checked.Split(0, input, ramp);
    float w = start;
    for (std::size_t t = 0; t < input.size(); ++t)
    {
        CCrossoverBank::CCrossover& c = reference.bank.GetCrossover(0);
        const float b = static_cast<float>(c.lowPass1.ProcessSample(input[t]));
        const float low = static_cast<float>(c.lowPass2.ProcessSample(b));
        const float rest = static_cast<float>(c.allPass.ProcessSample(input[t])) - low;
        EXPECT_EQ(checked.low[0][t], low) << t;
        EXPECT_EQ(checked.high[0][t], rest) << t;
        w += step;
        if (t % 2 != 0)
            reference.bank.Redesign(0, w);
    }

    CFrequencyRamp curved;
    curved.orders = 3;
    curved.w[0] = start;
    curved.w[1] = 0.0f;
    curved.w[2] = step;
    CSplitter accelerating;
    accelerating.bank.Design(0, 4, start);
    accelerating.Split(0, std::vector<float>(4, 0.0f), curved);
    EXPECT_FLOAT_EQ(accelerating.lastRamp.w[1], 4.0f * step);
    EXPECT_GT(accelerating.lastRamp.w[0], start);
}

// Lowering the slope from 8 to 5 keeps the first two sections' states and brings in the
// first-order stage at zero; raising it back zeroes the sections that return to use.
TEST(CrossoverBankTest, OrderChangesKeepTheStatesOfSectionsThatStayInUse)
{
    CSplitter splitter(2, 256);
    splitter.bank.Design(0, 8, Angular(1000.0));
    splitter.Split(0, Sine(700.0, 256));
    const CCrossoverBank::CCascade& lowPass = splitter.bank.GetCrossover(0).lowPass1;
    const double kept0 = lowPass.GetSection(0).y1;
    const double kept1 = lowPass.GetSection(1).y1;
    ASSERT_NE(lowPass.GetSection(3).y1, 0.0);

    splitter.bank.Design(0, 5, Angular(1000.0));
    EXPECT_EQ(lowPass.GetSectionCount(), 2);
    EXPECT_TRUE(lowPass.HasOddStage());
    EXPECT_EQ(lowPass.GetSection(0).y1, kept0);
    EXPECT_EQ(lowPass.GetSection(1).y1, kept1);
    EXPECT_EQ(lowPass.GetFirstOrderStage().y1, 0.0);

    splitter.bank.Design(0, 8, Angular(1000.0));
    EXPECT_EQ(lowPass.GetSection(2).y1, 0.0);
    EXPECT_EQ(lowPass.GetSection(3).y1, 0.0);
}

TEST(CrossoverBankTest, TinyValuesBetweenStagesBecomePositiveZero)
{
    CSplitter splitter(2, 64);
    splitter.bank.Design(0, 2, Angular(1000.0));
    std::vector<float> tiny(64, 0.0f);
    tiny[0] = 1e-40f;
    tiny[1] = -1e-42f;
    splitter.Split(0, tiny);
    for (std::size_t t = 0; t < tiny.size(); ++t)
    {
        for (float sample : {splitter.low[0][t], splitter.high[0][t]})
        {
            EXPECT_FALSE(std::signbit(sample) && sample == 0.0f) << t;
            EXPECT_TRUE(sample == 0.0f || std::fabs(sample) >= 1.17549435e-38f) << t;
        }
    }
}

// Between blocks, a cascade that a NaN reached starts again from zero state, and states too small
// to matter (below 1e-200) become zero; every other state stays as it is.
TEST(CrossoverBankTest, SettlingClearsStatesThatAreNoLongerFiniteOrTooSmallToMatter)
{
    CSplitter splitter(3, 16);
    splitter.bank.Design(0, 4, Angular(1000.0));
    splitter.bank.Design(1, 4, Angular(5000.0));
    std::vector<float> input(16, 0.5f);
    splitter.Split(0, input);
    splitter.bank.SettleStates();
    const double finiteState = splitter.bank.GetCrossover(0).allPass.GetSection(0).y1;
    EXPECT_NE(finiteState, 0.0);

    input[3] = std::numeric_limits<float>::quiet_NaN();
    splitter.Split(1, input);
    splitter.bank.SettleStates();
    EXPECT_EQ(splitter.bank.GetCrossover(0).allPass.GetSection(0).y1, finiteState);
    for (const CCrossoverBank::CCascade* cascade :
         {&splitter.bank.GetCrossover(1).lowPass1, &splitter.bank.GetCrossover(1).lowPass2,
          &splitter.bank.GetCrossover(1).allPass})
        for (int j = 0; j < cascade->GetSectionCount(); ++j)
            EXPECT_EQ(cascade->GetSection(j).y1, 0.0);

    CCrossoverBank::CCascade& tiny = splitter.bank.GetCrossover(1).allPass;
    tiny.ProcessSample(1e-250);
    CCrossoverBank::CCascade& small = splitter.bank.GetCrossover(1).lowPass1;
    small.ProcessSample(1e-150);
    ASSERT_NE(tiny.GetSection(0).x1, 0.0);
    splitter.bank.SettleStates();
    EXPECT_EQ(tiny.GetSection(0).x1, 0.0);
    EXPECT_EQ(tiny.GetSection(0).y1, 0.0);
    EXPECT_EQ(small.GetSection(0).x1, 1e-150);
    EXPECT_NE(small.GetSection(0).y1, 0.0);
}

} // namespace CrossoverBankTests
