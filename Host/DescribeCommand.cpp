// tessel-host describe BUNDLE [--rate HZ]: the bundle's description as the library holds it, then
// what an instance of each effect shows the host (latency, chunks, parameters).

#include "Host/Commands.h"
#include "Host/Session.h"
#include "Host/Texts.h"

namespace TesselHost {

namespace {

// The switch has no default: the kind is copied from the bundle as it stands, and a value outside
// the enumeration ends at the last return.
const char* FieldKindName(AAX_EFieldKind kind)
{
    switch (kind)
    {
    case AAX_eFieldKind_DataInPort: return "data-in port";
    case AAX_eFieldKind_AudioIn: return "audio input";
    case AAX_eFieldKind_AudioOut: return "audio output";
    case AAX_eFieldKind_AudioBufferLength: return "audio buffer length";
    case AAX_eFieldKind_MIDINode: return "MIDI node";
    }
    return "unknown field kind";
}

// Adds to the index and kind only what means something for that kind: packets and port type for a
// data-in port, name, direction and channel mask for a MIDI node. The audio fields have no more to
// show.
std::string DescribeField(const SFieldDescription& field)
{
    std::string text = std::to_string(field.index) + "  " + FieldKindName(field.kind);
    if (field.kind == AAX_eFieldKind_DataInPort)
        text += ", " + std::to_string(field.packetSize) + "-byte packets, port type " + std::to_string(field.portType);
    else if (field.kind == AAX_eFieldKind_MIDINode)
    {
        const char* type = field.nodeType == AAX_eMIDINodeType_LocalInput    ? "local input"
                         : field.nodeType == AAX_eMIDINodeType_LocalOutput ? "local output"
                                                                             : "unknown type";
        text += " " + Quote(field.name.c_str()) + " (" + type + ", channel mask " + FormatHex(field.channelMask, 4) + ")";
    }
    return text;
}

// Only a count of exactly one takes the singular, so a format without channels reads "0 channels".
// A format that StemFormatName does not know still shows its bits in hexadecimal.
std::string DescribeStemFormat(AAX_CPropertyValue value)
{
    const uint32_t format = static_cast<uint32_t>(value);
    const int32_t channels = AAX_StemFormatChannelCount(format);
    return std::string(StemFormatName(format)) + " (" + FormatHex(format) + ", " + std::to_string(channels) + (channels == 1 ? " channel)" : " channels)");
}

// Properties without a case of their own still appear, as plain numbers, so the listing leaves out
// none of those the bundle declares.
std::string DescribeProperty(AAX_CPropertyID property, AAX_CPropertyValue value)
{
    switch (property)
    {
    case AAX_eProperty_ManufacturerCode: return "manufacturer code " + FormatFourCharCode(static_cast<uint32_t>(value));
    case AAX_eProperty_ProductCode: return "product code " + FormatFourCharCode(static_cast<uint32_t>(value));
    case AAX_eProperty_NativePlugInIDIndex: return "native plug-in ID index " + std::to_string(value);
    case AAX_eProperty_InputStemFormat: return "input stem format " + DescribeStemFormat(value);
    case AAX_eProperty_OutputStemFormat: return "output stem format " + DescribeStemFormat(value);
    default: return "property " + std::to_string(property) + " = " + std::to_string(value);
    }
}

// Gives a normalized position as the real value followed by the parameter's own text for it, so
// 0.0 and 1.0 show the two ends of the range. A parameter that gives no text for the position
// shows "no text" instead.
std::string ValueText(const AAX_IParameter& parameter, double normalized)
{
    AAX_CString text;
    return FormatNumber(parameter.GetRealValue(normalized)) + " ("
         + (parameter.GetValueString(normalized, 0, &text) ? Quote(text.Get()) : std::string("no text")) + ")";
}

// Asks the live instance, not the copied description, since parameters exist only there. The count
// printed is the one the effect reports; a parameter it does not hand out is skipped, so fewer
// lines may follow.
void PrintParameters(CHostInstance& instance)
{
    AAX_IEffectParameters& effect = instance.Effect();
    const char* bypass = effect.GetMasterBypassParameterID();
    const int32_t count = effect.GetNumberOfParameters();
    std::printf("    Parameters: %d\n", count);
    for (int32_t i = 0; i < count; ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter == nullptr)
            continue;
        // The null test must come first: an effect may name no bypass parameter, and a std::string
        // cannot be made from a null pointer.
        const bool isBypass = bypass != nullptr && std::string(bypass) == parameter->GetIdentifier();
        std::printf("      %s %s%s: %s, %d steps%s, range %s .. %s, default %s\n", parameter->GetIdentifier(),
                    Quote(parameter->GetName()).c_str(), isBypass ? " (master bypass)" : "",
                    parameter->GetType() == AAX_eParameterType_Continuous ? "continuous" : "discrete", parameter->GetNumberOfSteps(),
                    parameter->IsAutomatable() ? ", automatable" : "", ValueText(*parameter, 0.0).c_str(), ValueText(*parameter, 1.0).c_str(),
                    ValueText(*parameter, parameter->GetNormalizedDefaultValue()).c_str());
    }
}

// A failure to save is printed as part of the description and leaves the command's exit status
// alone. The error text is worded to follow "the plug-in".
void PrintChunks(CHostInstance& instance)
{
    std::vector<SChunkRecord> chunks;
    std::string error;
    if (!instance.SaveChunks(chunks, error))
    {
        std::printf("    Chunks: the plug-in %s\n", error.c_str());
        return;
    }
    std::printf("    Chunks:");
    for (const SChunkRecord& chunk : chunks)
        std::printf(" %s %zu bytes;", FormatFourCharCode(chunk.id).c_str(), chunk.bytes.size());
    // Ends the line begun above, also when there was no chunk to add to it.
    std::printf("%s\n", chunks.empty() ? " none" : "");
}

// Works from the copied description alone and calls nothing in the plug-in, so an effect is shown
// in full even when no instance of it can be made afterwards.
void PrintEffect(size_t index, const SEffectDescription& effect)
{
    std::printf("Effect %zu: %s\n", index, Quote(effect.identifier.c_str()).c_str());
    std::printf("  Names:");
    // The number after each name is its length in bytes, the same size that CheckDescription holds
    // against its limit.
    for (const std::string& name : effect.names)
        std::printf(" %s (%zu)", Quote(name.c_str()).c_str(), name.size());
    std::printf("\n  Factories: parameter object %s, editor %s\n", effect.parametersFactory != nullptr ? "yes" : "no",
                effect.guiFactory != nullptr ? "yes" : "no");
    for (size_t c = 0; c < effect.components.size(); ++c)
    {
        const SComponentDescription& component = effect.components[c];
        std::printf("  Component %zu: render procedure %s\n", c, component.processProc != nullptr ? "yes" : "no");
        for (const std::pair<AAX_CPropertyID, AAX_CPropertyValue>& property : component.properties)
            std::printf("    %s\n", DescribeProperty(property.first, property.second).c_str());
        std::printf("    Context fields:\n");
        for (const SFieldDescription& field : component.fields)
            std::printf("      %s\n", DescribeField(field).c_str());
    }
}

} // namespace

