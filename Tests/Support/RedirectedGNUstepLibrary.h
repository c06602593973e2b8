#pragma once

// For test programs that reach the user's Library folder through GNUstep: GNUstep takes that
// folder from its configuration file, not from HOME, and reads the file while the process loads,
// before main. So a program that includes this header starts itself again with
// GNUSTEP_CONFIG_FILE naming a private configuration whose Library folder does not exist yet, and
// removes the whole private root when it exits. Include it in one source file of the program.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace GNUstepTest {

const char* const RootVariable = "ZELVO_TEST_GNUSTEP_ROOT";

// The private root; empty when the program could not restart itself, and the tests then refuse
// to run rather than touch the real home.
inline std::string Root()
{
    const char* root = getenv(RootVariable);
    return root != nullptr ? root : "";
}

// The user Library folder GNUstep reports to the restarted program.
inline std::string Library()
{
    return Root() + "/home/GNUstep/Library";
}

namespace Detail {

inline std::vector<std::string> CommandLine()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

// Also when the executable only lists its tests.
inline void RemoveRoot()
{
    std::error_code ignored;
    if (!Root().empty())
        std::filesystem::remove_all(Root(), ignored);
}

// Internal linkage, so that the compiler emits it in the one file that includes this header.
static __attribute__((constructor)) void RestartWithRedirectedLibrary()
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
    RemoveRoot();
    unsetenv(RootVariable);
}

} // namespace Detail
} // namespace GNUstepTest
