/*
 * Checks the gain curve of a filter cascade, which is the product of its second-order sections
 * and, when its flag is set, of one first-order odd section. FlatSections builds responses with
 * gains that can be multiplied by hand, and Mirror copies the coefficients of a designed
 * Butterworth cascade. The storage tests write a response to a memory object, or put one together
 * with parts left out, and read it back. Reading can fail and still have changed part of the
 * response, so they check both the returned result and the state left behind.
 */
#include "Zelvo/Audio/DSP/FilterCascadeGainResponse.h"

#include "Zelvo/Audio/DSP/ButterworthFilter.h"
#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Audio/DSP/StoredFunctions.h"
#include "Math/MathTestHelpers.h"
#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace FilterCascadeGainResponseTests {

using namespace Zelvo::Audio::DSP::Algorithm;
using Zelvo::Math::IFunction;
using Zelvo::Serialization::CMemDataObject;

namespace {

using Support::kPi;
// Sections take the reciprocal of the sample rate, so 48 kHz is passed in this form.
const double kInvSampleRate = 1.0 / 48000.0;

// Lets a test look at the entries of a stored child object.
class CEntriesReader : public Zelvo::Serialization::IDeSerialize
{
public:
    // ReadObject hands the child's stream to DeSerialize, which passes it on to the callback; the
    // callback's result decides whether the read counts as successful.
    explicit CEntriesReader(std::function<bool(const Zelvo::Serialization::IReadDataStream&)> read) : read(std::move(read)) {}
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream& stream) override { return read(stream); }

private:
    std::function<bool(const Zelvo::Serialization::IReadDataStream&)> read;
};

// A response of flat sections: section i passes gains[i] at every frequency up to 24 kHz.
CFilterCascadeGainResponse FlatSections(std::initializer_list<double> gains)
{
    CFilterCascadeGainResponse response;
    response.GetSections().SetSize(static_cast<int>(gains.size()), true);
    int i = 0;
    for (double gain : gains)
    {
        // With only b0 set, the transfer function is the constant b0, whatever the frequency.
        response.GetSections()[i].SetCoefficients(gain, 0, 0, 0, 0);
        response.GetSections()[i].SetInvSampleRate(kInvSampleRate);
        ++i;
    }
    return response;
}

// The response filled from a cascade, as the owner of a drawn crossover does.
void Mirror(const TFiltersCascade<float>& cascade, CFilterCascadeGainResponse& response)
{
    // Matches the section count first, so the loop below has a target for each section and none is
    // left from an earlier cascade.
    response.GetSections().SetSize(cascade.GetSectionCount(), true);
    for (int i = 0; i < cascade.GetSectionCount(); ++i)
    {
        const auto& s = cascade.GetSection(i);
        response.GetSections()[i].SetCoefficients(s.b0, s.b1, s.b2, s.a1, s.a2);
        response.GetSections()[i].SetInvSampleRate(kInvSampleRate);
    }
    // The first-order coefficients are copied in either case; this flag alone decides whether they
    // enter the product.
    response.SetUseOddStage(cascade.HasOddStage());
    const auto& first = cascade.GetFirstOrderStage();
    response.GetOddSection().SetCoefficients(first.b0, first.b1, first.a1);
    response.GetOddSection().SetInvSampleRate(kInvSampleRate);
}

} // namespace

TEST(FilterCascadeGainResponse, ProductOfTheStagesInUse)
{
    const CFilterCascadeGainResponse empty;
    for (float frequency : {0.0f, 1000.0f, 1e6f})
        EXPECT_EQ(1.0f, empty.Evaluate(frequency)) << "no stage passes everything, also at " << frequency;

    CFilterCascadeGainResponse oddIgnored;
    oddIgnored.GetOddSection().SetCoefficients(3, 0, 0);
    EXPECT_EQ(1.0f, oddIgnored.Evaluate(100.0f)) << "the odd section counts only with its flag";

    CFilterCascadeGainResponse sections = FlatSections({0.5, 0.25});
    // 0.5 * 0.25 = 0.125, and the odd section's 4 raises it to 0.5. Such powers of two are exact
    // in float, so the checks need no tolerance.
    EXPECT_EQ(0.125f, sections.Evaluate(1000.0f));
    sections.SetUseOddStage(true);
    sections.GetOddSection().SetCoefficients(4, 0, 0);
    sections.GetOddSection().SetInvSampleRate(kInvSampleRate);
    EXPECT_EQ(0.5f, sections.Evaluate(1000.0f));
    // Half of 48 kHz is 24000 Hz. Beyond it the sections give 0, which makes the whole product 0.
    EXPECT_EQ(0.0f, sections.Evaluate(24001.0f)) << "above half the sample rate";
}

