#include "Zelvo/CoreUtilities/SystemOpen.h"

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace Zelvo {
namespace CoreUtilities {

namespace {

const char* const DefaultOpener = "xdg-open";

std::string& Opener()
{
    static std::string program(DefaultOpener);
    return program;
}

// The single argument the opener receives for target.
std::string OpenerArgument(const char* target)
{
    std::string argument(target);
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, argument.size() - 2);
    if (!argument.empty() && argument.front() == '-')
        argument.insert(0, "./");
    return argument;
}

} // namespace

bool OpenWithSystemCommand(const char* target)
{
    if (target == nullptr)
        return false;
    std::string program = Opener();
    std::string argument = OpenerArgument(target);
    char* const argv[] = {&program[0], &argument[0], nullptr};

    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SetSystemOpener(const char* program)
{
    Opener() = program != nullptr ? program : DefaultOpener;
}

} // namespace CoreUtilities
} // namespace Zelvo
