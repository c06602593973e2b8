#pragma once

// Writes that fail at a chosen point, on real files, for tests of code that must leave the file
// it replaces as it was:
// - RunWithFileSizeLimit runs work in a child process whose files may not grow beyond a limit: a
//   write past it fails with EFBIG ("File too large"), or, with the limit's signal left at its
//   default, kills the child there, as a crash or a SIGKILL at that write would.
// - CSmallDisk mounts a small tmpfs over a folder, in a mount namespace of the test thread's own
//   (so that nobody else sees it), and fills it: a write there fails with ENOSPC ("No space left
//   on device"). Where mounting is not allowed (not root, no CAP_SYS_ADMIN), IsMounted is false
//   and the case is skipped.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Support {

struct SChildRun
{
    // The exit status, or -1 when a signal ended the child.
    int status = -1;
    int signal = 0;
    // What the child wrote to its standard error stream.
    std::string errors;
};

// The child's standard error stream goes to a pipe the parent reads; its result is work's.
inline SChildRun RunWithFileSizeLimit(rlim_t limit, bool killedAtLimit, const std::function<int()>& work)
{
    SChildRun run;
    int errors[2];
    if (pipe(errors) != 0)
        return run;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(errors[0]);
        dup2(errors[1], STDERR_FILENO);
        close(errors[1]);
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(SIGXFSZ, killedAtLimit ? SIG_DFL : SIG_IGN);
        const struct rlimit size = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        const int status = work();
        std::fflush(stderr);
        _exit(status);
    }
    close(errors[1]);
    if (child < 0)
    {
        close(errors[0]);
        return run;
    }
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.errors.append(buffer, static_cast<size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

class CSmallDisk
{
public:
    // folder must exist; what it holds is hidden while the disk is mounted.
    CSmallDisk(const std::string& folder, int kilobytes) : folder(folder)
    {
        mounted = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                  && mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(kilobytes) + "k").c_str()) == 0;
    }
    ~CSmallDisk()
    {
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool IsMounted() const { return mounted; }

    // Fills what is left of the disk with a file of that name; true once a write found it full.
    bool Fill(const std::string& name = ".filler") const
    {
        const int descriptor = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return false;
        const std::vector<char> block(4096, 'f');
        bool full = false;
        for (;;)
        {
            // Down to single bytes, so that not even one more fits.
            size_t size = block.size();
            ssize_t written = write(descriptor, block.data(), size);
            while (written < 0 && errno == ENOSPC && size > 1)
                written = write(descriptor, block.data(), size /= 2);
            if (written < 0)
            {
                full = errno == ENOSPC;
                break;
            }
        }
        close(descriptor);
        return full;
    }

private:
    std::string folder;
    bool mounted = false;
};

} // namespace Support
