// The Mono deliverable driven through the adapter as the host program drives a loaded bundle: its
// description copied by the host, instances made by its factory, blocks rendered, and its state
// saved and restored with the host's chunk handling.

#include "AdapterHarness.h"

#include <random>
#include <string>

namespace MonoDeliverableTests {

namespace {

using TesselHost::CHostInstance;

// Each test gets a newly copied description of its own, and its instances are made from the first
// effect in it.
class MonoDeliverableTest : public testing::Test
{
protected:
    void SetUp() override { AdapterTest::DescribeInProcess(collection, description); }

    std::unique_ptr<CHostInstance> NewInstance()
    {
        std::unique_ptr<CHostInstance> instance(new CHostInstance(description.effects[0]));
        std::string error;
        // A fatal assertion cannot be used in a function that returns a value, so a failed Create
        // is recorded and the instance is returned all the same.
        EXPECT_TRUE(instance->Create(48000.0, error)) << error;
        return instance;
    }

    AAX_CCollection collection;
    TesselHost::SBundleDescription description;
};

TEST_F(MonoDeliverableTest, EveryParameterAndOutputIsAHostParameter)
{
    std::unique_ptr<CHostInstance> instance = NewInstance();
    AAX_IEffectParameters& effect = instance->Effect();
    // The master bypass, 51 inputs and 24 outputs, in that order, 76 in all. The bypass has its
    // own identifier, and the others are "P" and their index, so the outputs begin at P52.
    ASSERT_EQ(1 + 51 + 24, effect.GetNumberOfParameters());
    EXPECT_STREQ("MasterBypass", effect.GetParameter(0)->GetIdentifier());
    EXPECT_STREQ("MasterBypass", effect.GetMasterBypassParameterID());
    for (int i = 1; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter& parameter = *effect.GetParameter(i);
        EXPECT_EQ("P" + std::to_string(i), parameter.GetIdentifier());
        // Searching backwards from position 0 can match only at the start of the name, so this
        // asks whether the prefix is there exactly when the index is past the last input.
        EXPECT_EQ(i > 51, std::string(parameter.GetName()).rfind("OUT:", 0) == 0) << parameter.GetName();
    }
    const struct
    {
        const char* identifier;
        const char* name;
        int32_t steps;
    } samples[] = {{"P1", "Bands", 7}, {"P2", "B1 Bypass", 2}, {"P5", "B1 Gain", 1024}, {"P8", "Slope 1-2", 16}};
    // Looks parameters up by identifier, so a parameter inserted or moved ahead of these shows up
    // as a wrong name or step count.
    for (const auto& sample : samples)
    {
        const AAX_IParameter& parameter = *effect.FindParameter(sample.identifier);
        EXPECT_STREQ(sample.name, parameter.GetName());
        EXPECT_EQ(sample.steps, parameter.GetNumberOfSteps()) << sample.name;
    }
    EXPECT_EQ(0, instance->Latency());
    EXPECT_TRUE(instance->Problems().Kept().empty());
}

TEST_F(MonoDeliverableTest, StateRestoresEveryParameterIntoANewInstance)
{
    std::unique_ptr<CHostInstance> source = NewInstance();
    AAX_IEffectParameters& effect = source->Effect();
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Index 0 is the bypass and 1 to 51 are the inputs; the outputs that follow are not set.
    for (int i = 0; i <= 51; ++i)
        ASSERT_EQ(AAX_SUCCESS, source->SetNormalizedValue(effect.GetParameter(i)->GetIdentifier(), unit(random)));
    // Runs 2048 frames of noise between -0.5 and 0.5 first, so the state saved is that of an
    // instance already at work.
    for (int block = 0; block < 4; ++block)
    {
        for (int n = 0; n < 512; ++n)
            source->InputChannel(0)[n] = static_cast<float>(unit(random) - 0.5);
        TesselHost::CHostInstance* instances[] = {source.get()};
        TesselHost::RenderBlock(instances, 1, 512);
    }

    std::vector<TesselHost::SChunkRecord> chunks;
    std::string error;
    ASSERT_TRUE(source->SaveChunks(chunks, error)) << error;
    // The second chunk is read next, so the count must hold before going on.
    ASSERT_EQ(2u, chunks.size());
    const TesselHost::SChunkRecord& state = chunks[1];
    EXPECT_EQ(ZelvoExt::AAXPlugin::kStateChunkID, state.id);
    const AAX_SPlugInChunk* record = reinterpret_cast<const AAX_SPlugInChunk*>(state.bytes.data());
    // The 61 bytes beyond the text are the 56 of the chunk header, the terminating zero and four
    // more zero bytes. A document of 100 characters thus reports 161.
    EXPECT_EQ(std::strlen(record->data) + 61, record->size);

    std::unique_ptr<CHostInstance> target = NewInstance();
    ASSERT_TRUE(target->RestoreChunks(chunks, error)) << error;
    // Compares real values, not normalized ones, as floats with the small tolerance of the float
    // comparison. The same range is covered as was set above.
    for (int i = 0; i <= 51; ++i)
    {
        const AAX_IParameter& saved = *effect.GetParameter(i);
        const AAX_IParameter& restored = *target->Effect().GetParameter(i);
        EXPECT_FLOAT_EQ(static_cast<float>(saved.GetRealValue(saved.GetNormalizedValue())),
                        static_cast<float>(restored.GetRealValue(restored.GetNormalizedValue())))
            << saved.GetName();
    }
    std::vector<AAX_CTypeID> differing;
    // Asks the restored instance to compare its own state with the saved chunks, which must find
    // no difference.
    ASSERT_TRUE(target->CompareChunks(chunks, differing, error)) << error;
    EXPECT_TRUE(differing.empty());
    EXPECT_TRUE(target->Problems().Kept().empty());
}

// The record a host allocates for the size it was told holds whatever its memory held before: the
// plug-in writes every byte it reports past the header, so none of that is stored with the state.
TEST_F(MonoDeliverableTest, TheStateChunkWritesEveryByteItReports)
{
    std::unique_ptr<CHostInstance> instance = NewInstance();
    AAX_IEffectParameters& effect = instance->Effect();
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkSize(ZelvoExt::AAXPlugin::kStateChunkID, &size));
    // The fill stands for what the memory held before. The 16 bytes beyond the reported size are
    // there to reveal a write past the end.
    std::vector<unsigned char> bytes(size + 16, 0xA5);
    AAX_SPlugInChunk* record = reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
    record->size = size;
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunk(ZelvoExt::AAXPlugin::kStateChunkID, record));
    ASSERT_EQ(size, record->size);
    const size_t length = std::strlen(record->data);
    ASSERT_EQ(length + 61, size);
    // Covers the terminating zero and the four bytes after it. With a text of 100 characters these
    // are bytes 156 to 160 of 161, and one left unwritten would still read 0xA5.
    for (size_t i = AAX_kChunkHeaderSize + length; i < size; ++i)
        EXPECT_EQ(0, bytes[i]) << i;
    // The fill must survive here, as a host would have allocated nothing beyond the size it was
    // told.
    for (size_t i = size; i < bytes.size(); ++i)
        EXPECT_EQ(0xA5, bytes[i]) << i;
}

} // namespace

} // namespace MonoDeliverableTests
