/*
 * Checks functions that turn the coefficients of a first- or second-order filter section into its
 * gain or its phase lag at a frequency in Hz. The expected values come from plain pass and delay
 * sections and from the sections of designed Butterworth cascades, whose coefficients are copied
 * into the response objects. A response needs both its coefficients and the inverse sample rate
 * before its result depends on frequency. The remaining tests store, clone and recreate the same
 * objects, read incomplete data, and ask the object factories for matching and foreign
 * identifiers.
 */
#include "Zelvo/Audio/DSP/FilterResponseFunctions.h"

#include "Zelvo/Audio/DSP/ButterworthFilter.h"
#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Audio/DSP/StoredFunctions.h"
#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace FilterResponseFunctionsTests {

using namespace Zelvo::Audio::DSP::Algorithm;
using Zelvo::Math::IFunction;
using Zelvo::Serialization::CMemDataObject;

namespace {

using Support::kPi;
const double kSampleRate = 48000.0;
// One over the square root of 2, the amplitude at half power, which is 3.01 dB down.
const float kHalfPowerGain = 0.70710678f;

// Phase differences lie in (-1, 1); the same lag may come out one turn apart.
double LagInTurns(float phaseShift)
{
    // Adding one turn keeps the dividend positive, so the remainder lies in [0, 1): a shift of
    // -0.75 and one of 0.25 both give 0.25.
    return std::fmod(phaseShift + 1.0, 1.0);
}

// Copies the coefficients of one section unchanged, signs included, so response and cascade must
// agree on the sign of a1 and a2. The inverse sample rate is set too, as without it the response
// would stay at its 0 Hz value.
template <class TResponse>
TResponse SecondOrderOf(const TButterworthFilter<float>& filter, int section)
{
    const auto& s = filter.GetSection(section);
    TResponse response;
    response.SetCoefficients(s.b0, s.b1, s.b2, s.a1, s.a2);
    response.SetInvSampleRate(1.0 / kSampleRate);
    return response;
}

// The same for the first-order stage, which the cascade has only when its order is odd, as with
// the order 3 used below.
template <class TResponse>
TResponse FirstOrderOf(const TButterworthFilter<float>& filter)
{
    const auto& s = filter.GetFirstOrderStage();
    TResponse response;
    response.SetCoefficients(s.b0, s.b1, s.a1);
    response.SetInvSampleRate(1.0 / kSampleRate);
    return response;
}

} // namespace

TEST(FilterResponseFunctions, DefaultSectionsGiveNothing)
{
    // The list includes a negative frequency and one above half of the usual rates; with no
    // coefficients set, these must give a plain 0 as well, not NaN.
    for (float frequency : {0.0f, 100.0f, 30000.0f, -5.0f})
    {
        EXPECT_EQ(0.0f, CBiquadGain().Evaluate(frequency)) << frequency;
        EXPECT_EQ(0.0f, CMonoQuadGain().Evaluate(frequency)) << frequency;
        // With all feed-forward coefficients 0 the numerator has no angle.
        EXPECT_EQ(0.0f, CBiquadPhaseShift().Evaluate(frequency)) << frequency;
        EXPECT_EQ(0.0f, CMonoQuadPhaseShift().Evaluate(frequency)) << frequency;
    }
}

// Half the sample rate is still computed; above it every response is 0. A one-sample delay
// (b1 = 1) lags by w / 2 pi turns.
TEST(FilterResponseFunctions, UpToHalfTheSampleRate)
{
    CBiquadGain passBiquad;
    passBiquad.SetCoefficients(1, 0, 0, 0, 0);
    CMonoQuadGain passMonoQuad;
    passMonoQuad.SetCoefficients(1, 0, 0);
    CBiquadPhaseShift delayBiquad;
    delayBiquad.SetCoefficients(0, 1, 0, 0, 0);
    CMonoQuadPhaseShift delayMonoQuad;
    delayMonoQuad.SetCoefficients(0, 1, 0);
    // The order matters below: entries 0 and 1 are gains, 2 and 3 are phase shifts.
    const IFunction* responses[] = {&passBiquad, &passMonoQuad, &delayBiquad, &delayMonoQuad};
    passBiquad.SetInvSampleRate(1.0 / kSampleRate);
    passMonoQuad.SetInvSampleRate(1.0 / kSampleRate);
    delayBiquad.SetInvSampleRate(1.0 / kSampleRate);
    delayMonoQuad.SetInvSampleRate(1.0 / kSampleRate);

    // The lag is the frequency over the sample rate: 12000 / 48000 = 0.25 turns and 24000 / 48000
    // = 0.5. One hertz more is past the limit and gives 0 for gain and lag alike.
    const struct
    {
        float frequency;
        float gain;
        float lag;
    } cases[] = {
        {0.0f, 1.0f, 0.0f}, {12000.0f, 1.0f, 0.25f}, {24000.0f, 1.0f, 0.5f}, {24001.0f, 0.0f, 0.0f}, {1e6f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.gain, responses[0]->Evaluate(c.frequency)) << c.frequency;
        EXPECT_FLOAT_EQ(c.gain, responses[1]->Evaluate(c.frequency)) << c.frequency;
        EXPECT_NEAR(c.lag, responses[2]->Evaluate(c.frequency), 1e-6) << c.frequency;
        EXPECT_NEAR(c.lag, responses[3]->Evaluate(c.frequency), 1e-6) << c.frequency;
    }

    // Without a sample rate every frequency counts as 0 Hz.
    CBiquadGain noRate;
    // At 0 Hz the gain is the plain sum of the feed-forward coefficients, 1 + 1 = 2. With a rate
    // set, 1e9 Hz would be beyond the limit and give 0.
    noRate.SetCoefficients(1, 1, 0, 0, 0);
    EXPECT_FLOAT_EQ(2.0f, noRate.Evaluate(1e9f));
}

