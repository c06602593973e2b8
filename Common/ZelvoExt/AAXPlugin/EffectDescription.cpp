/*
 * Describes the plug-in to the AAX library when the bundle is loaded. GetEffectDescriptions
 * creates a temporary filter to learn its channel counts, and DescribeEffect turns them into one
 * or two algorithm components along with the names and the creation functions for parameters and
 * GUI. DescribeAlgorithmComponent declares the ports and properties of a component and attaches
 * AAXProcess to it. The finished effect is then added to the collection under an identifier built
 * from the binary's file name.
 */
#include "ZelvoExt/AAXPlugin/EffectDescription.h"

#include "ZelvoExt/AAXPlugin/NameShortening.h"
#include "ZelvoExt/AAXPlugin/PluginGUI.h"
#include "ZelvoExt/AAXPlugin/PluginParameters.h"
#include "ZelvoExt/AAXPlugin/PluginRenderer.h"
#include "ZelvoExt/AAXPlugin/RenderContext.h"

#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/Core/StringTokenizer.h"
#include "Zelvo/CoreUtilities/ModuleFileName.h"

#include <memory>

namespace ZelvoExt {
namespace AAXPlugin {

namespace {

using Zelvo::Core::CCharString;

const AAX_CPropertyID kPropertySixty = 60;
const int32_t kDataInPortType = 1;
// Sixteen set bits, one for each MIDI channel.
const uint32_t kAllMIDIChannels = 0xFFFF;

// Calls add with each line of the product's three name lines, in order.
template <class Add>
void ForEachNameLine(Add add)
{
    // The names arrive as one text separated by line feeds. The effect and the package both go
    // through here, so they get the same names in the same order.
    const CCharString lines = MakePluginNames(Zelvo::Audio::Plugin::GetPluginProductInfo());
    Zelvo::Core::CStringTokenizer tokenizer(lines, '\n');
    for (tokenizer.First(); !tokenizer.IsEnd(); tokenizer.Next())
        add(tokenizer.GetToken().GetString());
}

} // namespace

// Fills in a missing side from the other, so that neither count is left at zero: 0 in and 2 out
// becomes 2 and 2, 1 in and 0 out becomes 1 and 1.
void ResolveChannelCounts(const Zelvo::Audio::DSP::IProcessInfo& processInfo, int32_t& inputs, int32_t& outputs)
{
    inputs = processInfo.GetInputs().GetCount();
    outputs = processInfo.GetOutputs().GetCount();
    if (inputs == 0)
        inputs = outputs;
    if (outputs == 0)
        outputs = inputs;
    // Both can still be zero here only when the filter reports no channels at all; stereo is then
    // assumed.
    if (inputs == 0 && outputs == 0)
        inputs = outputs = 2;
}

uint32_t StemFormatOfChannelCount(int32_t channels)
{
    // Only the count decides, so each count maps to one fixed layout: 4 is quad, not another
    // four-channel format. Counts outside 1 to 8 give no stem format.
    switch (channels)
    {
    case 1: return AAX_eStemFormat_Mono;
    case 2: return AAX_eStemFormat_Stereo;
    case 3: return AAX_eStemFormat_LCR;
    case 4: return AAX_eStemFormat_Quad;
    case 5: return AAX_eStemFormat_5_0;
    case 6: return AAX_eStemFormat_5_1;
    case 7: return AAX_eStemFormat_7_0;
    case 8: return AAX_eStemFormat_7_1;
    default: return AAX_eStemFormat_None;
    }
}

// plugInIDIndex must differ between the components of one effect. forceMono ignores the filter's
// own channel counts and describes a component with one input and one output.
void DescribeAlgorithmComponent(const Zelvo::Audio::DSP::IProcessInfo& processInfo, AAX_IComponentDescriptor& component,
                                int32_t plugInIDIndex, bool forceMono)
{
    const CCharString productName(Zelvo::Audio::Plugin::GetPluginProductInfo().GetName());
    CCharString outputNodeName(productName);
    outputNodeName.Append(" Out");

    // An AAX field index stands for a place in the context structure that the library hands to the
    // process function, so the fields and packet sizes declared here have to agree with what
    // AAXProcess reads.
    component.AddDataInPort(kMasterBypassField, kMasterBypassPacketSize, kDataInPortType);
    component.AddDataInPort(kRendererField, kRendererPacketSize, kDataInPortType);
    component.AddAudioIn(kAudioInputField);
    component.AddAudioOut(kAudioOutputField);
    component.AddAudioBufferLength(kBufferLengthField);
    component.AddMIDINode(kMIDIInputField, AAX_eMIDINodeType_LocalInput, productName.GetString(), kAllMIDIChannels);
    // Input and output node get different names: a product called Echo has the nodes Echo and Echo
    // Out.
    component.AddMIDINode(kMIDIOutputField, AAX_eMIDINodeType_LocalOutput, outputNodeName.GetString(), kAllMIDIChannels);

    AAX_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
        return;
    properties->AddProperty(AAX_eProperty_ManufacturerCode, static_cast<AAX_CPropertyValue>(kManufacturerCode));
    properties->AddProperty(AAX_eProperty_ProductCode,
                            static_cast<AAX_CPropertyValue>(Zelvo::Audio::Plugin::GetPluginProductId()));
    properties->AddProperty(kPropertySixty, 1);

    // These values stand when forceMono is set; otherwise ResolveChannelCounts overwrites both.
    int32_t inputs = 1;
    int32_t outputs = 1;
    if (!forceMono)
        ResolveChannelCounts(processInfo, inputs, outputs);
    properties->AddProperty(AAX_eProperty_InputStemFormat, static_cast<AAX_CPropertyValue>(StemFormatOfChannelCount(inputs)));
    properties->AddProperty(AAX_eProperty_OutputStemFormat, static_cast<AAX_CPropertyValue>(StemFormatOfChannelCount(outputs)));
    properties->AddProperty(AAX_eProperty_NativePlugInIDIndex, plugInIDIndex);

    // The properties are attached together with the process function, so they have to be complete
    // by this point.
    component.AddProcessProc_Native(&AAXProcess, properties);
}

AAX_Result DescribeEffect(const Zelvo::Audio::DSP::IProcessInfo& processInfo, AAX_IEffectDescriptor& effect)
{
    // AAX accepts several names for one effect, so that a host can show one that fits the space it
    // has.
    ForEachNameLine([&effect](const char* line) { effect.AddName(line); });
    // The library receives both creation functions as untyped pointers, and the identifier beside
    // each tells it which signature to call, so the two must not be swapped.
    effect.AddProcPtr(reinterpret_cast<void*>(&CAAXPluginParameters::Create), AAX_eProcPtrID_EffectParameters);
    effect.AddProcPtr(reinterpret_cast<void*>(&CAAXPluginGUI::Create), AAX_eProcPtrID_EffectGUI);

    AAX_IComponentDescriptor* component = effect.NewComponentDescriptor();
    if (component == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The main component takes index 0 and the filter's own channel counts.
    DescribeAlgorithmComponent(processInfo, *component, 0, false);
    AAX_Result result = effect.AddComponent(component);

    int32_t inputs = 0;
    int32_t outputs = 0;
    ResolveChannelCounts(processInfo, inputs, outputs);
    // The mono variant is added only when the main component is not already mono on both sides, as
    // it would repeat the same stem formats. A filter with 2 in and 2 out gets a second component;
    // one with 0 in and 1 out resolves to 1 and 1 and does not.
    if (Zelvo::Audio::Plugin::HasSecondComponent() && !(inputs == 1 && outputs == 1))
    {
        AAX_IComponentDescriptor* monoComponent = effect.NewComponentDescriptor();
        if (monoComponent == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        DescribeAlgorithmComponent(processInfo, *monoComponent, 1, true);
        result = effect.AddComponent(monoComponent);
    }
    return result;
}

} // namespace AAXPlugin
} // namespace ZelvoExt

// The description entry of the bundle, called by the library.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    using namespace ZelvoExt::AAXPlugin;
    if (collection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The collection creates the descriptor, which is filled in completely before AddEffect hands
    // it back.
    AAX_IEffectDescriptor* effect = collection->NewDescriptor();
    if (effect == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    {
        // The filter exists only to supply its process info. It has to outlive the DescribeEffect
        // call, which reads that info by reference, and is deleted at the end of this block.
        const std::unique_ptr<Zelvo::Audio::DSP::IFilter> dsp(Zelvo::Audio::Plugin::CreatePluginFilter());
        if (dsp == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        const AAX_Result described = DescribeEffect(dsp->GetProcessInfo(), *effect);
        // A failed description ends here, before the effect, the manufacturer or the package names
        // reach the collection.
        if (described != AAX_SUCCESS)
            return described;
    }

    // The binary's file name makes the identifier unique per deliverable.
    const Zelvo::CoreUtilities::CModuleFileName module(reinterpret_cast<const void*>(&GetEffectDescriptions));
    // Two binaries built from the same sources but named differently thus register different
    // identifiers, and renaming the binary changes the identifier as well.
    Zelvo::Core::CCharString identifier(kEffectIdentifierPrefix);
    identifier.Append(module.GetFileName());
    const AAX_Result result = collection->AddEffect(identifier.GetString(), effect);

    collection->SetManufacturerName(kManufacturerName);
    ForEachNameLine([collection](const char* line) { collection->AddPackageName(line); });
    collection->SetPackageVersion(kPackageVersion);
    // The manufacturer and package data are set whatever AddEffect returned; its result is what
    // the library gets.
    return result;
}
