#include "AdapterHarness.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace AdapterTest;
using ZelvoExt::AAXPlugin::kStateChunkID;

const AAX_CTypeID kParameterChunkID = AAX_CEffectParameters::kParameterChunkID;

// A chunk record of capacity bytes, with guard bytes after it that nothing may touch.
struct SRecord
{
    static const size_t Guard = 64;

    explicit SRecord(uint32_t capacity) : bytes(std::max<size_t>(capacity, sizeof(AAX_SPlugInChunk)) + Guard, 0xA5)
    {
        std::fill(bytes.begin(), bytes.end() - Guard, 0);
        Chunk().size = capacity;
    }

    AAX_SPlugInChunk& Chunk() { return *reinterpret_cast<AAX_SPlugInChunk*>(bytes.data()); }
    bool GuardIntact() const { return std::all_of(bytes.end() - Guard, bytes.end(), [](unsigned char b) { return b == 0xA5; }); }
    std::string Text() { return std::string(Chunk().data); }

    std::vector<unsigned char> bytes;
};

// The state chunk as a host saves it: size asked for, then a record of that size filled.
SRecord SaveState(CAAXPluginParameters& effect)
{
    uint32_t size = 0;
    EXPECT_EQ(AAX_SUCCESS, effect.GetChunkSize(kStateChunkID, &size));
    SRecord record(size);
    EXPECT_EQ(AAX_SUCCESS, effect.GetChunk(kStateChunkID, &record.Chunk()));
    record.Chunk().chunkID = kStateChunkID;
    return record;
}

bool StateEquals(CAAXPluginParameters& effect, SRecord& record)
{
    bool equal = false;
    EXPECT_EQ(AAX_SUCCESS, effect.CompareActiveChunk(&record.Chunk(), &equal));
    return equal;
}

TEST(PluginParametersTest, EveryInputAndOutputBecomesAHostParameter)
{
    CProbeFilter* probe = nullptr;
    const SAAXPluginProduct product = ProbeProduct(probe, 1, 1, 1, 2);
    probe->SetLatency(12);
    CInstance instance(product);
    ASSERT_EQ(AAX_SUCCESS, instance.initResult);
    CAAXPluginParameters& effect = *instance.effect;

    const struct
    {
        const char* identifier;
        const char* name;
    } expected[] = {{"MasterBypass", "Bypass"}, {"P1", "P0"}, {"P2", "OUT:O0"}, {"P3", "OUT:O1"}};
    ASSERT_EQ(4, effect.GetNumberOfParameters());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(expected[i].identifier, effect.GetParameter(i)->GetIdentifier());
        EXPECT_STREQ(expected[i].name, effect.GetParameter(i)->GetName());
    }
    EXPECT_STREQ("MasterBypass", effect.GetInputAdapters().GetAdapter(0).GetIdentifier());

    // The base's own chunk leaves the output values out.
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkSize(kParameterChunkID, &size));
    SRecord parameters(size);
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunk(kParameterChunkID, &parameters.Chunk()));
    EXPECT_EQ("MasterBypass\t0\nP1\t0.5\n", parameters.Text());

    // The master bypass travels to field 0, the render object's address to field 1.
    const AAXTest::SPostedPacket* bypass = instance.controller.LastPacket(ZelvoExt::AAXPlugin::kMasterBypassField);
    ASSERT_NE(nullptr, bypass);
    EXPECT_EQ(0.0f, bypass->AsFloat());
    const AAXTest::SPostedPacket* renderer = instance.controller.LastPacket(ZelvoExt::AAXPlugin::kRendererField);
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(8u, renderer->bytes.size());
    ZelvoExt::AAXPlugin::CAAXPluginRenderer* address = nullptr;
    std::memcpy(&address, renderer->bytes.data(), sizeof address);
    EXPECT_EQ(&effect.GetRenderer(), address);
    EXPECT_EQ(12, instance.controller.latency);
    EXPECT_DOUBLE_EQ(48000.0, effect.GetRenderer().GetSampleRate());
}

TEST(PluginParametersTest, AFailedPostOfTheRenderObjectFailsTheInitialisation)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe), AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_ERROR_PACKET_SIZE);
    EXPECT_EQ(AAX_ERROR_PACKET_SIZE, instance.initResult);
}

TEST(PluginParametersTest, HandsOutThePluginGUIAsCustomData)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    CAAXPluginParameters& effect = *instance.effect;

    Zelvo::Audio::Plugin::IPluginGUI* gui = nullptr;
    uint32_t written = 99;
    ASSERT_EQ(AAX_SUCCESS, effect.GetCustomData(AAX_FourCharCode("igui"), 8, &gui, &written));
    EXPECT_EQ(8u, written);
    EXPECT_EQ(effect.GetInternals().GetGUI(), gui);

    char small[4] = {1, 2, 3, 4};
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, effect.GetCustomData(AAX_FourCharCode("igui"), 4, small, &written));
    EXPECT_EQ(0u, written);
    EXPECT_EQ(1, small[0]);

    written = 99;
    EXPECT_EQ(AAX_ERROR_UNKNOWN_ID, effect.GetCustomData(AAX_FourCharCode("zzzz"), 8, &gui, &written));
    EXPECT_EQ(0u, written);
}

