/*
 * Checks that the folder lookup asks a globally registered locator, gives null while there is
 * none, and returns a new array on each call, which the caller releases with delete[].
 */
#include "Zelvo/System/UserPreferencesFolder.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace UserPreferencesFolderTests {

using namespace Zelvo::System;

namespace {

class CFixedLocator : public IPreferencesFolderLocator
{
public:
    char* FindPreferencesFolder() const override { return Zelvo::CoreUtilities::DuplicateText("/home/u/Prefs"); }
};

TEST(UserPreferencesFolder, IsWhatTheRegisteredLocatorFindsAndNoneWithoutOne)
{
    // This program links no platform library: nobody registered a locator.
    EXPECT_EQ(nullptr, GetUserPreferencesFolder());

    const CFixedLocator locator;
    SetPreferencesFolderLocator(&locator);
    std::unique_ptr<char[]> first(GetUserPreferencesFolder());
    std::unique_ptr<char[]> second(GetUserPreferencesFolder());
    // Unregistered before the first ASSERT, which would leave the test early and keep a pointer to
    // the destroyed local locator.
    SetPreferencesFolderLocator(nullptr);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("/home/u/Prefs", first.get());
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(nullptr, GetUserPreferencesFolder());
}

} // namespace

} // namespace UserPreferencesFolderTests
