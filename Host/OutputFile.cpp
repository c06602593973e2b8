#include "Host/OutputFile.h"

#include "Host/Texts.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TesselHost {

namespace {

// What Write gathers before it writes, so that small blocks do not cost a system call each.
const size_t BufferBytes = 1 << 16;
const char TemporaryPrefix[] = ".tessel-";

// The temporary file a signal handler removes: a fixed buffer, since the handler may only use
// what is safe in a signal handler. A path the system accepted is shorter than PATH_MAX. The flag
// is a lock-free atomic, safe in a handler and ordered against the name for a handler that runs on
// another thread than the one that recorded it.
char pendingTemporary[PATH_MAX];
std::atomic<int> temporaryPending{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is read in a signal handler");

void RemovePendingTemporary(int signal)
{
    RemovePendingOutput();
    // The handler was installed to run once: the signal now ends the process as it would have.
    raise(signal);
}

// Keeps the output's temporary file where the signal handler finds it. The signals are held back
// while its name is recorded, so that a handler never sees half of it.
class CSignalCleanup : public Zelvo::CoreUtilities::ITemporaryFileWatch
{
public:
    void WillMake() override
    {
        InstallHandlers();
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&blocked, signal);
        sigprocmask(SIG_BLOCK, &blocked, &previousMask);
    }

    void Made(const char* path) override
    {
        if (path != nullptr && std::strlen(path) < sizeof pendingTemporary)
        {
            std::memcpy(pendingTemporary, path, std::strlen(path) + 1);
            temporaryPending.store(1, std::memory_order_release);
        }
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    }

    void Gone() override { temporaryPending.store(0, std::memory_order_release); }

private:
    void InstallHandlers()
    {
        if (handlersInstalled)
            return;
        handlersInstalled = true;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        {
            struct sigaction current = {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
                continue;
            struct sigaction action = {};
            action.sa_handler = RemovePendingTemporary;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
    }

    bool handlersInstalled = false;
    sigset_t previousMask;
};

CSignalCleanup signalCleanup;

// The descriptors the program was started with, sorted; the standard three until noted.
std::vector<int>& GivenDescriptors()
{
    static std::vector<int> given = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    return given;
}

bool IsGivenDescriptor(int number)
{
    const std::vector<int>& given = GivenDescriptors();
    return std::binary_search(given.begin(), given.end(), number);
}

} // namespace

void RemovePendingOutput()
{
    // Taken once, whichever of a handler and the program comes first.
    if (temporaryPending.exchange(0, std::memory_order_acquire) == 0)
        return;
    unlink(pendingTemporary);
}

void NoteGivenDescriptors()
{
    std::vector<int>& given = GivenDescriptors();
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return;
    given.clear();
    while (const dirent* entry = readdir(folder))
    {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && number >= 0 && number <= INT_MAX && number != dirfd(folder))
            given.push_back(static_cast<int>(number));
    }
    closedir(folder);
    std::sort(given.begin(), given.end());
}

std::string COutputFile::Cannot(const std::string& reason) const
{
    return "cannot write " + NameFile(path) + ": " + reason;
}

bool COutputFile::Open(const std::string& outputPath, const std::vector<SReadFile>& readFiles, std::string& error)
{
    file.Discard();
    buffer.clear();
    path = outputPath;
    if (path.empty())
    {
        error = Cannot("an output needs a file name");
        return false;
    }

    struct stat status;
    if (stat(path.c_str(), &status) == 0)
    {
        for (const SReadFile& read : readFiles)
        {
            struct stat readStatus;
            if (stat(read.path.c_str(), &readStatus) == 0 && readStatus.st_dev == status.st_dev && readStatus.st_ino == status.st_ino)
            {
                error = "the output " + NameFile(path) + " is " + read.role + " (" + read.path + "): it is not overwritten";
                return false;
            }
        }
    }

    Zelvo::CoreUtilities::CWholeFileWriter::SOptions options;
    options.writeThroughSpecialFiles = true;
    options.temporaryPrefix = TemporaryPrefix;
    options.watch = &signalCleanup;
    options.isGivenDescriptor = IsGivenDescriptor;
    if (!file.Open(path.c_str(), options))
    {
        error = Cannot(file.GetReason());
        return false;
    }
    if (file.IsWrittenThrough())
    {
        // The command's own report must not run into the output on the standard output.
        struct stat opened;
        struct stat standardOutput;
        if (fstat(file.GetDescriptor(), &opened) == 0 && fstat(STDOUT_FILENO, &standardOutput) == 0 && opened.st_dev == standardOutput.st_dev
            && opened.st_ino == standardOutput.st_ino && opened.st_rdev == standardOutput.st_rdev)
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
        }
    }
    return true;
}

bool COutputFile::Flush(std::string& error)
{
    const bool written = file.Write(buffer.data(), buffer.size());
    buffer.clear();
    if (!written)
        error = Cannot(file.GetReason());
    return written;
}

bool COutputFile::Write(const void* bytes, size_t size, std::string& error)
{
    if (!file.IsOpen())
    {
        error = Cannot("it is not open");
        return false;
    }
    const unsigned char* begin = static_cast<const unsigned char*>(bytes);
    buffer.insert(buffer.end(), begin, begin + size);
    return buffer.size() < BufferBytes || Flush(error);
}

bool COutputFile::Commit(std::string& error)
{
    if (!file.IsOpen())
    {
        error = Cannot("it is not open");
        return false;
    }
    if (!Flush(error))
    {
        file.Discard();
        return false;
    }
    if (!file.Commit())
    {
        error = Cannot(file.GetReason());
        return false;
    }
    return true;
}

} // namespace TesselHost
