/*
 * Checks which module file an address is traced to: code in the test program, code in a shared
 * library, and an address that lies in no module. The expected paths come from the system,
 * /proc/self/exe for the executable and dladdr for the library, so the tests need a Linux system.
 */
#include "Zelvo/CoreUtilities/ModuleFileName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace ModuleFileNameTests {

using Zelvo::CoreUtilities::CModuleFileName;

namespace {

std::string Executable()
{
    char buffer[PATH_MAX + 1];
    // readlink writes no terminating zero, so the string is built from the returned length; a
    // failure gives an empty string.
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

void LocalFunction()
{
}

TEST(CModuleFileName, FrameworkCodeLivesInTheTestExecutable)
{
    // The framework is linked statically into this test.
    CModuleFileName own;
    EXPECT_EQ(Executable(), own.GetPath());
    EXPECT_NE(nullptr, own.GetModuleBase());
    // Ties the test to the name of its executable: renaming that target breaks this line.
    EXPECT_STREQ("CoreUtilities_Tests", own.GetFileName());

    CModuleFileName local(reinterpret_cast<const void*>(&LocalFunction));
    EXPECT_STREQ(own.GetPath(), local.GetPath());
    EXPECT_EQ(own.GetModuleBase(), local.GetModuleBase());
}

TEST(CModuleFileName, SharedLibraryCodeNamesTheLibrary)
{
    Dl_info info;
    const void* address = reinterpret_cast<const void*>(&dladdr);
    // Unlike many C calls, dladdr returns 0 on failure, and info may be read only after success.
    ASSERT_NE(0, dladdr(address, &info));
    CModuleFileName library(address);
    EXPECT_STREQ(info.dli_fname, library.GetPath());
    EXPECT_EQ(info.dli_fbase, library.GetModuleBase());
    EXPECT_NE(Executable(), library.GetPath());
    EXPECT_EQ(nullptr, std::strchr(library.GetFileName(), '/'));
}

TEST(CModuleFileName, UnknownAddressFallsBackToTheExecutable)
{
    // The stack belongs to no loaded module, so there is no base to report.
    int onTheStack = 0;
    CModuleFileName unknown(&onTheStack);
    EXPECT_EQ(nullptr, unknown.GetModuleBase());
    EXPECT_EQ(Executable(), unknown.GetPath());
    EXPECT_STREQ("CoreUtilities_Tests", unknown.GetFileName());
}

} // namespace

} // namespace ModuleFileNameTests
