#include "Zelvo/DataModel/Objects/ProductInfo.h"

#include <gtest/gtest.h>

#include <string>

using Zelvo::DataModel::Objects::CProductInfo;

namespace {

TEST(ProductInfoTest, KeepsPrivateCopiesAndLeavesNullTextsNull)
{
    std::string name = "Gain";
    CProductInfo info(name.c_str(), "1", nullptr, "");
    name[0] = 'X';
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_STREQ(info.GetVersion(), "1");
    EXPECT_EQ(info.GetCopyright(), nullptr);
    EXPECT_STREQ(info.GetDescription(), "");
}

} // namespace