TEST(FilterCascadeGainResponse, MirrorsDesignedCascades)
{
    const float designFrequency = 2500.0f;
    // The design functions take the angle per sample: 2 pi * 2500 / 48000 is about 0.327.
    const float w = static_cast<float>(2.0 * kPi * designFrequency * kInvSampleRate);
    // An odd-order Butterworth filter has one real pole, so the orders 1 to 8 test the product
    // with and without the odd stage.
    for (int order = 1; order <= 8; ++order)
    {
        TButterworthFilter<float> lowPass(order);
        lowPass.DesignLowPass(w);
        TButterworthFilter<float> allPass(order);
        // The all-pass is derived from the low-pass, which must therefore be designed first.
        allPass.DesignAllPass(lowPass);
        CFilterCascadeGainResponse lowResponse, allResponse;
        Mirror(lowPass, lowResponse);
        Mirror(allPass, allResponse);

        // A Butterworth low-pass falls to 1 / sqrt(2), about -3 dB, at its design frequency for
        // every order.
        EXPECT_NEAR(0.70710678f, lowResponse.Evaluate(designFrequency), 1e-5f) << "order " << order;
        EXPECT_NEAR(1.0f, lowResponse.Evaluate(0.0f), 1e-6f) << "order " << order;
        EXPECT_GT(lowResponse.Evaluate(0.5f * designFrequency), lowResponse.Evaluate(designFrequency)) << "order " << order;
        EXPECT_LT(lowResponse.Evaluate(2.0f * designFrequency), lowResponse.Evaluate(designFrequency)) << "order " << order;
        for (float frequency : {20.0f, designFrequency, 20000.0f})
            EXPECT_NEAR(1.0f, allResponse.Evaluate(frequency), 1e-5f) << "order " << order;
    }
}

TEST(FilterCascadeGainResponse, StoredFormAndReadBack)
{
    CFilterCascadeGainResponse original = FlatSections({0.5, 0.25, 2.0});
    original.SetUseOddStage(true);
    // This section averages two neighbouring samples, so its gain falls from 1 at 0 Hz to 0 at 24
    // kHz. Unlike the flat sections it depends on frequency, so losing it in storage would show.
    original.GetOddSection().SetCoefficients(0.5, 0.5, 0.0);
    original.GetOddSection().SetInvSampleRate(kInvSampleRate);

    CMemDataObject stored;
    ASSERT_TRUE(original.Serialize(stored));
    CEntriesReader biquads([](const Zelvo::Serialization::IReadDataStream& entries) {
        int count = 0;
        EXPECT_TRUE(entries.ReadInt("filterCount", count));
        EXPECT_EQ(3, count);
        CBiquadGain section;
        EXPECT_TRUE(entries.ReadObject("filter2", section));
        EXPECT_EQ(2.0, section.GetB0());
        // Names count from 0, so with three sections filter2 is the last one and reading filter3
        // must fail.
        EXPECT_FALSE(entries.ReadObject("filter3", section));
        return true;
    });
    ASSERT_TRUE(stored.ReadObject("biquads", biquads));
    bool useOddStage = false;
    EXPECT_TRUE(stored.ReadBool("useOddStage", useOddStage));
    EXPECT_TRUE(useOddStage);

    // Starts with more sections than are stored, to show that reading also shrinks the list and
    // leaves no extra factors behind.
    CFilterCascadeGainResponse longer = FlatSections({1, 1, 1, 1, 1});
    EXPECT_TRUE(longer.DeSerialize(stored));
    EXPECT_EQ(3, longer.GetSections().GetCount());
    EXPECT_TRUE(longer.UsesOddStage());

    const std::unique_ptr<IFunction> recreated = StoredAndRecreated(original);
    ASSERT_NE(nullptr, recreated);
    EXPECT_STREQ(CFilterCascadeGainResponse::ClassID(), recreated->GetTypeID());
    // The flat sections multiply to 0.25, so the gain is 0.25 at 0 Hz and about 0.177 at 12000 Hz.
    // The last two frequencies lie on either side of 24 kHz, where a lost sample rate would show.
    for (float frequency : {0.0f, 1000.0f, 12000.0f, 23999.0f, 24001.0f})
    {
        EXPECT_FLOAT_EQ(original.Evaluate(frequency), recreated->Evaluate(frequency)) << frequency;
        EXPECT_FLOAT_EQ(original.Evaluate(frequency), longer.Evaluate(frequency)) << frequency;
    }
}

