/*
 * Checks that a product record owns its texts, keeps null apart from empty, and reports writes
 * through its info-changed event.
 */
#include "Zelvo/DataModel/Objects/ProductInfo.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace ProductInfoTests {

using Zelvo::DataModel::Objects::CProductInfo;

namespace {

TEST(ProductInfoTest, KeepsPrivateCopiesAndLeavesNullTextsNull)
{
    std::string name = "Gain";
    CProductInfo info(name.c_str(), "1", nullptr, "");
    // Changing the caller's buffer after construction shows whether the record copied the
    // characters or only kept the pointer.
    name[0] = 'X';
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_STREQ(info.GetVersion(), "1");
    EXPECT_EQ(info.GetCopyright(), nullptr);
    EXPECT_STREQ(info.GetDescription(), "");
}

TEST(ProductInfoTest, SettersAlwaysNotifyAndCopyFromNotifiesFiveTimes)
{
    const CProductInfo source("Mixer Channel", "1", nullptr, "A band's strip");
    CProductInfo info("Gain", "1.0", "(c) maker", nullptr);
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    // Writing the text already held still notifies, so listeners can't take a notice as proof of a
    // difference.
    info.SetName("Gain");
    EXPECT_EQ("changed ", events.Take());

    info = source;
    EXPECT_EQ("changed changed changed changed changed ", events.Take());
    EXPECT_STREQ("Mixer Channel", info.GetName());
    EXPECT_EQ(nullptr, info.GetCopyright());
    EXPECT_STREQ("A band's strip", info.GetDescription());
}

TEST(ProductInfoTest, TextsTakenFromTheSameRecordCanBeSetAgain)
{
    CProductInfo info("Tessel Mixer", "1.1", "(c) maker", "https://example/");
    // The argument points into the record's own name: skipping the 7 characters of "Tessel "
    // leaves "Mixer". The setter must copy it before releasing the old text.
    info.SetName(info.GetName() + 7);
    info.CopyFrom(info);
    const CProductInfo copy(info);
    EXPECT_STREQ("Mixer", copy.GetName());
    EXPECT_STREQ("1.1", copy.GetVersion());
    EXPECT_STREQ("https://example/", copy.GetDescription());
}

} // namespace

} // namespace ProductInfoTests