// The sections of designed cascades: the sign convention of the feedback coefficients decides
// both the magnitude and the phase. A Butterworth low-pass is 3.01 dB down at its design frequency
// and lags by a quarter turn per pole pair and an eighth per real pole; its allpass twin passes
// everything and lags by half a turn per pole pair.
TEST(FilterResponseFunctions, SectionsOfDesignedCascades)
{
    const float designFrequency = 1000.0f;
    // Radians per sample: 2 pi * 1000 / 48000 is about 0.131.
    const float w = static_cast<float>(2.0 * kPi * designFrequency / kSampleRate);
    TButterworthFilter<float> lowPass(3);
    lowPass.DesignLowPass(w);
    TButterworthFilter<float> allPass(3);
    // The allpass is derived from the finished low-pass, so the low-pass has to be designed first.
    allPass.DesignAllPass(lowPass);

    // Order 3: one section with the quality factor 1 (the pole pair at pi/6 from the axis).
    const CBiquadGain sectionGain = SecondOrderOf<CBiquadGain>(lowPass, 0);
    const CMonoQuadGain realPoleGain = FirstOrderOf<CMonoQuadGain>(lowPass);
    // At the design frequency the gain of a pole pair equals its quality factor, here 1, so the
    // real pole alone brings the cascade down to 0.7071.
    EXPECT_NEAR(1.0f, sectionGain.Evaluate(designFrequency), 1e-5f);
    EXPECT_NEAR(kHalfPowerGain, realPoleGain.Evaluate(designFrequency), 1e-5f);
    EXPECT_NEAR(kHalfPowerGain, sectionGain.Evaluate(designFrequency) * realPoleGain.Evaluate(designFrequency), 1e-5f);
    EXPECT_NEAR(1.0f, sectionGain.Evaluate(0.0f), 1e-6f);
    // The low-pass has its zeros at half the sample rate, so nothing passes there.
    EXPECT_NEAR(0.0f, sectionGain.Evaluate(24000.0f), 1e-6f);

    EXPECT_NEAR(0.25, LagInTurns(SecondOrderOf<CBiquadPhaseShift>(lowPass, 0).Evaluate(designFrequency)), 1e-5);
    EXPECT_NEAR(0.125, LagInTurns(FirstOrderOf<CMonoQuadPhaseShift>(lowPass).Evaluate(designFrequency)), 1e-5);
    // Each allpass stage lags by twice its low-pass twin: 2 * 0.25 = 0.5 for the pole pair and 2 *
    // 0.125 = 0.25 for the real pole.
    EXPECT_NEAR(0.5, LagInTurns(SecondOrderOf<CBiquadPhaseShift>(allPass, 0).Evaluate(designFrequency)), 1e-5);
    EXPECT_NEAR(0.25, LagInTurns(FirstOrderOf<CMonoQuadPhaseShift>(allPass).Evaluate(designFrequency)), 1e-5);

    for (float frequency : {20.0f, 1000.0f, 15000.0f})
    {
        EXPECT_NEAR(1.0f, SecondOrderOf<CBiquadGain>(allPass, 0).Evaluate(frequency), 1e-6f) << frequency;
        EXPECT_NEAR(1.0f, FirstOrderOf<CMonoQuadGain>(allPass).Evaluate(frequency), 1e-6f) << frequency;
    }
}

