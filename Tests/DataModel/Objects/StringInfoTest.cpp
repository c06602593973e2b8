/*
 * Checks how a string description copies its default text, both alone and as an element of a
 * growing collection.
 */
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace StringInfoTests {

using Zelvo::DataModel::CObjectInfo;
using Zelvo::DataModel::Objects::CStringInfo;
using Zelvo::DataModel::Objects::IConstStringInfo;

namespace {

TEST(StringInfo, OwnCopyTakesTheDefaultTextTheInheritedOneDoesNot)
{
    const CStringInfo source("Preset", "Preset name", "Init");
    CStringInfo info;
    EXPECT_STREQ("", info.GetDefault());
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    // The cast picks the base class's CopyFrom, which carries over the name but leaves the default
    // text empty.
    static_cast<CObjectInfo&>(info).CopyFrom(source);
    EXPECT_STREQ("Preset", info.GetName());
    EXPECT_STREQ("", info.GetDefault());
    EXPECT_EQ("changed ", events.Take());

    // The class's own CopyFrom also brings the default, still with a single notice for the whole
    // copy.
    info.CopyFrom(source);
    EXPECT_STREQ("Init", info.GetDefault());
    EXPECT_EQ("changed ", events.Take());

    // The argument is the object's own stored text, so it has to survive the replacement of that
    // storage.
    info.SetDefault(info.GetDefault());
    EXPECT_EQ("changed ", events.Take());
    EXPECT_STREQ("Init", info.GetDefault());
}

TEST(StringInfo, CollectionsKeepIndependentCopies)
{
    Zelvo::CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo> strings;
    strings.GetStorage().SetSize(1, true);
    strings.GetStorage()[0] = CStringInfo("Skin", "", "default.xml");
    // Growing from one element to three must keep element 0's text, while the added ones start
    // with an empty name.
    strings.GetStorage().SetSize(3, true);
    CEventRecorder events;
    events.Listen(strings.GetAt(0).GetInfoChangedEvent(), "first");

    strings.GetStorage()[1].SetDefault("other.xml");
    EXPECT_EQ("", events.Take());
    EXPECT_STREQ("default.xml", strings.GetAt(0).GetDefault());
    EXPECT_STREQ("", strings.GetAt(2).GetName());
}

} // namespace

} // namespace StringInfoTests
