// The MIDI control-change page on a real view under the test display, over settings of its own:
// what building writes (nothing), the "All Parameters " row, Learn, the use-global switch, the
// ranges a row refuses, the min/max texts and a rebuild. Edits go through the widgets as the
// native controls drive them; the last control change is a plain message that notifies at once,
// and once the dialog's timer proxy over it. The input page is captured to
// "MIDICCSettingsPane.png" in the build folder for a person to look at.

#include "Zelvo/Audio/Plugin/GUI/MIDICCSettingsPane.h"
#include "Zelvo/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/DataModel/GUIWidgets/GUIParamTextControl.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"

#include "Support/CocoaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace MIDICCSettingsPaneCocoaTests {

namespace {

using namespace Zelvo::Audio::Plugin;
using Zelvo::DataModel::GUIWidgets::CGUISysParamCheckBox;
using Zelvo::DataModel::GUIWidgets::CGUISysParamTextEditBox;
using Zelvo::DataModel::Objects::CCaptureParam;

const int kRows = 3;

// Counts the notifications of an event provider while it lives.
class CNotificationCounter : public Zelvo::Core::ICommand
{
public:
    explicit CNotificationCounter(Zelvo::Core::IEventProvider& event) : event(event) { event.AddListener(this); }
    ~CNotificationCounter() override { event.RemoveListener(this); }
    void Execute() override { ++count; }

    int count = 0;

private:
    Zelvo::Core::IEventProvider& event;
};

// The parameters whose descriptions the page reads.
class CParams : public CMIDICCSettingsPane::TParams
{
public:
    explicit CParams(int count)
    {
        for (int i = 0; i < count; ++i)
            params.emplace_back(new CCaptureParam());
    }

    int GetCount() const override { return static_cast<int>(params.size()); }
    const CMIDICCSettingsPane::TIConstParam& GetAt(int index) const override { return *params[index]; }
    CMIDICCSettingsPane::TIConstParam& GetAt(int index) override { return *params[index]; }
    CCaptureParam& Param(int index) { return *params[index]; }

private:
    std::vector<std::unique_ptr<CCaptureParam>> params;
};

// What the user's edits look like to the widgets.
void Type(CGUISysParamTextEditBox* box, const char* text)
{
    Zelvo::DataModel::TICaptureValue<const char*>& value = *box->GetTextValue();
    value.BeginCapture();
    value.SetValue(text);
    value.EndCapture();
}

void Click(CGUISysParamCheckBox* box)
{
    [static_cast<NSButton*>(box->GetNativeHandle()) performClick:nil];
}

class MIDICCSettingsPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 680, 540), NSBorderlessWindowMask);
        content = Zelvo::GUI::AdaptNative([window contentView]);
        ASSERT_NE(nullptr, content);
        const char* const names[kRows] = {"Gain", "Pan", "Mute"};
        const char* const units[kRows] = {"dB", "", ""};
        const float ranges[kRows][2] = {{-60.0f, 12.0f}, {-100.0f, 100.0f}, {0.0f, 1.0f}};
        for (int i = 0; i < kRows; ++i)
        {
            Zelvo::DataModel::Objects::CParamInfo& info = params.Param(i).GetParamInfo();
            info.SetName(names[i]);
            info.SetUnit(units[i]);
            info.SetMin(ranges[i][0]);
            info.SetMax(ranges[i][1]);
            IMIDICCSetting& setting = settings.GetAt(i);
            setting.SetChannel(i + 1);
            setting.SetNumber(10 + i);
            setting.SetCurve(kLinearMIDICCCurve);
            setting.SetMin(ranges[i][0]);
            setting.SetMax(ranges[i][1]);
            changes.emplace_back(new CNotificationCounter(setting.GetChangedEvent()));
        }
    }

    void TearDown() override
    {
        pane.reset();
        [window orderOut:nil];
        [window close];
        [window release];
    }

    // The page as the dialog makes it: flavour set first, sized, then its view created.
    void Build(bool output, TSettingSwitchValue* useGlobal = nullptr, IConstMIDICCMessage* lastMessage = nullptr)
    {
        pane.reset(new CMIDICCSettingsPane(lastMessage != nullptr ? *lastMessage : message, params, settings, useGlobal));
        pane->SetOutput(output);
        pane->SetSize(Zelvo::Core::C2DPoint(665, 510));
        ASSERT_TRUE(pane->CreateInNativeView(*content));
        ASSERT_EQ(kRows, pane->GetRowCount());
    }

    int Changes() const
    {
        int count = 0;
        for (const auto& counter : changes)
            count += counter->count;
        return count;
    }

    // The texts of the page's labels, top of the tree first.
    std::vector<std::string> Labels()
    {
        std::vector<std::string> texts;
        std::unique_ptr<Zelvo::Containers::I2WaysIterator<Zelvo::GUI::ILightWidget>> children(
            pane->GetBackground().CreateChildrenIterator());
        for (children->GoToFirst(); !children->IsEnd(); children->GoToNext())
            if (auto* label = dynamic_cast<Zelvo::GUI::LightWidgets::CTextLightWidget*>(&children->GetCurrent()))
                texts.push_back(label->GetText().GetValue());
        return texts;
    }

    // Every editing widget of the table, the "All Parameters " row's first.
    std::vector<Zelvo::Core::IEnable*> Editors() const
    {
        const CMIDICCSettingsPane::CRowWidgets& master = pane->GetMasterRow();
        std::vector<Zelvo::Core::IEnable*> editors = {master.channel, master.enabled, master.response};
        for (int i = 0; i < pane->GetRowCount(); ++i)
        {
            const CMIDICCSettingsPane::CRowWidgets row = pane->GetRow(i);
            editors.insert(editors.end(), {row.channel, row.number, row.enabled, row.learn, row.response, row.min, row.max});
        }
        return editors;
    }

    NSWindow* window = nil;
    Zelvo::GUI::IWidget* content = nullptr;
    CMIDICCMessage message;
    CParams params{kRows};
    Zelvo::CoreUtilities::TCollection<CMIDICCSetting, IMIDICCSetting> settings{kRows, nullptr};
    std::vector<std::unique_ptr<CNotificationCounter>> changes;
    TSettingSwitchValue useGlobal{false};
    std::unique_ptr<CMIDICCSettingsPane> pane;
};

