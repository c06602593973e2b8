/*
 * Checks the description tree that a plug-in fills and a host reads: a collection holds effects,
 * an effect holds components, and a component holds context fields and a render procedure with its
 * property map. Each object is created by its parent and becomes visible to the reader only after
 * it is handed back through the parent's add call. The tests write through the descriptor
 * interfaces and read through the info interfaces of the same objects. The refusal test runs a
 * table of bad calls against one valid description and then confirms that the description did not
 * change.
 */
#include "AAX/Collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace DescriptionsTests {

namespace {

// Does nothing, because the tests compare its address and never call it.
void ProcessNothing(void* const[], const void*) {}

// The position of a pointer in this record is its field index, so bypass is 0 and midiOut is 6.
// Reordering the members changes the indices that the tests expect.
struct SContext
{
    void* bypass;
    void* renderer;
    void* inputs;
    void* outputs;
    void* length;
    void* midiIn;
    void* midiOut;
};

// A description filled the way a plug-in fills one: one effect with one component carrying seven
// context fields, properties and a render procedure.
class DescriptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        effect = collection.NewDescriptor();
        ASSERT_NE(effect, nullptr);
        component = effect->NewComponentDescriptor();
        ASSERT_NE(component, nullptr);
    }

    // Returns void because the ASSERT macros need that. A failed ASSERT leaves this helper only,
    // and the calling test goes on with a partly filled component. It does not add the component
    // to the effect; a test does that itself when it wants it visible.
    void DescribeComponent()
    {
        ASSERT_EQ(component->AddDataInPort(AAX_FIELD_INDEX(SContext, bypass), 4, 1), AAX_SUCCESS);
        ASSERT_EQ(component->AddDataInPort(AAX_FIELD_INDEX(SContext, renderer), 8, 1), AAX_SUCCESS);
        ASSERT_EQ(component->AddAudioIn(AAX_FIELD_INDEX(SContext, inputs)), AAX_SUCCESS);
        ASSERT_EQ(component->AddAudioOut(AAX_FIELD_INDEX(SContext, outputs)), AAX_SUCCESS);
        ASSERT_EQ(component->AddAudioBufferLength(AAX_FIELD_INDEX(SContext, length)), AAX_SUCCESS);
        // The mask has sixteen bits set, one for each MIDI channel.
        ASSERT_EQ(component->AddMIDINode(AAX_FIELD_INDEX(SContext, midiIn), AAX_eMIDINodeType_LocalInput, "Gain", 0xFFFF), AAX_SUCCESS);
        ASSERT_EQ(component->AddMIDINode(AAX_FIELD_INDEX(SContext, midiOut), AAX_eMIDINodeType_LocalOutput, "Gain Out", 0xFFFF), AAX_SUCCESS);
        // The map must come from this same component, since AddProcessProc_Native refuses a map
        // that another component made.
        properties = component->NewPropertyMap();
        ASSERT_NE(properties, nullptr);
        ASSERT_EQ(properties->AddProperty(AAX_eProperty_ManufacturerCode, AAX_FourCharCode("hvrd")), AAX_SUCCESS);
        ASSERT_EQ(properties->AddProperty(AAX_eProperty_InputStemFormat, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_Mono)), AAX_SUCCESS);
        // A property given by its bare number, to be found again later in the same way as the
        // named ones.
        ASSERT_EQ(properties->AddProperty(60, 1), AAX_SUCCESS);
        ASSERT_EQ(component->AddProcessProc_Native(&ProcessNothing, properties), AAX_SUCCESS);
    }

    // The three pointers below come from this collection or its children. The tests never delete
    // them.
    AAX_CCollection collection;
    AAX_IEffectDescriptor* effect = nullptr;
    AAX_IComponentDescriptor* component = nullptr;
    AAX_IPropertyMap* properties = nullptr;
};

