/*
 * Carries the steps that a command of the host goes through around an effect: opening the first
 * one of a bundle, setting parameters, saving and restoring state, and writing messages to the
 * error stream. Opening loads the bundle, picks the effect and creates the instance, each step
 * resting on the one before. Restoring checks the state file against the effect before the plug-in
 * is given any chunk, and has it compare its state afterwards. Failures come back as false or null
 * with the reason in error, which is left to the caller to print.
 */
#include "Host/Session.h"

#include "Host/Texts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace TesselHost {

namespace {

// The effect must have a component, which FirstEffect makes sure of. A code the component does not
// give becomes 0, on saving and restoring alike, so the two still match.
void EffectCodes(const SEffectDescription& effect, AAX_CTypeID& manufacturer, AAX_CTypeID& product)
{
    AAX_CPropertyValue value = 0;
    const SComponentDescription& component = effect.components.front();
    manufacturer = component.FindProperty(AAX_eProperty_ManufacturerCode, value) ? static_cast<AAX_CTypeID>(value) : 0;
    product = component.FindProperty(AAX_eProperty_ProductCode, value) ? static_cast<AAX_CTypeID>(value) : 0;
}

// The identifier a chunk's record names in its own field (a state file's records hold at least
// the record's header).
AAX_CTypeID RecordIdentifier(const SChunkRecord& chunk)
{
    AAX_CTypeID id = 0;
    // Copied byte by byte because the record is a plain run of bytes, with no promise that the
    // field is aligned for its type.
    std::memcpy(&id, chunk.bytes.data() + offsetof(AAX_SPlugInChunk, chunkID), sizeof id);
    return id;
}

} // namespace

void ReportError(const std::string& error)
{
    std::fprintf(stderr, "tessel-host: %s\n", error.c_str());
}

void ReportWarning(const std::string& warning)
{
    std::fprintf(stderr, "tessel-host: warning: %s\n", warning.c_str());
}

void ReportNote(const std::string& note)
{
    std::fprintf(stderr, "tessel-host: note: %s\n", note.c_str());
}

const SEffectDescription* FirstEffect(const CLoadedBundle& bundle, std::string& error)
{
    const SBundleDescription& description = bundle.Description();
    if (description.effects.empty())
    {
        error = "the bundle describes no effect";
        return nullptr;
    }
    const SEffectDescription& effect = description.effects.front();
    if (effect.components.empty())
    {
        error = "the effect " + Quote(effect.identifier.c_str()) + " has no component";
        return nullptr;
    }
    // Points into the bundle's description, so the bundle has to outlive every use of the effect.
    return &effect;
}

std::unique_ptr<CHostInstance> CreateInstance(const SEffectDescription& effect, double sampleRate, std::string& error)
{
    std::unique_ptr<CHostInstance> instance(new CHostInstance(effect));
    if (!instance->Create(sampleRate, error))
        return nullptr;
    return instance;
}

bool SOpenedEffect::Open(const std::string& bundlePath, double sampleRate, std::string& error)
{
    // The chain stops at the first step that fails, so error holds that step's reason and the
    // later members are not assigned.
    return bundle.Load(bundlePath, error) && (effect = FirstEffect(bundle, error)) != nullptr
           && (instance = CreateInstance(*effect, sampleRate, error)) != nullptr;
}

bool ApplyParameterChange(CHostInstance& instance, const SParameterChange& change, std::string& error)
{
    // The change must have been through ResolveParameterChanges, which fills in both fields used
    // here; the text in value serves only the message.
    const AAX_Result result = instance.SetNormalizedValue(change.identifier.c_str(), change.normalizedValue);
    if (result != AAX_SUCCESS)
    {
        error = "the parameter " + change.identifier + " refused the value " + Quote(change.value.c_str()) + ": result " + std::to_string(result);
        return false;
    }
    return true;
}

std::string DescribeValue(const AAX_IParameter& parameter)
{
    const double normalized = parameter.GetNormalizedValue();
    AAX_CString text;
    // A gain of -6 might read: P3 "B1 Gain" = -6 ("-6.0 dB"). A parameter that gives no text for
    // its value gets the words no text in the brackets.
    const std::string shown = parameter.GetValueString(normalized, 0, &text) ? Quote(text.Get()) : "no text";
    return std::string(parameter.GetIdentifier()) + " " + Quote(parameter.GetName()) + " = " + FormatNumber(parameter.GetRealValue(normalized))
         + " (" + shown + ")";
}