TEST_F(MIDICCSettingsPane, BuildingWritesNothingAndTheFlavourSetsTheChannelRange)
{
    const struct
    {
        bool output;
        const char* header;
        const char* masterChannel;
    } cases[] = {{false, "(0-16)", "0"}, {true, "(1-16)", "1"}};
    for (const auto& c : cases)
    {
        Build(c.output);
        EXPECT_EQ(0, Changes()) << "opening the page writes nothing into the settings";
        const std::vector<std::string> labels = Labels();
        for (const char* header : {"Parameter Name", "Channel", c.header, "CC", "(0-127)", "Enable", "MIDI", "Response",
                                   "Min", "Max", "All Parameters ", "Gain", "Pan", "Mute"})
            EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), header)) << header;
        EXPECT_EQ(labels.end(), std::find(labels.begin(), labels.end(), "Use global setting"))
            << "the global settings have no switch";

        const CMIDICCSettingsPane::CRowWidgets& master = pane->GetMasterRow();
        EXPECT_STREQ(c.masterChannel, master.channel->GetTextValue()->GetValue()) << "the master starts at the lowest channel";
        EXPECT_FALSE(master.enabled->IsChecked());
        EXPECT_EQ(kLinearMIDICCCurve, [static_cast<NSPopUpButton*>(master.response->GetNativeHandle()) indexOfSelectedItem]);
        const CMIDICCSettingsPane::CRowWidgets row = pane->GetRow(1);
        EXPECT_STREQ("2", row.channel->GetTextValue()->GetValue());
        EXPECT_STREQ("11", row.number->GetTextValue()->GetValue());
        EXPECT_EQ(13, row.response->GetItemCount());
        EXPECT_EQ(0, Changes());
    }
}

