#include "AdapterHarness.h"

#include "ZelvoExt/AAXPlugin/EffectDescription.h"
#include "ZelvoExt/AAXPlugin/PluginRenderer.h"

#include "Zelvo/CoreUtilities/ModuleFileName.h"

#include <string>

namespace EffectDescriptionTests {

namespace {

using namespace ZelvoExt::AAXPlugin;
using TesselHost::SBundleDescription;
using TesselHost::SComponentDescription;

TEST(EffectDescriptionTest, ChannelCountsFillAMissingSide)
{
    // A side with no channels takes the count of the other, so 0 in and 2 out is described as 2
    // and 2. With both sides empty the result is stereo, and two filled sides stay as they are
    // even when they differ, as 3 and 1 do.
    const struct
    {
        int inputs;
        int outputs;
        int32_t describedInputs;
        int32_t describedOutputs;
    } cases[] = {{1, 1, 1, 1}, {0, 2, 2, 2}, {2, 0, 2, 2}, {0, 0, 2, 2}, {3, 1, 3, 1}};
    for (const auto& c : cases)
    {
        // No case expects -1, so a count the function leaves unwritten fails the comparison.
        int32_t inputs = -1;
        int32_t outputs = -1;
        ResolveChannelCounts(Zelvo::Audio::DSP::CProcessInfo(c.inputs, c.outputs), inputs, outputs);
        EXPECT_EQ(c.describedInputs, inputs) << c.inputs << " " << c.outputs;
        EXPECT_EQ(c.describedOutputs, outputs) << c.inputs << " " << c.outputs;
    }
}

TEST(EffectDescriptionTest, StemFormatsCarryTheirChannelCount)
{
    // The index is the channel count. The low 16 bits of each value hold that count, as in 0x60006
    // for six channels, and the value for zero channels has none of them set.
    const uint32_t formats[] = {0xFF9C0000u, 1u, 0x10002u, 0x20003u, 0x40004u, 0x50005u, 0x60006u};
    for (int32_t channels = 0; channels <= 6; ++channels)
        EXPECT_EQ(formats[channels], StemFormatOfChannelCount(channels)) << channels;
    // Seven and eight channels are held only to the round trip through the AAX macro, since the
    // table above ends at six.
    for (int32_t channels = 1; channels <= 8; ++channels)
        EXPECT_EQ(channels, AAX_StemFormatChannelCount(StemFormatOfChannelCount(channels))) << channels;
    // Counts beyond eight and negative ones give the same value as zero channels.
    for (const int32_t channels : {9, 64, -1})
        EXPECT_EQ(0xFF9C0000u, StemFormatOfChannelCount(channels)) << channels;
}

TEST(EffectDescriptionTest, DescribesTheMonoDeliverable)
{
    AAX_CCollection collection;
    SBundleDescription description;
    AdapterTest::DescribeInProcess(collection, description);

    EXPECT_EQ("Halvard Audio", description.manufacturerName);
    // The same three names serve the package and its effect, at 24, 16 and 8 characters, so a host
    // can pick the longest that fits its display.
    const std::vector<std::string> names = {"Halvard's Tessel Mixer M", "HVTesselMixr(Mn)", "HVTlM(M)"};
    EXPECT_EQ(names, description.packageNames);
    EXPECT_EQ(1u, description.packageVersion);
    const TesselHost::SEffectDescription& effect = description.effects[0];
    EXPECT_EQ(names, effect.names);
    // The identifier ends in the file name of the running module, so the expected text is built at
    // run time and holds whatever the test program is called.
    const Zelvo::CoreUtilities::CModuleFileName module;
    EXPECT_EQ(std::string("com.halvardaudio.") + module.GetFileName(), effect.identifier);
    EXPECT_NE(nullptr, effect.parametersFactory);
    EXPECT_NE(nullptr, effect.guiFactory);

    ASSERT_EQ(1u, effect.components.size());
    const SComponentDescription& component = effect.components[0];
    EXPECT_EQ(&AAXProcess, component.processProc);
    // The list is compared as a whole: a property added, dropped or moved to another place fails
    // as surely as a wrong value.
    const std::vector<std::pair<AAX_CPropertyID, AAX_CPropertyValue>> properties = {
        {11, static_cast<AAX_CPropertyValue>(0x68767264)}, // 'hvrd'
        {12, 0x3133746B},                                  // '13tk'
        {60, 1},
        {51, 1},
        {52, 1},
        {13, 0},
    };
    EXPECT_EQ(properties, component.properties);

    // The loop below indexes seven fields, so a different count has to end the test here.
    ASSERT_EQ(7u, component.fields.size());
    const AAX_EFieldKind kinds[] = {AAX_eFieldKind_DataInPort,        AAX_eFieldKind_DataInPort, AAX_eFieldKind_AudioIn,
                                    AAX_eFieldKind_AudioOut,          AAX_eFieldKind_AudioBufferLength,
                                    AAX_eFieldKind_MIDINode,          AAX_eFieldKind_MIDINode};
    // A field's index must equal its place in the list, which ties the order of the Add calls to
    // the numbering.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(i, component.fields[static_cast<size_t>(i)].index);
        EXPECT_EQ(kinds[i], component.fields[static_cast<size_t>(i)].kind) << i;
    }
    EXPECT_EQ(4u, component.fields[0].packetSize);
    EXPECT_EQ(8u, component.fields[1].packetSize);
    EXPECT_EQ(1, component.fields[1].portType);
    // The MIDI nodes carry the full product name, not one of the shortened ones, and the output
    // node adds "Out" to it.
    EXPECT_EQ("Halvard's Tessel Mixer (Mono)", component.fields[5].name);
    EXPECT_EQ(AAX_eMIDINodeType_LocalInput, component.fields[5].nodeType);
    EXPECT_EQ("Halvard's Tessel Mixer (Mono) Out", component.fields[6].name);
    EXPECT_EQ(AAX_eMIDINodeType_LocalOutput, component.fields[6].nodeType);
    // One bit for each of the sixteen MIDI channels.
    EXPECT_EQ(0xFFFFu, component.fields[6].channelMask);
    EXPECT_TRUE(TesselHost::CheckDescription(description).empty());
}

TEST(EffectDescriptionTest, ComponentsTakeTheirStemFormatsFromTheChannels)
{
    // The missing side is filled before the stem format is chosen, so 0 in and 2 out gives stereo
    // twice. Forcing mono overrides both sides of a stereo process, and 1 in with 6 out shows that
    // the two formats are chosen separately.
    const struct
    {
        int inputs;
        int outputs;
        bool forceMono;
        AAX_CPropertyValue input;
        AAX_CPropertyValue output;
    } cases[] = {
        {2, 2, false, 0x10002, 0x10002},
        {0, 2, false, 0x10002, 0x10002},
        {0, 0, false, 0x10002, 0x10002},
        {2, 2, true, 1, 1},
        {1, 6, false, 1, 0x60006},
    };
    for (const auto& c : cases)
    {
        AAX_CComponentDescriptor component;
        // The third argument comes back as the plug-in ID index. It is 1 for the forced mono case
        // and 0 otherwise, so both values are seen to pass through.
        DescribeAlgorithmComponent(Zelvo::Audio::DSP::CProcessInfo(c.inputs, c.outputs), component, c.forceMono ? 1 : 0,
                                   c.forceMono);
        AAX_CPropertyValue input = 0;
        AAX_CPropertyValue output = 0;
        // The starting values of all three results match no expected one, so a lookup that writes
        // nothing cannot pass.
        AAX_CPropertyValue index = -1;
        // The lookups below go through this pointer, so the test must stop when the component has
        // no property map.
        ASSERT_NE(nullptr, component.GetProperties());
        EXPECT_TRUE(component.GetProperties()->FindProperty(AAX_eProperty_InputStemFormat, &input));
        EXPECT_TRUE(component.GetProperties()->FindProperty(AAX_eProperty_OutputStemFormat, &output));
        EXPECT_TRUE(component.GetProperties()->FindProperty(AAX_eProperty_NativePlugInIDIndex, &index));
        EXPECT_EQ(c.input, input) << c.inputs << " " << c.outputs;
        EXPECT_EQ(c.output, output) << c.inputs << " " << c.outputs;
        EXPECT_EQ(c.forceMono ? 1 : 0, index);
    }
}

// A collection whose answers a test chooses, over the library's own.
class CScriptedCollection : public AAX_ICollection
{
public:
    AAX_IEffectDescriptor* NewDescriptor() override { return giveDescriptor ? library.NewDescriptor() : nullptr; }
    AAX_Result AddEffect(const char* identifier, AAX_IEffectDescriptor* descriptor) override
    {
        // The library adds the effect before the scripted result is considered, so a scripted
        // error changes what the caller is told, not what the library holds.
        const AAX_Result result = library.AddEffect(identifier, descriptor);
        return addEffectResult != AAX_SUCCESS ? addEffectResult : result;
    }
    AAX_Result SetManufacturerName(const char* name) override { return library.SetManufacturerName(name); }
    // Names and version are refused without reaching the library, which is why its package name
    // count stays at zero.
    AAX_Result AddPackageName(const char*) override { return AAX_ERROR_LIMIT; }
    AAX_Result SetPackageVersion(uint32_t) override { return AAX_ERROR_LIMIT; }