bool SaveState(CHostInstance& instance, const SEffectDescription& effect, const std::string& path, const std::vector<SReadFile>& readFiles,
               std::string& error)
{
    SStateFile state;
    // Stored so that RestoreState can tell whether a file belongs to the effect it is given.
    EffectCodes(effect, state.manufacturerID, state.productID);
    if (!instance.SaveChunks(state.chunks, error))
    {
        error = "the plug-in " + error;
        return false;
    }
    return WriteStateFile(path, state, readFiles, error);
}

bool RestoreState(CHostInstance& instance, const SEffectDescription& effect, const std::string& path, std::string& error)
{
    SStateFile state;
    if (!ReadStateFile(path, state, error))
        return false;
    AAX_CTypeID manufacturer = 0;
    AAX_CTypeID product = 0;
    EffectCodes(effect, manufacturer, product);
    if (state.manufacturerID != manufacturer || state.productID != product)
    {
        error = NameFile(path) + " holds the state of product " + FormatFourCharCode(state.productID) + " of manufacturer "
              + FormatFourCharCode(state.manufacturerID) + ", not of this effect";
        return false;
    }
    // A file that holds none of the plug-in's chunks would leave the instance as it was and pass
    // for restored.
    std::vector<AAX_CTypeID> offered;
    if (!instance.OfferedChunks(offered, error))
    {
        error = "the plug-in " + error;
        return false;
    }
    const auto isOffered = [&offered](const SChunkRecord& chunk) {
        return std::find(offered.begin(), offered.end(), chunk.id) != offered.end();
    };
    // One offered chunk is enough to go on. For a file without chunks none_of is true, so it is
    // refused here too, with its own wording.
    if (std::none_of(state.chunks.begin(), state.chunks.end(), isOffered))
    {
        std::string names;
        for (const AAX_CTypeID id : offered)
            names += (names.empty() ? "" : ", ") + FormatFourCharCode(id);
        error = NameFile(path) + (state.chunks.empty() ? " holds no chunk" : " holds none of the chunks the plug-in offers")
              + " (it offers " + (names.empty() ? "none" : names) + "): it restores nothing";
        return false;
    }
    // The host saves each record with the identifier it files it under. The plug-in restores a
    // chunk by the identifier it is filed under and compares it by the record's own: a chunk filed
    // under an identifier the plug-in does not offer would be left unapplied, yet compared as the
    // chunk its record names. (A record naming another chunk than the one the plug-in restores is
    // the plug-in's to refuse.)
    for (const SChunkRecord& chunk : state.chunks)
    {
        const AAX_CTypeID named = RecordIdentifier(chunk);
        // A chunk that is not offered but whose record agrees with it passes, and so does an
        // offered one whose record names another.
        if (!isOffered(chunk) && named != chunk.id)
        {
            error = NameFile(path) + " is damaged: its chunk " + FormatFourCharCode(chunk.id) + ", which the plug-in does not offer, holds the record of chunk "
                  + FormatFourCharCode(named);
            return false;
        }
    }
    // The checks above come first because from here on the instance may change, and a failure
    // below does not put its former state back.
    if (!instance.RestoreChunks(state.chunks, error))
    {
        error = "the plug-in " + error;
        return false;
    }
    std::vector<AAX_CTypeID> differing;
    std::vector<std::string> reasons;
    // Success in restoring is not taken as proof: the plug-in has to find its state equal to the
    // file's chunks as well.
    if (!instance.CompareChunks(state.chunks, differing, error, &reasons))
    {
        error = "the plug-in " + error;
        return false;
    }
    if (!differing.empty())
    {
        error = DescribeDifferingChunks(differing, reasons);
        return false;
    }
    return true;
}

std::string DescribeDifferingChunks(const std::vector<AAX_CTypeID>& differing, const std::vector<std::string>& reasons)
{
    // Indices are reordered instead of the chunks themselves, so that each chunk keeps its reason
    // at the same index.
    std::vector<size_t> order(differing.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Moves the parameter chunk to the end and leaves the others in their order: if it is the
    // first of three, the order becomes 1, 2, 0.
    std::stable_partition(order.begin(), order.end(),
                          [&differing](size_t i) { return differing[i] != AAX_CEffectParameters::kParameterChunkID; });
    std::string text = "right after restoring, the plug-in finds its state different from ";
    for (size_t n = 0; n < order.size(); ++n)
    {
        const size_t i = order[n];
        text += (n == 0 ? "chunk " : "; and from chunk ") + FormatFourCharCode(differing[i]);
        // There may be fewer reasons than chunks, or empty ones; such a chunk is named without a
        // reason.
        if (i < reasons.size() && !reasons[i].empty())
            text += ": " + reasons[i];
    }
    return text;
}

} // namespace TesselHost
