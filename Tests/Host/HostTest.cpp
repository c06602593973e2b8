/*
 * Runs tessel-host as a child process and checks its exit status, its printed text and the WAV and
 * state files it leaves, then exercises the host's parts in process. The program tests put their
 * input into the fixture's scratch folder, call RunHost, read the result back with ReadWav or
 * ReadText and compare samples exactly. They expect status 0 for a run that went well, 1 for a
 * bundle, state or file that is refused or fails validation, and 2 for a mistake on the command
 * line. The in-process tests load a bundle, create instances from its description and render
 * blocks; an instance has to be gone before its bundle can be unloaded.
 */
#include "Host/Events.h"
#include "Host/GNUstepConfiguration.h"
#include "Host/HostInstance.h"
#include "Host/LoadedBundle.h"
#include "Host/MIDINodes.h"
#include "Host/StateFile.h"
#include "HostRun.h"
#include "Support/ExportedSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace HostTests {

namespace {

namespace fs = std::filesystem;
using namespace TesselHost;
using namespace HostTest;

// Computes in double and rounds once to float: -6 dB gives about 0.5012, 24 dB about 15.85. The
// tests compare the product of this gain and the input without a tolerance, so another formula or
// an earlier rounding here could differ from the plug-in's gain in the last bit and fail them.
float DecibelsToGain(double decibels)
{
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

// The frames from first up to last that do not hold the expected sample, as text.
std::string Mismatches(const std::vector<float>& samples, size_t first, size_t last, float expected)
{
    // Samples are compared exactly, and the search stops once the text has reached 200 characters,
    // so that a wholly wrong render gives a short message. An empty result means no mismatch.
    // Frames past the end of samples are not compared, so the length of a render needs a check of
    // its own.
    std::string found;
    for (size_t i = first; i < last && i < samples.size() && found.size() < 200; ++i)
        if (samples[i] != expected)
            found += std::to_string(i) + ": " + std::to_string(samples[i]) + "; ";
    return found;
}

// Googletest makes a new fixture object for each test, so each test starts with an empty scratch
// folder. Within a test every RunHost catches its output in the same run.out and run.err; that
// works because the text is read into the SRun before the next run truncates the files.
class HostProgramTest : public ::testing::Test
{
protected:
    // A constant 0.5 at 48 kHz, a quarter of a second long.
    std::string ConstantInput()
    {
        const std::string path = scratch / "in.wav";
        // WriteWav stores 32-bit float samples, so 0.5 comes back bit for bit. With a constant
        // input each output frame is 0.5 times the gain in force at that frame, which lets a test
        // read the exact frame of a change from the samples.
        WriteWav(path, std::vector<float>(12000, 0.5f), 48000);
        return path;
    }

    // Gone with the fixture, along with everything the test wrote into it; a path into it must not
    // be used after the test.
    CScratchFolder scratch;
};

TEST_F(HostProgramTest, DescribeShowsWhatTheBundleRegisteredAndWhatAnInstanceOffers)
{
    // Three steps up from the binary: past Linux and Contents to the .aaxplugin folder. The loop
    // describes the bundle by both paths, since the host has to accept the binary itself as well
    // as the folder that holds it.
    const std::string bundleFolder = fs::path(TESSEL_GAIN_BUNDLE).parent_path().parent_path().parent_path().string();
    for (const std::string& path : {std::string(TESSEL_GAIN_BUNDLE), bundleFolder})
    {
        const SRun run = RunHost({"describe", path}, scratch);
        ASSERT_EQ(run.status, 0) << run.err;
        // Each text is looked for on its own, so the order and the lines between them are free to
        // change, while numbers, quotes and spacing within a text are not. The numbers after the
        // names are their lengths: "TsslTstGain" has 11 characters.
        for (const char* expected : {
                 "Effect 0: \"org.tessel.test.TesselTestGain\"",
                 "Names: \"Tessel Test Gain\" (16) \"TsslTstGain\" (11) \"TstGain\" (7)",
                 "Factories: parameter object yes, editor yes",
                 "manufacturer code 'tstm' (0x7473746D)",
                 "product code 'gain' (0x6761696E)",
                 "input stem format mono (0x00000001, 1 channel)",
                 "property 60 = 1",
                 "1  data-in port, 8-byte packets, port type 1",
                 "4  audio buffer length",
                 "6  MIDI node \"Tessel Test Gain Out\" (local output, channel mask 0xFFFF)",
                 "Instance at 48000 Hz: latency 0 samples",
                 "'tgst' (0x74677374) 64 bytes",
                 "MasterBypass \"Master Bypass\" (master bypass): discrete, 2 steps, automatable, range 0 (\"Off\") .. 1 (\"On\")",
                 "P1 \"Gain\": continuous, 1024 steps, automatable, range -24 (\"-24.0 dB\") .. 24 (\"+24.0 dB\"), default 0 (\"+0.0 dB\")",
                 "P2 \"OUT:Peak\"",
             })
            EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
        // The description must also come without any complaint from the host, which the texts
        // above would not show.
        EXPECT_EQ(run.out.find("Problem"), std::string::npos) << run.out;
    }
}

TEST_F(HostProgramTest, RenderAppliesEveryChangeAtItsExactFrame)
{
    const std::string output = scratch / "out.wav";
    // At 48 kHz the changes fall on frames 4800 (0.1 s), 9600 (0.2 s, here written with a trailing
    // s) and 10800 (0.225 s). None of them is a multiple of the block size of 1000, so a host that
    // applied changes only at block starts would fail the comparisons below.
    const SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, ConstantInput(), output, "--block", "1000", "-p", "Gain=-6@0.1",
                              "-p", "MasterBypass=1@0.2s", "-n", "P1=0.75@0.225"},
                             scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    int rate = 0;
    const std::vector<float> samples = ReadWav(output, rate);
    // Checked before the samples are compared, as Mismatches says nothing about frames that are
    // missing.
    ASSERT_EQ(samples.size(), 12000u);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(Mismatches(samples, 0, 4800, 0.5f), "");
    // The gain holds from frame 4800 itself up to, but not including, frame 9600, where the bypass
    // takes over. One frame too early or too late shows up here or in the ranges beside it.
    EXPECT_EQ(Mismatches(samples, 4800, 9600, 0.5f * DecibelsToGain(-6.0)), "");
    EXPECT_EQ(Mismatches(samples, 9600, 12000, 0.5f), "") << "the bypass holds whatever the gain";
    // The normalized 0.75 set at frame 10800 is -24 + 0.75 * 48 = 12 dB on the range of -24 to 24.
    // It cannot be heard under the bypass, so only the printed value shows that the change
    // arrived.
    for (const char* expected : {"P1 \"Gain\" = 12 (\"+12.0 dB\")", "MasterBypass \"Master Bypass\" = 1 (\"On\")",
                                 "Output values at the end:\n  P2 \"OUT:Peak\" = 0.5 (\"0.500\")", "Wrote " })
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    EXPECT_NE(run.out.find(output), std::string::npos);
    // No partly written file may stay beside the finished one.
    EXPECT_FALSE(fs::exists(output + ".partial"));
}

TEST_F(HostProgramTest, RenderPassesMIDIBothWaysAndGrantsTheAutomationThePlugInAsksFor)
{
    const std::string output = scratch / "out.wav";
    // 0.125 s is frame 6000, the first frame of the third block of 3000. That block still sounds
    // at the old gain, which puts the expected change at frame 9000, the start of the fourth and
    // last block.
    const SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, ConstantInput(), output, "--block", "3000", "--cc", "3:7=127@0.125"}, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    int rate = 0;
    const std::vector<float> samples = ReadWav(output, rate);
    ASSERT_EQ(samples.size(), 12000u);
    // The control change reaches the plug-in in the block at its frame; the host grants the value
    // the plug-in asks for after that block, so the new gain sounds from the next block on.
    EXPECT_EQ(Mismatches(samples, 0, 9000, 0.5f), "");
    // The controller's highest value, 127, asks for the top of the gain's range, 24 dB.
    EXPECT_EQ(Mismatches(samples, 9000, 12000, 0.5f * DecibelsToGain(24.0)), "");
    for (const char* expected : {"Automation: 1 touch, 1 set-value request, 1 release", "P1 \"Gain\" = 24 (\"+24.0 dB\")",
                                 "MIDI sent: 2 packets; last control changes: channel 1 CC 20 = 127;"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

TEST_F(HostProgramTest, AStateSavedIsRestoredIntoANewInstance)
{
    const std::string state = scratch / "gain.state";
    // The state is saved by an instance at 44100 Hz and later rendered with an input at 48000 Hz,
    // so the test also covers a state that moves between sample rates.
    const SRun saved = RunHost({"state", "save", TESSEL_GAIN_BUNDLE, state, "-p", "Gain=7.5", "--rate", "44100"}, scratch);
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.out.find("Saved the state to " + state), std::string::npos);

    // A second process restores the file, so nothing but the file can carry the value over from
    // the first.
    const SRun restored = RunHost({"state", "restore", TESSEL_GAIN_BUNDLE, state}, scratch);
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_NE(restored.out.find("the plug-in finds its state equal to every chunk"), std::string::npos) << restored.out;
    EXPECT_NE(restored.out.find("P1 \"Gain\" = 7.5 (\"+7.5 dB\")"), std::string::npos) << restored.out;

    const std::string output = scratch / "out.wav";
    // No gain is given on this command line; the 7.5 dB in the output can only come from the
    // state, and they have to hold from frame 0 on.
    const SRun rendered = RunHost({"render", TESSEL_GAIN_BUNDLE, ConstantInput(), output, "--state", state}, scratch);
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    int rate = 0;
    EXPECT_EQ(Mismatches(ReadWav(output, rate), 0, 12000, 0.5f * DecibelsToGain(7.5)), "");
}

TEST_F(HostProgramTest, BrokenStateFilesAreRefusedWithTheirReason)
{
    const std::string state = scratch / "gain.state";
    // The cases below are cut and patched from a file the host wrote itself, so each differs from
    // a good file in the one place it names.
    ASSERT_EQ(RunHost({"state", "save", TESSEL_GAIN_BUNDLE, state}, scratch).status, 0);
    const std::string good = ReadText(state);
    // The four bytes of the value as they lie in this machine's memory, the way the file holds its
    // numbers. A character code given as a number, such as 0x74677374 for 'tgst', goes through the
    // same conversion.
    const auto number = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    // The mark takes bytes 0 to 7, followed by three numbers of 4 bytes: the version at 8, the
    // manufacturer at 12 and the product at 16. The chunk count comes next, at 20, which is why
    // the cases append it to this header.
    const std::string header = good.substr(0, 20); // mark, version, manufacturer, product

    // The sizes are picked to reach one check at a time. The cut at 14 bytes falls inside the
    // manufacturer; 4000 bytes are claimed where 100 follow; the claim of 10 bytes is met by the
    // file but is too small for a chunk's own header. The count of 65 has no chunks after it at
    // all, so it has to be refused for the number alone.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"an empty file", "", "does not begin with its mark"},
        {"another file's mark", "RIFF....WAVEfmt ", "does not begin with its mark"},
        {"a cut header", good.substr(0, 14), "header is cut short"},
        {"another format version", good.substr(0, 8) + number(9) + good.substr(12), "format version 9"},
        {"too many chunks", header + number(65), "claims 65 chunks"},
        {"a chunk larger than the file", header + number(1) + number(0x74677374) + number(4000) + std::string(100, 'x'), "claims 4000 bytes"},
        {"a chunk smaller than its header", header + number(1) + number(0x74677374) + number(10) + std::string(10, 'x'), "claims 10 bytes"},
        {"bytes after the last chunk", good + "extra", "5 bytes follow its last chunk"},
        {"another product", good.substr(0, 16) + number(0x6F746872) + good.substr(20), "holds the state of product 'othr'"},
    };
    for (const auto& c : cases)
    {
        const std::string path = scratch / "broken.state";
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before the host opens it. A named stream still open here could leave the
        // host an incomplete file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        const SRun run = RunHost({"state", "restore", TESSEL_GAIN_BUNDLE, path}, scratch);
        // Status 1 and not 2: the command line is right, it is the file that is refused.
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    }
}

// A chunk the plug-in refuses is reported with the reason the plug-in gives, for its own state
// chunk and for the library's parameter chunk alike.
TEST_F(HostProgramTest, ARefusedChunkIsReportedWithThePluginsReason)
{
    const std::string state = scratch / "mono.state";
    ASSERT_EQ(RunHost({"state", "save", TESSEL_MONO_BUNDLE, state}, scratch).status, 0);
    const std::string good = ReadText(state);
    // Each replacement is as long as the text it replaces ("</Preset>" and "<a>123456" both have 9
    // characters), so the chunk sizes in the file stay true. The file itself then reads well, and
    // the refusal has to come from the plug-in.
    const struct
    {
        const char* what;
        const char* from;
        const char* to;
        const char* reason;
    } cases[] = {
        {"the state's XML declaration", "<?xml version=", "<?xml versiOn=",
         "the plug-in refused chunk 'hvrd' (0x68767264): \"the state text cannot be read: the XML declaration "
         "gives no version of XML 1\", result -20109"},
        {"the state's text ending inside a value", "</Preset>", "<a>123456",
         "the plug-in refused chunk 'hvrd' (0x68767264): \"the state text cannot be read: Error reading Element "
         "value. (line 1, column "},
        {"a line of the parameter chunk", "P1\t", "P1 ",
         "the plug-in refused chunk 'elck' (0x656C636B): \"the parameter chunk's text is damaged: a line is not an "
         "identifier, a tab and a value from 0 to 1\", result -20109"},
    };
    for (const auto& c : cases)
    {
        // Each case damages a fresh copy, so that the damage of one does not carry over into the
        // next.
        std::string bytes = good;
        const size_t at = bytes.find(c.from);
        // Without this check a text that is no longer in the state would make replace throw
        // instead of naming the case.
        ASSERT_NE(std::string::npos, at) << c.what;
        bytes.replace(at, std::strlen(c.from), c.to);
        const std::string path = scratch / "damaged.state";
        std::ofstream(path, std::ios::binary) << bytes;
        const SRun run = RunHost({"state", "restore", TESSEL_MONO_BUNDLE, path}, scratch);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    }
}

// A state file of a deliverable, read back so that a test can damage what it holds.
class CDeliverableState
{
public:
    // Saves through a child process and reads the file back in this one. The values are further
    // command line words, such as "-p", "Bands=3". The checks are EXPECT, since googletest's
    // ASSERT macros return from the function and cannot be used in a constructor; a failed save is
    // therefore reported and the test goes on.
    CDeliverableState(const char* bundle, const CScratchFolder& scratch, const std::vector<std::string>& values = {})
        : bundle(bundle), scratch(scratch)
    {
        const std::string path = scratch / "saved.state";
        std::vector<std::string> arguments = {"state", "save", bundle, path};
        arguments.insert(arguments.end(), values.begin(), values.end());
        const SRun saved = RunHost(arguments, scratch);
        EXPECT_EQ(saved.status, 0) << saved.err;
        std::string error;
        EXPECT_TRUE(ReadStateFile(path, state, error)) << error;
    }

