/*
 * Builds the parameter descriptions of a multiband effect from those of a single-band strip and
 * pins down the resulting order, names, ranges, defaults and texts. CBuilt joins a small strip
 * with a band count and runs CreateMultibandParamsInfo; the tests then read the two generated
 * collections by index. The same indices are checked against the arithmetic of CMultibandLayout,
 * so both must change together. Default crossover frequencies are tested separately as plain
 * numbers.
 */
#include "Zelvo/Audio/DSP/MultibandParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MultibandParamsTests {

using namespace Zelvo::Audio::DSP;
using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::DataModel::Objects::CParamValueToText;
using Zelvo::DataModel::Objects::IConstParamInfo;

namespace {

// The descriptions of a strip with "Gain" and "Reset Max", and "Peak", "Peak Hold", "Max Peak".
struct CStripDescriptions
{
    // The position in the strip becomes the position inside a band: Gain at 0 and Reset Max at 1
    // turn into B1 Gain and B1 Reset Max, in that order. Changing the order or number here shifts
    // the indices used in the tests below.
    CStripDescriptions()
    {
        inputs.GetStorage().SetSize(2, true);
        inputs.GetStorage()[0] = CParamInfo(2, "Gain", "dB", "", new CParamValueToText("%+.1f", false, "{value}"),
                                            -60.0f, 60.0f, 0.0f);
        inputs.GetStorage()[1] = CParamInfo(3, "Reset Max", "", "", nullptr, 0.0f, 1.0f, 0.0f);
        outputs.GetStorage().SetSize(3, true);
        const char* names[] = {"Peak", "Peak Hold", "Max Peak"};
        for (int i = 0; i < 3; ++i)
            outputs.GetStorage()[i] = CParamInfo(2, names[i], "dB", "", nullptr, -60.0f, 0.0f, 0.0f);
    }

    CParamsInfoCollection inputs;
    CParamsInfoCollection outputs;
};

// Formats a value with the converter of the parameter itself. The converter pointer is used
// without a check, so pass only parameters that have one.
std::string Text(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(text, value);
    std::string result(text);
    // ValueToText hands back an array that the caller must release, so the text is copied into
    // result first.
    delete[] text;
    return result;
}

struct CBuilt
{
    explicit CBuilt(int bands = 7)
    {
        // The band count has to be set before the call, which reads it from config. The strip is
        // already filled, because members are constructed before this body runs.
        config.bandCount = bands;
        CreateMultibandParamsInfo(config, strip.inputs, strip.outputs, inputs, outputs);
    }

    CMultibandConfig config;
    // Kept as a member so that a test can still compare the generated descriptions with their
    // source.
    CStripDescriptions strip;
    CParamsInfoCollection inputs;
    CParamsInfoCollection outputs;
};

} // namespace

TEST(MultibandParamsTest, SevenBandsOfATwoParameterStripGiveFortyEightInputs)
{
    CBuilt built;
    const std::vector<std::string> expected = {
        "Bands",
        "B1 Bypass", "B1 Mute", "B1 Solo", "B1 Gain", "B1 Reset Max", "Freq 1-2", "Slope 1-2",
        "B2 Bypass", "B2 Mute", "B2 Solo", "B2 Gain", "B2 Reset Max", "Freq 2-3", "Slope 2-3",
        "B3 Bypass", "B3 Mute", "B3 Solo", "B3 Gain", "B3 Reset Max", "Freq 3-4", "Slope 3-4",
        "B4 Bypass", "B4 Mute", "B4 Solo", "B4 Gain", "B4 Reset Max", "Freq 4-5", "Slope 4-5",
        "B5 Bypass", "B5 Mute", "B5 Solo", "B5 Gain", "B5 Reset Max", "Freq 5-6", "Slope 5-6",
        "B6 Bypass", "B6 Mute", "B6 Solo", "B6 Gain", "B6 Reset Max", "Freq 6-7", "Slope 6-7",
        "B7 Bypass", "B7 Mute", "B7 Solo", "B7 Gain", "B7 Reset Max"};
    // One entry for Bands, then seven per band, less the two crossover entries the last band
    // lacks: 1 + 7 * 7 - 2 = 48.
    ASSERT_EQ(built.inputs.GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < built.inputs.GetCount(); ++i)
        EXPECT_EQ(built.inputs.GetAt(i).GetName(), expected[static_cast<std::size_t>(i)]) << i;

    // Outputs have no leading global entry and no crossovers: 7 bands * 3 = 21, so index 4 is band
    // 1 * 3 + 1, the second output of B2.
    ASSERT_EQ(built.outputs.GetCount(), 21);
    EXPECT_STREQ(built.outputs.GetAt(0).GetName(), "B1 Peak");
    EXPECT_STREQ(built.outputs.GetAt(4).GetName(), "B2 Peak Hold");
    EXPECT_STREQ(built.outputs.GetAt(20).GetName(), "B7 Max Peak");
    EXPECT_STREQ(built.outputs.GetAt(20).GetUnit(), "dB");

    // Bands count from 0 here but from 1 in the names. With two strip parameters a band starts at
    // 1 + 7 * band, so band 5 starts at 36 and its frequency follows five entries later, at 41.
    const CMultibandLayout layout(2);
    EXPECT_EQ(layout.Frequency(5), 41);
    EXPECT_EQ(layout.Slope(5), 42);
    EXPECT_EQ(layout.Bypass(6), 43);
    EXPECT_EQ(layout.BandParam(6, 1), 47);
    EXPECT_EQ(layout.Count(7), 48);
    // The stride grows with the strip: seven parameters give 1 + 7 * 12 - 2 = 83, four give 1 + 7
    // * 9 - 2 = 62.
    EXPECT_EQ(CMultibandLayout(7).Count(7), 83);
    EXPECT_EQ(CMultibandLayout(4).Count(7), 62);
}

