#include "Zelvo/CoreUtilities/WholeFileWriter.h"

#include "Zelvo/CoreUtilities/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelvo {
namespace CoreUtilities {

namespace {

std::string ErrorText(int error)
{
    return std::strerror(error);
}

bool InSupplementaryGroups(gid_t group)
{
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int read = getgroups(count, groups.data());
    for (int i = 0; i < read; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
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
    const std::size_t slash = path.find_last_of('/');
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

// The rename is a change of the folder: synced too, so that after a power cut the path holds the
// new file rather than, on some file systems, neither. Where a folder cannot be synced, nothing
// else can be done.
void SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

// A link that fails for want of hard links, not for what is at the path.
bool CannotLink(int error)
{
#if ENOTSUP != EOPNOTSUPP
    if (error == ENOTSUP)
        return true;
#endif
    return error == EPERM || error == EMLINK || error == EOPNOTSUPP;
}

} // namespace

CWholeFileWriter::~CWholeFileWriter()
{
    Discard();
}

bool CWholeFileWriter::Open(const char* path)
{
    return Open(path, SOptions());
}

bool CWholeFileWriter::Open(const char* path, const SOptions& options)
{
    Discard();
    reason.clear();
    writtenThrough = false;
    watch = options.watch;
    if (path == nullptr || path[0] == '\0')
        return Fail("the file has no name");
    target = path;

    struct stat status;
    if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode))
    {
        // A link the system follows to something without a path (/dev/stdout to a pipe) is kept
        // as it is; what it leads to is judged below.
        char* resolved = realpath(path, nullptr);
        const int error = errno;
        if (resolved != nullptr)
            target = resolved;
        std::free(resolved);
        if (resolved == nullptr && stat(path, &status) != 0)
            return Fail(error == ENOENT ? "it is a symbolic link to nothing that exists" : ErrorText(error));
    }
    const bool exists = stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        return Fail(ErrorText(errno));
    if (exists)
    {
        if (!S_ISREG(status.st_mode))
        {
            if (S_ISDIR(status.st_mode) || !options.writeThroughSpecialFiles)
                return Fail(NotARegularFileReason(status.st_mode));
            descriptor = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (descriptor < 0)
                return Fail(ErrorText(errno));
            writtenThrough = true;
            return true;
        }
        if (!PermissionBitsAllowWriting(status) || access(target.c_str(), W_OK) != 0)
            return Fail("the file is not writable for you, so it is not replaced");
    }