    AAX_CCollection library;
    bool giveDescriptor = true;
    AAX_Result addEffectResult = AAX_SUCCESS;
};

TEST(EffectDescriptionTest, TheDescriptionsResultIsThatOfAddingTheEffect)
{
    CScriptedCollection collection;
    // Succeeds although the package names and the version were refused: those results do not count
    // towards the one returned.
    EXPECT_EQ(AAX_SUCCESS, GetEffectDescriptions(&collection));
    EXPECT_EQ(1, collection.library.GetEffectCount());
    EXPECT_EQ(0, collection.library.GetPackageNameCount());

    CScriptedCollection refusing;
    refusing.addEffectResult = AAX_ERROR_DUPLICATE;
    EXPECT_EQ(AAX_ERROR_DUPLICATE, GetEffectDescriptions(&refusing));

    CScriptedCollection empty;
    empty.giveDescriptor = false;
    // Without a descriptor there is nothing to add, so the error comes back and the library's
    // effect count stays at zero. A null collection gives the same error.
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, GetEffectDescriptions(&empty));
    EXPECT_EQ(0, empty.library.GetEffectCount());
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, GetEffectDescriptions(nullptr));
}

// An effect descriptor that makes no component descriptors, and a component without property maps.
class CNoComponents : public AAX_IEffectDescriptor
{
public:
    // Names, procs and components are accepted, which leaves the missing component descriptor as
    // the one thing that can make the description fail.
    AAX_Result AddName(const char*) override { return AAX_SUCCESS; }
    AAX_Result AddProcPtr(void*, AAX_CProcPtrID) override { return AAX_SUCCESS; }
    AAX_IComponentDescriptor* NewComponentDescriptor() override { return nullptr; }
    AAX_Result AddComponent(AAX_IComponentDescriptor*) override { return AAX_SUCCESS; }
};

