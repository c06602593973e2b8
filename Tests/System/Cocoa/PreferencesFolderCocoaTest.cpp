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

__attribute__((constructor)) void RestartWithRedirectedLibrary()
{
	if (getenv(RootVariable) != nullptr)
		return;
	char pattern[] = "/tmp/zelvo-gnustep-XXXXXX";
	if (mkdtemp(pattern) == nullptr)
		return;
	const std::string root = pattern;
	std::ofstream(root + "/GNUstep.conf") << "GNUSTEP_USER_DIR_LIBRARY=" << root << "/home/GNUstep/Library\n";
	setenv("GNUSTEP_CONFIG_FILE", (root + "/GNUstep.conf").c_str(), 1);
	setenv(RootVariable, root.c_str(), 1);

	std::vector<std::string> arguments = CommandLine();
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(&argument[0]);
	argv.push_back(nullptr);
	execv("/proc/self/exe", argv.data());
	// Not restarted: the tests refuse to run rather than touch the real home.
	unsetenv(RootVariable);
}

class CRedirectedLibrary : public ::testing::Environment
{
public:
	void TearDown() override { std::filesystem::remove_all(Root()); }

	static std::string Root()
	{
		const char* root = getenv(RootVariable);
		return root != nullptr ? root : "";
	}

	static std::string Library() { return Root() + "/home/GNUstep/Library"; }
};

const ::testing::Environment* const redirected = ::testing::AddGlobalTestEnvironment(new CRedirectedLibrary);

bool IsPrivateFolder(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777u) == 0700u;
}

TEST(GetPreferencesFolder, IsInsideTheConfiguredLibraryAndIsCreatedWhenMissing)
{
	ASSERT_FALSE(CRedirectedLibrary::Root().empty());
	const std::string expected = CRedirectedLibrary::Library() + "/Preferences";
	ASSERT_NE(0, access(CRedirectedLibrary::Library().c_str(), F_OK)); // a fresh machine

	char* folder = reinterpret_cast<char*>(1);
	Zelvo::System::GetPreferencesFolder(folder);
	std::unique_ptr<char[]> owned(folder);
	ASSERT_NE(nullptr, folder);
	EXPECT_EQ(expected, folder);
	EXPECT_TRUE(IsPrivateFolder(CRedirectedLibrary::Root() + "/home/GNUstep"));
	EXPECT_TRUE(IsPrivateFolder(CRedirectedLibrary::Library()));
	EXPECT_TRUE(IsPrivateFolder(expected));
}

TEST(GetPreferencesFolder, RepeatedCallsGiveTheSameExistingFolder)
{
	ASSERT_FALSE(CRedirectedLibrary::Root().empty());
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
