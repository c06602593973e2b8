/*
 * Puts whole plug-in instances through the calls a host makes and checks above all how their state
 * is saved, restored and compared. A probe filter gives each product a known number of inputs and
 * outputs, and a recording controller keeps the packets, the latency and the problem messages the
 * instance sends. Most tests save a state by asking its size and then having a record of that size
 * filled, damage or edit a copy, and hand it back. Two chunks are in play: the state chunk, whose
 * XML text is applied, and the base's parameter chunk, which is only checked. Values are read back
 * through the input adapters, where index 0 is the master bypass and index 1 is P1.
 */
#include "AdapterHarness.h"

#include "Zelvo/SkinEngine/XercesSupport.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PluginParametersTests {

namespace {

using namespace AdapterTest;
using ZelvoExt::AAXPlugin::kStateChunkID;

const AAX_CTypeID kParameterChunkID = AAX_CEffectParameters::kParameterChunkID;

// A chunk record of capacity bytes, with guard bytes after it that nothing may touch.
struct SRecord
{
    static const size_t Guard = 64;

    // The buffer holds at least a whole chunk structure even when the capacity is smaller, so the
    // header fields can be set and read for records that claim too few bytes. Everything starts as
    // 0xA5, and then all but the guard is zeroed.
    explicit SRecord(uint32_t capacity) : bytes(std::max<size_t>(capacity, sizeof(AAX_SPlugInChunk)) + Guard, 0xA5)
    {
        std::fill(bytes.begin(), bytes.end() - Guard, 0);
        Chunk().size = capacity;
    }

    // Worked out at each call and not stored, so that a copied record refers to its own bytes. The
    // tests rely on this when they damage copies of a saved record.
    AAX_SPlugInChunk& Chunk() { return *reinterpret_cast<AAX_SPlugInChunk*>(bytes.data()); }
    bool GuardIntact() const { return std::all_of(bytes.end() - Guard, bytes.end(), [](unsigned char b) { return b == 0xA5; }); }
    // Reads up to the first zero and pays no heed to the size field, so a zero set inside the text
    // shortens what this returns.
    std::string Text() { return std::string(Chunk().data); }

    std::vector<unsigned char> bytes;
};

// The state chunk as a host saves it: size asked for, then a record of that size filled.
SRecord SaveState(CAAXPluginParameters& effect)
{
    uint32_t size = 0;
    EXPECT_EQ(AAX_SUCCESS, effect.GetChunkSize(kStateChunkID, &size));
    // The record must carry its capacity in the size field before GetChunk is called, since that
    // is how the plug-in learns how much room it has.
    SRecord record(size);
    EXPECT_EQ(AAX_SUCCESS, effect.GetChunk(kStateChunkID, &record.Chunk()));
    // The caller fills in the identifier. A record whose own identifier is not the one it is
    // handed over with is refused, so a saved state without it could not be restored.
    record.Chunk().chunkID = kStateChunkID;
    return record;
}

bool StateEquals(CAAXPluginParameters& effect, SRecord& record)
{
    bool equal = false;
    // A difference is no error: the call succeeds even for a record that cannot be read and
    // answers through the flag. Each difference may also add a message to the controller's
    // problems, which matters to tests that count them.
    EXPECT_EQ(AAX_SUCCESS, effect.CompareActiveChunk(&record.Chunk(), &equal));
    return equal;
}

TEST(PluginParametersTest, EveryInputAndOutputBecomesAHostParameter)
{
    CProbeFilter* probe = nullptr;
    const SAAXPluginProduct product = ProbeProduct(probe, 1, 1, 1, 2);
    // Set before the instance is made, because the latency reaches the controller during
    // initialisation, where 12 is expected below.
    probe->SetLatency(12);
    CInstance instance(product);
    ASSERT_EQ(AAX_SUCCESS, instance.initResult);
    CAAXPluginParameters& effect = *instance.effect;

    // The bypass comes first under an identifier of its own. The numbers then run on through
    // inputs and outputs alike, so the one input is P1 and the two outputs are P2 and P3, marked
    // by the "OUT:" prefix in their names.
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
    // One line for each parameter: identifier, tab, normalized value, line end. P1 stands at 0 in
    // its range of -100 to 100, hence 0.5.
    EXPECT_EQ("MasterBypass\t0\nP1\t0.5\n", parameters.Text());

    // The master bypass travels to field 0, the render object's address to field 1.
    const AAXTest::SPostedPacket* bypass = instance.controller.LastPacket(ZelvoExt::AAXPlugin::kMasterBypassField);
    ASSERT_NE(nullptr, bypass);
    EXPECT_EQ(0.0f, bypass->AsFloat());
    const AAXTest::SPostedPacket* renderer = instance.controller.LastPacket(ZelvoExt::AAXPlugin::kRendererField);
    ASSERT_NE(nullptr, renderer);
    // The packet carries the address itself, 8 bytes, and not a copy of the object. It is copied
    // out bytewise because the packet is held as plain bytes.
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
    // The error passed as the last argument has to come back unchanged as the result of the
    // initialisation, so the host learns why it failed.
    CInstance instance(ProbeProduct(probe), AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_ERROR_PACKET_SIZE);
    EXPECT_EQ(AAX_ERROR_PACKET_SIZE, instance.initResult);
}

TEST(PluginParametersTest, HandsOutThePluginGUIAsCustomData)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    CAAXPluginParameters& effect = *instance.effect;

