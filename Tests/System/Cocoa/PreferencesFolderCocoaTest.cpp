#include "Zelvo/System/Cocoa/PreferencesFolder.h"

#include "Support/RedirectedGNUstepLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace PreferencesFolderCocoaTests {

namespace {

using GNUstepTest::Library;
using GNUstepTest::Root;

// Asking makes nothing: a fresh machine's Library folder is made by the first save into it.
TEST(GetPreferencesFolder, IsInsideTheConfiguredLibraryAndMakesNothing)
{
    ASSERT_FALSE(Root().empty());
    const std::string expected = Library() + "/Preferences";
    // As on a fresh machine, whatever ran before in this process.
    std::error_code ignored;
    std::filesystem::remove_all(Library(), ignored);
    ASSERT_NE(0, access(Library().c_str(), F_OK));

    for (int call = 0; call < 2; ++call)
    {
        char* folder = reinterpret_cast<char*>(1);
        Zelvo::System::GetPreferencesFolder(folder);
        std::unique_ptr<char[]> owned(folder);
        ASSERT_NE(nullptr, folder);
        EXPECT_EQ(expected, folder);
    }
    EXPECT_NE(0, access(Library().c_str(), F_OK));
}

} // namespace

} // namespace PreferencesFolderCocoaTests
