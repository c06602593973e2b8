#include "Zelvo/Audio/Plugin/SettingCollections.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace SettingCollectionsTests {

using namespace Zelvo::Audio::Plugin;

namespace {

TEST(SettingCollections, CopyMIDICCSettingsCopiesTheCommonPrefixThroughTheSetters)
{
    CMIDICCSettings source(3);
    for (int i = 0; i < 3; ++i)
    {
        source.GetAt(i).SetChannel(i + 1);
        source.GetAt(i).SetNumber(10 + i);
        source.GetAt(i).SetCurve(i);
        source.GetAt(i).SetMin(-1.0f * i);
        source.GetAt(i).SetMax(1.0f * i);
    }
    source.GetAt(1).SetEnabled(true);

    CMIDICCSettings shorter(2);
    shorter.GetAt(0).SetChannel(1);
    shorter.GetAt(0).SetNumber(10);
    shorter.GetAt(0).SetCurve(0);
    CEventRecorder events;
    events.Listen(shorter.GetAt(0).GetChangedEvent(), "first");
    events.Listen(shorter.GetAt(1).GetEnabledEventProvider(), "second-enabled");

    CopyMIDICCSettings(source, shorter);
    EXPECT_EQ(2, shorter.GetCount());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(i + 1, shorter.GetAt(i).GetChannel());
        EXPECT_EQ(10 + i, shorter.GetAt(i).GetNumber());
        EXPECT_EQ(i, shorter.GetAt(i).GetCurve());
        EXPECT_EQ(-1.0f * i, shorter.GetAt(i).GetMin());
        EXPECT_EQ(1.0f * i, shorter.GetAt(i).GetMax());
        EXPECT_EQ(i == 1, shorter.GetAt(i).IsEnabled());
    }
    // Element 0 differed in nothing; element 1 was switched on.
    EXPECT_EQ("second-enabled ", events.Take());

    // Copying into a longer collection leaves its extra elements alone.
    CMIDICCSettings longer(4);
    longer.GetAt(3).SetNumber(99);
    CopyMIDICCSettings(shorter, longer);
    EXPECT_EQ(2, longer.GetAt(1).GetChannel());
    EXPECT_EQ(0, longer.GetAt(2).GetChannel());
    EXPECT_EQ(99, longer.GetAt(3).GetNumber());
}

TEST(SettingCollections, CopyAutomationSettingsCopiesTheFlags)
{
    CAutomationSettings source(2);
    source.GetAt(1).SetEnabled(false);
    CAutomationSettings destination(3);
    for (int i = 0; i < 3; ++i)
        destination.GetAt(i).SetEnabled(false);
    CopyAutomationSettings(source, destination);
    EXPECT_TRUE(destination.GetAt(0).IsEnabled());
    EXPECT_FALSE(destination.GetAt(1).IsEnabled());
    EXPECT_FALSE(destination.GetAt(2).IsEnabled());
}

} // namespace

} // namespace SettingCollectionsTests