    Zelvo::Audio::Plugin::IPluginGUI* gui = nullptr;
    // A value no call would write, so the checks can tell a count that was set from one left
    // alone.
    uint32_t written = 99;
    ASSERT_EQ(AAX_SUCCESS, effect.GetCustomData(AAX_FourCharCode("igui"), 8, &gui, &written));
    EXPECT_EQ(8u, written);
    EXPECT_EQ(effect.GetInternals().GetGUI(), gui);

    // Four bytes cannot hold a pointer. The call must refuse before copying anything, which the
    // untouched first byte shows, and still set the written count to 0.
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
    // The order is fixed: the base's chunk at 0, the state after it, and an error for the first
    // index past the two.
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
    // A record is 61 bytes longer than its text, whatever the text. The helpers and tests below
    // build their own records by the same rule.
    EXPECT_EQ(text.size() + 61, record.Chunk().size);
    // All 32 bytes of the name field are compared, 26 characters and 6 zeros, so leftover bytes
    // after the name would fail the test.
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
    // The new instance must differ first, or the equality after the restore would prove nothing.
    EXPECT_FALSE(StateEquals(*target.effect, record));
    ASSERT_EQ(AAX_SUCCESS, target.effect->SetChunk(kStateChunkID, &record.Chunk()));
    // The range is -100 to 100: 0.25 gives -100 + 50 = -50 and 0.875 gives -100 + 175 = 75. P2 was
    // not set and stays at its default of 0.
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

    // One byte less than a record with an empty text needs, so there is no state in it to read.
    // SetChunk reports an error for it, while a compare merely answers that it differs.
    SRecord shortRecord(60);
    shortRecord.Chunk().chunkID = kStateChunkID;
    EXPECT_EQ(AAX_ERROR_CHUNK, instance.effect->SetChunk(kStateChunkID, &shortRecord.Chunk()));
    EXPECT_FALSE(StateEquals(*instance.effect, shortRecord));

    const std::string garbage = "<<<not XML>>>";
    // The size and identifier are right for this text, so only the text itself can be the reason
    // for the refusal.
    SRecord notXML(static_cast<uint32_t>(garbage.size() + 61));
    notXML.Chunk().chunkID = kStateChunkID;
    std::memcpy(notXML.Chunk().data, garbage.c_str(), garbage.size() + 1);
    EXPECT_EQ(AAX_ERROR_CHUNK, instance.effect->SetChunk(kStateChunkID, &notXML.Chunk()));

    // A sound base chunk and chunks of no one are taken without effect, since hosts hand back
    // every chunk they saved.
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, instance.effect->GetChunkSize(kParameterChunkID, &size));
    SRecord parameters(size);
    ASSERT_EQ(AAX_SUCCESS, instance.effect->GetChunk(kParameterChunkID, &parameters.Chunk()));
    // Five characters and the closing zero. Were it applied, P1 would drop to the bottom of its
    // range, -100; the check below still finds the 50 set at the start.
    std::memcpy(parameters.Chunk().data, "P1\t0\n", 6);
    parameters.Chunk().size = AAX_kChunkHeaderSize + 6;
    EXPECT_EQ(AAX_SUCCESS, instance.effect->SetChunk(kParameterChunkID, &parameters.Chunk()));
    EXPECT_EQ(AAX_SUCCESS, instance.effect->SetChunk(AAX_FourCharCode("zzzz"), &parameters.Chunk()));

    EXPECT_FLOAT_EQ(50.0f, instance.effect->GetInputAdapters().GetAt(1).GetValue());
    EXPECT_TRUE(StateEquals(*instance.effect, saved));

    // A text not ended where the size says is not this state.
    saved.Chunk().size -= 1;
    // The bytes are all still there; only the size now ends before the closing zero, and that is
    // enough to make the record compare different.
    EXPECT_FALSE(StateEquals(*instance.effect, saved));
}

