/*
 * Checks a cascade of second-order sections followed by an optional first-order stage, run one
 * sample at a time. A small subclass lets the tests write coefficients by hand and choose how many
 * stages are in use. Feeding a single 1 followed by zeros then shows which delay a coefficient
 * acts on and how the stages combine. Other tests cover the flushing of tiny outputs to zero,
 * copying coefficients without states, and copying whole cascades with their states.
 */
#include "Zelvo/Audio/DSP/FiltersCascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace FiltersCascadeTests {

using Zelvo::Audio::DSP::Algorithm::TFiltersCascade;

namespace {

// A cascade whose coefficients a test writes by hand.
class CHandCascade : public TFiltersCascade<float>
{
public:
    // The odd stage comes first here, while Use takes the section count first. A bool and an int
    // convert into each other silently, so swapped arguments would still compile.
    CHandCascade(bool oddStage, int sectionCount) : TFiltersCascade<float>(oddStage, sectionCount) {}

    void SetSection(int index, double b0, double b1, double b2, double a1, double a2)
    {
        CSection& s = Section(index);
        s.b0 = b0;
        s.b1 = b1;
        s.b2 = b2;
        s.a1 = a1;
        s.a2 = a2;
    }

    void SetFirstOrder(double b0, double b1, double a1)
    {
        CFirstOrderStage& s = FirstOrderStage();
        s.b0 = b0;
        s.b1 = b1;
        s.a1 = a1;
    }

    void Use(int sectionCount, bool oddStage) { UseStages(sectionCount, oddStage); }
};

// The cascade keeps its delayed values between calls, so a response is clean only if the cascade
// is new or its delays have run empty.
std::vector<double> ImpulseResponse(CHandCascade& cascade, int length)
{
    std::vector<double> response;
    for (int i = 0; i < length; ++i)
        response.push_back(cascade.ProcessSample(i == 0 ? 1.0 : 0.0));
    return response;
}

} // namespace

// Each coefficient acts on its own delayed value, and the feedback coefficients are added.
TEST(FiltersCascade, EachCoefficientActsOnItsOwnDelay)
{
    const struct
    {
        const char* what;
        double b0, b1, b2, a1, a2;
        // The feedback is y = x + a1 * y1 + a2 * y2. With a1 = 0.5 an impulse gives 1, 0.5, 0.25,
        // 0.125. The coefficients are small powers of two, so the results are exact and can be
        // compared with ==.
        std::vector<double> response;
    } sections[] = {
        {"b0 passes", 0.5, 0, 0, 0, 0, {0.5, 0, 0, 0}},
        {"b1 delays by one", 0, 1, 0, 0, 0, {0, 1, 0, 0}},
        {"b2 delays by two", 0, 0, 1, 0, 0, {0, 0, 1, 0}},
        {"a1 feeds the last output back", 1, 0, 0, 0.5, 0, {1, 0.5, 0.25, 0.125}},
        {"a2 feeds the output before back", 1, 0, 0, 0, -0.5, {1, 0, -0.5, 0}},
    };
    for (const auto& c : sections)
    {
        CHandCascade cascade(false, 1);
        cascade.SetSection(0, c.b0, c.b1, c.b2, c.a1, c.a2);
        EXPECT_EQ(c.response, ImpulseResponse(cascade, 4)) << c.what;
    }

    const struct
    {
        const char* what;
        double b0, b1, a1;
        std::vector<double> response;
    } firstOrders[] = {
        {"b0 passes", 2, 0, 0, {2, 0, 0}},
        {"b1 delays by one", 0, 1, 0, {0, 1, 0}},
        {"a1 feeds the last output back", 1, 0, -0.5, {1, -0.5, 0.25}},
    };
    for (const auto& c : firstOrders)
    {
        CHandCascade cascade(true, 0);
        cascade.SetFirstOrder(c.b0, c.b1, c.a1);
        EXPECT_EQ(c.response, ImpulseResponse(cascade, 3)) << c.what;
    }
}

TEST(FiltersCascade, StagesRunInSeriesAndOnlyThoseInUse)
{
    CHandCascade cascade(true, 3);
    cascade.SetSection(0, 0, 1, 0, 0, 0);
    cascade.SetSection(1, 2, 0, 0, 0, 0);
    cascade.SetSection(2, 0, 0, 1, 0, 0);
    cascade.SetFirstOrder(0, 1, 0);
    // The delays add up, 1 + 0 + 2 + 1 = 4 samples, and the second section doubles, so the impulse
    // comes out as 2 at index 4.
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 2, 0}), ImpulseResponse(cascade, 6));

    // The zeros at the end of the run above have emptied the delays. Only the first section is
    // left in use, with its delay of one sample.
    cascade.Use(1, false);
    EXPECT_EQ((std::vector<double>{0, 1, 0}), ImpulseResponse(cascade, 3));
    // With no stage in use the sample passes unchanged.
    cascade.Use(0, false);
    EXPECT_EQ(0.75, cascade.ProcessSample(0.75));
}

