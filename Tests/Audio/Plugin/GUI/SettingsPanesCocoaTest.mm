// The "General" and "Automation Output" pages of the settings dialog built into real views on the
// test display: their rows for the preset's and the global settings, the use-global switch
// greying out the editing widgets without changing a value, the "All Parameters " box, a rebuilt
// page and the skin file chooser (scripted answers).

#include "Zelvo/Audio/Plugin/AutomationSetting.h"
#include "Zelvo/Audio/Plugin/GUI/AutomationSettingsPane.h"
#include "Zelvo/Audio/Plugin/GUI/GeneralSettingsPane.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"

#include "GUI/OSX/NativeWidgetsTestSupport.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace SettingsPanesCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using namespace Zelvo::Audio::Plugin;
using Zelvo::DataModel::GUIWidgets::CGUISysParamCheckBox;

// The texts of the labels on a page's background, bottom to top.
std::vector<std::string> LabelsOf(CSettingsPane& pane)
{
    std::vector<std::string> texts;
    std::unique_ptr<Zelvo::Containers::I2WaysIterator<ILightWidget>> children(
        pane.GetBackground().CreateChildrenIterator());
    for (children->GoToFirst(); !children->IsEnd(); children->GoToNext())
        if (auto* label = dynamic_cast<LightWidgets::CTextLightWidget*>(&children->GetCurrent()))
            texts.push_back(label->GetText().GetValue());
    return texts;
}

bool Shows(CSettingsPane& pane, const std::string& text)
{
    for (const std::string& label : LabelsOf(pane))
        if (label == text)
            return true;
    return false;
}

void Press(CGUISysParamCheckBox& box)
{
    [static_cast<NSButton*>(box.GetNativeHandle()) performClick:nil];
}

std::string FieldText(IWidget& field)
{
    return [[static_cast<NSTextField*>(field.GetNativeHandle()) stringValue] UTF8String];
}

// A named output parameter, as the plug-in lists its meters.
class CNamedParam : public Zelvo::DataModel::Objects::CCaptureParam
{
public:
    explicit CNamedParam(const char* name) { GetParamInfo().SetName(name); }
};

// The output parameters a page lists.
class CParamList : public IPluginOutputParams
{
public:
    explicit CParamList(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            params.emplace_back(new CNamedParam(name));
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const IPluginOutputParam& GetAt(int index) const override { return *params[index]; }
    IPluginOutputParam& GetAt(int index) override { return *params[index]; }

private:
    std::vector<std::unique_ptr<CNamedParam>> params;
};

class SettingsPanes : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        [window setContentSize:NSMakeSize(700, 560)];
    }

    void TearDown() override
    {
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(false);
        CWindowFixture::TearDown();
    }

    void Open(CSettingsPane& pane)
    {
        pane.SetSize(C2DPoint(665, 510));
        ASSERT_TRUE(pane.CreateInNativeView(*content));
    }
};

TEST_F(SettingsPanes, GeneralPageOfTheGlobalSettingsShowsTheRefreshRateAndGreysNothing)
{
    Zelvo::DataModel::CCaptureText path;
    path.SetValue("/skins/Blue.xml");
    TRefreshRateValue rate(20.0);
    CGeneralSettingsPane pane(path, nullptr, &rate);
    Open(pane);

    ASSERT_NE(nullptr, pane.GetRefreshRateBox());
    EXPECT_EQ("20", FieldText(*pane.GetRefreshRateBox())) << "no decimals";
    EXPECT_TRUE(Shows(pane, "Output data refresh rate:"));
    EXPECT_TRUE(Shows(pane, "Hz"));
    EXPECT_TRUE(Shows(pane, "Skin file path:"));
    EXPECT_FALSE(Shows(pane, "Use global skin"));
    EXPECT_EQ("/skins/Blue.xml", FieldText(pane.GetSkinPathBox()));
    EXPECT_TRUE(pane.GetSkinPathBox().IsEnabled());
    EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
    EXPECT_STREQ("/skins/Blue.xml", path.GetValue()) << "building writes nothing";
    EXPECT_EQ(20.0, rate.GetValue());
    EXPECT_GT(pane.GetHost().GetSize().y, 0);
}

