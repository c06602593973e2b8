/*
 * Checks the parameter side of a plug-in: the parameter object itself, and separately the manager
 * that owns its parameters, the dispatcher that sends values to context fields, and the count of
 * live objects. Initialize runs EffectInit, which adds parameters and registers packets, and then
 * posts the registered values to the controller. State travels as a chunk, a header followed by
 * zero-terminated text with one line per parameter: identifier, tab, normalized value. A fake
 * controller collects the packets and the problem messages that the tests examine.
 */
#include "Platform/AAX/FakeHost.h"

#include "AAX/LiveObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace EffectParametersTests {

namespace {

using AAXTest::CFakeController;
using AAXTest::CRecordingAutomation;
using AAXTest::NewParameter;

const AAX_CTypeID ParameterChunk = AAX_FourCharCode("elck");

// A plug-in with a master bypass sent to context field 0, a gain, and an output value that it
// leaves out of the parameter chunk.
class CTestEffect : public AAX_CEffectParameters
{
public:
    int effectInitCalls = 0;

    AAX_IParameter* Parameter(const char* identifier) { return ParameterManager().GetParameterByID(identifier); }

protected:
    AAX_Result EffectInit() override
    {
        ++effectInitCalls;
        // Parameters have to be added before RegisterPacket is called, since the dispatcher
        // refuses an identifier that the manager does not know. The manager takes ownership of
        // each new object.
        ParameterManager().AddParameter(NewParameter(GetMasterBypassParameterID(), 0.0f));
        // The range of 24 puts the default 0 at the normalized value 0.5, which later tests rely
        // on.
        ParameterManager().AddParameter(NewParameter("P1", 0.0f, -12.0f, 12.0f));
        ParameterManager().AddParameter(NewParameter("P2", 0.0f));
        ExcludeParameterFromChunk("P2");
        // Handing the result on lets a failed registration reach the caller of EffectInit.
        return PacketDispatcher().RegisterPacket(GetMasterBypassParameterID(), 0);
    }
};

// A chunk record of the given size whose header says so, with text copied in (as many bytes as
// fit, its zero included when it fits).
std::vector<unsigned char> MakeRecord(uint32_t size, AAX_CTypeID chunkID, const std::string& text)
{
    // The buffer is never shorter than the struct, even when the record claims less, so the header
    // can be written through the cast pointer.
    std::vector<unsigned char> bytes(size > sizeof(AAX_SPlugInChunk) ? size : sizeof(AAX_SPlugInChunk), 0);
    AAX_SPlugInChunk* chunk = reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
    chunk->size = size;
    chunk->chunkID = chunkID;
    // The comparison comes first because the subtraction is unsigned and would wrap to a huge
    // number for a size below the header.
    const size_t room = size > AAX_kChunkHeaderSize ? size - AAX_kChunkHeaderSize : 0;
    // The extra byte is the closing zero. A record with room for exactly the 8 characters of
    // "P1\t0.75\n" gets the text without it, which one of the malformed cases needs.
    std::memcpy(chunk->data, text.c_str(), std::min(room, text.size() + 1));
    return bytes;
}

AAX_SPlugInChunk* AsChunk(std::vector<unsigned char>& bytes)
{
    // This is a view into the vector, not a copy. Writes through it change the bytes, and it is
    // valid only while the vector lives and keeps its storage.
    return reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
}

class EffectParametersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(effect.Initialize(&controller), AAX_SUCCESS); }

    // The parameter chunk as a host saves it: sized first, then filled.
    std::vector<unsigned char> SaveParameterChunk()
    {
        uint32_t size = 0;
        EXPECT_EQ(effect.GetChunkSize(ParameterChunk, &size), AAX_SUCCESS);
        // GetChunk checks the size field for the room it has, so the size must be in the header
        // beforehand. The identifier starts as 0, so a correct one later was written by GetChunk.
        std::vector<unsigned char> record = MakeRecord(size, 0, "");
        EXPECT_EQ(effect.GetChunk(ParameterChunk, AsChunk(record)), AAX_SUCCESS);
        return record;
    }

    // Declared before the effect so that it is destroyed after it, because the effect posts to it
    // once initialized.
    CFakeController controller;
    CTestEffect effect;
};

