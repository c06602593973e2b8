#include "Zelvo/Audio/DSP/BandResponses.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BandResponsesTests {

using namespace Zelvo::Audio::DSP;

namespace {

const double kRate = 48000.0;

float Angular(double frequency)
{
    return static_cast<float>(2.0 * 3.14159265358979323846 / kRate) * static_cast<float>(frequency);
}

// A bank of bands bands with crossovers at 200, 2000, ... Hz, the given number in use.
struct CDesignedBank
{
    CDesignedBank(int bands, int active, int slope = 4) : bank(16, bands)
    {
        bank.SetActiveBands(active);
        double frequency = 200.0;
        for (int k = 0; k < active - 1; ++k, frequency *= 10.0)
            bank.Design(k, slope, Angular(frequency));
        responses.Update(bank, kRate);
    }

    float Band(int index, float frequency) const { return responses.GetBandResponse(index)->Evaluate(frequency); }

    CCrossoverBank bank;
    CBandResponses responses;
};

} // namespace

TEST(BandResponsesTest, ASingleBandPassesEverything)
{
    CDesignedBank single(7, 1);
    ASSERT_EQ(single.responses.GetBandCount(), 7);
    for (float f : {20.0f, 1000.0f, 20000.0f})
        EXPECT_EQ(single.Band(0, f), 1.0f);
    EXPECT_EQ(single.responses.GetBandResponse(7), nullptr);
    EXPECT_EQ(single.responses.GetBandResponse(-1), nullptr);

    CDesignedBank only(1, 1);
    ASSERT_EQ(only.responses.GetBandCount(), 1);
    EXPECT_EQ(only.Band(0, 440.0f), 1.0f);
}

// Each band is shaped by its neighbouring crossovers: -6.02 dB at each of them, and the bands
// add up to 1 at every frequency.
TEST(BandResponsesTest, BandsFollowTheirNeighbouringCrossoversAndSumToOne)
{
    CDesignedBank three(7, 3);
    EXPECT_NEAR(20.0 * std::log10(three.Band(0, 200.0f)), -6.02, 0.01);
    EXPECT_NEAR(20.0 * std::log10(three.Band(1, 2000.0f)), -6.02, 0.05);
    EXPECT_NEAR(three.Band(2, 2000.0f), 0.5f, 1e-3f);
    EXPECT_NEAR(three.Band(1, 600.0f), 1.0f, 0.01f);
    EXPECT_LT(three.Band(2, 100.0f), 1e-4f);
    for (float f = 20.0f; f < 24000.0f; f *= 1.3f)
        EXPECT_NEAR(three.Band(0, f) + three.Band(1, f) + three.Band(2, f), 1.0f, 1e-5f) << f;
}

// Fewer bands later: the last band in use takes the high-pass of the last crossover in use; the
// bands above keep their earlier factors, which nothing reads.
TEST(BandResponsesTest, AnUpdateFollowsTheCrossoversInUse)
{
    CDesignedBank bank(7, 4);
    const float before = bank.Band(3, 15000.0f);
    bank.bank.SetActiveBands(2);
    bank.responses.Update(bank.bank, kRate);
    EXPECT_NEAR(bank.Band(1, 20000.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(bank.Band(0, 200.0f) + bank.Band(1, 200.0f), 1.0f, 1e-5f);
    EXPECT_EQ(bank.Band(3, 15000.0f), before);
}

} // namespace BandResponsesTests
