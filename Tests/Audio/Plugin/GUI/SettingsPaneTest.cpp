// The use-global switch of the settings pages over plain enable flags, without views: what it
// greys out, that it never changes the setting, and that unbinding leaves nothing on the switch.

#include "Zelvo/Audio/Plugin/GUI/SettingsPane.h"
#include "Zelvo/Core/StateFlags.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace SettingsPaneTests {

namespace {

using Zelvo::Audio::Plugin::CUseGlobalSwitch;
using Zelvo::Audio::Plugin::TSettingSwitchValue;

// An editing widget as the switch sees it.
class CEnableFlag : public virtual Zelvo::Core::IEnable
{
public:
    bool IsEnabled() const override { return enabled; }
    // Stores the state and counts the call even when the state stays the same, so a test can see a
    // redundant write. It raises no event on changed.
    void SetEnabled(bool enable) override
    {
        enabled = enable;
        ++writes;
    }
    Zelvo::Core::IEventProvider& GetEnabledEventProvider() override { return changed; }

    bool enabled = true;
    int writes = 0;
    Zelvo::Core::CEventProvider changed;
};

TEST(UseGlobalSwitch, BoundWidgetsAreEnabledExactlyWhileTheValueIsOff)
{
    // Both starting states run through the same steps, so every expectation is written relative to
    // initial. With initial false the widgets start enabled, and writing 1.0f turns the value on
    // and disables them.
    for (bool initial : {false, true})
    {
        TSettingSwitchValue useGlobal(initial);
        CUseGlobalSwitch useGlobalSwitch(&useGlobal);
        ASSERT_TRUE(useGlobalSwitch.Exists());
        ASSERT_NE(nullptr, useGlobalSwitch.GetCheckBox());
        CEnableFlag path, browse;
        useGlobalSwitch.Bind(path);
        useGlobalSwitch.Bind(browse);
        EXPECT_EQ(!initial, path.enabled) << "greyed at once when the page is built with the switch on";
        EXPECT_EQ(!initial, browse.enabled);

        // Through the switch parameter, as the check box writes, and back.
        useGlobalSwitch.GetParameter()->SetValue(initial ? 0.0f : 1.0f);
        EXPECT_EQ(!initial, useGlobal.GetValue());
        EXPECT_EQ(initial, path.enabled);
        EXPECT_EQ(initial, browse.enabled);
        useGlobalSwitch.GetParameter()->SetValue(initial ? 1.0f : 0.0f);
        EXPECT_EQ(initial, useGlobal.GetValue()) << "toggling twice restores the value";
        EXPECT_EQ(!initial, path.enabled);

        // A change made elsewhere is followed as well.
        useGlobal.SetValue(!initial);
        EXPECT_EQ(initial, path.enabled);
    }
}

TEST(UseGlobalSwitch, BindingNeverWritesTheValue)
{
    TSettingSwitchValue useGlobal(true);
    int notifications = 0;
    struct CCount : Zelvo::Core::ICommand
    {
        explicit CCount(int& count) : count(count) {}
        void Execute() override { ++count; }
        int& count;
    } count(notifications);
    useGlobal.GetValueChangedEvent().AddListener(&count);
    {
        // The inner scope destroys the switch before the checks below, so they cover its
        // construction, binding, unbinding and destruction together.
        CUseGlobalSwitch useGlobalSwitch(&useGlobal);
        // Bind takes a reference, so each widget needs a fixed address. When the vector grows, it
        // moves only the pointers.
        std::vector<std::unique_ptr<CEnableFlag>> widgets;
        for (int i = 0; i < 5; ++i)
        {
            widgets.emplace_back(new CEnableFlag);
            useGlobalSwitch.Bind(*widgets.back());
        }
        useGlobalSwitch.UnbindAll();
    }
    EXPECT_TRUE(useGlobal.GetValue());
    EXPECT_EQ(0, notifications);
    // The value was declared before count and outlives it, so the listener is taken off before
    // count is destroyed.
    useGlobal.GetValueChangedEvent().RemoveListener(&count);
}

TEST(UseGlobalSwitch, WithoutAValueNothingIsBoundOrGreyed)
{
    CUseGlobalSwitch useGlobalSwitch(nullptr);
    EXPECT_FALSE(useGlobalSwitch.Exists());
    EXPECT_EQ(nullptr, useGlobalSwitch.GetCheckBox());
    CEnableFlag widget;
    useGlobalSwitch.Bind(widget);
    EXPECT_TRUE(widget.enabled);
    // The enabled flag alone would not show a redundant SetEnabled(true). The count proves the
    // widget was not touched at all.
    EXPECT_EQ(0, widget.writes);
    EXPECT_EQ(0, useGlobalSwitch.GetBoundCount());
}

TEST(UseGlobalSwitch, ARebuiltPageBindsItsNewWidgetsOnceAndTheOldOnesNoMore)
{
    TSettingSwitchValue useGlobal(false);
    CUseGlobalSwitch useGlobalSwitch(&useGlobal);
    CEnableFlag first;
    useGlobalSwitch.Bind(first);
    // Stands for the page being torn down: the switch and its value live on while the bound
    // widgets are dropped.
    useGlobalSwitch.UnbindAll();
    EXPECT_EQ(0, useGlobalSwitch.GetBoundCount());

    std::unique_ptr<CEnableFlag> second(new CEnableFlag);
    useGlobalSwitch.Bind(*second);
    EXPECT_EQ(1, useGlobalSwitch.GetBoundCount());
    // Binding and unbinding may themselves write to a widget, so the count is taken here and only
    // writes after this point matter.
    const int firstWrites = first.writes;
    // Clears whatever Bind wrote, so the 1 expected below is the single write caused by the value
    // change.
    second->writes = 0;
    useGlobal.SetValue(true);
    EXPECT_EQ(firstWrites, first.writes) << "the old page's widget is left alone";
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(1, second->writes);
    EXPECT_FALSE(second->enabled);
    // The switch still works after the rebuilt page's widget went.
    useGlobalSwitch.UnbindAll();
    // The widget is destroyed only after UnbindAll. The value change that follows would otherwise
    // reach a dead object, and the test passes simply by getting through it.
    second.reset();
    useGlobal.SetValue(false);
}

} // namespace

} // namespace SettingsPaneTests