TEST_F(DescriptionsTest, TheHostReadsBackWhatThePlugInRegistered)
{
    DescribeComponent();
    // Names keep the order in which they are added, so "Gain" is read back at index 1.
    ASSERT_EQ(effect->AddName("Gain Effect"), AAX_SUCCESS);
    ASSERT_EQ(effect->AddName("Gain"), AAX_SUCCESS);
    ASSERT_EQ(effect->AddComponent(component), AAX_SUCCESS);
    ASSERT_EQ(collection.AddEffect("org.example.Gain", effect), AAX_SUCCESS);
    ASSERT_EQ(collection.SetManufacturerName("Example"), AAX_SUCCESS);
    ASSERT_EQ(collection.AddPackageName("Gain Effect"), AAX_SUCCESS);
    ASSERT_EQ(collection.SetPackageVersion(3), AAX_SUCCESS);

    // From here on the test sees the collection through its read interface alone, as a host would.
    const AAX_ICollectionInfo& info = collection;
    EXPECT_STREQ(info.GetManufacturerName(), "Example");
    ASSERT_EQ(info.GetPackageNameCount(), 1);
    EXPECT_STREQ(info.GetPackageName(0), "Gain Effect");
    EXPECT_EQ(info.GetPackageVersion(), 3u);
    ASSERT_EQ(info.GetEffectCount(), 1);
    const AAX_IEffectInfo* effectInfo = info.GetEffect(0);
    EXPECT_STREQ(effectInfo->GetIdentifier(), "org.example.Gain");
    ASSERT_EQ(effectInfo->GetNameCount(), 2);
    EXPECT_STREQ(effectInfo->GetName(1), "Gain");
    // Reading one past the last entry gives null instead of failing, as GetField(7) does further
    // down.
    EXPECT_EQ(effectInfo->GetName(2), nullptr);

    ASSERT_EQ(effectInfo->GetComponentCount(), 1);
    const AAX_IComponentInfo* componentInfo = effectInfo->GetComponent(0);
    EXPECT_EQ(componentInfo->GetProcessProc(), &ProcessNothing);
    ASSERT_EQ(componentInfo->GetFieldCount(), 7);
    // The fields were added in index order, so position 1 in the list is also context field 1.
    const AAX_SFieldInfo* renderer = componentInfo->GetField(1);
    EXPECT_EQ(renderer->index, 1);
    EXPECT_EQ(renderer->kind, AAX_eFieldKind_DataInPort);
    EXPECT_EQ(renderer->packetSize, 8u);
    EXPECT_EQ(renderer->portType, 1);
    const AAX_SFieldInfo* midiOut = componentInfo->GetField(6);
    EXPECT_EQ(midiOut->kind, AAX_eFieldKind_MIDINode);
    EXPECT_EQ(midiOut->nodeType, AAX_eMIDINodeType_LocalOutput);
    // The mask and the name are kept for each node, so the output node must not show the values of
    // the input node added before it.
    EXPECT_EQ(midiOut->channelMask, 0xFFFFu);
    EXPECT_STREQ(midiOut->name, "Gain Out");
    EXPECT_EQ(componentInfo->GetField(7), nullptr);

    const AAX_IPropertyMapInfo* propertyInfo = componentInfo->GetProperties();
    ASSERT_NE(propertyInfo, nullptr);
    AAX_CPropertyValue value = 0;
    ASSERT_TRUE(propertyInfo->FindProperty(AAX_eProperty_ManufacturerCode, &value));
    // The characters h, v, r and d are 0x68, 0x76, 0x72 and 0x64, with the first one in the
    // highest byte.
    EXPECT_EQ(static_cast<AAX_CTypeID>(value), 0x68767264u);
    ASSERT_TRUE(propertyInfo->FindProperty(60, &value));
    EXPECT_EQ(value, 1);
    // A property that was never set is reported by the return value, so a reader can tell it from
    // one set to 0.
    EXPECT_FALSE(propertyInfo->FindProperty(AAX_eProperty_ProductCode, &value));
}

TEST_F(DescriptionsTest, OnlyAddedEffectsAndComponentsAreSeenAndFactoriesAreKeptByIdentifier)
{
    DescribeComponent();
    // The component described above is not added either, so the effect ends up with two components
    // made and none visible.
    component = effect->NewComponentDescriptor(); // a second component, never added
    ASSERT_NE(collection.NewDescriptor(), nullptr); // a second effect, never added
    // Two effects exist by now, but making a descriptor does not register it.
    EXPECT_EQ(collection.GetEffectCount(), 0);
    ASSERT_EQ(collection.AddEffect("org.example.Gain", effect), AAX_SUCCESS);
    EXPECT_EQ(collection.GetEffectCount(), 1);
    EXPECT_EQ(collection.GetEffect(0)->GetComponentCount(), 0);

    // The addresses of these two integers serve as factories. The descriptor keeps and returns the
    // pointers, and nothing calls them.
    int factory = 0;
    int editor = 0;
    // The factories are registered after AddEffect and still show up in the added effect, so the
    // collection refers to this descriptor and does not hold an earlier copy.
    ASSERT_EQ(effect->AddProcPtr(&factory, AAX_eProcPtrID_EffectParameters), AAX_SUCCESS);
    ASSERT_EQ(effect->AddProcPtr(&editor, AAX_eProcPtrID_EffectGUI), AAX_SUCCESS);
    const AAX_CEffectDescriptor* added = collection.GetEffectDescriptor(0);
    EXPECT_EQ(added->GetProcPtr(AAX_eProcPtrID_EffectParameters), &factory);
    EXPECT_EQ(added->GetProcPtr(AAX_eProcPtrID_EffectGUI), &editor);
    EXPECT_EQ(added->GetProcPtr(2), nullptr);
}

