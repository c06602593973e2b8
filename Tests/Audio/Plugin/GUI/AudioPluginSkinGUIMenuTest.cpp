// What the editor's main-menu items do, without a window: preset files, factory presets, the about
// box and the documents and web pages the desktop opens.

#include "Audio/Plugin/GUI/MenuTestSupport.h"
#include "Support/FailingWrites.h"
#include "Support/UnwrittenFifo.h"

#include "Zelvo/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace AudioPluginSkinGUIMenuTests {

using namespace MenuTest;
using Zelvo::Audio::Plugin::CGUIConnections;
using Zelvo::Serialization::IReadDataStream;
using Zelvo::Serialization::IWriteDataStream;

namespace {

typedef std::vector<std::string> CLines;

const char* const kInvalidPresetBox = "error: Load Preset Error|Could not load preset file. Invalid preset file.";
// A preset of another product is sound: its box gives the reason alone.
const char* const kOthersPresetBox = "error: Load Preset Error|Could not load preset file.";

// The one box of a refused preset file: the message, then the file and why it was refused (the
// reason holds reasonPart; none when reasonPart is null).
void ExpectInvalidPresetBox(const CLines& boxes, const std::string& path, const char* reasonPart)
{
    ASSERT_EQ(1u, boxes.size());
    const std::string& box = boxes[0];
    if (reasonPart == nullptr)
    {
        EXPECT_EQ(kInvalidPresetBox, box);
        return;
    }
    const std::string head = std::string(kInvalidPresetBox) + "\n\n\"" + path + "\": ";
    EXPECT_EQ(head, box.substr(0, head.size())) << box;
    EXPECT_NE(std::string::npos, box.find(reasonPart, head.size())) << box.substr(head.size());
}

// The box of a preset that was not saved: the message, then the file and why.
std::string SavePresetBox(const std::string& path, const std::string& reason)
{
    return "error: Save Preset Error|Could not save preset file.\n\n\"" + path + "\": " + reason + ".";
}

class PresetFiles : public ::testing::Test
{
protected:
    PresetFiles()
    {
        editor.History().Clear();
        editor.History().UpdateState();
    }

    std::string Path(const std::string& name) const { return editor.folders.folder / name; }