    const std::string folder = FolderOf(target);
    std::string temporary = folder + "/" + (options.temporaryPrefix != nullptr ? options.temporaryPrefix : "") + "XXXXXX";
    if (watch != nullptr)
        watch->WillMake();
    descriptor = mkstemp(&temporary[0]);
    const int made = errno;
    if (descriptor >= 0)
        temporaryPath = temporary;
    if (watch != nullptr)
        watch->Made(descriptor >= 0 ? temporaryPath.c_str() : nullptr);
    if (descriptor < 0)
        return Fail("no temporary file can be made in " + folder + ": " + ErrorText(made));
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

bool CWholeFileWriter::Write(const void* bytes, std::size_t size)
{
    if (descriptor < 0)
        return Fail("the file is not open");
    const unsigned char* next = static_cast<const unsigned char*>(bytes);
    while (size > 0)
    {
        const ssize_t written = write(descriptor, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            reason = written < 0 ? ErrorText(errno) : std::string("nothing was written");
            return false;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::FILE* CWholeFileWriter::GetStream()
{
    if (stream == nullptr && descriptor >= 0)
    {
        stream = fdopen(descriptor, "wb");
        if (stream == nullptr)
            reason = ErrorText(errno);
        else
            descriptor = -1;
    }
    return stream;
}

int CWholeFileWriter::GetDescriptor() const
{
    return stream != nullptr ? fileno(stream) : descriptor;
}

bool CWholeFileWriter::Commit()
{
    if (!IsOpen())
        return Fail("the file is not open");
    bool done = true;
    if (stream != nullptr && (std::fflush(stream) != 0 || std::ferror(stream) != 0))
    {
        reason = ErrorText(errno != 0 ? errno : EIO);
        done = false;
    }
    if (done && !writtenThrough && fsync(GetDescriptor()) != 0)
    {
        reason = ErrorText(errno);
        done = false;
    }
    if (!CloseFile() && done)
        done = false;
    if (done && !writtenThrough)
    {
        if (rename(temporaryPath.c_str(), target.c_str()) != 0)
        {
            reason = "the new file cannot take its place: " + ErrorText(errno);
            done = false;
        }
        else
        {
            temporaryPath.clear();
            if (watch != nullptr)
                watch->Gone();
            SyncFolder(FolderOf(target));
        }
    }
    if (!done)
    {
        Discard();
        return false;
    }
    return true;
}

bool CWholeFileWriter::CloseFile()
{
    bool closed = true;
    if (stream != nullptr)
        closed = std::fclose(stream) == 0;
    else if (descriptor >= 0)
        closed = close(descriptor) == 0;
    if (!closed && reason.empty())
        reason = ErrorText(errno);
    stream = nullptr;
    descriptor = -1;
    return closed;
}

void CWholeFileWriter::Discard()
{
    const std::string kept = reason;
    CloseFile();
    reason = kept;
    if (!temporaryPath.empty())
    {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
        if (watch != nullptr)
            watch->Gone();
    }
}

bool CWholeFileWriter::Fail(const std::string& why)
{
    Discard();
    reason = why;
    return false;
}

namespace {

// A copy of the regular file at path under name, which must be free; for file systems without
// hard links.
bool CopyFile(const char* path, const std::string& name, std::string& reason)
{
    const int source = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status;
    if (source < 0 || fstat(source, &status) != 0 || !S_ISREG(status.st_mode))
    {
        reason = source < 0 ? ErrorText(errno) : NotARegularFileReason(status.st_mode);
        if (source >= 0)
            close(source);
        return false;
    }
    const int copy = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (copy < 0)
    {
        reason = ErrorText(errno);
        close(source);
        return false;
    }
    std::vector<char> block(1 << 16);
    bool copied = true;
    for (;;)
    {
        const ssize_t got = read(source, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            copied = got == 0;
            break;
        }
        ssize_t done = 0;
        while (copied && done < got)
        {
            const ssize_t written = write(copy, block.data() + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            copied = written > 0;
            done += written > 0 ? written : 0;
        }
        if (!copied)
            break;
    }
    if (!copied)
        reason = ErrorText(errno);
    copied = copied && fsync(copy) == 0;
    if (close(copy) != 0)
        copied = false;
    close(source);
    if (!copied)
    {
        if (reason.empty())
            reason = ErrorText(errno);
        unlink(name.c_str());
    }
    return copied;
}

} // namespace

bool KeepFileAside(const char* path, const char* suffix, std::string& keptPath, std::string& reason)
{
    keptPath.clear();
    reason.clear();
    struct stat status;
    if (path == nullptr || path[0] == '\0')
    {
        reason = "the file has no name";
        return false;
    }
    if (lstat(path, &status) != 0)
    {
        reason = ErrorText(errno);
        return false;
    }
    const bool moved = !S_ISREG(status.st_mode);
    const int kMaxNames = 1000;
    for (int n = 1; n <= kMaxNames; ++n)
    {
        const std::string name = std::string(path) + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        // A second name for the file (for a link, the link itself) comes only where nothing is:
        // unlike a rename, this never replaces what another process may have kept there meanwhile.
        if (linkat(AT_FDCWD, path, AT_FDCWD, name.c_str(), 0) == 0)
        {
            if (moved && unlink(path) != 0)
            {
                reason = ErrorText(errno);
                unlink(name.c_str());
                return false;
            }
            keptPath = name;
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (!CannotLink(errno))
        {
            reason = ErrorText(errno);
            return false;
        }
        // A file system without hard links: a copy, or for a link a rename, to a free name.
        if (lstat(name.c_str(), &status) == 0)
            continue;
        if (errno != ENOENT)
        {
            reason = ErrorText(errno);
            return false;
        }
        if (!moved ? !CopyFile(path, name, reason) : rename(path, name.c_str()) != 0)
        {
            if (reason.empty())
                reason = ErrorText(errno);
            return false;
        }
        keptPath = name;
        return true;
    }
    reason = "every name for keeping it is taken";
    return false;
}

} // namespace CoreUtilities
} // namespace Zelvo
