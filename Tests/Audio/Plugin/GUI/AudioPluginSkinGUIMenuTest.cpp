// What the editor's main-menu items do, without a window: preset files, factory presets, the about
// box and the documents and web pages the desktop opens.

#include "Audio/Plugin/GUI/MenuTestSupport.h"

#include "Zelvo/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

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

TEST_F(PresetFiles, WhatIsNotAPresetIsRefusedAndChangesNothing)
{
    editor.SetValue(1, 4.0f);
    editor.History().UpdateState();
    const std::string before = editor.StateText();
    const struct
    {
        const char* name;
        const char* content; // null: no such file
    } cases[] = {
        {"text.preset", "this is not XML"},
        {"empty.preset", ""},
        {"cut.preset", "<Preset><progName>Cut</progName><inputParams><param1>9"},
        {"bank.preset", "<FactoryBank><progName>Bank</progName><inputParams><param1>9</param1></inputParams>"
                        "</FactoryBank>"},
        {"lower.preset", "<preset><progName>Lower</progName></preset>"},
        {"missing.preset", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.content != nullptr)
            PluginTest::WriteFile(Path(c.name), c.content);
        user.Answer(Path(c.name).c_str());
        editor.gui->LoadPresetFile();
        EXPECT_EQ(CLines{kInvalidPresetBox}, user.Boxes());
        EXPECT_EQ(before, editor.StateText());
        EXPECT_EQ(0, editor.UndoSteps());
    }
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
    EXPECT_EQ(CLines{"error: Save Preset Error|Could not save preset file."}, user.Boxes());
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
    EXPECT_EQ(CLines{kInvalidPresetBox}, user.Boxes());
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
    EXPECT_EQ(CLines({"error: Error|Could not open the user manual.", "error: Error|Could not open the legal information."}),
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
    EXPECT_EQ(CLines{"error: Error|Could not open the web site (https://www.halvard-audio.example/?plugin)" + why},
              user.Boxes(1));
    editor.gui->OpenManual();
    EXPECT_EQ(CLines{"error: Error|Could not open the user manual (" + editor.folders.data + "/manual.pdf)" + why},
              user.Boxes(1));

    // An opener that cannot even start is told at once.
    const std::string missing = editor.folders.folder / "no-such-opener";
    Zelvo::CoreUtilities::SetSystemOpener(missing.c_str());
    editor.gui->OpenLegalInformation();
    EXPECT_EQ(CLines{"error: Error|Could not open the legal information (" + editor.folders.data + "/Legal): \""
                     + missing + "\" is not installed."},
              user.Boxes());
    EXPECT_EQ("https://www.halvard-audio.example/?plugin\n" + editor.folders.data + "/manual.pdf\n", opener.Take(2));
}

} // namespace

} // namespace AudioPluginSkinGUIMenuTests
