#pragma once

// A stand-in for the desktop's opener that takes its time, as a real one may (xdg-open trying one
// browser after another, or waiting for the browser it started): a program that notes its
// process id and the arguments it was given, writes a browser's worth of complaints to its
// output (16 lines), and then waits until the test releases it with the exit status of its
// choice. One opening at a time. The object releases an opener still waiting when it ends, so
// that no test leaves one behind. Beside it: what such a program recorded of its arguments, and
// whether a process left a child uncollected.

#include <sys/stat.h>
#include <sys/types.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace Support {

// The arguments a stand-in program wrote to a file, each followed by a NUL ("printf '%s\0'").
inline std::vector<std::string> ReadRecordedArguments(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = content.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(content.substr(start, end - start));
    return arguments;
}

// Whether a process has a child that has ended and was not collected (a zombie).
inline bool HasZombieChild(pid_t parent)
{
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", error))
    {
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat) || stat.rfind(')') == std::string::npos)
            continue;
        // "pid (name) state ppid ...": the name may hold anything, the rest follows its last ")".
        std::istringstream rest(stat.substr(stat.rfind(')') + 1));
        char state = 0;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent && state == 'Z')
            return true;
    }
    return false;
}

class CBlockingOpener
{
public:
    // Written into folder (which the test owns) under name: "xdg-open" to be found through PATH.
    explicit CBlockingOpener(const std::string& folder, const std::string& name = "opener")
        : program(folder + "/" + name), started(folder + "/" + name + ".started"),
          arguments(folder + "/" + name + ".arguments"), release(folder + "/" + name + ".release")
    {
        mkfifo(release.c_str(), 0600);
        std::ofstream script(program);
        script << "#!/bin/sh\n"
               << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << arguments << "'\n"
               << "echo $$ > '" << started << ".part' && mv '" << started << ".part' '" << started << "'\n"
               << "for i in 1 2 3 4 5 6 7 8; do\n"
               << "  echo \"/usr/bin/xdg-open: 882: www-browser: not found\"\n"
               << "  echo \"/usr/bin/xdg-open: 882: www-browser: not found\" >&2\n"
               << "done\n"
               << "read status < '" << release << "'\n"
               << "exit $status\n";
        script.close();
        chmod(program.c_str(), 0700);
    }
    ~CBlockingOpener() { Release(0, false); }
    CBlockingOpener(const CBlockingOpener&) = delete;
    CBlockingOpener& operator=(const CBlockingOpener&) = delete;

    const std::string& Program() const { return program; }

    // Waits (a minute at most) until an opener has started since the last release; its process
    // id, or 0 when none started.
    pid_t WaitUntilStarted() const
    {
        for (int waitedMs = 0; waitedMs < 60000 && access(started.c_str(), F_OK) != 0; waitedMs += 5)
            poll(nullptr, 0, 5);
        std::ifstream file(started);
        long id = 0;
        file >> id;
        return static_cast<pid_t>(id);
    }

    // The arguments the last opener was given.
    std::vector<std::string> Arguments() const { return ReadRecordedArguments(arguments); }

    // Lets the opener exit with status once it waits for it (a minute at most, or only now);
    // false when no opener took it.
    bool Release(int status, bool wait = true)
    {
        for (int waitedMs = 0; waitedMs < 60000; waitedMs += 5)
        {
            // Opens only while the opener reads.
            const int fd = open(release.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                std::remove(started.c_str());
                const std::string line = std::to_string(status) + "\n";
                const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
                close(fd);
                return written;
            }
            if (!wait)
                return false;
            poll(nullptr, 0, 5);
        }
        return false;
    }

    // Ends the opener that started with SIGKILL, as if something killed it.
    bool Kill()
    {
        const pid_t child = WaitUntilStarted();
        std::remove(started.c_str());
        return child > 0 && kill(child, SIGKILL) == 0;
    }

private:
    std::string program;
    std::string started;
    std::string arguments;
    std::string release;
};

} // namespace Support
