#include "Host/OutputFile.h"

#include "Host/Texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace TesselHost {

namespace {

// What Write gathers before it writes, so that small blocks do not cost a system call each.
const size_t BufferBytes = 1 << 16;
const char TemporaryName[] = ".tessel-XXXXXX";

// The temporary file a signal handler removes: a fixed buffer, since the handler may only use
// what is safe in a signal handler.
char pendingTemporary[PATH_MAX];
volatile sig_atomic_t temporaryPending = 0;
bool handlersInstalled = false;

void RemovePendingTemporary(int signal)
{
    if (temporaryPending != 0)
        unlink(pendingTemporary);
    // The handler was installed to run once: the signal now ends the process as it would have.
    raise(signal);
}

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

bool InSupplementaryGroups(gid_t group)
{
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int read = getgroups(count, groups.data());
    for (int i = 0; i < read; ++i)
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    return false;
}

// Whether the permission bits let the user write the file, as they do for a user without root's
// override: the owner's bits for the owner, the group's for its members, the others' for the rest.
bool PermissionBitsAllowWriting(const struct stat& status)
{
    if (status.st_uid == geteuid())
        return (status.st_mode & S_IWUSR) != 0;
    if (status.st_gid == getegid() || InSupplementaryGroups(status.st_gid))
        return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string Reason()
{
    return std::strerror(errno);
}

} // namespace

COutputFile::~COutputFile()
{
    Discard();
}

void COutputFile::Discard()
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
    if (!temporaryPath.empty())
    {
        unlink(temporaryPath.c_str());
        temporaryPending = 0;
        temporaryPath.clear();
    }
    buffer.clear();
}

bool COutputFile::Open(const std::string& outputPath, const std::vector<SReadFile>& readFiles, std::string& error)
{
    Discard();
    path = outputPath;
    target = outputPath;
    writtenThrough = false;
    const std::string cannot = "cannot write " + NameFile(path) + ": ";
    if (path.empty())
    {
        error = cannot + "an output needs a file name";
        return false;
    }

    struct stat status;
    if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    {
        // A link the system follows to something without a path (/dev/stdout to a pipe) is kept
        // as it is, and written through below.
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr && stat(path.c_str(), &status) != 0)
        {
            error = cannot + "it is a symbolic link to nothing that exists";
            return false;
        }
        if (resolved != nullptr)
            target = resolved;
        std::free(resolved);
    }
    const bool exists = stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
    {
        error = cannot + Reason();
        return false;
    }
    if (exists)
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
        if (S_ISDIR(status.st_mode))
        {
            error = cannot + "it is a folder";
            return false;
        }
        if (!S_ISREG(status.st_mode))
        {
            descriptor = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (descriptor < 0)
            {
                error = cannot + Reason();
                return false;
            }
            writtenThrough = true;
            // The command's own report must not run into the output on the standard output.
            struct stat opened;
            struct stat standardOutput;
            if (fstat(descriptor, &opened) == 0 && fstat(STDOUT_FILENO, &standardOutput) == 0 && opened.st_dev == standardOutput.st_dev
                && opened.st_ino == standardOutput.st_ino && opened.st_rdev == standardOutput.st_rdev)
            {
                std::fflush(stdout);
                dup2(STDERR_FILENO, STDOUT_FILENO);
            }
            return true;
        }
        if (!PermissionBitsAllowWriting(status) || access(target.c_str(), W_OK) != 0)
        {
            error = cannot + "the file is not writable for you, so it is not replaced";
            return false;
        }
    }

    const std::string folder = FolderOf(target);
    std::string temporary = folder + "/" + TemporaryName;
    if (temporary.size() >= sizeof pendingTemporary)
    {
        error = cannot + "its folder's path is too long";
        return false;
    }
    InstallHandlers();
    // Blocked while the name is recorded, so that a handler never sees half of it.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&blocked, signal);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    descriptor = mkstemp(&temporary[0]);
    const int made = errno;
    if (descriptor >= 0)
    {
        std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
        temporaryPending = 1;
        temporaryPath = temporary;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor < 0)
    {
        error = cannot + "no temporary file can be made in " + folder + ": " + std::strerror(made);
        return false;
    }
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    if (exists)
    {
        // Another owner's file keeps its owner where the user may give it (root); elsewhere the
        // change fails and the file becomes the user's, as any replaced file does.
        if (fchown(descriptor, status.st_uid, status.st_gid) != 0)
            errno = 0;
        fchmod(descriptor, status.st_mode & 07777);
    }
    else
        fchmod(descriptor, NewFileMode());
    return true;
}

bool COutputFile::Flush(std::string& error)
{
    size_t written = 0;
    while (written < buffer.size())
    {
        const ssize_t result = write(descriptor, buffer.data() + written, buffer.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
        {
            error = "cannot write " + NameFile(path) + ": " + (result < 0 ? Reason() : std::string("nothing was written"));
            return false;
        }
        written += static_cast<size_t>(result);
    }
    buffer.clear();
    return true;
}

bool COutputFile::Write(const void* bytes, size_t size, std::string& error)
{
    if (descriptor < 0)
    {
        error = "cannot write " + NameFile(path) + ": it is not open";
        return false;
    }
    const unsigned char* begin = static_cast<const unsigned char*>(bytes);
    buffer.insert(buffer.end(), begin, begin + size);
    return buffer.size() < BufferBytes || Flush(error);
}

bool COutputFile::Commit(std::string& error)
{
    if (descriptor < 0)
    {
        error = "cannot write " + NameFile(path) + ": it is not open";
        return false;
    }
    bool done = Flush(error);
    if (done && !writtenThrough && fsync(descriptor) != 0)
    {
        error = "cannot write " + NameFile(path) + ": " + Reason();
        done = false;
    }
    const int closed = close(descriptor);
    descriptor = -1;
    if (done && closed != 0)
    {
        error = "cannot write " + NameFile(path) + ": " + Reason();
        done = false;
    }
    if (done && !writtenThrough && rename(temporaryPath.c_str(), target.c_str()) != 0)
    {
        error = "cannot put the output at " + NameFile(path) + ": " + Reason();
        done = false;
    }
    if (done)
    {
        temporaryPending = 0;
        temporaryPath.clear();
        return true;
    }
    Discard();
    return false;
}

} // namespace TesselHost