// Checks the whole command line before it loads anything, so a usage error never runs plug-in
// code. Each effect is then printed, instantiated and questioned in turn, and the findings of
// CheckDescription come last.
int RunDescribe(const std::vector<std::string>& arguments)
{
    CArgumentReader reader(arguments);
    std::string bundlePath;
    double rate = 48000.0;
    while (!reader.AtEnd())
    {
        std::string value;
        // Fresh for each argument, because text left from an earlier one would be taken for a
        // missing value here.
        std::string error;
        if (reader.TakeOption("--rate", "-r", value, error))
        {
            if (!ParseSampleRate(value, rate))
                return UsageError("the sample rate " + QuoteGiven(value) + " is not a number from 1 to 768000 Hz");
        }
        else if (!error.empty())
            return UsageError(error);
        else if (bundlePath.empty() && reader.TakePositional(bundlePath))
            ;
        else
            return UsageError("describe takes one bundle and --rate, not " + QuoteGiven(reader.Current()));
    }
    if (bundlePath.empty())
        return UsageError("describe needs a bundle");

    // Lives until the command returns and so outlasts each instance made in the loop below, as it
    // must: the procedures in the description point into the bundle.
    CLoadedBundle bundle;
    std::string error;
    if (!bundle.Load(bundlePath, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    const SBundleDescription& description = bundle.Description();
    std::printf("Bundle: %s\n", Quote(bundle.BinaryPath().c_str()).c_str());
    std::printf("Manufacturer: %s\n", Quote(description.manufacturerName.c_str()).c_str());
    std::printf("Package names:");
    for (const std::string& name : description.packageNames)
        std::printf(" %s", Quote(name.c_str()).c_str());
    std::printf("\nPackage version: %u\n", description.packageVersion);

    // One effect that cannot be instantiated makes the command fail but does not stop it; the
    // effects after it are still described. Lines that start with "Problem:" do not change the
    // status.
    int status = ExitSuccess;
    for (size_t e = 0; e < description.effects.size(); ++e)
    {
        const SEffectDescription& effect = description.effects[e];
        PrintEffect(e, effect);
        // Owned by this round of the loop, so one effect's instance is gone before the next
        // effect's is made.
        std::unique_ptr<CHostInstance> instance = CreateInstance(effect, rate, error);
        if (instance == nullptr)
        {
            ReportError("effect " + std::to_string(e) + ": " + error);
            status = ExitFailure;
            continue;
        }
        std::printf("  Instance at %s Hz: latency %d samples\n", FormatNumber(rate).c_str(), instance->Latency());
        PrintChunks(*instance);
        PrintParameters(*instance);
        // Read after the chunks and parameters were asked for, so that problems noted during those
        // calls can be among them.
        for (const std::string& problem : instance->Problems().Kept())
            std::printf("Problem: effect %zu: the plug-in %s\n", e, problem.c_str());
    }
    for (const std::string& problem : CheckDescription(description))
        std::printf("Problem: %s\n", problem.c_str());
    return status;
}

} // namespace TesselHost