TEST_F(MIDICCSettingsPane, TheAllParametersRowWritesEveryRowAndNeverFollowsThem)
{
    Build(false);
    const CMIDICCSettingsPane::CRowWidgets& master = pane->GetMasterRow();
    Click(master.enabled);
    for (int i = 0; i < kRows; ++i)
        EXPECT_TRUE(settings.GetAt(i).IsEnabled()) << i;
    Click(master.enabled);
    for (int i = 0; i < kRows; ++i)
    {
        EXPECT_FALSE(settings.GetAt(i).IsEnabled()) << i;
        EXPECT_FALSE(pane->GetRow(i).enabled->IsChecked()) << "the row's box follows: " << i;
    }

    Type(master.channel, "3");
    master.response->OnItemSelected(2);
    for (int i = 0; i < kRows; ++i)
    {
        EXPECT_EQ(3, settings.GetAt(i).GetChannel()) << i;
        EXPECT_STREQ("3", pane->GetRow(i).channel->GetTextValue()->GetValue()) << i;
        EXPECT_EQ(2, settings.GetAt(i).GetCurve()) << i;
        EXPECT_EQ(10 + i, settings.GetAt(i).GetNumber()) << "the controller numbers stay: " << i;
    }

    Type(pane->GetRow(0).channel, "9");
    EXPECT_EQ(9, settings.GetAt(0).GetChannel());
    EXPECT_STREQ("3", master.channel->GetTextValue()->GetValue()) << "editing a row leaves the master row";
    EXPECT_EQ(3, settings.GetAt(1).GetChannel());
}

TEST_F(MIDICCSettingsPane, LearnCopiesTheLastMessageAtOnceAndOneRowLearnsAtATime)
{
    message.SetMessage(5, 20, 64, false);
    Build(false);
    EXPECT_EQ(0, Changes()) << "nothing learns before Learn is switched on";

    Click(pane->GetRow(0).learn);
    EXPECT_EQ(5, settings.GetAt(0).GetChannel()) << "copied at once, before any new control change";
    EXPECT_EQ(20, settings.GetAt(0).GetNumber());
    message.SetMessage(6, 21, 0, false);
    EXPECT_EQ(6, settings.GetAt(0).GetChannel()) << "and again at every new one";
    EXPECT_EQ(21, settings.GetAt(0).GetNumber());

    Click(pane->GetRow(1).learn);
    EXPECT_FALSE(pane->GetRow(0).learn->IsChecked()) << "row 2 learning switches row 1 off";
    EXPECT_TRUE(pane->GetRow(1).learn->IsChecked());
    EXPECT_EQ(6, settings.GetAt(1).GetChannel());
    EXPECT_EQ(21, settings.GetAt(1).GetNumber());
    message.SetMessage(7, 30, 0, false);
    EXPECT_EQ(7, settings.GetAt(1).GetChannel());
    EXPECT_EQ(30, settings.GetAt(1).GetNumber());
    EXPECT_EQ(6, settings.GetAt(0).GetChannel()) << "row 1 learns no more";
    EXPECT_EQ(21, settings.GetAt(0).GetNumber());
    EXPECT_EQ(3, settings.GetAt(2).GetChannel()) << "a row that never learnt is left alone";

    Click(pane->GetRow(1).learn);
    message.SetMessage(8, 31, 0, false);
    EXPECT_EQ(7, settings.GetAt(1).GetChannel()) << "switched off, the row keeps what it learnt";
}

TEST_F(MIDICCSettingsPane, LearnFollowsTheMessagesTheDialogsTimerProxyBrings)
{
    message.SetMessage(5, 20, 64, false);
    CConstMIDICCMessageTimerProxy proxy(message, &content->GetTimerProvider());
    Build(false, nullptr, &proxy);
    Click(pane->GetRow(2).learn);
    EXPECT_EQ(5, settings.GetAt(2).GetChannel()) << "the proxy reads the message itself";
    message.SetMessage(11, 77, 0, false);
    EXPECT_EQ(5, settings.GetAt(2).GetChannel()) << "news arrive on the proxy's tick";
    EXPECT_TRUE(CocoaTest::RunUntil([this] { return settings.GetAt(2).GetNumber() == 77; }));
    EXPECT_EQ(11, settings.GetAt(2).GetChannel());
    pane.reset();
}