// Outputs below 2^-1021 in magnitude are stored and passed on as +0; the input is kept as given.
TEST(FiltersCascade, TinyStageOutputsBecomePositiveZero)
{
    const double smallestKept = std::ldexp(1.0, -1021);
    const struct
    {
        double input;
        double output;
    } cases[] = {
        {1e-310, 0.0},                               // subnormal
        {-1e-310, 0.0},                              // negative: +0, not -0
        {std::ldexp(1.0, -1022), 0.0},               // smallest normal, biased exponent 1
        {std::nextafter(smallestKept, 0.0), 0.0},    // largest with biased exponent 1
        {smallestKept, smallestKept},
        {-smallestKept, -smallestKept},
        {1e-300, 1e-300},
    };
    for (const auto& c : cases)
    {
        // Two pass-through sections in series: the first one's y1 shows what is stored, and the
        // result shows what the second made of it.
        CHandCascade sections(false, 2);
        sections.SetSection(0, 1, 0, 0, 0, 0);
        sections.SetSection(1, 1, 0, 0, 0, 0);
        const double y = sections.ProcessSample(c.input);
        EXPECT_EQ(c.output, y) << c.input;
        // EXPECT_EQ takes -0 and +0 as equal, so the sign needs a check of its own.
        EXPECT_FALSE(c.output == 0.0 && std::signbit(y)) << c.input;
        EXPECT_EQ(c.output, sections.GetSection(0).y1) << c.input;
        EXPECT_EQ(c.input, sections.GetSection(0).x1) << c.input;

        CHandCascade firstOrder(true, 0);
        firstOrder.SetFirstOrder(1, 0, 0);
        EXPECT_EQ(c.output, firstOrder.ProcessSample(c.input)) << c.input;
        EXPECT_EQ(c.output, firstOrder.GetFirstOrderStage().y1) << c.input;
    }
}

TEST(FiltersCascade, CopyCoefficientsLeavesStatesAndCounts)
{
    CHandCascade source(true, 3);
    source.SetSection(0, 1, 2, 3, 4, 5);
    source.SetSection(1, 6, 7, 8, 9, 10);
    source.SetSection(2, 11, 12, 13, 14, 15);
    source.SetFirstOrder(16, 17, 18);

    CHandCascade target(false, 3);
    // Puts a 1 into x1 of the first section, so that the copy below could be caught overwriting a
    // state.
    target.ProcessSample(1.0);
    target.Use(2, false);
    // The counts of the target decide what is copied: two sections and no first-order stage,
    // although the source has three and one.
    target.CopyCoefficients(source);

    EXPECT_EQ(2, target.GetSectionCount());
    EXPECT_FALSE(target.HasOddStage());
    EXPECT_EQ(6.0, target.GetSection(1).b0);
    EXPECT_EQ(10.0, target.GetSection(1).a2);
    EXPECT_EQ(0.0, target.GetSection(2).b0) << "a section out of use keeps its coefficients";
    EXPECT_EQ(0.0, target.GetFirstOrderStage().b0) << "the first-order stage is copied only when in use";
    EXPECT_EQ(1.0, target.GetSection(0).x1) << "states are not copied";

    // A cascade built without the odd stage can still switch it on later, and the next copy then
    // includes it.
    target.Use(2, true);
    target.CopyCoefficients(source);
    EXPECT_EQ(16.0, target.GetFirstOrderStage().b0);
    EXPECT_EQ(18.0, target.GetFirstOrderStage().a1);
}

TEST(FiltersCascade, CopiesOwnTheirSections)
{
    CHandCascade original(true, 1);
    original.SetSection(0, 1, 0, 0, 0.5, 0);
    original.SetFirstOrder(1, 0, 0);
    // Leaves y1 = 1 in the section, the state that the copies must take over.
    original.ProcessSample(1.0);

    TFiltersCascade<float> copy(original);
    // Starts with another shape, so the assignment must replace the section storage too: the
    // capacity goes from 5 to 1.
    TFiltersCascade<float> assigned(false, 5);
    assigned = original;
    // Clearing the original after copying shows that nothing is shared: the copies still give 0.5
    // * 1 = 0.5, where shared sections would give 0.
    original.SetSection(0, 0, 0, 0, 0, 0);
    original.ProcessSample(0.0);

    for (TFiltersCascade<float>* cascade : {&copy, &assigned})
    {
        EXPECT_EQ(1, cascade->GetSectionCapacity());
        EXPECT_TRUE(cascade->HasOddStage());
        EXPECT_EQ(0.5, cascade->ProcessSample(0.0)) << "the copy continues from the original's state";
    }
}

} // namespace FiltersCascadeTests
