#include "Zelvo/System/Cocoa/PreferencesFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// GNUstep takes the user Library folder from its configuration file, not
// from HOME, and reads that file while the process loads, before main. So
// this executable starts itself again with GNUSTEP_CONFIG_FILE naming a
// private configuration whose Library folder does not exist yet.
const char* const RootVariable = "ZELVO_TEST_GNUSTEP_ROOT";

std::vector<std::string> CommandLine()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

std::string Root()
{
    const char* root = getenv(RootVariable);
    return root != nullptr ? root : "";
}

std::string Library()
{
    return Root() + "/home/GNUstep/Library";
}

// Also when the executable only lists its tests.
void RemoveRoot()
{
    std::error_code ignored;
    if (!Root().empty())
        std::filesystem::remove_all(Root(), ignored);
}

__attribute__((constructor)) void RestartWithRedirectedLibrary()
{
    if (getenv(RootVariable) != nullptr)
    {
        std::atexit(RemoveRoot);
        return;
    }
    char pattern[] = "/tmp/zelvo-gnustep-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return;
    const std::string config = std::string(pattern) + "/GNUstep.conf";
    setenv(RootVariable, pattern, 1);
    std::ofstream(config) << "GNUSTEP_USER_DIR_LIBRARY=" << Library() << "\n";
    setenv("GNUSTEP_CONFIG_FILE", config.c_str(), 1);

    std::vector<std::string> arguments = CommandLine();
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    // Not restarted: the tests refuse to run rather than touch the real home.
    RemoveRoot();
    unsetenv(RootVariable);
}

bool IsPrivateFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777u) == 0700u;
}

TEST(GetPreferencesFolder, IsInsideTheConfiguredLibraryAndIsCreatedWhenMissing)
{
    ASSERT_FALSE(Root().empty());
    const std::string expected = Library() + "/Preferences";
    ASSERT_NE(0, access(Library().c_str(), F_OK)); // a fresh machine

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