TEST_F(SettingsPanes, GeneralPageOfAPresetGreysThePathWhileItUsesTheGlobalSkin)
{
    Zelvo::DataModel::CCaptureText path;
    path.SetValue("/skins/Blue.xml");
    TSettingSwitchValue useGlobal(true);
    CGeneralSettingsPane pane(path, &useGlobal, nullptr);
    Open(pane);

    EXPECT_EQ(nullptr, pane.GetRefreshRateBox());
    EXPECT_FALSE(Shows(pane, "Output data refresh rate:"));
    EXPECT_FALSE(Shows(pane, "Hz"));
    ASSERT_FALSE(LabelsOf(pane).empty());
    EXPECT_EQ("Use global skin", LabelsOf(pane).front()) << "the first row";
    CGUISysParamCheckBox& box = *pane.GetSwitch().GetCheckBox();
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FALSE(pane.GetSkinPathBox().IsEnabled());
    EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());

    Press(box);
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_TRUE(pane.GetSkinPathBox().IsEnabled()) << "enabled again at once";
    EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
    Press(box);
    EXPECT_TRUE(useGlobal.GetValue());
    EXPECT_FALSE(pane.GetSkinPathBox().IsEnabled());
    EXPECT_STREQ("/skins/Blue.xml", path.GetValue()) << "the switch never touches the path";
}

// Browse names its panel after the flow and starts where the path leads, else among the skins.
TEST_F(SettingsPanes, BrowseStartsAtTheNearestPlaceOfThePathAndAChoiceReplacesIt)
{
    char folder[] = "/tmp/SettingsPanesXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string existing = std::string(folder) + "/Red.xml";
    std::fclose(std::fopen(existing.c_str(), "w"));
    const std::string skins = "/plug-in data/Skins/";

    Zelvo::DataModel::CCaptureText path;
    CGeneralSettingsPane pane(path, nullptr, nullptr);
    pane.SetSkinsFolder(skins.c_str());
    Open(pane);
    Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
    const std::string missingInFolder = std::string(folder) + "/Gone.xml";
    const std::string folderOfIt = std::string(folder) + "/";
    const struct
    {
        const char* current;
        const char* answer;
        const char* initialPath;
        const char* initialFolder;
        const char* after;
    } cases[] = {
        {"", "/skins/Chosen.xml", "", skins.c_str(), "/skins/Chosen.xml"},
        {"/no/such/Skin.xml", "/skins/Other.xml", "", skins.c_str(), "/skins/Other.xml"},
        {missingInFolder.c_str(), nullptr, "", folderOfIt.c_str(), missingInFolder.c_str()},
        {existing.c_str(), nullptr, existing.c_str(), "", existing.c_str()},
    };
    for (const auto& c : cases)
    {
        path.SetValue(c.current);
        Zelvo::GUI::Dialogs::QueueFileDialogAnswer(c.answer);
        [static_cast<NSButton*>(pane.GetBrowseButton().GetNativeHandle()) performClick:nil];
        const auto runs = Zelvo::GUI::Dialogs::TakeFileDialogRuns();
        ASSERT_EQ(1u, runs.size()) << c.current;
        EXPECT_STREQ("Choose global skin", runs[0].title.GetString());
        EXPECT_STREQ(c.initialPath, runs[0].initialPath.GetString()) << c.current;
        EXPECT_STREQ(c.initialFolder, runs[0].initialFolder.GetString()) << c.current;
        EXPECT_STREQ(c.after, path.GetValue()) << c.current;
        EXPECT_EQ(c.after, FieldText(pane.GetSkinPathBox())) << "the box follows";
    }

    TSettingSwitchValue useGlobal(false);
    CGeneralSettingsPane presetPane(path, &useGlobal, nullptr);
    Open(presetPane);
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);
    [static_cast<NSButton*>(presetPane.GetBrowseButton().GetNativeHandle()) performClick:nil];
    const auto runs = Zelvo::GUI::Dialogs::TakeFileDialogRuns();
    ASSERT_EQ(1u, runs.size());
    EXPECT_STREQ("Choose skin for current preset", runs[0].title.GetString());
    std::remove(existing.c_str());
    rmdir(folder);
}

class AutomationPage : public SettingsPanes
{
protected:
    // Four settings, three parameters: the fourth setting has no row.
    void SetUp() override
    {
        SettingsPanes::SetUp();
        const bool initial[] = {true, false, true, false};
        for (int i = 0; i < 4; ++i)
            settings.GetAt(i).SetEnabled(initial[i]);
    }

    std::vector<bool> Enabled() const
    {
        std::vector<bool> values;
        for (int i = 0; i < settings.GetCount(); ++i)
            values.push_back(settings.GetAt(i).IsEnabled());
        return values;
    }