// Whether a strict XML parser of its own (Xerces-C, without validation or external entities)
// finds the text well-formed.
bool IsWellFormedXml(const std::string& text)
{
    class CStrict : public xercesc::DefaultHandler
    {
    public:
        // The handlers only note the fault and let the parser go on or stop by itself. The flag is
        // the answer whether the parse returns or throws.
        void error(const xercesc::SAXParseException&) override { wellFormed = false; }
        void fatalError(const xercesc::SAXParseException&) override { wellFormed = false; }
        bool wellFormed = true;
    };
    // Xerces has to be initialised before a reader can be created.
    EXPECT_TRUE(Zelvo::SkinEngine::XercesSupport::Initialize());
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    // With validation and external DTDs off, the parser judges well-formedness alone and loads
    // nothing from outside the text.
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    CStrict handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    // The source reads the caller's bytes without copying them, so the text has to stay alive
    // until the parse is over.
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "chunk");
    try
    {
        reader->parse(source);
    }
    catch (...)
    {
        handler.wellFormed = false;
    }
    return handler.wellFormed;
}

// A saved state damaged byte by byte, each byte in turn: a chunk the plug-in refuses changes
// nothing of the instance and tells the host why; a chunk it takes holds well-formed XML. Cut
// records, whatever their length, are refused.
TEST(PluginParametersTest, DamagedStateChunksAreRefusedWithTheirReasonAndChangeNothing)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe, 1, 1, 3));
    instance.Set("P1", 0.25);
    instance.Set("P3", 0.875);
    SRecord saved = SaveState(*instance.effect);
    // The instance moves on after the first save, so the saved and the current state differ in P1.
    // A damaged copy of the saved one that was refused only after being partly applied would then
    // show up in the compare.
    instance.Set("P1", 0.75);
    SRecord current = SaveState(*instance.effect);
    const std::string text = saved.Text();
    ASSERT_GT(text.size(), 100u);

    int refused = 0;
    int taken = 0;
    // True when taken; the state is then put back.
    const auto restore = [&](SRecord& damaged, const std::string& what, const char* reason) {
        // Cleared for each record, so that the single message expected below belongs to this call.
        instance.controller.problems.clear();
        const AAX_Result result = instance.effect->SetChunk(kStateChunkID, &damaged.Chunk());
        if (result == AAX_SUCCESS)
        {
            ++taken;
            EXPECT_TRUE(instance.controller.problems.empty()) << what;
            // Putting the state back gives every damaged record the same starting point, whatever
            // the one before it changed.
            EXPECT_EQ(AAX_SUCCESS, instance.effect->SetChunk(kStateChunkID, &current.Chunk()));
            return true;
        }
        ++refused;
        EXPECT_EQ(AAX_ERROR_CHUNK, result) << what;
        // This compare is expected to be equal and so to add no message, which keeps the count on
        // the next line at the one the refusal sent.
        EXPECT_TRUE(StateEquals(*instance.effect, current)) << what << ": a refused chunk changed the state";
        EXPECT_EQ(1u, instance.controller.problems.size()) << what;
        if (reason != nullptr && !instance.controller.problems.empty())
        {
            EXPECT_NE(std::string::npos, instance.controller.problems.front().find(reason))
                << what << ": " << instance.controller.problems.front();
        }
        return false;
    };

    // Each mask flips one bit: 'P' becomes 'Q', 'p' or the byte 0xD0. The replacements are
    // characters that open or close XML constructs, and the zero that ends the text early.
    const int masks[] = {0x01, 0x20, 0x80};
    const char replacements[] = {'<', '&', '"', '\0'};
    for (size_t at = 0; at < text.size(); ++at)
    {
        std::vector<unsigned char> bytes;
        for (int mask : masks)
            bytes.push_back(static_cast<unsigned char>(text[at] ^ mask));
        // A replacement equal to the byte already there would be no damage, and the record would
        // rightly be taken.
        for (char replacement : replacements)
            if (replacement != text[at])
                bytes.push_back(static_cast<unsigned char>(replacement));
        for (unsigned char byte : bytes)
        {
            SRecord damaged = saved;
            damaged.Chunk().data[at] = static_cast<char>(byte);
            const std::string what = "byte " + std::to_string(at) + " made " + std::to_string(byte);
            // Only the zero has a known reason, since the text then ends before the size says. The
            // other bytes may be refused for various reasons or be taken.
            if (restore(damaged, what, byte == 0 ? "cut short" : nullptr))
            {
                EXPECT_TRUE(IsWellFormedXml(std::string(damaged.Chunk().data, text.size()))) << what;
            }
        }
    }
    // Cuts up to the length of the text leave 61 bytes or more and count as cut short. The next
    // five leave 60 down to 56, too few for any state, and give the other reason.
    for (uint32_t cut = 1; cut <= text.size() + 5; ++cut)
    {
        SRecord shorter(saved.Chunk().size - cut);
        std::copy(saved.bytes.begin(), saved.bytes.begin() + shorter.Chunk().size, shorter.bytes.begin());
        // Copying the saved bytes brought the saved size along with the header, so the shorter one
        // has to be set again.
        shorter.Chunk().size = saved.Chunk().size - cut;
        EXPECT_FALSE(restore(shorter, "cut by " + std::to_string(cut), cut <= text.size() ? "cut short" : "holds no state"));
    }
    // The zero put in place of each byte gives one refusal for each, and the cuts give as many and
    // five more. Together that is 2 * text.size() + 5, already above this bound.
    EXPECT_GT(refused, static_cast<int>(2 * text.size()));
    EXPECT_GT(taken, 0) << "a changed digit of a value is still a well-formed state";
}