    SChunkRecord& Chunk(const char* id)
    {
        // Looks up the identifier the file gives the chunk, not the one inside the chunk's record;
        // the tests damage the two separately. The cast gives AAX_FourCharCode the array of five
        // characters it takes, so id has to be four characters and their terminating null.
        for (SChunkRecord& chunk : state.chunks)
            if (chunk.id == AAX_FourCharCode(*reinterpret_cast<const char(*)[5]>(id)))
                return chunk;
        ADD_FAILURE() << "no chunk " << id;
        return state.chunks.front();
    }

    // The text of the state chunk 'hvrd', and the chunk holding another text in a record sized to it.
    std::string Text() { return reinterpret_cast<const char*>(Chunk("hvrd").bytes.data() + AAX_kChunkHeaderSize); }
    void SetText(const std::string& text)
    {
        std::vector<unsigned char>& bytes = Chunk("hvrd").bytes;
        // Keeps only the record's header, with the identifiers in it, and drops the old text.
        bytes.resize(AAX_kChunkHeaderSize);
        bytes.insert(bytes.end(), text.begin(), text.end());
        // Ends the text with zero bytes. Text() reads up to the first zero, so at least one has to
        // follow the text.
        bytes.insert(bytes.end(), 5, 0);
        // The size counts the header, the text and the five zeros: a text of 100 characters gives
        // the header size plus 105. The pointer is taken only now, since the inserts above may
        // have moved the bytes to other memory.
        reinterpret_cast<AAX_SPlugInChunk*>(bytes.data())->size = static_cast<uint32_t>(bytes.size());
    }
    void Replace(const std::string& from, const std::string& to)
    {
        // Only the first occurrence is replaced, and the new text may be longer or shorter, as
        // SetText writes the size anew. If the text is not found, the test fails and the chunk
        // stays as it was, though the caller goes on.
        std::string text = Text();
        const size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        SetText(text.replace(at, from.size(), to));
    }

