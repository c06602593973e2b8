#include "Zelvo/System/Cocoa/PreferencesFolder.h"

#include "Support/RedirectedGNUstepLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace PreferencesFolderCocoaTests {

namespace {

using GNUstepTest::Library;
using GNUstepTest::Root;

bool IsPrivateFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777u) == 0700u;
}

TEST(GetPreferencesFolder, IsInsideTheConfiguredLibraryAndIsCreatedWhenMissing)
{
    ASSERT_FALSE(Root().empty());
    const std::string expected = Library() + "/Preferences";
    // As on a fresh machine, whatever ran before in this process.
    std::error_code ignored;
    std::filesystem::remove_all(Library(), ignored);
    ASSERT_NE(0, access(Library().c_str(), F_OK));

    char* folder = reinterpret_cast<char*>(1);
    Zelvo::System::GetPreferencesFolder(folder);
    std::unique_ptr<char[]> owned(folder);
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(expected, folder);
    EXPECT_TRUE(IsPrivateFolder(Root() + "/home/GNUstep"));
    EXPECT_TRUE(IsPrivateFolder(Library()));
    EXPECT_TRUE(IsPrivateFolder(expected));
}

TEST(GetPreferencesFolder, RepeatedCallsGiveTheSameExistingFolder)
{
    ASSERT_FALSE(Root().empty());
    char* first = nullptr;
    char* second = nullptr;
    Zelvo::System::GetPreferencesFolder(first);
    Zelvo::System::GetPreferencesFolder(second);
    std::unique_ptr<char[]> ownedFirst(first), ownedSecond(second);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first, second);
    EXPECT_TRUE(IsPrivateFolder(first));
}

} // namespace

} // namespace PreferencesFolderCocoaTests