// A record of the state chunk as saved, its text replaced by text (the record resized to it).
SRecord WithText(const SRecord& saved, const std::string& text)
{
    // Name and identifier come from the saved header, while the size is set anew after the copy.
    // The 61 extra bytes leave room for the zero that ends the text.
    SRecord record(static_cast<uint32_t>(text.size() + 61));
    std::copy(saved.bytes.begin(), saved.bytes.begin() + AAX_kChunkHeaderSize, record.bytes.begin());
    record.Chunk().size = static_cast<uint32_t>(text.size() + 61);
    std::memcpy(record.Chunk().data, text.c_str(), text.size() + 1);
    return record;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    // Only the first match is replaced. When there is none the test has already failed above, and
    // the text goes back unchanged instead of replace throwing for a bad position.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The host hands a record over with an identifier and the record names its own: when they part,
// the record was damaged, and it is neither applied nor taken for the state in a compare.
TEST(PluginParametersTest, ARecordNamingAnotherChunkIsRefusedAndComparesDifferent)
{
    CProbeFilter* probe = nullptr;
    CInstance source(ProbeProduct(probe, 1, 1, 3));
    source.Set("P1", 0.25);
    SRecord saved = SaveState(*source.effect);
    // The changed value makes an unwanted restore visible: P1 would read 99 and not the default 0
    // of the new instance.
    SRecord damaged = WithText(saved, Replaced(saved.Text(), "<param0>-50<", "<param0>99<"));
    damaged.Chunk().chunkID = AAX_FourCharCode("hvrD");

    CProbeFilter* otherProbe = nullptr;
    CInstance target(ProbeProduct(otherProbe, 1, 1, 3));
    EXPECT_EQ(AAX_ERROR_CHUNK, target.effect->SetChunk(kStateChunkID, &damaged.Chunk()));
    ASSERT_EQ(1u, target.controller.problems.size());
    EXPECT_EQ("the record handed over as the state chunk names chunk 'hvrD'", target.controller.problems.front());
    EXPECT_FLOAT_EQ(0.0f, target.effect->GetInputAdapters().GetAt(1).GetValue()) << "nothing applied";
    EXPECT_FALSE(StateEquals(*target.effect, damaged));
    // The refused restore left the first message and the compare adds its own after it, hence the
    // last one is read here.
    EXPECT_EQ("it keeps no chunk 'hvrD'", target.controller.problems.back());
}

// A state the plug-in takes but reads otherwise than it is written (a value out of range or no
// number, a section missing) compares different, and the host hears the first entry that differs,
// a parameter's value by the parameter's identifier and name, with both values.
TEST(PluginParametersTest, ACompareThatDiffersTellsTheFirstEntryWithBothValues)
{
    CProbeFilter* probe = nullptr;
    CInstance source(ProbeProduct(probe, 1, 1, 3));
    source.Set("P1", 0.25);
    source.Set("P3", 0.875);
    source.Set("MasterBypass", 1.0);
    SRecord saved = SaveState(*source.effect);
    const std::string text = saved.Text();
    const size_t paramsStart = text.find("<inputParams>");
    const size_t paramsEnd = text.find("</inputParams>") + std::strlen("</inputParams>");
    ASSERT_NE(std::string::npos, paramsStart);
    const std::string longName(200, 'n');
    // Each text is taken, but the instance then holds something else than was written: 500 is
    // clamped to 100, nan becomes the default 0 and a bypass of 7 becomes 1. Entries it does not
    // know are not kept, so they are found on the chunk's side only.
    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a value above its range", Replaced(text, "<param0>-50<", "<param0>500<"), "P1 (P0): the state holds 100, the chunk 500"},
        {"a value that is no number", Replaced(text, "<param2>75<", "<param2>nan<"), "P3 (P2): the state holds 0, the chunk nan"},
        {"the master bypass", Replaced(text, "<bypass>1<", "<bypass>7<"), "MasterBypass (Bypass): the state holds 1, the chunk 7"},
        {"a section missing", text.substr(0, paramsStart) + text.substr(paramsEnd), "inputParams: the state holds it, the chunk nothing"},
        {"an entry of another version", Replaced(text, "<MIDIInputDefault>", "<extra>1</extra><MIDIInputDefault>"),
         "extra: the chunk holds 1, the state nothing"},
        {"a long text", Replaced(text, "<MIDIInputDefault>", "<extra>" + longName + "</extra><MIDIInputDefault>"),
         "extra: the chunk holds nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..., the state nothing"},
        {"an entry in another place",
         Replaced(Replaced(text, "<bypass>1</bypass>", ""), "<MIDIInputDefault>", "<bypass>1</bypass><MIDIInputDefault>"),
         "MasterBypass (Bypass): the chunk holds it in another place than the state"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CProbeFilter* otherProbe = nullptr;
        CInstance target(ProbeProduct(otherProbe, 1, 1, 3));
        SRecord record = WithText(saved, c.text);
        // Restoring first brings every other value into line with the record, so the compare can
        // differ only in the entry the row changed.
        ASSERT_EQ(AAX_SUCCESS, target.effect->SetChunk(kStateChunkID, &record.Chunk()));
        EXPECT_TRUE(target.controller.problems.empty());
        EXPECT_FALSE(StateEquals(*target.effect, record));
        ASSERT_EQ(1u, target.controller.problems.size());
        EXPECT_NE(std::string::npos, target.controller.problems.front().find(c.reason)) << target.controller.problems.front();
    }
}

// A state text is one well-formed UTF-8 document or it is refused, with the reason, before any of
// it is applied.
TEST(PluginParametersTest, TextThatIsNotOneWellFormedUtf8DocumentIsRefused)
{
    CProbeFilter* probe = nullptr;
    CInstance source(ProbeProduct(probe, 1, 1, 3));
    source.Set("P1", 0.25);
    SRecord saved = SaveState(*source.effect);
    const std::string text = saved.Text();
    // The saved text asks for -50 and this one for 50. Neither is the 0 of a new instance, so any
    // part of a refused text that was applied would show in P1.
    const std::string changed = Replaced(text, "<param0>-50<", "<param0>50<");
    // The faulty characters sit inside an element's text, leaving the tags around them in order,
    // so nothing but the character can cause the refusal. The later rows use sound pieces in
    // places where a single document allows none.
    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a surrogate", Replaced(changed, "<progName>", "<progName>\xED\xA0\x80"), "not UTF-8"},
        {"a code point above U+10FFFF", Replaced(changed, "<progName>", "<progName>\xF4\x90\x80\x80"), "not UTF-8"},
        {"an overlong NUL", Replaced(changed, "<progName>", "<progName>\xE0\x80\x80"), "not UTF-8"},
        {"a reference to a surrogate", Replaced(changed, "<progName>", "<progName>&#xDFFF;"), "no reference to a character XML allows"},
        {"a second root", changed + "<Preset><bypass>1</bypass></Preset>", "a second root element"},
        {"a second declaration", Replaced(changed, "<Preset>", "<?xml version=\"1.0\"?><Preset>"), "an XML declaration that does not begin it"},
        {"text after the root", changed + "\njunk", "text outside its root element"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CProbeFilter* otherProbe = nullptr;
        CInstance target(ProbeProduct(otherProbe, 1, 1, 3));
        SRecord record = WithText(saved, c.text);
        EXPECT_EQ(AAX_ERROR_CHUNK, target.effect->SetChunk(kStateChunkID, &record.Chunk()));
        ASSERT_EQ(1u, target.controller.problems.size());
        EXPECT_NE(std::string::npos, target.controller.problems.front().find(c.reason)) << target.controller.problems.front();
        EXPECT_FLOAT_EQ(0.0f, target.effect->GetInputAdapters().GetAt(1).GetValue()) << "nothing applied";
    }
}

// A state whose parameter entry has a name this version does not know, as a session saved by
// another version of the plug-in may hold: the rest is restored, and the parameter it does not
// find takes its default.
TEST(PluginParametersTest, AStateEntryOfAnotherVersionIsPassedOver)
{
    CProbeFilter* probe = nullptr;
    CInstance source(ProbeProduct(probe, 1, 1, 3));
    source.Set("P1", 0.25);
    source.Set("P2", 0.75);
    SRecord record = SaveState(*source.effect);
    std::string text = record.Text();
    const size_t open = text.find("<param1>");
    const size_t close = text.find("</param1>");
    ASSERT_NE(std::string::npos, open);
    ASSERT_NE(std::string::npos, close);
    // Old and new tags are equally long, 9 characters here and 8 below. The positions found stay
    // valid, and the text fits back into the record without a change to its size.
    text.replace(close, 9, "</parbm1>");
    text.replace(open, 8, "<parbm1>");
    std::memcpy(record.Chunk().data, text.c_str(), text.size() + 1);

    CProbeFilter* otherProbe = nullptr;
    CInstance target(ProbeProduct(otherProbe, 1, 1, 3));
    // P2 and P3 are moved to 100 first, so the zeros found afterwards must come from the restore:
    // P2 from the default for an entry not found, P3 from its saved value.
    target.Set("P2", 1.0);
    target.Set("P3", 1.0);
    ASSERT_EQ(AAX_SUCCESS, target.effect->SetChunk(kStateChunkID, &record.Chunk()));
    EXPECT_FLOAT_EQ(-50.0f, target.effect->GetInputAdapters().GetAt(1).GetValue());
    EXPECT_FLOAT_EQ(0.0f, target.effect->GetInputAdapters().GetAt(2).GetValue()) << "the default";
    EXPECT_FLOAT_EQ(0.0f, target.effect->GetInputAdapters().GetAt(3).GetValue());
}

// The base's chunk is never applied, but a damaged one is refused as a damaged state is; a
// parameter it names that this version lacks, and the padding of its name field, are harmless.
TEST(PluginParametersTest, TheBaseChunkIsCheckedButNeverApplied)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe, 1, 1, 3));
    instance.Set("P1", 0.875);
    // Kept as the measure for every row: whether the base's chunk is taken or refused, the
    // instance must still equal this state.
    SRecord state = SaveState(*instance.effect);
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, instance.effect->GetChunkSize(kParameterChunkID, &size));
    SRecord saved(size);
    ASSERT_EQ(AAX_SUCCESS, instance.effect->GetChunk(kParameterChunkID, &saved.Chunk()));
    const std::string text = saved.Text();
    ASSERT_NE(std::string::npos, text.find("P2\t"));
    ASSERT_NE(std::string::npos, text.find("P1\t0.875\n")) << text;
    // The lengths must match because the text is overwritten in place; the record's size then
    // still fits, and the changed text is the only damage.
    const auto replace = [](SRecord& record, const std::string& from, const std::string& to) {
        char* at = std::strstr(record.Chunk().data, from.c_str());
        ASSERT_NE(nullptr, at);
        ASSERT_EQ(from.size(), to.size());
        std::memcpy(at, to.data(), to.size());
    };
    // The values in this chunk are normalized, so 1.875 cannot be right, while 0.125 is sound and
    // must be taken. Applied, it would move P1 from 75 to -75, which the compare at the end of the
    // loop would catch.
    const struct
    {
        const char* what;
        std::function<void(SRecord&)> damage;
        const char* reason; // null: taken
    } cases[] = {
        {"as saved", [](SRecord&) {}, nullptr},
        {"a byte of the name field's padding", [](SRecord& r) { r.Chunk().name[20] = 'x'; }, nullptr},
        {"a parameter of another version", [&](SRecord& r) { replace(r, "P2\t", "P9\t"); }, nullptr},
        {"another value", [&](SRecord& r) { replace(r, "P1\t0.875", "P1\t0.125"); }, nullptr},
        {"a tab lost", [&](SRecord& r) { replace(r, "P2\t", "P2x"); }, "damaged"},
        {"a value beyond 1", [&](SRecord& r) { replace(r, "P1\t0.875", "P1\t1.875"); }, "damaged"},
        {"a line end lost", [&](SRecord& r) { r.Chunk().data[std::strlen(r.Chunk().data) - 1] = ' '; }, "damaged"},
        {"cut by a byte", [](SRecord& r) { --r.Chunk().size; }, "cut short"},
        {"a zero inside", [](SRecord& r) { r.Chunk().data[3] = '\0'; }, "cut short"},
        {"no text", [](SRecord& r) { r.Chunk().size = AAX_kChunkHeaderSize; }, "holds no text"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row keeps the damage from adding up.
        SRecord damaged = saved;
        c.damage(damaged);
        instance.controller.problems.clear();
        const AAX_Result result = instance.effect->SetChunk(kParameterChunkID, &damaged.Chunk());
        EXPECT_EQ(c.reason == nullptr ? AAX_SUCCESS : AAX_ERROR_CHUNK, result);
        ASSERT_EQ(c.reason == nullptr ? 0u : 1u, instance.controller.problems.size());
        if (c.reason != nullptr)
        {
            EXPECT_NE(std::string::npos, instance.controller.problems.front().find(c.reason))
                << instance.controller.problems.front();
        }
        EXPECT_TRUE(StateEquals(*instance.effect, state)) << "never applied";
    }
}

