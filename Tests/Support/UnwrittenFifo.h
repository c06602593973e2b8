#pragma once

// A named pipe that no process writes to, for tests of readers that must refuse one at once. A
// reader that opens it as a file would wait for a writer for ever; so the work under test runs
// with a deadline: once it has passed, the pipe is opened for writing and closed again, over and
// over until the work ends, which lets a waiting reader go on (it then reads an empty file) and
// the test report the wait instead of hanging. While the reader behaves, no writer ever comes.

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Support {

class CUnwrittenFifo
{
public:
    explicit CUnwrittenFifo(std::string path) : path(std::move(path)) { made = mkfifo(this->path.c_str(), 0600) == 0; }
    ~CUnwrittenFifo() { unlink(path.c_str()); }
    CUnwrittenFifo(const CUnwrittenFifo&) = delete;
    CUnwrittenFifo& operator=(const CUnwrittenFifo&) = delete;

    bool IsMade() const { return made; }
    const std::string& Path() const { return path; }

    // Runs work on this thread; true when it ended by the deadline, without a writer's help.
    bool EndsUnaided(const std::function<void()>& work, std::chrono::seconds deadline = std::chrono::seconds(60)) const
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool helped = false;
        std::thread rescue([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (ended.wait_for(lock, deadline, [&] { return done; }))
                return;
            helped = true;
            while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; }))
            {
                // Fails (ENXIO) until a reader waits on the pipe.
                const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    close(writer);
            }
        });
        work();
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_one();
        rescue.join();
        return !helped;
    }

private:
    std::string path;
    bool made = false;
};

} // namespace Support
