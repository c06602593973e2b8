/*
 * Checks an on/off setting: its default, its stored form, the events it raises and how it copies.
 * Streams are in-memory objects, and a recorder joins the names of fired events in order; Take
 * returns them and leaves the record empty for the next step.
 */
#include "Zelvo/Audio/Plugin/AutomationSetting.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace AutomationSettingTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::Serialization::CMemDataObject;

namespace {

TEST(AutomationSetting, ANewSettingIsOnAndWritesVersionOne)
{
    const CAutomationSetting setting;
    EXPECT_TRUE(setting.IsEnabled());
    CMemDataObject stream;
    EXPECT_TRUE(setting.Serialize(stream));
    // Both variables start unlike the expected values, so a read that leaves them untouched fails
    // the test.
    int version = 0;
    bool enabled = false;
    EXPECT_TRUE(stream.ReadInt("version", version));
    EXPECT_TRUE(stream.ReadBool("enabled", enabled));
    EXPECT_EQ(1, version);
    EXPECT_TRUE(enabled);
}

TEST(AutomationSetting, ReadingNotifiesOnlyAChangeEnabledFirst)
{
    CMemDataObject off;
    off.WriteInt("version", 1);
    off.WriteBool("enabled", false);
    CAutomationSetting setting;
    CEventRecorder events;
    events.Listen(setting.GetEnabledEventProvider(), "enabled");
    events.Listen(setting.GetChangedEvent(), "changed");

    EXPECT_TRUE(setting.DeSerialize(off));
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ("enabled changed ", events.Take());
    // The switch is already off, so the same read succeeds without an event.
    EXPECT_TRUE(setting.DeSerialize(off));
    EXPECT_EQ("", events.Take());

    // A missing flag keeps the switch; the read reports it.
    CMemDataObject versionOnly;
    versionOnly.WriteInt("version", 1);
    EXPECT_FALSE(setting.DeSerialize(versionOnly));
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ("", events.Take());
}

TEST(AutomationSetting, CopiesTakeTheFlagWithoutAnyEvent)
{
    CAutomationSetting source;
    source.SetEnabled(false);
    CAutomationSetting assigned;
    CEventRecorder events;
    // Listening starts after SetEnabled, so only the copying below could be recorded.
    events.Listen(source.GetChangedEvent(), "source");
    events.Listen(assigned.GetChangedEvent(), "assigned");

    // The target is still on, so its flag really changes here, yet no event follows.
    assigned = source;
    const CAutomationSetting copy(source);
    // The cast selects construction from the interface instead of the copy constructor.
    const CAutomationSetting fromInterface(static_cast<const IAutomationSetting&>(source));
    EXPECT_FALSE(assigned.IsEnabled());
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_FALSE(fromInterface.IsEnabled());
    EXPECT_EQ("", events.Take());
}

} // namespace

} // namespace AutomationSettingTests