TEST_F(DescriptionsTest, SettingAPropertyAgainKeepsItsPlace)
{
    AAX_CPropertyMap map;
    ASSERT_EQ(map.AddProperty(51, 1), AAX_SUCCESS);
    ASSERT_EQ(map.AddProperty(52, 1), AAX_SUCCESS);
    // The second value for 51 replaces the first one in place. The count stays at 2, and 51 stays
    // at position 0 ahead of 52.
    ASSERT_EQ(map.AddProperty(51, 0x10002), AAX_SUCCESS);
    ASSERT_EQ(map.GetPropertyCount(), 2);
    AAX_CPropertyID property = 0;
    AAX_CPropertyValue value = 0;
    ASSERT_TRUE(map.GetProperty(0, &property, &value));
    EXPECT_EQ(property, 51);
    EXPECT_EQ(value, 0x10002);
    EXPECT_FALSE(map.GetProperty(2, &property, &value));
}

TEST_F(DescriptionsTest, RefusesWhatWouldMakeTheDescriptionInconsistent)
{
    // A second, complete tree, whose objects are valid in themselves, so a refusal below comes
    // from their belonging to another parent.
    AAX_CCollection otherCollection;
    AAX_IEffectDescriptor* foreignEffect = otherCollection.NewDescriptor();
    AAX_IComponentDescriptor* foreignComponent = foreignEffect->NewComponentDescriptor();
    AAX_IPropertyMap* foreignMap = foreignComponent->NewPropertyMap();
    // One character over the limit, while the next text has exactly the permitted length and is
    // accepted at the end.
    const std::string longText(AAX_kMaxTextLength + 1, 'x');
    const std::string longestText(AAX_kMaxTextLength, 'x');
    int procedure = 0;

    // Occupies field 2, which the first case then tries to declare again.
    ASSERT_EQ(component->AddAudioIn(2), AAX_SUCCESS);
    AAX_IPropertyMap* ownMap = component->NewPropertyMap();
    ASSERT_EQ(component->AddProcessProc_Native(&ProcessNothing, ownMap), AAX_SUCCESS);
    ASSERT_EQ(effect->AddComponent(component), AAX_SUCCESS);
    ASSERT_EQ(effect->AddProcPtr(&procedure, AAX_eProcPtrID_EffectParameters), AAX_SUCCESS);
    ASSERT_EQ(collection.AddEffect("org.example.Gain", effect), AAX_SUCCESS);
    // Made but not added, so it could be accepted. That leaves the identifier as the reason for
    // refusing it in the cases below.
    AAX_IEffectDescriptor* secondEffect = collection.NewDescriptor();

    const struct
    {
        const char* what;
        // The calls run later, in table order and on the same shared objects, so a call that left
        // something behind despite its error could change the result of a later case.
        std::function<AAX_Result()> call;
        AAX_Result expected;
    } cases[] = {
        {"a field declared twice", [&] { return component->AddAudioOut(2); }, AAX_ERROR_INVALID_FIELD},
        {"a negative field", [&] { return component->AddAudioOut(-1); }, AAX_ERROR_INVALID_FIELD},
        {"a field past the record", [&] { return component->AddAudioOut(AAX_kMaxContextFields); }, AAX_ERROR_INVALID_FIELD},
        {"an empty packet", [&] { return component->AddDataInPort(0, 0, 1); }, AAX_ERROR_PACKET_SIZE},
        {"a packet too large", [&] { return component->AddDataInPort(0, AAX_kMaxPacketSize + 1, 1); }, AAX_ERROR_PACKET_SIZE},
        {"an unknown MIDI node type", [&] { return component->AddMIDINode(5, 2, "Node", 0xFFFF); }, AAX_ERROR_INVALID_ARGUMENT},
        {"a MIDI node without name", [&] { return component->AddMIDINode(5, 0, nullptr, 0xFFFF); }, AAX_ERROR_NULL_OBJECT},
        {"a MIDI node with an empty name", [&] { return component->AddMIDINode(5, 0, "", 0xFFFF); }, AAX_ERROR_INVALID_ARGUMENT},
        {"a second render procedure", [&] { return component->AddProcessProc_Native(&ProcessNothing, ownMap); }, AAX_ERROR_DUPLICATE},
        {"another component's property map", [&] { return foreignComponent->AddProcessProc_Native(&ProcessNothing, ownMap); }, AAX_ERROR_INVALID_ARGUMENT},
        {"a render procedure without map", [&] { return foreignComponent->AddProcessProc_Native(&ProcessNothing, nullptr); }, AAX_ERROR_NULL_OBJECT},
        {"a null render procedure", [&] { return foreignComponent->AddProcessProc_Native(nullptr, foreignMap); }, AAX_ERROR_NULL_OBJECT},
        {"an instance-initialisation procedure", [&] {
             // The procedure and the map are both acceptable here, and foreignComponent has no
             // procedure yet because the cases above were refused. The third argument is what
             // causes the error.
             return foreignComponent->AddProcessProc_Native(&ProcessNothing, foreignMap, [](const void*, int32_t) -> AAX_Result { return AAX_SUCCESS; });
         }, AAX_ERROR_UNIMPLEMENTED},
        {"a component added twice", [&] { return effect->AddComponent(component); }, AAX_ERROR_DUPLICATE},
        {"another effect's component", [&] { return effect->AddComponent(foreignComponent); }, AAX_ERROR_INVALID_ARGUMENT},
        {"a null component", [&] { return effect->AddComponent(nullptr); }, AAX_ERROR_NULL_OBJECT},
        {"a factory registered twice", [&] { return effect->AddProcPtr(&procedure, AAX_eProcPtrID_EffectParameters); }, AAX_ERROR_DUPLICATE},
        {"an unknown procedure identifier", [&] { return effect->AddProcPtr(&procedure, 2); }, AAX_ERROR_INVALID_ARGUMENT},
        {"a null factory", [&] { return effect->AddProcPtr(nullptr, AAX_eProcPtrID_EffectGUI); }, AAX_ERROR_NULL_OBJECT},
        {"a name too long", [&] { return effect->AddName(longText.c_str()); }, AAX_ERROR_LIMIT},
        {"an effect identifier used twice", [&] { return collection.AddEffect("org.example.Gain", secondEffect); }, AAX_ERROR_DUPLICATE},
        {"an effect added twice", [&] { return collection.AddEffect("org.example.Other", effect); }, AAX_ERROR_DUPLICATE},
        {"another collection's effect", [&] { return collection.AddEffect("org.example.Foreign", foreignEffect); }, AAX_ERROR_INVALID_ARGUMENT},
        {"an empty effect identifier", [&] { return collection.AddEffect("", secondEffect); }, AAX_ERROR_INVALID_ARGUMENT},
        {"an empty package name", [&] { return collection.AddPackageName(""); }, AAX_ERROR_INVALID_ARGUMENT},
    };
    // Calls each entry once; the text names the failing case, since all of them share this one
    // line.
    for (const auto& testCase : cases)
        EXPECT_EQ(testCase.call(), testCase.expected) << testCase.what;

    // Nothing refused was registered, and the bounds themselves are accepted.
    EXPECT_EQ(collection.GetEffectCount(), 1);
    EXPECT_EQ(collection.GetEffect(0)->GetComponentCount(), 1);
    // The one field is the audio input from the setup, so none of the refused declarations left an
    // entry.
    EXPECT_EQ(collection.GetEffect(0)->GetComponent(0)->GetFieldCount(), 1);
    EXPECT_EQ(effect->AddName(longestText.c_str()), AAX_SUCCESS);
    // The highest field index and the largest packet are both allowed. The component still takes
    // fields after it was added to its effect.
    EXPECT_EQ(component->AddDataInPort(AAX_kMaxContextFields - 1, AAX_kMaxPacketSize, 1), AAX_SUCCESS);
}

TEST_F(DescriptionsTest, FourCharacterCodesPutTheFirstCharacterHighest)
{
    // Evaluated at compile time, which shows that the code can be used wherever a constant is
    // required.
    static_assert(AAX_FourCharCode("hvrd") == 0x68767264u, "'hvrd'");
    // Four characters and the closing zero.
    char text[5];
    AAX_FourCharText(AAX_FourCharCode("13tk"), text);
    EXPECT_STREQ(text, "13tk");
    // The bytes 0x0A and 0xFF are not printable and each becomes a dot, while 0x41 and 0x42 stay A
    // and B.
    AAX_FourCharText(0x0A41FF42u, text);
    EXPECT_STREQ(text, ".A.B");
    EXPECT_EQ(AAX_StemFormatChannelCount(AAX_eStemFormat_None), 0);
    // The low-frequency channel counts as a channel of its own, so 5.1 makes 6 and 7.1 makes 8.
    EXPECT_EQ(AAX_StemFormatChannelCount(AAX_eStemFormat_5_1), 6);
    EXPECT_EQ(AAX_StemFormatChannelCount(AAX_eStemFormat_7_1), 8);
}

} // namespace

} // namespace DescriptionsTests
