/*
 * Checks a conversion of a linear factor to decibels, 20 * log10(x) held between two limits, which
 * are -200 and 200 dB until a stream gives others. The tests set limits through DeSerialize and
 * judge the function by what Evaluate returns. The later ones take it through a clone, a memory
 * stream, an XML document and the object factory, and expect the limits to come along.
 */
#include "Zelvo/Audio/DSP/TodBFunction.h"

#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Audio/DSP/StoredFunctions.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace TodBFunctionTests {

using Zelvo::Audio::DSP::Algorithm::CTodBFunction;
using Zelvo::Math::IFunction;
using Zelvo::Serialization::CMemDataObject;

namespace {

// A failed read is recorded as a test failure, but the function is returned all the same, so
// callers need no null check.
std::unique_ptr<IFunction> ReadWithLimits(float mindB, float maxdB)
{
    CMemDataObject stream;
    stream.WriteFloat("mindB", mindB);
    stream.WriteFloat("maxdB", maxdB);
    auto function = std::make_unique<CTodBFunction>();
    EXPECT_TRUE(function->DeSerialize(stream));
    return function;
}

} // namespace

TEST(TodBFunction, DefaultRange)
{
    // NaN, both zeros and negative numbers must give the lower limit; a NaN passed through would
    // fail, as it equals nothing. 1e20 would be 400 dB and is cut to 200.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float x;
        float dB;
    } cases[] = {
        // 2 gives 6.02060032 with single-precision log10f.
        {1.0f, 0.0f}, {10.0f, 20.0f}, {2.0f, 6.02059984f}, {0.0f, -200.0f}, {-0.0f, -200.0f}, {-1.0f, -200.0f},
        {1e-20f, -200.0f}, {1e20f, 200.0f}, {nan, -200.0f}, {inf, 200.0f}, {-inf, -200.0f},
        // -240 dB lies below the range.
        {1e-12f, -200.0f},
    };
    CTodBFunction toDB;
    for (const auto& c : cases)
        EXPECT_EQ(c.dB, toDB.Evaluate(c.x)) << c.x;
    EXPECT_NEAR(-60.0f, toDB.Evaluate(0.001f), 1e-4f);
    EXPECT_NEAR(-6.0206f, toDB.Evaluate(0.5f), 1e-4f);
}

TEST(TodBFunction, LimitsFromStream)
{
    // 0.01 is -40 dB and is raised to -20, 10 is 20 dB and is cut to 6, and 1 lies inside at 0.
    auto narrow = ReadWithLimits(-20.0f, 6.0f);
    EXPECT_EQ(-20.0f, narrow->Evaluate(0.01f));
    EXPECT_EQ(6.0f, narrow->Evaluate(10.0f));
    EXPECT_EQ(0.0f, narrow->Evaluate(1.0f));

    // A lower limit above the upper one: every argument gives the upper one.
    auto inverted = ReadWithLimits(10.0f, 0.0f);
    // 0.001 is -60 dB, below both limits, and still gives 0.
    for (float x : {0.0f, 1e-3f, 1.0f, 1e3f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(0.0f, inverted->Evaluate(x)) << x;
}

TEST(TodBFunction, MissingLimitKeepsItsValue)
{
    CMemDataObject onlyMax;
    onlyMax.WriteFloat("maxdB", 12.0f);
    CTodBFunction toDB;
    // False tells of the missing key, yet the limit that was there applies: 100 is 40 dB and is
    // cut to 12.
    EXPECT_FALSE(toDB.DeSerialize(onlyMax));
    EXPECT_EQ(-200.0f, toDB.Evaluate(0.0f));
    EXPECT_EQ(12.0f, toDB.Evaluate(100.0f));

    // The lower limit is read even though the upper one is missing.
    CMemDataObject onlyMin;
    onlyMin.WriteFloat("mindB", -30.0f);
    CTodBFunction other;
    EXPECT_FALSE(other.DeSerialize(onlyMin));
    EXPECT_EQ(-30.0f, other.Evaluate(0.0f));
    EXPECT_EQ(200.0f, other.Evaluate(1e20f));
}

TEST(TodBFunction, DefaultRangeSurvivesADocument)
{
    const std::unique_ptr<IFunction> recreated = StoredAndRecreated(CTodBFunction());
    ASSERT_NE(nullptr, recreated);
    EXPECT_STREQ(CTodBFunction::ClassID(), recreated->GetTypeID());
    EXPECT_EQ(-200.0f, recreated->Evaluate(0.0f));
    EXPECT_EQ(200.0f, recreated->Evaluate(1e20f));
}

TEST(TodBFunction, CloneAndStoredCopyEvaluateAlike)
{
    // Limits other than the defaults, so that a copy that lost them shows: 0 gives -40 here, not
    // -200, and 100 gives 3, not 40.
    auto source = ReadWithLimits(-40.0f, 3.0f);
    std::unique_ptr<IFunction> clone(source->Clone());

    CMemDataObject stream;
    ASSERT_TRUE(source->Serialize(stream));
    // static_cast checks nothing, so the interface asked for must be that of the type cast to.
    std::unique_ptr<IFunction> created(static_cast<IFunction*>(
        Zelvo::Runtime::CreateRegisteredObject(source->GetTypeID(), IFunction::InterfaceID())));
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->DeSerialize(stream));

    EXPECT_STREQ(CTodBFunction::ClassID(), clone->GetTypeID());
    for (float x : {0.0f, 0.001f, 0.5f, 1.0f, 2.0f, 100.0f}) {
        EXPECT_EQ(source->Evaluate(x), clone->Evaluate(x)) << x;
        EXPECT_EQ(source->Evaluate(x), created->Evaluate(x)) << x;
    }
}

TEST(TodBFunction, RegisteredAsItselfAndAsFunction)
{
    std::unique_ptr<CTodBFunction> itself(static_cast<CTodBFunction*>(
        Zelvo::Runtime::CObjectsFactory::Instance().CreateObject("{999F366A-274C-4bd8-9E5A-B14A2865C500}")));
    ASSERT_NE(nullptr, itself);
    EXPECT_EQ(20.0f, itself->Evaluate(10.0f));
    EXPECT_EQ(nullptr, Zelvo::Runtime::CreateRegisteredObject("{999F366A-274C-4bd8-9E5A-B14A2865C500}",
                                                              "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"));
}

} // namespace TodBFunctionTests