TEST(FilterCascadeGainResponse, MissingSectionsKeepTheOldOnesAndFail)
{
    CMemDataObject stored;
    stored.WriteBool("useOddStage", true);
    CMonoQuadGain odd;
    odd.SetCoefficients(0.25, 0, 0);
    stored.WriteObject("oddFilter", odd);

    CFilterCascadeGainResponse response = FlatSections({0.5, 0.5});
    // Failure is reported for the missing sections, yet the odd section and its flag are still
    // taken over. A caller who gets false must not assume an unchanged response.
    EXPECT_FALSE(response.DeSerialize(stored));
    EXPECT_EQ(2, response.GetSections().GetCount());
    EXPECT_TRUE(response.UsesOddStage());
    EXPECT_EQ(0.25, response.GetOddSection().GetB0());
}

// Stored curves are outside input: a section count no cascade has is refused before anything is
// allocated, and sections a count brings in but the document lacks are zero, never left-overs.
TEST(FilterCascadeGainResponse, HostileSectionCounts)
{
    // A negative count, 2^30 and the largest int; each must leave the single section of gain 0.5
    // in place.
    for (int count : {-1, 1 << 30, 0x7fffffff})
    {
        CMemDataObject stored;
        stored.WriteObject("biquads", CEntriesWriter([count](Zelvo::Serialization::IWriteDataStream& stream) {
                               return stream.WriteInt("filterCount", count);
                           }));
        CFilterCascadeGainResponse response = FlatSections({0.5});
        EXPECT_FALSE(response.DeSerialize(stored)) << count;
        EXPECT_EQ(1, response.GetSections().GetCount()) << count;
        EXPECT_EQ(0.5f, response.Evaluate(100.0f)) << count;
    }

    CFilterCascadeGainResponse response = FlatSections({3, 3, 3, 3, 3});
    // Drops the fifth section from the count after it was set to 3, so old values may remain in
    // the storage behind it. Growing to 5 again must not bring them back.
    response.GetSections().SetSize(4, true);
    CMemDataObject stored;
    stored.WriteObject("biquads", CEntriesWriter([](Zelvo::Serialization::IWriteDataStream& stream) {
                           CBiquadGain first;
                           first.SetCoefficients(2, 0, 0, 0, 0);
                           first.SetInvSampleRate(kInvSampleRate);
                           // The count promises five sections but only filter0 follows, so filter1
                           // to filter4 are missing when it is read.
                           return stream.WriteInt("filterCount", 5) && stream.WriteObject("filter0", first);
                       }));
    // False because of the missing sections, although the count of 5 and the stored first section
    // have been applied.
    EXPECT_FALSE(response.DeSerialize(stored));
    ASSERT_EQ(5, response.GetSections().GetCount());
    EXPECT_EQ(2.0, response.GetSections()[0].GetB0());
    EXPECT_EQ(3.0, response.GetSections()[3].GetB0()) << "a section already counted keeps its values";
    EXPECT_EQ(0.0, response.GetSections()[4].GetB0()) << "a section the count brings in starts at zero";
}

TEST(FilterCascadeGainResponse, ClonesAreIndependent)
{
    CFilterCascadeGainResponse original = FlatSections({0.5, 0.5});
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<IFunction> clone(original.Clone());
    auto& cloned = static_cast<CFilterCascadeGainResponse&>(*clone);
    cloned.GetSections()[1].SetCoefficients(4, 0, 0, 0, 0);
    cloned.SetUseOddStage(true);
    // Still 0.5 * 0.5. Had the clone shared its sections, the 4 set above would have made it 2.
    EXPECT_EQ(0.25f, original.Evaluate(100.0f));
    EXPECT_EQ(0.0f, clone->Evaluate(100.0f)) << "the clone's all-zero odd section now takes part";

    // The factory makes the object from its class ID and is asked for the IFunction interface, on
    // which the cast relies. A new object has no sections and passes everything.
    std::unique_ptr<IFunction> created(static_cast<IFunction*>(
        Zelvo::Runtime::CreateRegisteredObject(CFilterCascadeGainResponse::ClassID(), IFunction::InterfaceID())));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(1.0f, created->Evaluate(100.0f));
    // Asking for an interface the class does not have gives null instead of an object of the wrong
    // type.
    EXPECT_EQ(nullptr, Zelvo::Runtime::CreateRegisteredObject(CFilterCascadeGainResponse::ClassID(), CBiquadGain::ClassID()));
}

} // namespace FilterCascadeGainResponseTests