TEST(FilterResponseFunctions, StoredAndRecreatedByClassIdentifier)
{
    CBiquadGain biquadGain;
    CBiquadPhaseShift biquadPhase;
    for (CBiquadFrequencyResponse* biquad : {static_cast<CBiquadFrequencyResponse*>(&biquadGain),
                                             static_cast<CBiquadFrequencyResponse*>(&biquadPhase)})
    {
        // The values differ from one another, so an entry stored under the wrong name would change
        // the response.
        biquad->SetCoefficients(0.1234567890123, -0.75, 0.3, 1.1, -0.45);
        biquad->SetInvSampleRate(1.0 / 44100.0);
    }
    CMonoQuadGain monoQuadGain;
    CMonoQuadPhaseShift monoQuadPhase;
    for (CMonoQuadFrequencyResponse* monoQuad : {static_cast<CMonoQuadFrequencyResponse*>(&monoQuadGain),
                                                 static_cast<CMonoQuadFrequencyResponse*>(&monoQuadPhase)})
    {
        monoQuad->SetCoefficients(0.2, 0.2, 0.6);
        monoQuad->SetInvSampleRate(1.0 / 96000.0);
    }

    for (const IFunction* original : std::initializer_list<const IFunction*>{&biquadGain, &biquadPhase, &monoQuadGain, &monoQuadPhase})
    {
        const std::unique_ptr<IFunction> recreated = StoredAndRecreated(*original);
        ASSERT_NE(nullptr, recreated) << original->GetTypeID();
        EXPECT_STREQ(original->GetTypeID(), recreated->GetTypeID());
        // The caller owns what Clone returns, hence the unique_ptr.
        const std::unique_ptr<IFunction> clone(original->Clone());
        EXPECT_STREQ(original->GetTypeID(), clone->GetTypeID());
        for (float frequency : {0.0f, 440.0f, 5000.0f, 20000.0f})
        {
            // The stored copy may differ by a few units in the last place after its way through
            // the stored form, while the clone has to match exactly.
            EXPECT_FLOAT_EQ(original->Evaluate(frequency), recreated->Evaluate(frequency)) << original->GetTypeID();
            EXPECT_EQ(original->Evaluate(frequency), clone->Evaluate(frequency)) << original->GetTypeID();
        }
    }
}

TEST(FilterResponseFunctions, MissingEntryFailsTheReadButKeepsTheOthers)
{
    CMemDataObject stored;
    stored.WriteDouble("inputCoeff0", 0.5);
    stored.WriteDouble("inputCoeff1", 0.25);
    stored.WriteDouble("outputCoeff1", -0.125);
    CMonoQuadGain monoQuad;
    // A rate set beforehand shows that a missing entry leaves the old value in place instead of
    // resetting it.
    monoQuad.SetInvSampleRate(1.0 / 48000.0);
    EXPECT_FALSE(monoQuad.DeSerialize(stored));
    EXPECT_EQ(0.5, monoQuad.GetB0());
    EXPECT_EQ(0.25, monoQuad.GetB1());
    EXPECT_EQ(-0.125, monoQuad.GetA1());
    EXPECT_EQ(1.0 / 48000.0, monoQuad.GetInvSampleRate());

    // Once the fourth entry exists, the same read succeeds and replaces the rate.
    stored.WriteDouble("invSampleRate", 1.0 / 44100.0);
    EXPECT_TRUE(monoQuad.DeSerialize(stored));
    EXPECT_EQ(1.0 / 44100.0, monoQuad.GetInvSampleRate());

    // Both classes use the same entry names, so the first-order data fills a biquad in part: b0,
    // a1 and the rate are read, and b2 stays at its default 0.
    CBiquadGain biquad;
    EXPECT_FALSE(biquad.DeSerialize(stored)) << "no inputCoeff2 nor outputCoeff2";
    EXPECT_EQ(0.5, biquad.GetB0());
    EXPECT_EQ(0.0, biquad.GetB2());
    EXPECT_EQ(-0.125, biquad.GetA1());
    EXPECT_EQ(1.0 / 44100.0, biquad.GetInvSampleRate());
}

TEST(FilterResponseFunctions, FactoriesAnswerOnlyTheirOwnPairs)
{
    using Zelvo::Runtime::CreateRegisteredObject;
    using Zelvo::Runtime::TObjectFactory;
    const char* const classes[] = {CBiquadGain::ClassID(), CBiquadPhaseShift::ClassID(), CMonoQuadGain::ClassID(),
                                   CMonoQuadPhaseShift::ClassID()};
    for (const char* classID : classes)
    {
        // static_cast checks nothing at run time, so the type in the cast must be the interface
        // named by the identifier that is passed.
        std::unique_ptr<IFunction> asFunction(static_cast<IFunction*>(CreateRegisteredObject(classID, IFunction::InterfaceID())));
        ASSERT_NE(nullptr, asFunction) << classID;
        EXPECT_STREQ(classID, asFunction->GetTypeID());
        EXPECT_EQ(0.0f, asFunction->Evaluate(100.0f)) << classID;
        // A known class asked for an interface it does not offer yields null, not an object of
        // another type.
        EXPECT_EQ(nullptr, CreateRegisteredObject(classID, "{EAD44198-7EE3-4880-BC12-476597EF40AA}")) << classID;
    }

    // The class's own identifier is accepted as an interface too, and then the pointer is to the
    // class itself.
    std::unique_ptr<CBiquadGain> itself(
        static_cast<CBiquadGain*>(CreateRegisteredObject(CBiquadGain::ClassID(), CBiquadGain::ClassID())));
    EXPECT_NE(nullptr, itself);
    auto& biquadGainFactory = TObjectFactory<CBiquadGain, IFunction>::Instance();
    // Called directly, a factory refuses the identifier of another class, and without an interface
    // identifier it refuses even its own.
    EXPECT_EQ(nullptr, biquadGainFactory.CreateObject(CBiquadPhaseShift::ClassID(), IFunction::InterfaceID()));
    EXPECT_EQ(nullptr, biquadGainFactory.CreateObject(CBiquadGain::ClassID()));
}

} // namespace FilterResponseFunctionsTests