    std::vector<bool> Checked(CAutomationSettingsPane& pane) const
    {
        std::vector<bool> values;
        for (int i = 0; i < pane.GetRowCount(); ++i)
            values.push_back(pane.GetRowBox(i)->IsChecked());
        return values;
    }

    CAutomationSettings settings{4};
    CParamList outputParams{"Band 1 Level", "Band 2 Level", "Master Level"};
};

TEST_F(AutomationPage, BuildingWritesNothingAndTheMasterBoxSetsAndClearsEveryListedRow)
{
    CAutomationSettingsPane pane(outputParams, settings, nullptr);
    Open(pane);
    ASSERT_EQ(3, pane.GetRowCount());
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), Enabled()) << "building writes nothing";
    EXPECT_EQ((std::vector<bool>{true, false, true}), Checked(pane));
    EXPECT_FALSE(pane.GetMasterBox()->IsChecked()) << "the master does not follow the rows";
    EXPECT_TRUE(Shows(pane, "All Parameters "));
    EXPECT_TRUE(Shows(pane, "Master Level"));
    EXPECT_FALSE(Shows(pane, "Use global setting"));

    Press(*pane.GetMasterBox());
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), Enabled()) << "the unlisted setting stays";
    EXPECT_EQ((std::vector<bool>{true, true, true}), Checked(pane));
    Press(*pane.GetRowBox(1));
    EXPECT_FALSE(settings.GetAt(1).IsEnabled());
    EXPECT_TRUE(pane.GetMasterBox()->IsChecked()) << "a single row leaves the master as it was";
    Press(*pane.GetMasterBox());
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), Enabled());
    EXPECT_EQ((std::vector<bool>{false, false, false}), Checked(pane));
}

TEST_F(AutomationPage, TheUseGlobalSwitchGreysEveryBoxWithoutChangingASetting)
{
    TSettingSwitchValue useGlobal(true);
    CAutomationSettingsPane pane(outputParams, settings, &useGlobal);
    Open(pane);
    ASSERT_TRUE(Shows(pane, "Use global setting"));
    EXPECT_FALSE(pane.GetMasterBox()->IsEnabled());
    for (int i = 0; i < pane.GetRowCount(); ++i)
        EXPECT_FALSE(pane.GetRowBox(i)->IsEnabled()) << i;
    EXPECT_TRUE(pane.GetSwitch().GetCheckBox()->IsEnabled()) << "the switch itself stays usable";

    Press(*pane.GetSwitch().GetCheckBox());
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_TRUE(pane.GetMasterBox()->IsEnabled());
    for (int i = 0; i < pane.GetRowCount(); ++i)
        EXPECT_TRUE(pane.GetRowBox(i)->IsEnabled()) << i;
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), Enabled());
}

TEST_F(AutomationPage, AReopenedPageShowsTheCurrentSettingsAndAClearedMaster)
{
    TSettingSwitchValue useGlobal(false);
    CAutomationSettingsPane pane(outputParams, settings, &useGlobal);
    Open(pane);
    Press(*pane.GetMasterBox());
    EXPECT_EQ(4, pane.GetSwitch().GetBoundCount()) << "the master box and three rows";

    pane.DestroyNative();
    EXPECT_EQ(0, pane.GetRowCount());
    EXPECT_EQ(0, pane.GetSwitch().GetBoundCount());
    EXPECT_TRUE(LabelsOf(pane).empty());
    settings.GetAt(2).SetEnabled(false);

    Open(pane);
    EXPECT_FALSE(pane.GetMasterBox()->IsChecked());
    EXPECT_EQ((std::vector<bool>{true, true, false}), Checked(pane));
    EXPECT_EQ(4, pane.GetSwitch().GetBoundCount()) << "no stale wrapper stays on the switch";
    useGlobal.SetValue(true);
    for (int i = 0; i < pane.GetRowCount(); ++i)
        EXPECT_FALSE(pane.GetRowBox(i)->IsEnabled()) << i;
}

TEST_F(AutomationPage, WithoutRowsThePageShowsTheHeaderAndTheMasterOnly)
{
    CParamList noParams{};
    CAutomationSettingsPane pane(noParams, settings, nullptr);
    Open(pane);
    EXPECT_EQ(0, pane.GetRowCount());
    EXPECT_TRUE(Shows(pane, "Parameter Name"));
    Press(*pane.GetMasterBox());
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), Enabled());
}

} // namespace

} // namespace SettingsPanesCocoaTests
