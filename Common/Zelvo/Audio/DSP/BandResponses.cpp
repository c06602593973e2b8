/*
 * Builds each band's magnitude curve as a small graph of function objects over the crossover bank.
 * Update copies the cascade coefficients into the gain functions, squares them into low-pass
 * curves, subtracts those from 1 for the high-pass curves, and multiplies neighbours into bands.
 * The nodes point at one another's vector elements, so the vectors must be sized before any
 * pointer is taken and must not move afterwards.
 */
#include "Zelvo/Audio/DSP/BandResponses.h"

#include "Zelvo/Math/Constants.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

// G mirrors the cascade as it is designed now: its stages in use and their coefficients.
void MirrorCascade(Algorithm::CFilterCascadeGainResponse& gain, const CCrossoverBank::CCascade& cascade,
                   double sampleRate)
{
    // Guards the division; without a positive rate only the coefficients are refreshed.
    const bool setRate = sampleRate > 0.0;
    const double invSampleRate = setRate ? 1.0 / sampleRate : 0.0;

    gain.SetUseOddStage(cascade.HasOddStage());
    const CCrossoverBank::CCascade::CFirstOrderStage& stage = cascade.GetFirstOrderStage();
    // Written even when the odd stage is off, as SetUseOddStage alone decides whether it counts.
    gain.GetOddSection().SetCoefficients(stage.b0, stage.b1, stage.a1);
    if (setRate)
        gain.GetOddSection().SetInvSampleRate(invSampleRate);

    Algorithm::CFilterCascadeGainResponse::CSections& sections = gain.GetSections();
    // Room for every section the cascade can use, so that a higher order later allocates nothing.
    if (sections.GetCapacity() < cascade.GetSectionCapacity())
    {
        sections.SetSize(cascade.GetSectionCapacity(), false);
        sections.SetSize(0, false);
    }
    // The count follows the sections in use, so a lower order drops the surplus ones from the
    // product.
    sections.SetSize(cascade.GetSectionCount(), false);
    for (int j = 0; j < cascade.GetSectionCount(); ++j)
    {
        const CCrossoverBank::CCascade::CSection& section = cascade.GetSection(j);
        sections[j].SetCoefficients(section.b0, section.b1, section.b2, section.a1, section.a2);
        if (setRate)
            sections[j].SetInvSampleRate(invSampleRate);
    }
}

void SetFactors(CBandResponses::CProduct& product, const Math::IFunction* first, const Math::IFunction* second)
{
    // Setting the count first drops a factor left from an earlier layout, for example when a
    // middle band becomes the last one in use.
    product.SetCount(second != nullptr ? 2 : 1);
    product.SetFunction(0, first);
    if (second != nullptr)
        product.SetFunction(1, second);
}

} // namespace

const Math::IFunction& GetConstantZero()
{
    // A function-local static lives until the program ends, so curves may keep its address.
    static const Math::CConstantFunction zero(0.0f);
    return zero;
}

const Math::IFunction& GetConstantOne()
{
    static const Math::CConstantFunction one(1.0f);
    return one;
}

void CBandResponses::Update(const CCrossoverBank& bank, double sampleRate)
{
    const int crossovers = bank.GetCrossoverCount();
    // Holds on the first call, when there are no bands yet; even a bank without crossovers then
    // gets one. Later calls skip it, which keeps the addresses stored below valid.
    if (bandResponses.GetCount() != crossovers + 1)
    {
        gainResponses.SetSize(crossovers, false);
        lowPassResponses.SetSize(crossovers, false);
        highPassResponses.SetSize(crossovers, false);
        bandResponses.SetSize(crossovers + 1, false);
        // Two empty factors (a response of 0) leave room for the most a band response holds.
        for (int i = 0; i < bandResponses.GetCount(); ++i)
            bandResponses[i].SetCount(2);
    }

    const int inUse = bank.GetCrossoversInUse();
    for (int k = 0; k < inUse; ++k)
    {
        // One cascade per crossover is enough, since both low-pass factors point to the same G.
        // For G = 0.5 the low-pass curve is 0.25 and the high-pass curve 0.75.
        MirrorCascade(gainResponses[k], bank.GetCrossover(k).lowPass1, sampleRate);
        lowPassResponses[k].SetCount(2);
        lowPassResponses[k].SetFunction(0, &gainResponses[k]);
        lowPassResponses[k].SetFunction(1, &gainResponses[k]);
        highPassResponses[k].SetCount(2);
        // The order matters: the constant is what the low-pass curve is subtracted from.
        highPassResponses[k].SetFunction(0, &GetConstantOne());
        highPassResponses[k].SetFunction(1, &lowPassResponses[k]);
    }

    // With no crossover in use, the code below would index element -1 of the high-pass curves.
    if (inUse == 0)
    {
        SetFactors(bandResponses[0], &GetConstantOne(), nullptr);
        return;
    }
    SetFactors(bandResponses[0], &lowPassResponses[0], nullptr);
    // With 3 crossovers in use, band 1 is HP_0 LP_1, band 2 is HP_1 LP_2, and band 3 gets HP_2
    // after the loop. With 1 in use the loop does not run.
    for (int i = 1; i < inUse; ++i)
        SetFactors(bandResponses[i], &highPassResponses[i - 1], &lowPassResponses[i]);
    SetFactors(bandResponses[inUse], &highPassResponses[inUse - 1], nullptr);
}

const Math::IFunction* CBandResponses::GetBandResponse(int index) const
{
    // The check is against all bands, not those in use, so an unused band still yields a curve
    // with its earlier factors.
    return index >= 0 && index < bandResponses.GetCount() ? &bandResponses[index] : nullptr;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