    CEditorInstance editor;
    CScriptedUser user;
};

TEST_F(PresetFiles, ASavedPresetLoadsBackAsOneUndoStep)
{
    editor.SetValue(0, 7.0f);
    editor.SetValue(2, -2.0f);
    editor.instance->SetProgramName("Mine");
    const std::string saved = editor.StateText();

    user.Answer(Path("mine").c_str());
    editor.gui->SavePresetFile();
    EXPECT_EQ(CLines{"Save Preset As"}, user.DialogTitles());
    Zelvo::Serialization::CXmlDataObject file("x", Zelvo::Serialization::kXmlElements);
    ASSERT_TRUE(file.Load(Path("mine.preset").c_str())) << "a name without a dot gains the extension";
    EXPECT_STREQ("Preset", file.GetRootName());
    char* product = nullptr;
    ASSERT_TRUE(file.ReadString("product", product)) << "the preset names the product that saved it";
    EXPECT_STREQ(Zelvo::DataModel::Objects::ProductTexts::MonoName(), product);
    delete[] product;

    editor.SetValue(0, 1.0f);
    editor.instance->SetProgramName("Other");
    editor.History().UpdateState();
    const std::string before = editor.StateText();

    user.Answer(Path("mine.preset").c_str());
    editor.gui->LoadPresetFile();
    EXPECT_EQ(CLines{"Load Preset"}, user.DialogTitles());
    EXPECT_EQ(saved, editor.StateText());
    EXPECT_EQ(CLines{}, user.Boxes());
    EXPECT_EQ(1, editor.UndoSteps());
    editor.History().Undo();
    EXPECT_EQ(before, editor.StateText());
}

// Where the preset panels open: where the last preset was taken from or put, else the presets
// folder beside the user's global settings, made for the purpose.
TEST_F(PresetFiles, ThePanelsOpenWhereTheLastPresetWasElseInTheUsersPresetsFolder)
{
    const std::string presets = editor.folders.user + "/Presets";
    const std::string mine = Path("mine") + "/";
    std::filesystem::create_directories(mine);
    PluginTest::WriteFile(mine + "warm.preset", editor.StateText());
    const struct
    {
        const char* step;
        bool save;
        std::string answer; // "" cancels
        std::string folder; // where the panel opened
    } steps[] = {
        {"nothing taken yet", false, "", presets},
        {"a save", true, Path("bright"), presets},
        {"a load after it", false, "", Path("")},
        {"a load of another folder's preset", false, mine + "warm.preset", Path("")},
        {"a save after it", true, "", mine},
    };
    const auto run = [&](bool save, const std::string& answer, const std::string& folder) {
        user.Answer(answer.empty() ? nullptr : answer.c_str());
        if (save)
            editor.gui->SavePresetFile();
        else
            editor.gui->LoadPresetFile();
        const std::vector<Zelvo::GUI::Dialogs::CFileDialogRun> runs = Zelvo::GUI::Dialogs::TakeFileDialogRuns();
        ASSERT_EQ(1u, runs.size());
        EXPECT_EQ(folder, runs[0].initialFolder.GetString()) << runs[0].title.GetString();
        EXPECT_STREQ("", runs[0].initialPath.GetString()) << "no name proposed";
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        run(step.save, step.answer, step.folder);
    }
    EXPECT_TRUE(std::filesystem::is_directory(presets));
    // A folder that is gone leads back to the presets folder.
    std::filesystem::remove_all(mine);
    run(false, "", presets);
    EXPECT_EQ(CLines{}, user.Boxes());
}

TEST_F(PresetFiles, WhatIsNotAPresetIsRefusedAndChangesNothing)
{
    editor.SetValue(1, 4.0f);
    editor.History().UpdateState();
    const std::string before = editor.StateText();
    const struct
    {
        const char* name;
        const char* content; // null: no such file
        const char* reason;  // a part of what the box says of the file
    } cases[] = {
        {"text.preset", "this is not XML", "holds no element"},
        {"empty.preset", "", "holds no element"},
        {"cut.preset", "<Preset><progName>Cut</progName><inputParams><param1>9", "line 1"},
        {"bank.preset",
         "<FactoryBank><progName>Bank</progName><inputParams><param1>9</param1></inputParams>"
         "</FactoryBank>",
         "holds a \"FactoryBank\" document, not a preset"},
        {"lower.preset", "<preset><progName>Lower</progName></preset>", "holds a \"preset\" document"},
        {"missing.preset", nullptr, "No such file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.content != nullptr)
            PluginTest::WriteFile(Path(c.name), c.content);
        user.Answer(Path(c.name).c_str());
        editor.gui->LoadPresetFile();
        ExpectInvalidPresetBox(user.Boxes(), Path(c.name), c.reason);
        EXPECT_EQ(before, editor.StateText());
        EXPECT_EQ(0, editor.UndoSteps());
    }
}

// The state sets the parameters by position: a preset of another product would give each of this
// one's parameters a value meant for another. It is refused, with what tells it apart.
TEST_F(PresetFiles, APresetOfAnotherProductIsRefusedWithItsReasonAndChangesNothing)
{
    editor.SetValue(1, 4.0f);
    editor.History().UpdateState();
    const std::string before = editor.StateText();
    const struct
    {
        const char* name;
        const char* content;
        const char* reason;
    } cases[] = {
        {"dual.preset",
         "<Preset><product>Halvard's Tessel Mixer (Dual)</product><progName>Dual</progName>"
         "<inputParams><paramCount>3</paramCount><param0>9</param0></inputParams></Preset>",
         "it was saved by Halvard's Tessel Mixer (Dual), and this is Halvard's Tessel Mixer (Mono)."},
        {"older.preset",
         "<Preset><progName>Older</progName><bypass>1</bypass>"
         "<inputParams><paramCount>92</paramCount><param0>9</param0></inputParams></Preset>",
         "it was saved by another plug-in: it holds 92 parameters and this plug-in has 3."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PluginTest::WriteFile(Path(c.name), c.content);
        user.Answer(Path(c.name).c_str());
        editor.gui->LoadPresetFile();
        EXPECT_EQ(CLines{std::string(kOthersPresetBox) + "\n\n\"" + Path(c.name) + "\": " + c.reason}, user.Boxes());
        EXPECT_EQ(before, editor.StateText());
        EXPECT_EQ(0, editor.UndoSteps());
    }
}

// A name with bytes that are not UTF-8 loads with U+FFFD in their place; the preset is saved again
// as any other. Each preset sets a value of its own, so that each load is an undo step (a name
// alone is none).
TEST_F(PresetFiles, APresetNamedWithBytesThatAreNotUtf8LoadsWithReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD";
    const struct
    {
        const char* name;
        const char* progName;
        std::string shown;
        const char* value;
    } cases[] = {
        {"latin.preset", "Caf\xE9 Split", "Caf" + r + " Split", "6"},
        {"cut.preset", "Split\xC3", "Split" + r, "7"},
        {"bom.preset", "\xFF\xFE", r + r, "5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.History().Clear();
        editor.History().UpdateState();
        PluginTest::WriteFile(Path(c.name), std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset>\n"
                                                        "    <version>2</version>\n    <progName>")
                                                + c.progName + "</progName>\n    <inputParams>\n"
                                                  "        <paramCount>3</paramCount>\n        <param0>"
                                                + c.value + "</param0>\n    </inputParams>\n</Preset>\n");
        user.Answer(Path(c.name).c_str());
        editor.gui->LoadPresetFile();
        EXPECT_EQ(CLines{}, user.Boxes());
        EXPECT_EQ(c.shown, editor.instance->GetProgramName());
        EXPECT_FLOAT_EQ(std::stof(c.value), editor.Value(0));
        EXPECT_EQ(1, editor.UndoSteps());

        user.Answer(Path("again.preset").c_str());
        editor.gui->SavePresetFile();
        EXPECT_EQ(CLines{}, user.Boxes());
        EXPECT_NE(std::string::npos, PluginTest::ReadFile(Path("again.preset")).find("<progName>" + c.shown + "</progName>"));
    }
}

// A named pipe chosen in the dialogs is refused at once, for loading and for saving, and stays as
// it was; nobody ever opens its other end.
TEST_F(PresetFiles, ANamedPipeIsRefusedAtOnceForLoadingAndForSaving)
{
    const std::string before = editor.StateText();
    const Support::CUnwrittenFifo pipe(Path("pipe.preset"));
    ASSERT_TRUE(pipe.IsMade());
    user.Answer(pipe.Path().c_str());
    EXPECT_TRUE(pipe.EndsUnaided([&] { editor.gui->LoadPresetFile(); })) << "waited for a writer";
    ExpectInvalidPresetBox(user.Boxes(), pipe.Path(), "the file is a named pipe, not a regular file");
    EXPECT_EQ(before, editor.StateText());
    EXPECT_EQ(0, editor.UndoSteps());

    user.Answer(pipe.Path().c_str());
    EXPECT_TRUE(pipe.EndsUnaided([&] { editor.gui->SavePresetFile(); })) << "waited for a reader";
    EXPECT_EQ(CLines{SavePresetBox(pipe.Path(), "the file is a named pipe, not a regular file")}, user.Boxes());
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
}

TEST_F(PresetFiles, CancelledDialogsDoNothingAndAFailedSaveIsReported)
{
    const std::string before = editor.StateText();
    user.Answer(nullptr);
    editor.gui->SavePresetFile();
    user.Answer(nullptr);
    editor.gui->LoadPresetFile();
    EXPECT_EQ(CLines({"Save Preset As", "Load Preset"}), user.DialogTitles());
    EXPECT_EQ(CLines{}, user.Boxes());
    EXPECT_EQ(before, editor.StateText());
    EXPECT_EQ(0, editor.UndoSteps());

    user.Answer(Path("no such folder/mine.preset").c_str());
    editor.gui->SavePresetFile();
    EXPECT_EQ(CLines{SavePresetBox(Path("no such folder/mine.preset"), "no temporary file can be made in "
                                                                         + Path("no such folder")
                                                                         + ": No such file or directory")},
              user.Boxes());
}

// However saving over a preset fails (a read-only file, also for root; a write refused; the
// process killed at its first write; a full disk), the old preset stays byte for byte, and the
// box says which file and why.
TEST_F(PresetFiles, ASaveThatFailsLeavesTheOldPresetByteForByteAndTheBoxSaysWhy)
{
    const std::string path = Path("mine.preset");
    user.Answer(path.c_str());
    editor.gui->SavePresetFile();
    const std::string old = PluginTest::ReadFile(path);
    ASSERT_NE(std::string::npos, old.find("<Preset>"));
    editor.SetValue(0, 7.0f);
    const auto save = [&] {
        user.Answer(path.c_str());
        editor.gui->SavePresetFile();
        for (const std::string& box : user.Boxes())
            std::fputs(box.c_str(), stderr);
        return 0;
    };

    const struct
    {
        const char* what;
        rlim_t limit;
        bool killed;
        std::string said;
    } cases[] = {
        {"a write that fails", 100, false, SavePresetBox(path, "File too large")},
        {"killed at its first write", 0, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Support::SChildRun run = Support::RunWithFileSizeLimit(c.limit, c.killed, save);
        EXPECT_EQ(c.killed ? SIGXFSZ : 0, run.signal);
        if (c.killed)
        {
            EXPECT_EQ("", run.errors);
        }
        else
        {
            EXPECT_NE(std::string::npos, run.errors.find(c.said)) << run.errors;
        }
        EXPECT_EQ(old, PluginTest::ReadFile(path));
    }

    chmod(path.c_str(), 0444);
    user.Answer(path.c_str());
    editor.gui->SavePresetFile();
    EXPECT_EQ(CLines{SavePresetBox(path, "the file is not writable for you, so it is not replaced")}, user.Boxes());
    EXPECT_EQ(old, PluginTest::ReadFile(path));

    const std::string disk = Path("disk");
    std::filesystem::create_directory(disk);
    const Support::CSmallDisk small(disk, 64);
    if (!small.IsMounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    PluginTest::WriteFile(disk + "/mine.preset", old);
    ASSERT_TRUE(small.Fill());
    user.Answer((disk + "/mine.preset").c_str());
    editor.gui->SavePresetFile();
    EXPECT_EQ(CLines{SavePresetBox(disk + "/mine.preset", "No space left on device")}, user.Boxes());
    EXPECT_EQ(old, PluginTest::ReadFile(disk + "/mine.preset"));
}

// Reads "value" and then gives up, as a reader that meets a broken entry half-way does.
class CHalfReader : public Zelvo::Serialization::ISerializable
{
public:
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("value", value); }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        stream.ReadInt("value", value);
        return false;
    }

    int value = 1;
};

TEST(PresetFileReader, AStateThatFailsHalfWayIsPutBack)
{
    PluginTest::CTemporaryFolder folder;
    CScriptedUser user;
    CHalfReader state;
    CGUIConnections::CEntries entries;
    entries.pluginState = &state;
    CLooseEditor editor(entries);

    PluginTest::WriteFile(folder / "half.preset", "<Preset><value>7</value></Preset>");
    user.Answer((folder / "half.preset").c_str());
    editor.gui.LoadPresetFile();
    EXPECT_EQ(1, state.value);
    ExpectInvalidPresetBox(user.Boxes(), folder / "half.preset", nullptr);
}

TEST(FactoryPresets, APresetOfTheBankAppliesAsOneUndoStep)
{
    CEditorInstance editor;
    editor.History().Clear();
    editor.History().UpdateState();
    const std::string before = editor.StateText();

    for (int index : {-1, 2})
        editor.gui->LoadFactoryPreset(index);
    EXPECT_EQ(before, editor.StateText()) << "indexes outside the bank do nothing";
    EXPECT_EQ(0, editor.UndoSteps());

    editor.gui->LoadFactoryPreset(1);
    EXPECT_STREQ("Loud", editor.instance->GetProgramName());
    EXPECT_FLOAT_EQ(18.0f, editor.Value(1));
    EXPECT_EQ(1, editor.UndoSteps());
}

// A bank copied from another product: its presets are refused with the reason, set nothing and add
// no undo step.
TEST(FactoryPresets, APresetOfAnotherProductIsRefusedWithItsReason)
{
    CScriptedUser user;
    CEditorInstance editor("<Presets><PresetCount>2</PresetCount>"
                           "<Preset0><product>Halvard's Tessel Mixer (Stereo)</product><progName>Wide</progName>"
                           "<inputParams><paramCount>66</paramCount><param0>9</param0></inputParams></Preset0>"
                           "<Preset1><progName>Narrow</progName>"
                           "<inputParams><paramCount>66</paramCount><param0>9</param0></inputParams></Preset1>"
                           "</Presets>");
    editor.History().Clear();
    editor.History().UpdateState();
    const std::string before = editor.StateText();
    const char* const boxes[] = {
        "error: Load Preset Error|Could not load the factory preset \"Wide\": it was saved by Halvard's Tessel Mixer "
        "(Stereo), and this is Halvard's Tessel Mixer (Mono).",
        "error: Load Preset Error|Could not load the factory preset \"Narrow\": it was saved by another plug-in: it "
        "holds 66 parameters and this plug-in has 3.",
    };
    for (int index = 0; index < 2; ++index)
    {
        SCOPED_TRACE(index);
        editor.gui->LoadFactoryPreset(index);
        EXPECT_EQ(CLines{boxes[index]}, user.Boxes());
        EXPECT_EQ(before, editor.StateText());
        EXPECT_EQ(0, editor.UndoSteps());
    }
}

TEST(AboutBox, TellsTheProductTheMakerAndTheSkin)
{
    CScriptedUser user;
    CEditorInstance editor;
    auto& skin = editor.gui->GetSkinWindow();
    skin.SetEngineVersion("1.8");
    editor.gui->BuildAboutText();
    skin.SetName("Night");
    skin.SetAuthor("Ana Berg");
    skin.SetComment("Dark & quiet");
    editor.gui->BuildAboutText();

    // Another product, whose notice does not name itself and whose description is its web site.
    const Zelvo::DataModel::Objects::CProductInfo probe("Probe", "2.0", "(c) 2011 Someone Else",
                                                        "https://probe.example/");
    CGUIConnections::CEntries entries;
    entries.productInfo = &probe;
    {
        CLooseEditor other(entries);
        other.gui.BuildAboutText();
    }
    CAudioPluginSkinGUI bare;
    bare.BuildAboutText();

    const std::string header = "info: About Halvard's Tessel Mixer (Mono)|Halvard's Tessel Mixer (Mono) (v1.1)\n"
                               "by Halvard Audio (https://www.halvard-audio.example)\n";
    const std::string footer = "\nSkinning engine version: 1.8\n\nCopyright (c) 2011 Halvard Audio. All rights reserved.";
    EXPECT_EQ(CLines({header + footer,
                      header + "\nSkin: Night\nSkin design: Ana Berg\nSkin comment: Dark & quiet" + footer,
                      "info: About Probe|Probe (v2.0)\nby Halvard Audio (https://probe.example)\n"
                      "\nSkinning engine version: \n\nCopyright (c) 2011 Someone Else",
                      "info: About This Plug-in|This Plug-in\nby Halvard Audio (https://www.halvard-audio.example)\n"
                      "\nSkinning engine version: "}),
              user.Boxes());
}

TEST(Openers, WebPagesAndDocumentsReachTheDesktopsOpener)
{
    CScriptedUser user;
    CRecordingOpener opener;
    CEditorInstance editor;
    const struct
    {
        void (CAudioPluginSkinGUI::*open)();
        std::string target;
    } cases[] = {
        {&CAudioPluginSkinGUI::OpenWebsite, "https://www.halvard-audio.example/?plugin"},
        {&CAudioPluginSkinGUI::OpenSkinsPage, "https://www.halvard-audio.example/Skins/?plugin"},
        {&CAudioPluginSkinGUI::OpenManual, editor.folders.data + "/manual.pdf"},
        {&CAudioPluginSkinGUI::OpenLegalInformation, editor.folders.data + "/Legal"},
    };
    for (const auto& c : cases)
    {
        (editor.gui->*c.open)();
        EXPECT_EQ(c.target + "\n", opener.Take(1));
    }
    EXPECT_EQ(CLines{}, user.Boxes());

    // Without data paths there is nothing to open, which is told at once; the web site is the
    // maker's all the same.
    CAudioPluginSkinGUI bare;
    bare.OpenManual();
    bare.OpenLegalInformation();
    EXPECT_EQ(CLines({"error: User Manual Error|Could not open the user manual.",
                      "error: Legal Information Error|Could not open the legal information."}),
              user.Boxes());
    bare.OpenWebsite();
    EXPECT_EQ("https://www.halvard-audio.example/?plugin\n", opener.Take(1));
    EXPECT_EQ(CLines{}, user.Boxes());
}

TEST(Openers, EachFailureIsToldOnceWithWhatAndWhy)
{
    CScriptedUser user;
    CRecordingOpener opener(3);
    CEditorInstance editor;
    const std::string why = ": no program to open it was found (\"" + opener.Program() + "\" ended with status 3).";
    // An editor never opened has nobody to show a box to: the failures are recorded (and written to
    // the standard error stream) as they come from the openers.
    editor.gui->OpenWebsite();
    EXPECT_EQ(CLines{"error: Check for Updates Error|Could not open the web site (https://www.halvard-audio.example/?plugin)" + why},
              user.Boxes(1));
    editor.gui->OpenManual();
    EXPECT_EQ(CLines{"error: User Manual Error|Could not open the user manual (" + editor.folders.data + "/manual.pdf)" + why},
              user.Boxes(1));

    // An opener that cannot even start is told at once.
    const std::string missing = editor.folders.folder / "no-such-opener";
    Zelvo::CoreUtilities::SetSystemOpener(missing.c_str());
    editor.gui->OpenLegalInformation();
    EXPECT_EQ(CLines{"error: Legal Information Error|Could not open the legal information (" + editor.folders.data + "/Legal): \""
                     + missing + "\" is not installed."},
              user.Boxes());
    EXPECT_EQ("https://www.halvard-audio.example/?plugin\n" + editor.folders.data + "/manual.pdf\n", opener.Take(2));
}

} // namespace

} // namespace AudioPluginSkinGUIMenuTests