TEST(MultibandParamsTest, RangesDefaultsAndTexts)
{
    CBuilt built;
    struct CCase
    {
        int index;
        int type;
        float min;
        float max;
        float defaultValue;
        const char* unit;
    };
    // Indices 16, 18 and 19 are B3 Mute, B3 Gain and B3 Reset Max, which shows that strip ranges
    // survive in a later band. Indices 6 and 41 are the first and last crossover of seven bands.
    const std::vector<CCase> cases = {
        {0, 1, 1.0f, 7.0f, 4.0f, ""},
        {1, 0, 0.0f, 1.0f, 0.0f, ""},
        {16, 0, 0.0f, 1.0f, 0.0f, ""},
        {18, 2, -60.0f, 60.0f, 0.0f, "dB"},
        {19, 3, 0.0f, 1.0f, 0.0f, ""},
        {6, 2, 20.0f, 22000.0f, 80.0f, "Hz"},
        {41, 2, 20.0f, 22000.0f, 16000.0f, "Hz"},
        {7, 1, 1.0f, 16.0f, 4.0f, ""},
    };
    for (const CCase& c : cases)
    {
        const IConstParamInfo& info = built.inputs.GetAt(c.index);
        EXPECT_EQ(info.GetType(), c.type) << c.index;
        EXPECT_EQ(info.GetMin(), c.min) << c.index;
        EXPECT_EQ(info.GetMax(), c.max) << c.index;
        EXPECT_EQ(info.GetDefault(), c.defaultValue) << c.index;
        EXPECT_STREQ(info.GetUnit(), c.unit) << c.index;
    }

    struct CText
    {
        int index;
        float value;
        const char* text;
    };
    // A slope value counts steps of 6 dB/oct, so 4 reads as 24; 0 and 17 lie just outside its
    // range of 1 to 16. A frequency is rounded to whole numbers, and Gain keeps the strip's signed
    // format.
    for (const CText& t : {CText{0, 4.0f, "4"}, CText{1, 0.0f, "Off"}, CText{2, 1.0f, "On"},
                           CText{6, 79.6f, "80"}, CText{7, 1.0f, "6 dB/oct"}, CText{7, 4.0f, "24 dB/oct"},
                           CText{7, 16.0f, "96 dB/oct"}, CText{7, 17.0f, "Out Of Bounds"},
                           CText{7, 0.0f, "Out Of Bounds"}, CText{18, 2.5f, "+2.5"}})
        EXPECT_EQ(Text(built.inputs.GetAt(t.index), t.value), t.text) << t.index << " " << t.value;

    // Every band has its own copy of the strip's description.
    EXPECT_NE(built.inputs.GetAt(18).GetValueToText(), built.strip.inputs.GetAt(0).GetValueToText());
}

TEST(MultibandParamsTest, DefaultFrequenciesSpreadOverTheBands)
{
    const std::vector<std::vector<float>> expected = {
        {80.0f},
        {80.0f, 3400.0f},
        {80.0f, 1300.0f, 5400.0f},
        {80.0f, 760.0f, 2900.0f, 11000.0f},
        {80.0f, 520.0f, 3400.0f, 6300.0f, 12000.0f},
        {80.0f, 400.0f, 2000.0f, 3900.0f, 7800.0f, 16000.0f},
        {80.0f, 330.0f, 1300.0f, 5400.0f, 7700.0f, 11000.0f, 15000.0f},
    };
    // The rows start at two bands, so four bands read row 2, which holds the three values 80, 1300
    // and 5400. The comparison is exact, so a change in rounding fails.
    for (int bands = 2; bands <= 8; ++bands)
        for (int k = 0; k < bands - 1; ++k)
            EXPECT_EQ(DefaultCrossoverFrequency(k, bands, 22000.0f),
                      expected[static_cast<std::size_t>(bands - 2)][static_cast<std::size_t>(k)])
                << bands << " bands, crossover " << k;
}

// A crossover needs a following band, so a lone band leaves 1 + 5 = 6 inputs.
TEST(MultibandParamsTest, OneBandHasNoCrossoverParameters)
{
    CBuilt built(1);
    const std::vector<std::string> expected = {"Bands", "B1 Bypass", "B1 Mute", "B1 Solo", "B1 Gain", "B1 Reset Max"};
    ASSERT_EQ(built.inputs.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(built.inputs.GetAt(i).GetName(), expected[static_cast<std::size_t>(i)]);
    // The upper limit follows the band count, and the default of 4 seen with seven bands gives way
    // to 1 here.
    EXPECT_EQ(built.inputs.GetAt(0).GetMax(), 1.0f);
    EXPECT_EQ(built.inputs.GetAt(0).GetDefault(), 1.0f);
}

} // namespace MultibandParamsTests
