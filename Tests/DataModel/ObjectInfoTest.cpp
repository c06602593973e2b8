/*
 * Checks how a CObjectInfo stores its name and description and when it reports a change, with a
 * recorder on its event turning notifications into text. A null description reads back as an empty
 * string, and a copy-constructed object carries no listeners over.
 */
#include "Zelvo/DataModel/ObjectInfo.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace ObjectInfoTests {

using Zelvo::DataModel::CObjectInfo;

namespace {

TEST(ObjectInfo, TextsAreNeverNullAndTextSettersAlwaysNotify)
{
    CObjectInfo info("Gain", nullptr);
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");
    EXPECT_STREQ("", info.GetDescription());

    // Neither call alters a text, yet both notify: the setters do not skip a value equal to the
    // stored one.
    info.SetName("Gain");
    info.SetDescription(nullptr);
    EXPECT_EQ("changed changed ", events.Take());
    EXPECT_STREQ("Gain", info.GetName());
    EXPECT_STREQ("", info.GetDescription());
}

TEST(ObjectInfo, CopyFromNotifiesOnceAndCopiesThatKeepNoListeners)
{
    const CObjectInfo source("Pan", "Stereo position");
    CObjectInfo info;
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    info.CopyFrom(source);
    EXPECT_EQ("changed ", events.Take());
    EXPECT_STREQ("Pan", info.GetName());
    EXPECT_STREQ("Stereo position", info.GetDescription());

    CObjectInfo copy(info);
    copy.SetName("Spread");
    EXPECT_EQ("", events.Take());
}

TEST(ObjectInfo, TextsTakenFromTheSameDescriptionCanBeSetAgain)
{
    CObjectInfo info("Master gain", "Output level");
    // The argument is the tail of the name being replaced: skipping the 7 characters of "Master "
    // leaves "gain".
    info.SetName(info.GetName() + 7);
    info.CopyFrom(info);
    info = info;
    EXPECT_STREQ("gain", info.GetName());
    EXPECT_STREQ("Output level", info.GetDescription());
}

} // namespace

} // namespace ObjectInfoTests