TEST_F(MIDICCSettingsPane, ARowRefusesChannelsAndNumbersOutsideItsRange)
{
    const struct
    {
        bool output;
        const char* channel;
        int storedChannel;
        const char* number;
        int storedNumber;
    } cases[] = {
        {false, "17", 1, "200", 10}, {false, "-1", 1, "-1", 10}, {true, "0", 1, "128", 10},
        {false, "0", 0, "0", 0},     {true, "16", 16, "127", 127},
    };
    for (const auto& c : cases)
    {
        settings.GetAt(0).SetChannel(1);
        settings.GetAt(0).SetNumber(10);
        Build(c.output);
        const CMIDICCSettingsPane::CRowWidgets row = pane->GetRow(0);
        Type(row.channel, c.channel);
        Type(row.number, c.number);
        EXPECT_EQ(c.storedChannel, settings.GetAt(0).GetChannel()) << c.output << " " << c.channel;
        EXPECT_EQ(c.storedNumber, settings.GetAt(0).GetNumber()) << c.output << " " << c.number;
        EXPECT_EQ(std::to_string(c.storedChannel), row.channel->GetTextValue()->GetValue()) << "the field shows the setting";
        EXPECT_EQ(std::to_string(c.storedNumber), row.number->GetTextValue()->GetValue());
    }
}

// Before the plug-in has received a control change the message holds channel 0 and controller 0:
// Learn switched on, off, and over to another row takes neither, on either page, and the first
// control change that comes goes to the row learning then.
TEST_F(MIDICCSettingsPane, LearnBeforeAnyControlChangeKeepsTheRowsAndTakesTheFirstThatComes)
{
    for (bool output : {false, true})
    {
        SCOPED_TRACE(output ? "output" : "input");
        CMIDICCMessage none;
        for (int i = 0; i < kRows; ++i)
        {
            settings.GetAt(i).SetChannel(i + 1);
            settings.GetAt(i).SetNumber(10 + i);
        }
        const int changesBefore = Changes();
        Build(output, nullptr, &none);
        const CMIDICCSettingsPane::CRowWidgets first = pane->GetRow(0);
        const CMIDICCSettingsPane::CRowWidgets second = pane->GetRow(1);
        Click(first.learn);
        EXPECT_TRUE(first.learn->IsChecked());
        Click(first.learn);
        EXPECT_FALSE(first.learn->IsChecked());
        Click(first.learn);
        Click(second.learn);
        EXPECT_FALSE(first.learn->IsChecked()) << "learning moved to the second row";
        EXPECT_EQ(0, Changes() - changesBefore) << "Learn wrote into a setting with nothing received";
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(i + 1, settings.GetAt(i).GetChannel()) << i;
            EXPECT_EQ(10 + i, settings.GetAt(i).GetNumber()) << i;
            EXPECT_EQ(std::to_string(i + 1), pane->GetRow(i).channel->GetTextValue()->GetValue()) << "the field shows it";
            EXPECT_EQ(std::to_string(10 + i), pane->GetRow(i).number->GetTextValue()->GetValue());
        }

        none.SetMessage(4, 40, 1, false);
        EXPECT_EQ(4, settings.GetAt(1).GetChannel());
        EXPECT_EQ(40, settings.GetAt(1).GetNumber());
        EXPECT_STREQ("40", second.number->GetTextValue()->GetValue());
        EXPECT_EQ(1, settings.GetAt(0).GetChannel()) << "the row that stopped learning is left alone";
        EXPECT_EQ(10, settings.GetAt(0).GetNumber());
        pane.reset();
    }
}