    // Writes the state as it now stands and has a new host process restore it. The host names the
    // file in its messages, so expected texts that begin with "damaged.state" depend on the
    // default name.
    SRun Restore(const std::string& name = "damaged.state")
    {
        const std::string path = scratch / name;
        std::string error;
        EXPECT_TRUE(WriteStateFile(path, state, {}, error)) << error;
        return RunHost({"state", "restore", bundle, path}, scratch);
    }

    const char* bundle;
    // A reference to the test's own folder, which has to outlive this object; copies of the object
    // write to the same folder.
    const CScratchFolder& scratch;
    SStateFile state;
};

// One element of a million attributes (an 11 MB state, within every size limit of a host) held a
// restore for over an hour, since TinyXML checks each attribute against those before it: every
// bundle refuses it at once, with the reason, through a restore and a render from the state.
TEST_F(HostProgramTest, AStateOfAMillionAttributesIsRefusedAtOnceByEveryBundle)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset";
    // The names a0 to a999999 all differ, so the element is refused for the number of its
    // attributes and not for a repeated name.
    for (int i = 0; i < 1000000; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    text += "/>";
    for (const char* bundle : {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE})
    {
        SCOPED_TRACE(bundle);
        CDeliverableState state(bundle, scratch);
        state.SetText(text);
        const SRun run = state.Restore("attributes.state");
        EXPECT_EQ(run.status, 1);
        // The record around the text is sound, with its size set by SetText, so the refusal comes
        // from reading the text. Only the first 1000 characters of the output are shown on
        // failure, in case a message carries the long text with it.
        EXPECT_NE(run.err.find("the plug-in refused chunk 'hvrd' (0x68767264): \"the state text cannot be read: "
                               "an element holds more than 256 attributes (line 1, column 40)\""),
                  std::string::npos)
            << run.err.substr(0, 1000);
    }
    // The file of the last bundle.
    const SRun rendered = RunHost({"render", TESSEL_STEREO_BUNDLE, ConstantInput(), scratch / "out.wav", "-s", scratch / "attributes.state"}, scratch);
    // A render that cannot restore its state must fail as a whole and leave no output, instead of
    // rendering with the plug-in's defaults.
    EXPECT_EQ(rendered.status, 1);
    EXPECT_NE(rendered.err.find("an element holds more than 256 attributes"), std::string::npos) << rendered.err.substr(0, 1000);
    EXPECT_FALSE(fs::exists(scratch / "out.wav"));
}

// A restore is taken for done only when the plug-in holds the state of every chunk: a record whose
// own identifier field was damaged is refused (it restored the damaged values and compared equal),
// and so is a chunk the file holds under a damaged identifier (left unapplied, it compared equal as
// the chunk its record names), a chunk nobody knows compares different, and a file that holds none
// of the plug-in's chunks restores nothing and says so (it left the instance at its defaults and
// passed).
TEST_F(HostProgramTest, AStateThatRestoresNothingOrNamesAnotherChunkIsRefused)
{
    // Bands is saved as 3, so the text holds "<param0>3<" for the first case to find and damage.
    CDeliverableState saved(TESSEL_MONO_BUNDLE, scratch, {"-p", "Bands=3"});
    const SStateFile good = saved.state;
    const AAX_CTypeID unknown = AAX_FourCharCode("zzzz");
    // The expected texts tell two identifiers apart: the one the file gives a chunk (the record's
    // id) and the one in the chunk's own header (chunkID). Damage to one alone makes them
    // disagree; the two cases with an unknown chunk change both, so that the chunk is consistent
    // but not one the plug-in offers.
    const struct
    {
        const char* what;
        std::function<void(CDeliverableState&)> damage;
        const char* reason;
    } cases[] = {
        {"an identifier field damaged",
         [](CDeliverableState& s) {
             // The value is damaged along with the identifier, so a restore that went through
             // would also put a wrong band count into the plug-in. Replace has to find the text by
             // the file's identifier 'hvrd', which stays as it is.
             s.Replace("<param0>3<", "<param0>99<");
             reinterpret_cast<AAX_SPlugInChunk*>(s.Chunk("hvrd").bytes.data())->chunkID = AAX_FourCharCode("hvrD");
         },
         "the plug-in refused chunk 'hvrd' (0x68767264): \"the record handed over as the state chunk names chunk 'hvrD'\""},
        // The file's own identifier of a chunk damaged: the plug-in would leave the chunk unapplied
        // and compare its record under the name the record holds.
        {"the parameter chunk filed under a damaged identifier", [](CDeliverableState& s) { s.Chunk("elck").id = AAX_FourCharCode("elcj"); },
         "damaged.state is damaged: its chunk 'elcj' (0x656C636A), which the plug-in does not offer, holds the record of chunk 'elck' "
         "(0x656C636B)"},
        {"the state chunk filed under a damaged identifier", [](CDeliverableState& s) { s.Chunk("hvrd").id = AAX_FourCharCode("hwrd"); },
         "damaged.state is damaged: its chunk 'hwrd' (0x68777264), which the plug-in does not offer, holds the record of chunk 'hvrd'"},
        {"no chunk", [](CDeliverableState& s) { s.state.chunks.clear(); },
         "damaged.state holds no chunk (it offers 'elck' (0x656C636B), 'hvrd' (0x68767264)): it restores nothing"},
        {"only unknown chunks",
         [unknown](CDeliverableState& s) {
             for (SChunkRecord& chunk : s.state.chunks)
                 chunk.id = reinterpret_cast<AAX_SPlugInChunk*>(chunk.bytes.data())->chunkID = unknown;
         },
         "damaged.state holds none of the chunks the plug-in offers (it offers 'elck' (0x656C636B), 'hvrd' (0x68767264)): "
         "it restores nothing"},
        {"an unknown chunk beside them",
         [unknown](CDeliverableState& s) {
             // A copy of a real chunk is renamed, so the added record is well formed, and the
             // chunks the plug-in knows are still there to be restored. Only the comparison after
             // the restore can then find fault with the file.
             s.state.chunks.push_back(s.state.chunks.front());
             s.state.chunks.back().id = reinterpret_cast<AAX_SPlugInChunk*>(s.state.chunks.back().bytes.data())->chunkID = unknown;
         },
         "right after restoring, the plug-in finds its state different from chunk 'zzzz' (0x7A7A7A7A): \"it keeps no chunk 'zzzz'\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy of the saved state per case, so one save serves them all and no case sees the
        // damage of another.
        CDeliverableState state = saved;
        state.state = good;
        c.damage(state);
        const SRun run = state.Restore();
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Besides failing, the run must not print the line that a successful restore prints.
        EXPECT_EQ(run.out.find("equal to every chunk"), std::string::npos) << run.out;
    }
}

// A state the plug-in takes but holds otherwise than the file does (a value out of its range or no
// number, a section missing) is refused naming the chunk that holds the damage first, and what the
// plug-in says of each chunk: the first entry that differs, a parameter's by its name, with both
// values. The library's parameter chunk, which mirrors the parameters, comes last.
TEST_F(HostProgramTest, AStateReadOtherwiseThanSavedNamesTheChunkAndTheFirstValueThatDiffers)
{
    // The text numbers its parameters from 0 and the plug-in from P1, so param0 is P1 and param48
    // is P49. The band count runs from 1 to 7: 99 is held as 7, which is 1 normalized, while the
    // undamaged parameter chunk still says 3, which is (3 - 1) / 6 = 0.3333.
    const struct
    {
        const char* what;
        const char* from;
        const char* to;
        const char* reason;
    } cases[] = {
        {"a band count out of range", "<param0>3<", "<param0>99<",
         "the plug-in finds its state different from chunk 'hvrd' (0x68767264): \"P1 (Bands): the state holds 7, the chunk 99\"; "
         "and from chunk 'elck' (0x656C636B): \"P1 (Bands): the state holds 1 (shown as 7), the chunk 0.3333333333333333 (shown as 3)\""},
        {"a gain that is no number", "<param48>-6<", "<param48>nan<",
         "different from chunk 'hvrd' (0x68767264): \"P49 (Gain): the state holds 0, the chunk nan\"; and from chunk 'elck'"},
        {"the parameters missing", "<inputParams>", "<inputParamz>",
         "different from chunk 'hvrd' (0x68767264): \"inputParams: the state holds it, the chunk nothing\"; and from chunk 'elck'"},
    };
    CDeliverableState saved(TESSEL_MONO_BUNDLE, scratch, {"-p", "Bands=3", "-p", "Gain=-6"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDeliverableState state = saved;
        state.Replace(c.from, c.to);
        // The closing tag is renamed along with the opening one. With only one of them changed the
        // text would not be well-formed XML and would be refused on reading, before any values are
        // compared.
        if (std::string(c.to) == "<inputParamz>")
            state.Replace("</inputParams>", "</inputParamz>");
        const SRun run = state.Restore();
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

// Validation, one bundle per test: each run validates a bundle under the sanitizers, which takes a
// while on a busy machine, so the cases run side by side and each has the test time of its own.
struct SValidationCase
{
    // Becomes the last part of the test's name, so googletest requires it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    const char* bundle;
    int status;
    // Texts that must all appear in what the run prints to its standard output; their order is not
    // checked.
    std::vector<const char*> expected;
};

// Googletest finds this by the type's namespace and uses it to print the parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const SValidationCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface is added to the existing fixture, where TestWithParam would bring in a second
// ::testing::Test base.
class HostValidationTest : public HostProgramTest, public ::testing::WithParamInterface<SValidationCase>
{
};

TEST_P(HostValidationTest, ValidatesTheBundleAsItDeserves)
{
    const SValidationCase& c = GetParam();
    const SRun run = RunHost({"validate", c.bundle, "--seconds", "0.2", "--seed", "7"}, scratch);
    // A plug-in that crashes must still give status 1. If the crash took the host with it, Wait
    // would report 128 plus the signal, 134 for signal 6, and this check would fail.
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    for (const char* expected : c.expected)
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

// The plug-ins that should pass must report all 9 steps. The leaky one has to fail in exactly one
// of them, which shows that the other steps do not blame it as well. The function at the end turns
// each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Bundles, HostValidationTest,
    ::testing::Values(
        SValidationCase{"Gain", TESSEL_GAIN_BUNDLE, 0, {"Validation passed: 9 steps"}},
        SValidationCase{"Mono", TESSEL_MONO_BUNDLE, 0, {"Validation passed: 9 steps"}},
        SValidationCase{"Dual", TESSEL_DUAL_BUNDLE, 0, {"Validation passed: 9 steps"}},
        SValidationCase{"Stereo", TESSEL_STEREO_BUNDLE, 0, {"Validation passed: 9 steps"}},
        // A plug-in whose state keeps a non-finite sample spoils the finite ones after it.
        SValidationCase{"Leaky", TESSEL_LEAKY_BUNDLE, 1,
                        {"non-finite input\n    FAIL: non-finite block",
                         "an output sample is not finite where its input was finite", "Validation failed: 1 of 9 steps"}},
        SValidationCase{"Faulty", TESSEL_BROKEN_BUNDLE, 1,
                        {"of silence): finite input gave output that is not finite", "wrote past the record of",
                         "Validation failed"}},
        // A crash ends its step, not the validation: every step still runs and reports.
        SValidationCase{"Crashing", TESSEL_CRASH_BUNDLE, 1,
                        {"rendering at 44100 Hz\n    FAIL: the step crashed (signal 6", "non-finite input", "of 9 steps"}}),
    [](const ::testing::TestParamInfo<SValidationCase>& info) { return std::string(info.param.name); });

// Each deliverable describes itself with its own name, code and channels, and an instance offers
// the master bypass, its DSP's inputs and its outputs as "OUT:" parameters.
TEST_F(HostProgramTest, EachDeliverableDescribesItself)
{
    // One stem format serves for both input and output, as each deliverable has as many channels
    // out as in. A four-character code is printed with its first character in the highest byte:
    // '13tk' is 0x31, 0x33, 0x74, 0x6B.
    const struct
    {
        const char* bundle;
        const char* identifier;
        const char* name;
        const char* code;
        const char* stems;
        const char* parameters;
        const char* sample;
    } cases[] = {
        {TESSEL_MONO_BUNDLE, "com.halvardaudio.TesselMixerMono", "Halvard's Tessel Mixer M", "'13tk' (0x3133746B)",
         "mono (0x00000001, 1 channel)", "Parameters: 76", "P49 \"Gain\""},
        {TESSEL_DUAL_BUNDLE, "com.halvardaudio.TesselMixerDual", "Halvard's Tessel Mixer Dual", "'k692' (0x6B363932)",
         "stereo (0x00010002, 2 channels)", "Parameters: 141", "P1 \"M/S\": discrete, 2 steps"},
        {TESSEL_STEREO_BUNDLE, "com.halvardaudio.TesselMixerStereo", "Halvard's Tessel Mixer S", "'14c0' (0x31346330)",
         "stereo (0x00010002, 2 channels)", "Parameters: 115",
         "P64 \"Spread\": continuous, 1024 steps, automatable, range -100 (\"-100.0\") .. 0 (\"+0.0\")"},
    };
    for (const auto& c : cases)
    {
        const SRun run = RunHost({"describe", c.bundle}, scratch);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string identifier = std::string("Effect 0: \"") + c.identifier + "\"";
        const std::string names = std::string("Names: \"") + c.name + "\"";
        const std::string code = std::string("product code ") + c.code;
        const std::string input = std::string("input stem format ") + c.stems;
        const std::string output = std::string("output stem format ") + c.stems;
        for (const std::string& expected : {identifier, names, code, input, output, std::string("manufacturer code 'hvrd'"),
                                            std::string(c.parameters), std::string(c.sample)})
            EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
        EXPECT_EQ(run.out.find("Problem"), std::string::npos) << run.out;
    }
}

// The run command's test signal through each deliverable, with a few parameters of its own.
TEST_F(HostProgramTest, EachDeliverableRendersTheTestSignal)
{
    // Each set of parameters has one change at 0.25 s, halfway through the signal, so the render
    // covers a change under way as well as values set from the start. The expected texts show the
    // values held at the end.
    const struct
    {
        const char* bundle;
        int channels;
        std::vector<std::string> parameters;
        std::vector<std::string> expected;
    } cases[] = {
        {TESSEL_MONO_BUNDLE, 1, {"-p", "Bands=3", "-p", "B1 Gain=-12", "-p", "Gain=-6@0.25"},
         {"P1 \"Bands\" = 3 (\"3\")", "P49 \"Gain\" = -6 (\"-6.0\")", "P73 \"OUT:Peak\""}},
        {TESSEL_DUAL_BUNDLE, 2, {"-p", "Bands=3", "-p", "M/S=1", "-p", "B1 Gain Ch2=-12", "-p", "Pan Ch1=0@0.25"},
         {"P1 \"M/S\" = 1 (\"On\")", "P87 \"Pan Ch1\" = 0 (\"+0.0\")", "P135 \"OUT:Peak Ch1\""}},
        {TESSEL_STEREO_BUNDLE, 2, {"-p", "Bands=3", "-p", "B1 Spread=-100", "-p", "Spread=-50@0.25"},
         {"P64 \"Spread\" = -50 (\"-50.0\")", "P109 \"OUT:Peak(L)\""}},
    };
    for (const auto& c : cases)
    {
        const std::string signal = scratch / "signal.wav";
        const SRun written =
            RunHost({"signal", signal, "--seconds", "0.5", "--rate", "44100", "--channels", std::to_string(c.channels)}, scratch);
        ASSERT_EQ(written.status, 0) << written.err;
        int rate = 0;
        const std::vector<float> input = ReadWav(signal, rate);
        // Half a second at 44100 Hz is 22050 frames, and ReadWav returns one sample per channel
        // for each. The check also guarantees that the search for the loudest sample below does
        // not run on an empty vector.
        ASSERT_EQ(input.size(), 22050u * static_cast<size_t>(c.channels));
        EXPECT_EQ(rate, 44100);
        // Samples are compared by magnitude, so a negative peak counts as much as a positive one.
        // The two limits below hold the signal clear of silence and at no more than half of full
        // scale.
        const float loudest = std::fabs(*std::max_element(input.begin(), input.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_GT(loudest, 0.2f);
        EXPECT_LE(loudest, 0.5f);

        const std::string output = scratch / "rendered.wav";
        std::vector<std::string> arguments = {"render", c.bundle, signal, output};
        arguments.insert(arguments.end(), c.parameters.begin(), c.parameters.end());
        const SRun run = RunHost(arguments, scratch);
        ASSERT_EQ(run.status, 0) << c.bundle << "\n" << run.err;
        const std::vector<float> rendered = ReadWav(output, rate);
        // The output has to be as long as the input, with no frames added or lost at the end.
        ASSERT_EQ(rendered.size(), input.size()) << c.bundle;
        EXPECT_TRUE(std::all_of(rendered.begin(), rendered.end(), [](float sample) { return std::isfinite(sample); })) << c.bundle;
        // Guards against a plug-in that passes its input through: finite samples of the right
        // length alone would not show that it did anything.
        EXPECT_NE(rendered, input) << c.bundle;
        for (const std::string& expected : c.expected)
            EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
        EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    }
}

// A solo left on a band beyond "Bands" changes nothing a bundle renders or meters: with four bands,
// "B5 Solo" on renders what it renders off, sample for sample, and leaves the meters alike.
TEST_F(HostProgramTest, ASoloOnABandBeyondTheBandCountChangesNothing)
{
    // The lines under "Output values at the end:".
    const auto meters = [](const std::string& out) {
        // Returns the heading and the lines after it that are indented by two spaces, up to the
        // first line that is not. Without the heading the result is empty, which the check before
        // the comparison below relies on. A last line without a line break is left out, which also
        // ends the loop.
        const std::string heading = "Output values at the end:\n";
        const size_t start = out.find(heading);
        if (start == std::string::npos)
            return std::string();
        size_t end = start + heading.size();
        while (out.compare(end, 2, "  ") == 0 && out.find('\n', end) != std::string::npos)
            end = out.find('\n', end) + 1;
        return out.substr(start, end - start);
    };
    const std::pair<const char*, int> bundles[] = {
        {TESSEL_MONO_BUNDLE, 1}, {TESSEL_DUAL_BUNDLE, 2}, {TESSEL_STEREO_BUNDLE, 2}};
    for (const auto& [bundle, channels] : bundles)
    {
        const std::string signal = scratch / "signal.wav";
        const SRun written =
            RunHost({"signal", signal, "--seconds", "0.5", "--channels", std::to_string(channels)}, scratch);
        ASSERT_EQ(written.status, 0) << written.err;
        SRun runs[2];
        std::vector<float> rendered[2];
        // Index 0 is the render without the solo and index 1 the one with it; everything else on
        // the two command lines is the same but the output file.
        for (int soloed = 0; soloed < 2; ++soloed)
        {
            const std::string output = scratch / (soloed != 0 ? "soloed.wav" : "plain.wav");
            std::vector<std::string> arguments = {"render", bundle, signal, output, "-p", "Bands=4"};
            if (soloed != 0)
                arguments.insert(arguments.end(), {"-p", "B5 Solo=on"});
            runs[soloed] = RunHost(arguments, scratch);
            ASSERT_EQ(runs[soloed].status, 0) << bundle << "\n" << runs[soloed].err;
            int rate = 0;
            rendered[soloed] = ReadWav(output, rate);
        }
        // Shows that the solo was really on. A switch that was never set would make the two
        // renders equal as well.
        EXPECT_NE(runs[1].out.find("\"B5 Solo\" = 1 (\"On\")"), std::string::npos) << runs[1].out;
        ASSERT_FALSE(rendered[1].empty()) << bundle;
        // Two silent renders would also be equal, so the output has to hold something to hear.
        EXPECT_GT(*std::max_element(rendered[1].begin(), rendered[1].end()), 0.1f) << bundle;
        EXPECT_TRUE(rendered[0] == rendered[1]) << bundle;
        // Without this, two outputs that both lack the meters would compare equal as empty texts.
        EXPECT_NE(meters(runs[1].out), "") << runs[1].out;
        EXPECT_EQ(meters(runs[0].out), meters(runs[1].out)) << bundle;
    }
}

// A switch or a count set between two steps sounds as its text reads: a Mute at 0.5 ("On") as a
// Mute on, "Bands" at 2.7 ("3") as three bands, and so when the value comes during the render: the
// Dual strip's per-channel Mute fades to it as it fades to on.
TEST_F(HostProgramTest, ASwitchOrACountBetweenTwoStepsSoundsAsItsTextReads)
{
    // The value between two steps is compared with the steps on both sides. It must match the one
    // its text names, with the midpoint going up: 2.5 bands read as 3 and a switch at 0.5 as on.
    // The last case sets its value at 0.2 s, to compare the course of the fade as well.
    const struct
    {
        const char* bundle;
        int channels;
        std::string between;
        std::string step;  // the step it reads as
        std::string other; // the step on its other side
        const char* shown;
    } cases[] = {
        {TESSEL_MONO_BUNDLE, 1, "B1 Mute=0.5", "B1 Mute=1", "B1 Mute=0", "P3 \"B1 Mute\" = 0.5 (\"On\")"},
        {TESSEL_MONO_BUNDLE, 1, "B2 Solo=0.5", "B2 Solo=1", "B2 Solo=0", "\"B2 Solo\" = 0.5 (\"On\")"},
        {TESSEL_MONO_BUNDLE, 1, "Bands=2.7", "Bands=3", "Bands=2", "P1 \"Bands\" = 2.7 (\"3\")"},
        {TESSEL_MONO_BUNDLE, 1, "Bands=2.5", "Bands=3", "Bands=2", "P1 \"Bands\" = 2.5 (\"3\")"},
        {TESSEL_DUAL_BUNDLE, 2, "B1 Mute Ch1=0.5@0.2", "B1 Mute Ch1=1@0.2", "B1 Mute Ch1=0@0.2", "\"B1 Mute Ch1\" = 0.5 (\"On\")"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.between);
        const std::string signal = scratch / "signal.wav";
        const SRun written = RunHost({"signal", signal, "--seconds", "0.5", "--channels", std::to_string(c.channels)}, scratch);
        ASSERT_EQ(written.status, 0) << written.err;
        std::vector<std::vector<float>> rendered;
        // The order fixes the indices used below: 0 is the value between, 1 the step it reads as,
        // 2 the step on its other side. All three write to the same file, so each render is read
        // before the next begins.
        for (const std::string& value : {c.between, c.step, c.other})
        {
            const std::string output = scratch / "rendered.wav";
            // Bands is set to 4 first, so that bands 1 and 2 are in use; a case that sets Bands
            // itself comes later on the command line, and its value is the one held at the end.
            const SRun run = RunHost({"render", c.bundle, signal, output, "-p", "Bands=4", "-p", value}, scratch);
            ASSERT_EQ(run.status, 0) << run.err;
            if (value == c.between)
            {
                EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
            }
            int rate = 0;
            rendered.push_back(ReadWav(output, rate));
        }
        EXPECT_TRUE(rendered[0] == rendered[1]) << "it sounds as its text reads";
        // Proves that the setting can be heard in this signal. If both steps sounded the same, the
        // equality above would say nothing.
        EXPECT_FALSE(rendered[0] == rendered[2]);
    }
}

TEST_F(HostProgramTest, WhatIsNoBundleIsRefusedWithItsReason)
{
    const std::string text = scratch / "notes.txt";
    std::ofstream(text) << "not a library";
    // Three stages of failure: no file at all, a file the loader cannot take as a library, and a
    // library that loads but lacks an entry point. Both commands have to give the same reason for
    // each.
    const struct
    {
        std::string path;
        const char* reason;
    } cases[] = {
        {scratch / "missing", "no bundle binary at"},
        {text, "cannot load"},
        {TESSEL_NOT_A_BUNDLE, "lacks the entry point ACFGetSDKVersion"},
    };
    for (const auto& c : cases)
        for (const char* command : {"describe", "validate"})
        {
            const SRun run = RunHost({command, c.path}, scratch);
            EXPECT_EQ(run.status, 1) << command << " " << c.path;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << command << " " << c.path << ": " << run.err;
        }
}

TEST_F(HostProgramTest, CommandLineMistakesAreUsageErrors)
{
    // The input is a real file, so that a render below fails for its command line and not for a
    // missing input.
    const std::string input = ConstantInput();
    const std::string output = scratch / "out.wav";
    const struct
    {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{}, "Usage: tessel-host COMMAND"},
        {{"play", TESSEL_GAIN_BUNDLE}, "there is no command play"},
        {{"render", TESSEL_GAIN_BUNDLE, input}, "render needs a bundle, an input file and an output file"},
        {{"render", TESSEL_GAIN_BUNDLE, input, output, "--block", "0"}, "the block size \"0\" is not from 1 to 8192"},
        {{"render", TESSEL_GAIN_BUNDLE, input, output, "--block"}, "--block needs a value"},
        {{"render", TESSEL_GAIN_BUNDLE, input, output, "--cc", "17:7=1"}, "the channel \"17\" is not a whole number from 1 to 16"},
        {{"render", TESSEL_GAIN_BUNDLE, input, output, "-p", "Gain"}, "is not NAME=VALUE[@SECONDS]"},
        {{"render", TESSEL_GAIN_BUNDLE, input, output, "-n", "Gain=2"}, "is not a number from 0 to 1"},
        {{"render", TESSEL_GAIN_BUNDLE, input, output, "--loud"}, "render does not know the option \"--loud\""},
        {{"state", "keep", TESSEL_GAIN_BUNDLE, output}, "state needs save or restore"},
        {{"validate", TESSEL_GAIN_BUNDLE, "--seconds", "-1"}, "are not a number above 0"},
    };
    for (const auto& c : cases)
    {
        const SRun run = RunHost(c.arguments, scratch);
        // Status 2 sets a mistake in the words apart from a bundle or file that is refused, which
        // gives 1.
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.reason << ": " << run.err;
    }
    // No command with a mistake in it may have begun to write, though most of them name a valid
    // bundle and input.
    EXPECT_FALSE(fs::exists(output));

    const SRun help = RunHost({"--help"}, scratch);
    // Help that was asked for counts as success and goes to standard output; the usage text after
    // an empty command line goes to standard error with status 2.
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"describe BUNDLE", "render BUNDLE IN.wav OUT.wav", "state save", "state restore", "validate BUNDLE [--seconds N]"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST_F(HostProgramTest, RenderRefusesToOverwriteItsInputAndNamesAnUnknownParameter)
{
    const std::string input = ConstantInput();
    // The same path is given as input and output. The status is 1, as the words themselves are
    // well formed.
    SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, input, input}, scratch);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is the input"), std::string::npos) << run.err;
    run = RunHost({"render", TESSEL_GAIN_BUNDLE, input, scratch / "out.wav", "-p", "Volume=1"}, scratch);
    // Which names exist is known only from the plug-in, yet a wrong one is still reported as a
    // mistake on the command line, with status 2 and no output file.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no parameter is named or identified as \"Volume\""), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch / "out.wav"));
}

TEST(BundleLayoutTest, ABundleIsLaidOutAsTheHostExpectsAndExportsOnlyTheEntryPoints)
{
    const fs::path binary = TESSEL_GAIN_BUNDLE;
    EXPECT_EQ(binary.filename(), "TesselTestGain");
    EXPECT_EQ(binary.parent_path().filename(), "Linux");
    EXPECT_EQ(binary.parent_path().parent_path().filename(), "Contents");
    EXPECT_EQ(binary.parent_path().parent_path().parent_path().filename(), "TesselTestGain.aaxplugin");
    EXPECT_TRUE(fs::is_regular_file(binary.parent_path() / "TesselTestGain data" / "readme.txt"));
    // The folder is given with a trailing slash, as a shell's completion leaves it, and must still
    // lead to the binary inside.
    EXPECT_EQ(ResolveBundleBinary(binary.parent_path().parent_path().parent_path().string() + "/"), binary.string());

    // A deliverable's data folder holds the folders the plug-in looks in.
    for (const char* bundle : {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE})
    {
        const fs::path deliverable = bundle;
        const std::string name = deliverable.filename().string();
        EXPECT_EQ(deliverable.parent_path().parent_path().parent_path().filename(), name + ".aaxplugin");
        for (const char* folder : {"Model", "Skins", "Presets", "Legal"})
            EXPECT_TRUE(fs::is_directory(deliverable.parent_path() / (name + " data") / folder)) << name << " " << folder;
    }

    // Kept in alphabetical order, since the names read from the bundle are sorted before the
    // comparison. The lists have to be equal, so an additional exported symbol fails the test just
    // as a missing one does.
    const std::vector<std::string> entryPoints = {"ACFCanUnloadNow", "ACFGetClassFactory", "ACFGetSDKVersion", "ACFRegisterComponent",
                                                  "ACFRegisterPlugin", "ACFShutdown", "ACFStartup"};
    for (const char* bundle :
         {TESSEL_GAIN_BUNDLE, TESSEL_BROKEN_BUNDLE, TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE})
    {
        std::vector<std::string> exported = ZelvoTest::ExportedNames(ZelvoTest::DynamicSymbolLines(ZELVO_READELF, bundle));
        std::sort(exported.begin(), exported.end());
        EXPECT_EQ(exported, entryPoints) << bundle;
    }
}

// --- the host's parts, in process ----------------------------------------------------------------

TEST(LoadedBundleTest, TwoBundlesLiveSideBySideAndUnloadOnlyOnceTheirInstancesAreGone)
{
    // The bundles are declared before the instance. Should an ASSERT end the test early, locals
    // are destroyed in reverse order, so the instance still goes before the bundle it came from.
    CLoadedBundle gain;
    CLoadedBundle broken;
    std::string error;
    ASSERT_TRUE(gain.Load(TESSEL_GAIN_BUNDLE, error)) << error;
    ASSERT_TRUE(broken.Load(TESSEL_BROKEN_BUNDLE, error)) << error;
    EXPECT_EQ(gain.Description().effects.at(0).identifier, "org.tessel.test.TesselTestGain");
    EXPECT_EQ(broken.Description().effects.at(0).identifier, "org.tessel.test.TesselTestBroken");
    EXPECT_TRUE(CheckDescription(gain.Description()).empty());

    std::unique_ptr<CHostInstance> instance(new CHostInstance(gain.Description().effects.at(0)));
    ASSERT_TRUE(instance->Create(48000.0, error)) << error;
    // An instance is still alive, so the unload is refused, and the bundle has to stay loaded and
    // usable. Once the instance is gone the same call succeeds.
    EXPECT_FALSE(gain.Unload(error));
    EXPECT_NE(error.find("still has objects alive"), std::string::npos) << error;
    EXPECT_TRUE(gain.IsLoaded());
    instance.reset();
    EXPECT_TRUE(gain.Unload(error)) << error;
    EXPECT_TRUE(broken.Unload(error)) << error;
}

// The three deliverables in one process, an instance of each rendering: each keeps its own
// registries and product, and a block of the same input gives each its own finite output.
TEST(LoadedBundleTest, TheThreeDeliverablesLiveSideBySide)
{
    // The three arrays run in parallel: index b stands for the same deliverable in each, and in
    // the bundles and instances below.
    const char* paths[] = {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE};
    const char* identifiers[] = {"com.halvardaudio.TesselMixerMono", "com.halvardaudio.TesselMixerDual",
                                 "com.halvardaudio.TesselMixerStereo"};
    const int channels[] = {1, 2, 2};
    CLoadedBundle bundles[3];
    std::unique_ptr<CHostInstance> instances[3];
    std::string error;
    for (int b = 0; b < 3; ++b)
    {
        ASSERT_TRUE(bundles[b].Load(paths[b], error)) << error;
        EXPECT_EQ(bundles[b].Description().effects.at(0).identifier, identifiers[b]);
        EXPECT_TRUE(CheckDescription(bundles[b].Description()).empty()) << paths[b];
        instances[b].reset(new CHostInstance(bundles[b].Description().effects.at(0)));
        ASSERT_TRUE(instances[b]->Create(48000.0, error)) << error;
        ASSERT_EQ(instances[b]->InputChannelCount(), channels[b]);
        ASSERT_EQ(instances[b]->OutputChannelCount(), channels[b]);
    }
    for (int block = 0; block < 20; ++block)
        for (int b = 0; b < 3; ++b)
        {
            // The phase counts frames across blocks, so the sine of about 382 Hz at 48 kHz runs on
            // without a jump at each block of 256. The shift of 7 frames per channel makes the two
            // sides of a stereo input differ.
            for (int c = 0; c < channels[b]; ++c)
                for (int n = 0; n < 256; ++n)
                    instances[b]->InputChannel(c)[n] = 0.25f * std::sin(0.05f * static_cast<float>(block * 256 + n + 7 * c));
            CHostInstance* one[] = {instances[b].get()};
            // Each instance is rendered in a call of its own, in turn within every block, so work
            // in one bundle is always followed by work in another.
            RenderBlock(one, 1, 256);
        }
    for (int b = 0; b < 3; ++b)
    {
        for (int c = 0; c < channels[b]; ++c)
        {
            const float* out = instances[b]->OutputChannel(c);
            EXPECT_TRUE(std::all_of(out, out + 256, [](float sample) { return std::isfinite(sample); })) << paths[b];
            // The magnitudes of two samples are added, so that one sample that happens to be
            // exactly zero does not pass for silence.
            EXPECT_GT(std::fabs(out[255]) + std::fabs(out[128]), 0.0f) << paths[b];
        }
        EXPECT_TRUE(instances[b]->Problems().Kept().empty()) << paths[b];
        // Released before the bundle is unloaded, which would be refused while the instance is
        // alive.
        instances[b].reset();
        EXPECT_TRUE(bundles[b].Unload(error)) << error;
    }
}

// A host that does not set up Foundation itself (this program is one): the bundle, which brings
// GNUstep with it, takes the host's environment whatever its bytes. A variable that is no UTF-8
// (the current folder's PWD among them) ended the process with an uncaught exception as the
// bundle first used Foundation. The child process starts with the variables in its environment.
TEST(LoadedBundleTest, ABundleTakesAHostEnvironmentOfAnyBytes)
{
    // In this style googletest runs the test program again for the child instead of only forking,
    // so the child begins as a new process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A lone 0xE9 is an e with an acute accent in Latin-1 but is cut short as UTF-8, and 0xFF
    // cannot occur in UTF-8 at all. One variable has such a byte in its value, the other in its
    // name. Both have to be set before the child starts.
    setenv("TESSEL_TEST_TEXT", "caf\xE9", 1);
    setenv("TESSEL_TEST_\xFF", "1", 1);
    EXPECT_EXIT(
        {
            CLoadedBundle bundle;
            std::string error;
            bool created = bundle.Load(TESSEL_MONO_BUNDLE, error);
            if (created)
            {
                std::unique_ptr<CHostInstance> instance(new CHostInstance(bundle.Description().effects.at(0)));
                created = instance->Create(48000.0, error);
            }
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(created ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // Removed again so that later tests in this process, and the hosts they start, do not inherit
    // them.
    unsetenv("TESSEL_TEST_TEXT");
    unsetenv("TESSEL_TEST_\xFF");
}

// A GNUstep configuration GNUstep cannot read as meant stops every command that starts GNUstep,
// with what is wrong, before GNUstep reads it: a byte that is not UTF-8 anywhere in the file ends
// any GNUstep program on a stack overflow, and a file named by a path that is not UTF-8 is passed
// over for the account's own folders. A command that starts no GNUstep (signal) runs as ever.
TEST(GNUstepConfigurationTest, AConfigurationGNUstepCannotReadStopsTheHostBeforeGNUstepStarts)
{
    CScratchFolder scratch;
    const std::string folders = "GNUSTEP_USER_DIR_LIBRARY=" + (scratch / "Library") + "\nGNUSTEP_USER_DEFAULTS_DIR=" + (scratch / "Defaults") + "\n";
    const auto write = [](const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    write(scratch / "plain.conf", folders);
    write(scratch / "latin1-folder.conf", "GNUSTEP_USER_DIR_LIBRARY=" + (scratch / "Libr\xE9") + "\n");
    write(scratch / "latin1-comment.conf", folders + "# caf\xE9\n");
    fs::create_directory(scratch / "caf\xE9");
    write(scratch / "caf\xE9/plain.conf", folders);

    // The file is handed over through GNUSTEP_CONFIG_FILE. An empty message is found in any text,
    // so for the two runs that should pass only the status decides. A byte of the path that is not
    // UTF-8 appears in the message written out as \xE9, hence the doubled backslash in the
    // expected text.
    const struct
    {
        const char* what;
        std::string file;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {"a plain configuration", scratch / "plain.conf", {"describe", TESSEL_MONO_BUNDLE}, 0, ""},
        {"a Latin-1 library folder", scratch / "latin1-folder.conf", {"describe", TESSEL_MONO_BUNDLE}, 1,
         "the GNUstep configuration \"" + (scratch / "latin1-folder.conf") + "\" holds bytes that are not UTF-8 (line 1): GNUstep ends any"},
        {"a Latin-1 comment", scratch / "latin1-comment.conf", {"state", "save", TESSEL_MONO_BUNDLE, scratch / "state"}, 1,
         "holds bytes that are not UTF-8 (line 3)"},
        {"a file of a Latin-1 folder", scratch / "caf\xE9/plain.conf", {"describe", TESSEL_MONO_BUNDLE}, 1,
         "GNUSTEP_CONFIG_FILE names \"" + (scratch / "caf\\xE9/plain.conf") + "\", whose name is not UTF-8"},
        {"a command that starts no GNUstep", scratch / "latin1-comment.conf", {"signal", scratch / "signal.wav", "--seconds", "0.01"}, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The configuration is set only in the child's environment, so this process and the other
        // tests keep their own.
        const SRun run = CHostProcess(c.arguments, scratch, "run", "", {"GNUSTEP_CONFIG_FILE=" + c.file}).Wait();
        EXPECT_EQ(c.status, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        // The refused save must stop before it writes its state file.
        EXPECT_FALSE(fs::exists(scratch / "state"));
    }
}

// The user's own configuration, which the system's names below the home folder (.GNUstep.conf
// unless it says otherwise, none when it names none; a name that starts with a slash is below the
// home folder too), is looked at too.
TEST(GNUstepConfigurationTest, TheUsersOwnConfigurationIsLookedAtWhereTheSystemsNamesIt)
{
    CScratchFolder scratch;
    const auto write = [](const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    // This file is the one with the bad byte, and own.conf the good one. The scratch folder serves
    // as the home folder, so a case fails exactly when .GNUstep.conf is the file that gets read.
    write(scratch / ".GNUstep.conf", "GNUSTEP_USER_DIR_LIBRARY=/home/Libr\xE9\n");
    write(scratch / "own.conf", "GNUSTEP_USER_DIR_LIBRARY=/home/Library\n");
    const struct
    {
        std::string system; // the system file's text; "" for none
        bool passes;
    } cases[] = {
        {"", false},
        {"GNUSTEP_USER_DIR_APPS=GNUstep/Applications\n", false},
        {"GNUSTEP_USER_CONFIG_FILE=.GNUstep.conf\n", false},
        {"GNUSTEP_USER_CONFIG_FILE=\n", true},
        {"GNUSTEP_USER_CONFIG_FILE=\"own.conf\"\n", true},
        {"GNUSTEP_USER_CONFIG_FILE=/.GNUstep.conf\n", false},
        {"GNUSTEP_USER_CONFIG_FILE=/own.conf\n", true},
        // Read as a file below the home folder, which is not there.
        {"GNUSTEP_USER_CONFIG_FILE=" + (scratch / ".GNUstep.conf") + "\n", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(!c.system.empty() ? c.system : "no system file");
        // Each case starts without a system file, so that the text of the case before it cannot be
        // read again.
        fs::remove(scratch / "system.conf");
        if (!c.system.empty())
            write(scratch / "system.conf", c.system);
        std::string problem;
        EXPECT_EQ(c.passes, CheckGNUstepConfiguration(nullptr, scratch / "system.conf", scratch.Path().string(), problem));
        // Compares the problem up to its first colon, which leaves out the explanation after it.
        // When the check passes, the problem has to be empty.
        EXPECT_EQ(c.passes ? "" : "the user's GNUstep configuration \"" + (scratch / ".GNUstep.conf") + "\" holds bytes that are not UTF-8 (line 1)",
                  problem.substr(0, problem.find(':')));
    }
}

class HostInstanceTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test's body, so the tests can use the
    // instance without checking it.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(bundle.Load(TESSEL_GAIN_BUNDLE, error)) << error;
        instance.reset(new CHostInstance(bundle.Description().effects.at(0)));
        ASSERT_TRUE(instance->Create(48000.0, error)) << error;
    }

    // Fills channel 0 only, as the gain bundle is mono, and renders a single block. With 0 frames
    // nothing is filled and the block is rendered all the same.
    void Render(int frames, float sample)
    {
        std::fill(instance->InputChannel(0), instance->InputChannel(0) + frames, sample);
        CHostInstance* instances[] = {instance.get()};
        RenderBlock(instances, 1, frames);
    }

    CLoadedBundle bundle;
    // Declared after the bundle and so destroyed before it, as unloading needs.
    std::unique_ptr<CHostInstance> instance;
};

TEST_F(HostInstanceTest, DeliversPostedPacketsFromTheNextBlockOn)
{
    instance->SetNormalizedValue("MasterBypass", 1.0);
    // The lowest normalized value is -24 dB. It is set along with the bypass, so an output equal
    // to the input shows that the bypass arrived and not merely that the gain was still at its
    // default.
    instance->SetNormalizedValue("P1", 0.0);
    Render(64, 0.25f);
    EXPECT_EQ(instance->OutputChannel(0)[63], 0.25f) << "bypassed from the first block after the change";
    instance->SetNormalizedValue("MasterBypass", 0.0);
    // A block of a single frame: the bypass has to be off at its first sample already, with the
    // gain set earlier now heard.
    Render(1, 0.25f);
    EXPECT_EQ(instance->OutputChannel(0)[0], 0.25f * DecibelsToGain(-24.0));
    // A block without frames is allowed and must not be logged as a problem.
    Render(0, 0.25f);
    EXPECT_TRUE(instance->Problems().IsEmpty());
}

TEST_F(HostInstanceTest, ChunksRoundTripAndAnUndersizedRecordIsRefusedWithoutDamage)
{
    // 0.625 is -24 + 0.625 * 48 = 6 dB, which the plug-in's own chunk holds as the text "gain=6".
    instance->SetNormalizedValue("P1", 0.625);
    std::vector<SChunkRecord> chunks;
    std::string error;
    ASSERT_TRUE(instance->SaveChunks(chunks, error)) << error;
    ASSERT_EQ(chunks.size(), 2u);
    // The library's parameter chunk comes first and the plug-in's own after it; chunks[1] below
    // relies on this order.
    EXPECT_EQ(chunks[0].id, AAX_FourCharCode("elck"));
    EXPECT_EQ(chunks[1].id, AAX_FourCharCode("tgst"));
    const AAX_SPlugInChunk* header = reinterpret_cast<const AAX_SPlugInChunk*>(chunks[1].bytes.data());
    EXPECT_EQ(header->manufacturerID, AAX_FourCharCode("tstm"));
    EXPECT_EQ(header->productID, AAX_FourCharCode("gain"));
    EXPECT_STREQ(header->data, "gain=6\n");

    // Moves the gain to 0 dB, so that both chunks have to be reported as different before the
    // restore. An empty list after it then shows that the restore did the work.
    instance->SetNormalizedValue("P1", 0.5);
    std::vector<AAX_CTypeID> differing;
    ASSERT_TRUE(instance->CompareChunks(chunks, differing, error)) << error;
    EXPECT_EQ(differing, (std::vector<AAX_CTypeID>{AAX_FourCharCode("elck"), AAX_FourCharCode("tgst")}));
    ASSERT_TRUE(instance->RestoreChunks(chunks, error)) << error;
    ASSERT_TRUE(instance->CompareChunks(chunks, differing, error)) << error;
    EXPECT_TRUE(differing.empty());

    SChunkRecord small;
    AAX_Result result = AAX_SUCCESS;
    // The record offered is one byte too small. The call itself succeeds and returns true, while
    // the plug-in's refusal comes back separately in result.
    EXPECT_TRUE(instance->GetChunkInto(AAX_FourCharCode("tgst"), static_cast<uint32_t>(chunks[1].bytes.size() - 1), small, result, error)) << error;
    EXPECT_EQ(result, AAX_ERROR_CHUNK);
}

TEST(HostMIDIOutputTest, RefusesAndLogsMalformedPackets)
{
    AAX_CMidiPacket packet = {};
    // The log comes before the output that writes to it, so it is also destroyed after it.
    CProblemLog problems;
    CHostMIDIOutput output(problems);
    output.BeginBlock(64);
    // The block has 64 frames, so 63 is the last valid time stamp and 64 the first beyond it. A
    // control change (0xB0 to 0xBF) takes 3 bytes, a program change (0xC0) 2 and a clock message
    // (0xF8) 1. The byte 0x30 is below 0x80 and so no status byte; 0xC8 is 200 and so no data
    // byte.
    const struct
    {
        std::vector<unsigned char> bytes;
        uint32_t timestamp;
        const char* malformed;
    } cases[] = {
        {{0xB0, 7, 100}, 0, nullptr},
        {{0xBF, 127, 127}, 63, nullptr},
        {{0xC0, 5}, 0, nullptr},
        {{0xF8}, 0, nullptr},
        {{0x30, 7, 100}, 0, "no status byte"},
        {{0xB0, 7, 0xC8}, 0, "a data byte above 127"},
        {{0xB0, 7}, 0, "a channel message of the wrong length"},
        {{}, 0, "a length other than 1 to 3 bytes"},
        {{0xB0, 7, 1}, 64, "a time stamp past the block"},
    };
    size_t accepted = 0;
    for (const auto& c : cases)
    {
        // Starts from an empty packet each time, so a short message does not keep bytes of the one
        // before it.
        packet = AAX_CMidiPacket();
        packet.length = static_cast<uint32_t>(c.bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), packet.data);
        packet.timestamp = c.timestamp;
        const AAX_Result result = output.PostMIDIPacket(&packet);
        EXPECT_EQ(result == AAX_SUCCESS, c.malformed == nullptr) << (c.malformed != nullptr ? c.malformed : "well formed");
        if (c.malformed != nullptr)
        {
            EXPECT_NE(problems.Kept().back().find(c.malformed), std::string::npos) << problems.Kept().back();
        }
        accepted += result == AAX_SUCCESS ? 1 : 0;
    }
    // Only the accepted packets are kept for the block, 4 of the 9 cases; a refused one leaves
    // nothing but its entry in the log.
    EXPECT_EQ(output.BlockPackets().size(), accepted);
    EXPECT_EQ(output.PostMIDIPacket(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(EventsTest, ReadsChangesWithAndWithoutTimes)
{
    // The name ends at the last equals sign ("x=y=2" sets "x=y" to 2), and an at sign before it
    // belongs to the name, so "a@b=1" has no time and applies from 0 seconds. The value stays
    // text, with its sign and unit.
    const struct
    {
        const char* text;
        bool normalized;
        const char* parameter;
        const char* value;
        double seconds;
    } good[] = {
        {"Gain=-6", false, "Gain", "-6", 0.0},
        {"Band 1 Gain=+3@1.5", false, "Band 1 Gain", "+3", 1.5},
        {"P3=0.25@2s", true, "P3", "0.25", 2.0},
        {"a@b=1", false, "a@b", "1", 0.0},
        {"x=y=2@0", false, "x=y", "2", 0.0},
        {"Slope=48 dB/oct", false, "Slope", "48 dB/oct", 0.0},
    };
    for (const auto& c : good)
    {
        SParameterChange change;
        std::string error;
        ASSERT_TRUE(ParseParameterChange(c.text, c.normalized, change, error)) << c.text << ": " << error;
        EXPECT_EQ(change.parameter, c.parameter);
        EXPECT_EQ(change.value, c.value);
        EXPECT_EQ(change.seconds, c.seconds);
    }
    // A value is read for its parameter once the instance exists; only its form is checked here.
    for (const std::pair<const char*, bool>& bad : {std::make_pair("Gain", false), std::make_pair("=3", false), std::make_pair("Gain=", false),
                                                   std::make_pair("Gain=1@-2", false), std::make_pair("Gain=1@abc", false), std::make_pair("P3=on", true),
                                                   std::make_pair("P3=1.5", true)})
    {
        SParameterChange change;
        std::string error;
        // The last two cases fail only because they are read as normalized values, which have to
        // be numbers from 0 to 1. As plain values, "on" and "1.5" would have the right form.
        EXPECT_FALSE(ParseParameterChange(bad.first, bad.second, change, error)) << bad.first;
        EXPECT_FALSE(error.empty()) << bad.first;
    }

    SControlMapping mapping;
    std::string mappingError;
    // The form is NAME=CHANNEL:NUMBER, with channels from 1 to 16 and controller numbers from 0 to
    // 127; the refused texts step just outside these ranges or leave a part out.
    ASSERT_TRUE(ParseControlMapping("B1 Gain=16:7", mapping, mappingError)) << mappingError;
    EXPECT_EQ(mapping.parameter, "B1 Gain");
    EXPECT_EQ(mapping.channel, 16);
    EXPECT_EQ(mapping.number, 7);
    for (const char* bad : {"Gain", "Gain=7", "Gain=0:7", "Gain=1:128", "=1:7"})
        EXPECT_FALSE(ParseControlMapping(bad, mapping, mappingError)) << bad;

    SControlChange control;
    std::string error;
    // The form is CHANNEL:NUMBER=VALUE with an optional time, tried here with the highest channel
    // and controller number and the lowest value. The value has the same limit as the number, so
    // 128 is refused for either.
    ASSERT_TRUE(ParseControlChange("16:127=0@0.5", control, error)) << error;
    EXPECT_EQ(control.channel, 16);
    EXPECT_EQ(control.number, 127);
    EXPECT_EQ(control.value, 0);
    EXPECT_EQ(control.seconds, 0.5);
    for (const char* bad : {"0:7=1", "1:128=1", "1:7=128", "1=7:1", "1:7", "a:7=1", "1:7=1@x"})
        EXPECT_FALSE(ParseControlChange(bad, control, error)) << bad;
    // 0.1 s at 48 kHz is frame 4800, the frame at which the render test above expects its first
    // change.
    EXPECT_EQ(SecondsToFrame(0.1, 48000.0), 4800);
}

} // namespace

} // namespace HostTests
