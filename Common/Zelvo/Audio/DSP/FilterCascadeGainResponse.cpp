/*
 * Multiplies the gains of an optional odd stage and a list of second-order sections into one
 * curve, and stores or restores those stages as a document object. Both directions use the same
 * entry names.
 */
#include "Zelvo/Audio/DSP/FilterCascadeGainResponse.h"

#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/Serializers.h"

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

namespace {

// Shared by the writer and the reader; changing it would leave the sections of existing documents
// unfound.
const char* const kSectionPrefix = "filter";

} // namespace

void CFilterCascadeGainResponse::CSections::SetSize(int count, bool allowShrink)
{
    // Taken before the resize, which overwrites the count. Going from 3 sections to 1 and back to
    // 3 clears sections 1 and 2 and keeps section 0.
    const int oldCount = GetCount();
    TDynamicVector::SetSize(count, allowShrink);
    for (int i = oldCount; i < count; ++i)
        (*this)[i] = CBiquadGain();
}

bool CFilterCascadeGainResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool written = stream.WriteObject("biquads", Serialization::TVectorSerializer<CSections>(sections, kSectionPrefix));
    // The call stands left of && so that a failed earlier write does not skip it.
    written = stream.WriteBool("useOddStage", useOddStage) && written;
    return stream.WriteObject("oddFilter", oddSection) && written;
}

float CFilterCascadeGainResponse::Evaluate(float frequency) const
{
    // Starting from 1 makes an empty cascade neutral. The double product also survives large
    // intermediate values: gains of 1e30, 1e30 and 1e-30 pass through 1e60, beyond the range of
    // float, and still give 1e30.
    double gain = useOddStage ? oddSection.Evaluate(frequency) : 1.0;
    for (int i = 0; i < sections.GetCount(); ++i)
        gain *= sections[i].Evaluate(frequency);
    return static_cast<float>(gain);
}

bool CFilterCascadeGainResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Serialization::TDynamicVectorDeSerializer<CSections> sectionsReader(sections, kSectionPrefix);
    bool read = stream.ReadObject("biquads", sectionsReader);
    read = stream.ReadBool("useOddStage", useOddStage) && read;
    return stream.ReadObject("oddFilter", oddSection) && read;
}

namespace {

// Runs at module load, before anything reads documents.
const bool filterCascadeGainResponseRegistered = Runtime::RegisterClassFactories<CFilterCascadeGainResponse, Math::IFunction>();

} // namespace

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