TEST_F(EffectParametersTest, InitializeRunsEffectInitOnceAndSendsTheBypassPacket)
{
    EXPECT_EQ(effect.effectInitCalls, 1);
    // EffectInit adds three parameters but registers one, so Initialize posts a single packet.
    ASSERT_EQ(controller.packets.size(), 1u);
    EXPECT_EQ(controller.packets[0].field, 0);
    EXPECT_EQ(controller.packets[0].AsFloat(), 0.0f);

    EXPECT_EQ(effect.UpdateParameterNormalizedValue("MasterBypass", 1.0), AAX_SUCCESS);
    EXPECT_EQ(effect.UpdateParameterNormalizedValue("P1", 1.0), AAX_SUCCESS);
    ASSERT_EQ(controller.packets.size(), 2u) << "only the registered parameter sends packets";
    EXPECT_EQ(controller.packets[1].AsFloat(), 1.0f);

    CFakeController another;
    // The refusal comes before EffectInit, which would otherwise add the same parameters again.
    EXPECT_EQ(effect.Initialize(&another), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(effect.effectInitCalls, 1);
    CTestEffect fresh;
    EXPECT_EQ(fresh.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(fresh.effectInitCalls, 0);
}

TEST_F(EffectParametersTest, AFailedPacketPostFailsInitialize)
{
    CFakeController refusing;
    // Makes the controller refuse the packet that Initialize posts, and the same error must come
    // back from Initialize.
    refusing.postResult = AAX_ERROR_PACKET_SIZE;
    CTestEffect other;
    EXPECT_EQ(other.Initialize(&refusing), AAX_ERROR_PACKET_SIZE);
}

TEST_F(EffectParametersTest, HostValuesAreCheckedAndClamped)
{
    EXPECT_EQ(effect.UpdateParameterNormalizedValue("P9", 0.5), AAX_ERROR_UNKNOWN_ID);
    EXPECT_EQ(effect.UpdateParameterNormalizedValue(nullptr, 0.5), AAX_ERROR_NULL_OBJECT);
    // NaN has no nearest valid value, so it is refused, while 1.5 below is clamped to 1.
    EXPECT_EQ(effect.UpdateParameterNormalizedValue("P1", std::numeric_limits<double>::quiet_NaN()), AAX_ERROR_INVALID_ARGUMENT);
    // Still the default: 0 in the range -12 to 12 is 12 / 24.
    EXPECT_EQ(effect.FindParameter("P1")->GetNormalizedValue(), 0.5);
    EXPECT_EQ(effect.UpdateParameterNormalizedValue("P1", 1.5), AAX_SUCCESS);
    EXPECT_EQ(effect.FindParameter("P1")->GetRealValue(effect.FindParameter("P1")->GetNormalizedValue()), 12.0);
    EXPECT_EQ(effect.GetNumberOfParameters(), 3);
    // Parameters keep the order in which EffectInit added them, and being left out of the chunk
    // does not hide P2 here.
    EXPECT_STREQ(effect.GetParameter(2)->GetIdentifier(), "P2");
}

TEST_F(EffectParametersTest, TheParameterChunkRestoresEveryParameterNotLeftOut)
{
    effect.UpdateParameterNormalizedValue("P1", 0.75);
    effect.UpdateParameterNormalizedValue("P2", 0.9);
    std::vector<unsigned char> record = SaveParameterChunk();
    const AAX_SPlugInChunk* chunk = AsChunk(record);
    EXPECT_EQ(chunk->chunkID, ParameterChunk);
    // Compares the whole 32-byte name field, 10 characters and 22 zeros, so leftover bytes after
    // the name would be noticed.
    EXPECT_EQ(std::string(chunk->name, sizeof chunk->name), std::string("Parameters") + std::string(22, '\0'));
    EXPECT_EQ(chunk->size, record.size());

    CFakeController otherController;
    CTestEffect other;
    ASSERT_EQ(other.Initialize(&otherController), AAX_SUCCESS);
    ASSERT_EQ(other.SetChunk(ParameterChunk, chunk), AAX_SUCCESS);
    EXPECT_EQ(other.FindParameter("P1")->GetNormalizedValue(), 0.75);
    // The source held 0.9, but P2 is not in the chunk and keeps its own default.
    EXPECT_EQ(other.FindParameter("P2")->GetNormalizedValue(), 0.0);

    bool equal = false;
    ASSERT_EQ(other.CompareActiveChunk(chunk, &equal), AAX_SUCCESS);
    EXPECT_TRUE(equal);
    // A compare that finds no difference must not report anything to the host.
    EXPECT_TRUE(otherController.problems.empty());
    other.UpdateParameterNormalizedValue("P1", 0.5);
    ASSERT_EQ(other.CompareActiveChunk(chunk, &equal), AAX_SUCCESS);
    EXPECT_FALSE(equal);
    ASSERT_EQ(otherController.problems.size(), 1u);
    // The shown values are the real ones: 0.5 is -12 + 0.5 * 24 = 0, and 0.75 is -12 + 0.75 * 24 =
    // 6.
    EXPECT_EQ(otherController.problems.back(), "P1 (P1): the state holds 0.5 (shown as 0.00), the chunk 0.75 (shown as 6.00)")
        << "a compare that differs tells the first parameter that does, with both values";
    // P2 now differs from the 0.9 in the source, and P1 is set back to the value in the chunk.
    other.UpdateParameterNormalizedValue("P2", 0.5);
    other.UpdateParameterNormalizedValue("P1", 0.75);
    ASSERT_EQ(other.CompareActiveChunk(chunk, &equal), AAX_SUCCESS);
    EXPECT_TRUE(equal) << "a parameter left out does not count";

    // A chunk the base does not know holds no state of it; a record of the parameter chunk whose
    // own identifier field was damaged is no parameter chunk.
    std::vector<unsigned char> foreign = MakeRecord(100, AAX_FourCharCode("hvrd"), "<Preset/>");
    // Preset to true, so the false below must have been written by the call, which still returns
    // success.
    equal = true;
    ASSERT_EQ(other.CompareActiveChunk(AsChunk(foreign), &equal), AAX_SUCCESS);
    EXPECT_FALSE(equal);
    EXPECT_EQ(otherController.problems.back(), "it keeps no chunk 'hvrd'");
    std::vector<unsigned char> renamed = record;
    // Changes the letter case of the last character and leaves the size and the text intact.
    AsChunk(renamed)->chunkID = AAX_FourCharCode("elcK");
    equal = true;
    ASSERT_EQ(other.CompareActiveChunk(AsChunk(renamed), &equal), AAX_SUCCESS);
    EXPECT_FALSE(equal);
    // Moves P1 away from the 0.75 in the chunk, so a restore that took place despite the error
    // would show.
    other.UpdateParameterNormalizedValue("P1", 0.25);
    EXPECT_EQ(other.SetChunk(ParameterChunk, AsChunk(renamed)), AAX_ERROR_CHUNK);
    EXPECT_EQ(otherController.problems.back(), "the record handed over as the parameter chunk names chunk 'elcK'");
    EXPECT_EQ(other.FindParameter("P1")->GetNormalizedValue(), 0.25);
}

TEST_F(EffectParametersTest, GetChunkWritesNothingIntoARecordTooSmall)
{
    uint32_t size = 0;
    ASSERT_EQ(effect.GetChunkSize(ParameterChunk, &size), AAX_SUCCESS);
    // The memory is 16 bytes larger than a full chunk and filled with a pattern, so a wrong write
    // stays inside the vector and becomes visible.
    std::vector<unsigned char> record(size + 16, 0xAB);
    // Claims one byte less than needed, the closest size that must still be refused.
    AsChunk(record)->size = size - 1;
    EXPECT_EQ(effect.GetChunk(ParameterChunk, AsChunk(record)), AAX_ERROR_CHUNK);
    EXPECT_EQ(AsChunk(record)->size, size - 1);
    // Skips the size field at the start, which the test set itself and checked above.
    for (size_t i = sizeof(uint32_t); i < record.size(); ++i)
        ASSERT_EQ(record[i], 0xAB) << "byte " << i;
}

TEST_F(EffectParametersTest, AMalformedParameterChunkChangesNothing)
{
    // Differs from the 0.75 in the records, so any value taken from a refused record would be
    // seen.
    effect.UpdateParameterNormalizedValue("P1", 0.25);
    const std::string text = "P1\t0.75\n";
    // A record whose text ends with its zero where the record ends, as GetChunk makes them.
    const auto fitted = [](const std::string& lines) {
        // The size counts the header, the text and its closing zero, with nothing after it.
        return MakeRecord(static_cast<uint32_t>(AAX_kChunkHeaderSize + lines.size() + 1), ParameterChunk, lines);
    };
    const struct
    {
        const char* what;
        // Several records hold a valid line for P1 next to the defect. The whole text must
        // therefore be checked before the first value is applied, or P1 would change although the
        // chunk is refused.
        std::vector<unsigned char> record;
    } cases[] = {
        {"a header without text", MakeRecord(AAX_kChunkHeaderSize, ParameterChunk, "")},
        {"a text without its zero", MakeRecord(static_cast<uint32_t>(AAX_kChunkHeaderSize + text.size()), ParameterChunk, text)},
        {"a line without tab", fitted("P1 0.75\n")},
        {"a value above 1", fitted("P1\t2\n")},
        {"a value that is no number", fitted("P1\tloud\n")},
        {"a value without line end", fitted("P1\t0.75")},
        {"an empty identifier", fitted("\t0.75\n")},
        {"a good line before a bad one", fitted("P1\t0.75\nMasterBypass\t-1\n")},
        {"a tab lost before the next line", fitted("P1 0.75\nP2\t0.5\n")},
        {"a text that ends before its record", MakeRecord(100, ParameterChunk, text)},
    };
    for (const auto& c : cases)
    {
        // A copy, because the table is const and AsChunk needs bytes it may write to.
        std::vector<unsigned char> record = c.record;
        // Emptied for each case, so the count below covers this one refusal.
        controller.problems.clear();
        EXPECT_EQ(effect.SetChunk(ParameterChunk, AsChunk(record)), AAX_ERROR_CHUNK) << c.what;
        EXPECT_EQ(effect.FindParameter("P1")->GetNormalizedValue(), 0.25) << c.what;
        EXPECT_EQ(controller.problems.size(), 1u) << c.what << ": the host hears why";
    }

    std::vector<unsigned char> oversized = MakeRecord(100, ParameterChunk, text);
    // The header now claims more than the 100 bytes that exist, so the limit has to be checked
    // before the text is searched for its end.
    AsChunk(oversized)->size = AAX_kMaxChunkSize + 1; // refused before a byte of it is read
    EXPECT_EQ(effect.SetChunk(ParameterChunk, AsChunk(oversized)), AAX_ERROR_CHUNK);

    std::vector<unsigned char> unknown = fitted("Q9\t0.75\n");
    EXPECT_EQ(effect.SetChunk(ParameterChunk, AsChunk(unknown)), AAX_SUCCESS) << "unknown parameters are passed over";
    // The same record was accepted just above, so the chunk identifier passed as the argument is
    // what is refused.
    EXPECT_EQ(effect.SetChunk(AAX_FourCharCode("hvrd"), AsChunk(unknown)), AAX_ERROR_UNKNOWN_ID);
    EXPECT_EQ(effect.SetChunk(ParameterChunk, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(EffectParametersTest, TheBaseOffersOneChunkAndNoDataBlock)
{
    int32_t count = 0;
    ASSERT_EQ(effect.GetNumberOfChunks(&count), AAX_SUCCESS);
    EXPECT_EQ(count, 1);
    AAX_CTypeID chunkID = 0;
    ASSERT_EQ(effect.GetChunkIDFromIndex(0, &chunkID), AAX_SUCCESS);
    EXPECT_EQ(chunkID, ParameterChunk);
    EXPECT_EQ(effect.GetChunkIDFromIndex(1, &chunkID), AAX_ERROR_INVALID_ARGUMENT);
    // A nonzero start shows that the size is set to 0 even when the call fails.
    uint32_t size = 7;
    EXPECT_EQ(effect.GetChunkSize(AAX_FourCharCode("hvrd"), &size), AAX_ERROR_UNKNOWN_ID);
    EXPECT_EQ(size, 0u);

    void* data = nullptr;
    // Preset like the size above: a failed request must report 0 bytes written and leave no data
    // pointer.
    uint32_t written = 8;
    EXPECT_EQ(effect.GetCustomData(AAX_FourCharCode("igui"), 8, &data, &written), AAX_ERROR_UNKNOWN_ID);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(data, nullptr);
}

// Counts its own destruction.
class CTrackedParameter : public AAX_CParameter<float>
{
public:
    CTrackedParameter(const char* identifier, int& destroyed)
        : AAX_CParameter<float>(identifier, identifier, 0.0f, AAX_CLinearTaperDelegate<float, 1>(), AAXTest::CTwoDecimalsDisplay(), true),
          destroyed(destroyed)
    {
    }
    ~CTrackedParameter() override { ++destroyed; }

private:
    // Refers to a counter in the test, which has to outlive the manager because the destructor
    // writes to it.
    int& destroyed;
};

TEST(ParameterManagerTest, KeepsRefusedParametersAliveUntilItGoes)
{
    int destroyed = 0;
    CRecordingAutomation automation;
    {
        AAX_CParameterManager manager;
        // Set while the manager is still empty, so parameters added later have to receive it from
        // AddParameter.
        manager.SetAutomationDelegate(&automation);
        CTrackedParameter* kept = new CTrackedParameter("P1", destroyed);
        CTrackedParameter* duplicate = new CTrackedParameter("P1", destroyed);
        EXPECT_EQ(manager.AddParameter(kept), AAX_SUCCESS);
        // A refused parameter is kept out of the list but still belongs to the manager, so the
        // caller must not delete it.
        EXPECT_EQ(manager.AddParameter(duplicate), AAX_ERROR_DUPLICATE);
        EXPECT_EQ(manager.AddParameter(new CTrackedParameter("", destroyed)), AAX_ERROR_INVALID_ARGUMENT);
        // A tab separates identifier and value in the chunk text, so an identifier that contains
        // one could not be read back.
        EXPECT_EQ(manager.AddParameter(new CTrackedParameter("P\t2", destroyed)), AAX_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(manager.AddParameter(nullptr), AAX_ERROR_NULL_OBJECT);
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(manager.NumParameters(), 1);
        EXPECT_EQ(manager.GetParameterByID("P1"), kept);
        EXPECT_EQ(manager.GetParameter(1), nullptr);

        duplicate->SetValue(1.0f); // a refused parameter the plug-in still points to stays usable
        kept->SetValue(1.0f);
        EXPECT_EQ(automation.calls.size(), 3u) << "the delegate reaches parameters added after it";
    }
    // The manager has left its scope and destroyed the accepted parameter and the three refused
    // ones; the null added nothing.
    EXPECT_EQ(destroyed, 4);
}

TEST(PacketDispatcherTest, RegistersKnownParametersOncePerField)
{
    AAX_CParameterManager manager;
    manager.AddParameter(NewParameter("P1", 0.5f));
    // Works on the manager declared above, which therefore has to outlive it.
    AAX_CPacketDispatcher dispatcher(manager);
    EXPECT_EQ(dispatcher.RegisterPacket("P1", 3), AAX_SUCCESS);
    EXPECT_EQ(dispatcher.RegisterPacket("P1", 3), AAX_ERROR_DUPLICATE);
    // One parameter may feed several fields; only the same pair of parameter and field counts as a
    // duplicate.
    EXPECT_EQ(dispatcher.RegisterPacket("P1", 4), AAX_SUCCESS);
    EXPECT_EQ(dispatcher.RegisterPacket("P9", 3), AAX_ERROR_UNKNOWN_ID);
    EXPECT_EQ(dispatcher.RegisterPacket("P1", AAX_kMaxContextFields), AAX_ERROR_INVALID_FIELD);
    EXPECT_EQ(dispatcher.RegisterPacket(nullptr, 3), AAX_ERROR_NULL_OBJECT);

    CFakeController controller;
    EXPECT_EQ(dispatcher.DispatchAll(controller), AAX_SUCCESS);
    // The two accepted registrations send one packet each, in the order they were made, and the
    // refused ones send nothing.
    ASSERT_EQ(controller.packets.size(), 2u);
    EXPECT_EQ(controller.packets[1].field, 4);
    EXPECT_EQ(controller.packets[1].AsFloat(), 0.5f);
}

TEST(LiveObjectsTest, CountsParameterObjectsWhileTheyLive)
{
    // Counts are compared with this starting value, so objects that live elsewhere in the test
    // program do not disturb the result.
    const int32_t before = AAX_CLiveObjects::Count();
    {
        CTestEffect first;
        // Held through the interface, so its destruction has to reach the counting code by way of
        // the virtual destructor.
        std::unique_ptr<AAX_IEffectParameters> second(new CTestEffect());
        EXPECT_EQ(AAX_CLiveObjects::Count(), before + 2);
    }
    EXPECT_EQ(AAX_CLiveObjects::Count(), before);
}

} // namespace

} // namespace EffectParametersTests