TEST(PluginParametersTest, OffersTheBaseChunkAndTheStateChunk)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    CAAXPluginParameters& effect = *instance.effect;
    int32_t count = 0;
    ASSERT_EQ(AAX_SUCCESS, effect.GetNumberOfChunks(&count));
    EXPECT_EQ(2, count);
    AAX_CTypeID id = 0;
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkIDFromIndex(0, &id));
    EXPECT_EQ(kParameterChunkID, id);
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkIDFromIndex(1, &id));
    EXPECT_EQ(kStateChunkID, id);
    EXPECT_NE(AAX_SUCCESS, effect.GetChunkIDFromIndex(2, &id));
}

TEST(PluginParametersTest, StateChunkHoldsThePresetTextAfterItsHeader)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    SRecord record = SaveState(*instance.effect);
    const std::string text = record.Text();
    EXPECT_EQ(0u, text.find("<?xml"));
    EXPECT_NE(std::string::npos, text.find("<Preset>"));
    EXPECT_EQ(text.size() + 61, record.Chunk().size);
    EXPECT_EQ(0, std::memcmp("Halvard Audio Plugin State\0\0\0\0\0\0", record.Chunk().name, 32));
    EXPECT_TRUE(record.GuardIntact());
    EXPECT_TRUE(StateEquals(*instance.effect, record));
}

TEST(PluginParametersTest, StateChunkRestoresIntoANewInstance)
{
    CProbeFilter* probe = nullptr;
    CInstance source(ProbeProduct(probe, 1, 1, 3));
    source.Set("MasterBypass", 1.0);
    source.Set("P1", 0.25);
    source.Set("P3", 0.875);
    SRecord record = SaveState(*source.effect);

    CProbeFilter* otherProbe = nullptr;
    CInstance target(ProbeProduct(otherProbe, 1, 1, 3));
    EXPECT_FALSE(StateEquals(*target.effect, record));
    ASSERT_EQ(AAX_SUCCESS, target.effect->SetChunk(kStateChunkID, &record.Chunk()));
    const float expected[] = {1.0f, -50.0f, 0.0f, 75.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expected[i], target.effect->GetInputAdapters().GetAt(i).GetValue()) << i;
    EXPECT_TRUE(StateEquals(*target.effect, record));

    target.Set("P2", 1.0);
    EXPECT_FALSE(StateEquals(*target.effect, record));
}

TEST(PluginParametersTest, RefusesStateChunksItCannotRead)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    instance.Set("P1", 0.75);
    SRecord saved = SaveState(*instance.effect);

    SRecord shortRecord(60);
    shortRecord.Chunk().chunkID = kStateChunkID;
    EXPECT_EQ(AAX_ERROR_CHUNK, instance.effect->SetChunk(kStateChunkID, &shortRecord.Chunk()));
    EXPECT_FALSE(StateEquals(*instance.effect, shortRecord));

    const std::string garbage = "<<<not XML>>>";
    SRecord notXML(static_cast<uint32_t>(garbage.size() + 61));
    std::memcpy(notXML.Chunk().data, garbage.c_str(), garbage.size() + 1);
    EXPECT_EQ(AAX_ERROR_CHUNK, instance.effect->SetChunk(kStateChunkID, &notXML.Chunk()));

    // The base's chunk and chunks of no one are taken without effect, since hosts hand back
    // every chunk they saved.
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, instance.effect->GetChunkSize(kParameterChunkID, &size));
    SRecord parameters(size);
    ASSERT_EQ(AAX_SUCCESS, instance.effect->GetChunk(kParameterChunkID, &parameters.Chunk()));
    std::memcpy(parameters.Chunk().data, "P1\t0\n", 6);
    EXPECT_EQ(AAX_SUCCESS, instance.effect->SetChunk(kParameterChunkID, &parameters.Chunk()));
    EXPECT_EQ(AAX_SUCCESS, instance.effect->SetChunk(AAX_FourCharCode("zzzz"), &parameters.Chunk()));

    EXPECT_FLOAT_EQ(50.0f, instance.effect->GetInputAdapters().GetAt(1).GetValue());
    EXPECT_TRUE(StateEquals(*instance.effect, saved));

    // A text not ended where the size says is not this state.
    saved.Chunk().size -= 1;
    EXPECT_FALSE(StateEquals(*instance.effect, saved));
}

TEST(PluginParametersTest, NeverWritesPastTheRecordTheHostAllocated)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    CAAXPluginParameters& effect = *instance.effect;
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkSize(kStateChunkID, &size));
    const SRecord sized = SaveState(effect);

    // The state grows after its size was reported (a longer program name): the record still gets
    // the text it was sized for.
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkSize(kStateChunkID, &size));
    effect.GetInternals().SetProgramName("A program name much longer than the one the size was measured with");
    SRecord record(size);
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunk(kStateChunkID, &record.Chunk()));
    EXPECT_TRUE(record.GuardIntact());
    EXPECT_EQ(size, record.Chunk().size);
    EXPECT_EQ(SRecord(sized).Text(), record.Text());

    // No text fits a record smaller than the state: refused, nothing written.
    for (const uint32_t capacity : {size - 1, 61u, 56u})
    {
        SRecord tooSmall(capacity);
        EXPECT_EQ(AAX_ERROR_CHUNK, effect.GetChunk(kStateChunkID, &tooSmall.Chunk())) << capacity;
        EXPECT_TRUE(tooSmall.GuardIntact()) << capacity;
        EXPECT_EQ(capacity, tooSmall.Chunk().size);
    }
}

} // namespace