TEST_F(MIDICCSettingsPane, UseGlobalGreysEveryEditorWithoutChangingAValue)
{
    // The message row 1 already has: a learn there writes nothing either.
    message.SetMessage(1, 10, 0, false);
    useGlobal.SetValue(true);
    Build(false, &useGlobal);
    const std::vector<Zelvo::Core::IEnable*> editors = Editors();
    ASSERT_EQ(3u + 7u * kRows, editors.size());
    for (size_t i = 0; i < editors.size(); ++i)
        EXPECT_FALSE(editors[i]->IsEnabled()) << "greyed before the page is first drawn: " << i;
    CGUISysParamCheckBox* switchBox = pane->GetSwitch().GetCheckBox();
    EXPECT_TRUE(switchBox->IsEnabled());
    EXPECT_TRUE(switchBox->IsChecked());
    const std::vector<std::string> labels = Labels();
    EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), "Use global setting"));

    Click(switchBox);
    EXPECT_FALSE(useGlobal.GetValue());
    for (size_t i = 0; i < editors.size(); ++i)
        EXPECT_TRUE(editors[i]->IsEnabled()) << i;
    Click(pane->GetRow(0).learn);
    Click(switchBox);
    EXPECT_TRUE(useGlobal.GetValue());
    for (size_t i = 0; i < editors.size(); ++i)
        EXPECT_FALSE(editors[i]->IsEnabled()) << i;
    EXPECT_TRUE(pane->GetRow(0).learn->IsChecked()) << "the switch does not end a learn";
    message.SetMessage(2, 10, 0, false);
    EXPECT_EQ(2, settings.GetAt(0).GetChannel());
    EXPECT_EQ(1, Changes()) << "only the learn wrote";
}

TEST_F(MIDICCSettingsPane, MinAndMaxShowTheParametersOwnTextWithItsUnitWhenItHasOne)
{
    Build(false);
    const std::string gainMin = pane->GetRow(0).min->GetViewer().GetValue();
    const std::string panMax = pane->GetRow(1).max->GetViewer().GetValue();
    EXPECT_EQ(" dB", gainMin.substr(gainMin.size() - 3)) << gainMin;
    EXPECT_NE(' ', panMax.back()) << "no unit, no blank: " << panMax;
    EXPECT_EQ(70, static_cast<int>(pane->GetRow(0).min->GetSize().x));
    EXPECT_EQ(0, Changes());
}

TEST_F(MIDICCSettingsPane, ARebuiltPageStartsFromTheCurrentSettingsWithLearnOffAndTheMasterAtItsStart)
{
    Build(true);
    Type(pane->GetMasterRow().channel, "12");
    Click(pane->GetRow(0).learn);
    pane->DestroyNative();
    EXPECT_EQ(0, pane->GetRowCount()) << "the content goes with the view";
    ASSERT_TRUE(pane->CreateInNativeView(*content));
    ASSERT_EQ(kRows, pane->GetRowCount());
    EXPECT_STREQ("1", pane->GetMasterRow().channel->GetTextValue()->GetValue());
    EXPECT_STREQ("12", pane->GetRow(2).channel->GetTextValue()->GetValue());
    for (int i = 0; i < kRows; ++i)
        EXPECT_FALSE(pane->GetRow(i).learn->IsChecked()) << i;
    message.SetMessage(9, 90, 0, false);
    EXPECT_EQ(12, settings.GetAt(0).GetChannel()) << "no learn survives the rebuild";
}

TEST_F(MIDICCSettingsPane, OnlyTheRowsBothListsHaveAreShownAndTheInputPageIsCaptured)
{
    Zelvo::CoreUtilities::TCollection<CMIDICCSetting, IMIDICCSetting> two{2, nullptr};
    pane.reset(new CMIDICCSettingsPane(message, params, two, nullptr));
    pane->SetSize(Zelvo::Core::C2DPoint(665, 510));
    ASSERT_TRUE(pane->CreateInNativeView(*content));
    EXPECT_EQ(2, pane->GetRowCount());
    Click(pane->GetMasterRow().enabled);
    EXPECT_TRUE(two.GetAt(0).IsEnabled());
    EXPECT_TRUE(two.GetAt(1).IsEnabled());

    pane.reset();
    Build(false);
    [[window contentView] display];
    NSBitmapImageRep* image = CocoaTest::CaptureView(static_cast<NSView*>(pane->GetNativeHandle()));
    EXPECT_TRUE(CocoaTest::WriteStackedPNG({image}, "MIDICCSettingsPane.png"));
}

} // namespace

} // namespace MIDICCSettingsPaneCocoaTests
