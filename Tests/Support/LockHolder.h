#pragma once

// Another program's save under way: a child process that holds an exclusive lock (flock) on a
// file, made where it is missing, until it is let go.

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace Support {

class CLockHolder
{
public:
    explicit CLockHolder(const std::string& lockFile)
    {
        int locked[2];
        if (pipe(locked) != 0 || pipe(release) != 0)
            return;
        child = fork();
        if (child == 0)
        {
            close(locked[0]);
            close(release[1]);
            const int descriptor = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const char held = descriptor >= 0 && flock(descriptor, LOCK_EX) == 0 ? 'y' : 'n';
            ssize_t done = write(locked[1], &held, 1);
            char end;
            while ((done = read(release[0], &end, 1)) < 0 && errno == EINTR)
            {
            }
            _exit(0);
        }
        close(locked[1]);
        close(release[0]);
        char held = 'n';
        while (child > 0 && read(locked[0], &held, 1) < 0 && errno == EINTR)
        {
        }
        close(locked[0]);
        holding = held == 'y';
    }
    ~CLockHolder() { Release(); }
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    bool IsHolding() const { return holding; }
    // Ends the child, and with it its lock.
    void Release()
    {
        if (child <= 0)
            return;
        close(release[1]);
        int status = 0;
        waitpid(child, &status, 0);
        child = -1;
        holding = false;
    }

private:
    pid_t child = -1;
    int release[2] = {-1, -1};
    bool holding = false;
};

} // namespace Support