class CNoPropertyMaps : public AAX_IComponentDescriptor
{
public:
    AAX_Result AddDataInPort(AAX_CFieldIndex, uint32_t, int32_t) override { return Count(); }
    AAX_Result AddAudioIn(AAX_CFieldIndex) override { return Count(); }
    AAX_Result AddAudioOut(AAX_CFieldIndex) override { return Count(); }
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex) override { return Count(); }
    AAX_Result AddMIDINode(AAX_CFieldIndex, int32_t, const char*, uint32_t) override { return Count(); }
    AAX_IPropertyMap* NewPropertyMap() override { return nullptr; }
    // Counted apart from the fields, so that a test can tell a component with fields alone from
    // one that can also process.
    AAX_Result AddProcessProc_Native(AAX_CProcessProc, AAX_IPropertyMap*, AAX_CInstanceInitProc, AAX_CBackgroundProc,
                                     AAX_CSelector*) override
    {
        ++processProcs;
        return AAX_SUCCESS;
    }

    int fields = 0;
    int processProcs = 0;

private:
    AAX_Result Count()
    {
        ++fields;
        return AAX_SUCCESS;
    }
};

TEST(EffectDescriptionTest, MissingDescriptorsFailOrLeaveTheComponentBare)
{
    CNoComponents effect;
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, DescribeEffect(Zelvo::Audio::DSP::CProcessInfo(1, 1), effect));

    CNoPropertyMaps component;
    DescribeAlgorithmComponent(Zelvo::Audio::DSP::CProcessInfo(1, 1), component, 0, false);
    // All seven fields are still added when no property map can be made, but the process proc is
    // left out, and nothing is reported because the function's result is not looked at here.
    EXPECT_EQ(7, component.fields);
    EXPECT_EQ(0, component.processProcs);
}

} // namespace

} // namespace EffectDescriptionTests