TEST(PluginParametersTest, NeverWritesPastTheRecordTheHostAllocated)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    CAAXPluginParameters& effect = *instance.effect;
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkSize(kStateChunkID, &size));
    // Saved before the name grows, so it holds the text that belongs to the size reported.
    const SRecord sized = SaveState(effect);

    // The state grows after its size was reported (a longer program name): the record still gets
    // the text it was sized for.
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunkSize(kStateChunkID, &size));
    effect.GetInternals().SetProgramName("A program name much longer than the one the size was measured with");
    SRecord record(size);
    ASSERT_EQ(AAX_SUCCESS, effect.GetChunk(kStateChunkID, &record.Chunk()));
    EXPECT_TRUE(record.GuardIntact());
    EXPECT_EQ(size, record.Chunk().size);
    // The text is the one from the time the size was asked for, without the longer name: GetChunk
    // does not write the current state when that no longer fits. The record is copied because
    // Text() cannot be called on a const one.
    EXPECT_EQ(SRecord(sized).Text(), record.Text());

    // No text fits a record smaller than the state: refused, nothing written.
    for (const uint32_t capacity : {size - 1, 61u, 56u})
    {
        // The first capacity is one byte short of the text, 61 leaves room for an empty text only,
        // and 56 not even for that. None may receive a shortened state, which would be refused
        // when restored.
        SRecord tooSmall(capacity);
        EXPECT_EQ(AAX_ERROR_CHUNK, effect.GetChunk(kStateChunkID, &tooSmall.Chunk())) << capacity;
        EXPECT_TRUE(tooSmall.GuardIntact()) << capacity;
        // The size field still holds the host's own number, so a refusal does not alter the
        // record's header either.
        EXPECT_EQ(capacity, tooSmall.Chunk().size);
    }
}

} // namespace

} // namespace PluginParametersTests
