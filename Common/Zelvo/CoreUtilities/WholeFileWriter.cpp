#include "Zelvo/CoreUtilities/WholeFileWriter.h"

#include "Zelvo/CoreUtilities/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelvo {
namespace CoreUtilities {

namespace {

std::string ErrorText(int error)
{
    return std::strerror(error);
}

bool IsUsersGroup(gid_t group)
{
    if (group == getegid())
        return true;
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
    if (IsUsersGroup(status.st_gid))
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

const std::size_t kRandomNameLength = 6;
const std::size_t kSignatureLength = 10;
const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const std::size_t kNameLetterCount = sizeof kNameLetters - 1;

bool IsNameLetter(char letter)
{
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
}

// The six characters that end a temporary file's name, from the kernel's random source; where
// that has nothing to give, from the clock, the process and a count, which differ from call to
// call and from process to process.
std::string RandomNameEnd()
{
    unsigned char bytes[kRandomNameLength];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes))
    {
        static std::atomic<std::uint64_t> calls{0};
        timespec now = {};
        clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30)
                            ^ (static_cast<std::uint64_t>(getpid()) << 16) ^ (++calls * 0x9E3779B97F4A7C15ull);
        for (unsigned char& byte : bytes)
        {
            mixed = mixed * 6364136223846793005ull + 1442695040888963407ull;
            byte = static_cast<unsigned char>(mixed >> 56);
        }
    }
    std::string end;
    for (const unsigned char byte : bytes)
        end += kNameLetters[byte % kNameLetterCount];
    return end;
}

// The mark that tells a temporary file of ours from a file of the user's named alike: ten letters
// or digits that follow from the prefix and the random part (a 64-bit FNV-1a digest of both and of
// a text of our own). A name made otherwise (by mktemp with our prefix, by hand) carries the
// right ten by chance once in 8 * 10^17. The mark is in the name, given as the file is made, so
// that it survives whatever kills the writer and holds on every file system.
std::string NameSignature(const char* prefix, const std::string& random)
{
    std::uint64_t digest = 14695981039346656037ull;
    const auto mix = [&digest](const char* text, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
        {
            digest ^= static_cast<unsigned char>(text[i]);
            digest *= 1099511628211ull;
        }
    };
    static const char kOwn[] = "Zelvo whole-file writer's temporary file";
    mix(kOwn, sizeof kOwn);
    mix(prefix, std::strlen(prefix) + 1);
    mix(random.data(), random.size());
    std::string signature;
    for (std::size_t i = 0; i < kSignatureLength; ++i)
    {
        signature += kNameLetters[digest % kNameLetterCount];
        digest /= kNameLetterCount;
    }
    return signature;
}

// A temporary file's name after the prefix: six random letters or digits, "-" and their mark.
std::string TemporaryNameEnd(const char* prefix)
{
    const std::string random = RandomNameEnd();
    return random + "-" + NameSignature(prefix, random);
}

// Whether name is one a writer with the prefix gives its temporary files: the prefix, six letters
// or digits, "-" and the mark that follows from them, nothing else.
bool IsTemporaryName(const char* name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (length == 0 || std::strncmp(name, prefix, length) != 0
        || std::strlen(name) != length + kRandomNameLength + 1 + kSignatureLength)
        return false;
    const std::string random(name + length, kRandomNameLength);
    for (const char letter : random)
        if (!IsNameLetter(letter))
            return false;
    const char* mark = name + length + kRandomNameLength;
    return mark[0] == '-' && NameSignature(prefix, random) == mark + 1;
}

// Whether descriptor is the file named name in the folder (not one that took its place).
bool IsNamed(int folder, const char* name, int descriptor)
{
    struct stat named;
    struct stat opened;
    return fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(descriptor, &opened) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Removes the temporary files of the prefix's writers whose maker is gone: a writer holds a lock
// on its temporary file for as long as the file exists, and the kernel lets go of a killed
// process's locks. Only regular files named as the prefix's writers name theirs, mark and all (a
// file of the user's named alike is never taken), never through a link; one still locked is
// another save's, under way. Nothing here may fail a save: what cannot be looked at is
// left.
void RemoveAbandonedTemporaries(const std::string& folder, const char* prefix)
{
    if (prefix == nullptr || prefix[0] == '\0')
        return;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return;
    const int folderDescriptor = dirfd(listing);
    while (const dirent* entry = readdir(listing))
    {
        struct stat status;
        if (!IsTemporaryName(entry->d_name, prefix)
            || fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        const int file =
            openat(folderDescriptor, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0)
            continue;
        if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && flock(file, LOCK_EX | LOCK_NB) == 0
            && IsNamed(folderDescriptor, entry->d_name, file))
            unlinkat(folderDescriptor, entry->d_name, 0);
        close(file);
    }
    closedir(listing);
}

// The path with every link resolved, or "" where it leads nowhere.
std::string RealPathOf(const char* path)
{
    char* resolved = realpath(path, nullptr);
    const std::string real = resolved != nullptr ? resolved : "";
    std::free(resolved);
    return real;
}

// The number of the process's own descriptor that path names, through however many symbolic
// links (/dev/stdout, /dev/fd/3, /proc/self/fd/1, a link of the user's to one of those), or -1.
// Such a path leads to a link of /proc that stands for the open file itself: what the open file
// is elsewhere (a file the shell opened to append) is not to be replaced by a new one.
int OwnDescriptorNamed(const std::string& path)
{
    // The process's folder as /proc names it, which is not /proc/<getpid()> where /proc belongs
    // to another PID namespace (a process started by unshare -p without a /proc of its own).
    // /proc/thread-self leads below it, to ownFolder/task/<thread>.
    const std::string ownFolder = RealPathOf("/proc/self");
    if (ownFolder.empty())
        return -1;
    std::string current = path;
    for (int links = 0; links < 40; ++links)
    {
        const std::string folder = FolderOf(current);
        const std::size_t slash = current.find_last_of('/');
        const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
        if (!name.empty() && name.size() <= 9 && name.find_first_not_of("0123456789") == std::string::npos)
        {
            const std::string real = RealPathOf(folder.c_str());
            // The process's descriptors, also as one of its threads sees them.
            const bool own = real == ownFolder + "/fd"
                          || (real.compare(0, ownFolder.size() + 6, ownFolder + "/task/") == 0 && real.size() > 3
                              && real.compare(real.size() - 3, 3, "/fd") == 0);
            if (own)
                return std::atoi(name.c_str());
        }
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return -1;
        std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
        const ssize_t length = readlink(current.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= text.size())
            return -1;
        const std::string link(text.data(), static_cast<std::size_t>(length));
        current = link[0] == '/' ? link : folder + "/" + link;
    }
    return -1;
}

// The old file's owner and group on the new one, and the mode it is to take (see the header for
// what the user may give). The mode waits until the bytes are written: the kernel clears the
// set-ID bits of a file a user without root's privilege writes to.
mode_t TakeOwner(CFileSystemCalls& calls, int descriptor, const struct stat& old)
{
    if (calls.ChangeOwner(descriptor, old.st_uid, old.st_gid) != 0)
        calls.ChangeOwner(descriptor, static_cast<uid_t>(-1), old.st_gid);
    mode_t mode = old.st_mode & 07777;
    struct stat made;
    const bool known = fstat(descriptor, &made) == 0;
    if (!known || old.st_uid != geteuid() || made.st_uid != old.st_uid)
        mode &= ~static_cast<mode_t>(S_ISUID);
    if (!known || made.st_gid != old.st_gid || !IsUsersGroup(old.st_gid))
        mode &= ~static_cast<mode_t>(S_ISGID);
    return mode;
}

// The rename is a change of the folder: synced too, so that after a power cut the path holds the
// new file rather than, on some file systems, neither. Where a folder cannot be synced, nothing
// else can be done.
void SyncFolder(CFileSystemCalls& calls, const std::string& folder)
{
    const int descriptor = calls.Open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY, 0);
    if (descriptor < 0)
        return;
    calls.Sync(descriptor);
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

int CFileSystemCalls::Open(const char* path, int flags, mode_t mode)
{
    return open(path, flags, mode);
}

int CFileSystemCalls::Sync(int descriptor)
{
    return fsync(descriptor);
}

int CFileSystemCalls::ChangeOwner(int descriptor, uid_t owner, gid_t group)
{
    return fchown(descriptor, owner, group);
}

int CFileSystemCalls::ChangeMode(int descriptor, mode_t mode)
{
    return fchmod(descriptor, mode);
}

int CFileSystemCalls::Rename(const char* from, const char* to)
{
    return rename(from, to);
}

CFileSystemCalls& CFileSystemCalls::System()
{
    static CFileSystemCalls calls;
    return calls;
}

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
    takesMode = false;
    watch = options.watch;
    calls = options.calls != nullptr ? options.calls : &CFileSystemCalls::System();
    if (path == nullptr || path[0] == '\0')
        return Fail("the file has no name");
    target = path;

    const int own = OwnDescriptorNamed(target);
    if (own >= 0)
        return OpenOwnDescriptor(own, options);

    struct stat status;
    if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode))
    {
        // A link the system follows to something without a path (a pipe another process opened
        // as /proc/PID/fd/N) is kept as it is; what it leads to is judged below.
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

    // A replacement starts private and takes the old file's owner and mode once made; a new file
    // is made as one made in place would be.
    RemoveAbandonedTemporaries(FolderOf(target), options.temporaryPrefix);
    if (!MakeTemporaryFile(FolderOf(target), options.temporaryPrefix, exists ? 0600 : 0666))
        return false;
    if (exists)
    {
        modeToTake = TakeOwner(*calls, descriptor, status);
        takesMode = true;
    }
    return true;
}

bool CWholeFileWriter::OpenOwnDescriptor(int number, const SOptions& options)
{
    const std::string named = "descriptor " + std::to_string(number);
    if (!options.writeThroughSpecialFiles)
        return Fail("it names the program's own open " + named + ", not a file to replace");
    const int flags = fcntl(number, F_GETFL);
    if (flags < 0)
        return Fail("the program has no open " + named);
    if (options.isGivenDescriptor != nullptr && !options.isGivenDescriptor(number))
        return Fail(named + " is not one the command was given");
    if ((flags & O_ACCMODE) == O_RDONLY || (flags & O_PATH) != 0)
        return Fail("the program's " + named + " is open for reading only");
    struct stat status;
    if (fstat(number, &status) == 0 && S_ISDIR(status.st_mode))
        return Fail(NotARegularFileReason(status.st_mode));
    descriptor = fcntl(number, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0)
        return Fail(ErrorText(errno));
    writtenThrough = true;
    return true;
}

bool CWholeFileWriter::MakeTemporaryFile(const std::string& folder, const char* prefix, mode_t mode)
{
    const std::string start = folder + "/" + (prefix != nullptr ? prefix : "");
    if (watch != nullptr)
        watch->WillMake();
    // A name another file already has is passed over; a hundred taken in a row is not chance.
    int error = EEXIST;
    std::string temporary;
    for (int tries = 0; tries < 100 && descriptor < 0 && error == EEXIST; ++tries)
    {
        temporary = start + TemporaryNameEnd(prefix != nullptr ? prefix : "");
        descriptor = calls->Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, mode);
        error = errno;
        if (descriptor >= 0 && !HoldTemporaryFile(temporary, error))
        {
            close(descriptor);
            descriptor = -1;
        }
    }
    if (descriptor >= 0)
        temporaryPath = temporary;
    if (watch != nullptr)
        watch->Made(descriptor >= 0 ? temporaryPath.c_str() : nullptr);
    if (descriptor < 0)
        return Fail("no temporary file can be made in " + folder + ": " + ErrorText(error));
    return true;
}

bool CWholeFileWriter::HoldTemporaryFile(const std::string& temporary, int& error)
{
    // The lock tells a save into the folder that this temporary file's maker lives (see
    // RemoveAbandonedTemporaries). Such a save may have locked and removed it between its making
    // and the lock: then it is another name's turn. Where the file system has no such locks, no
    // save removes the file either.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS)
    {
        error = errno;
        if (error == EWOULDBLOCK)
            error = EEXIST;
        else
            unlink(temporary.c_str());
        return false;
    }
    if (!IsNamed(AT_FDCWD, temporary.c_str(), descriptor))
    {
        error = EEXIST;
        return false;
    }
    // Held on after the file is closed, until it is renamed or removed.
    lockDescriptor = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (lockDescriptor < 0)
    {
        error = errno;
        unlink(temporary.c_str());
        return false;
    }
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
        // A descriptor written through shares its flags with the others on its open file: one a
        // parent left non-blocking (a pipe) is waited on, not made blocking behind their backs.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            pollfd ready = {descriptor, POLLOUT, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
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
    // After the last byte, before the sync, which makes the mode last with them.
    if (done && takesMode)
        calls->ChangeMode(GetDescriptor(), modeToTake);
    if (done && !writtenThrough && calls->Sync(GetDescriptor()) != 0)
    {
        reason = ErrorText(errno);
        done = false;
    }
    if (!CloseFile() && done)
        done = false;
    if (done && !writtenThrough)
    {
        if (calls->Rename(temporaryPath.c_str(), target.c_str()) != 0)
        {
            reason = "the new file cannot take its place: " + ErrorText(errno);
            done = false;
        }
        else
        {
            temporaryPath.clear();
            LetGoOfTemporaryFile();
            if (watch != nullptr)
                watch->Gone();
            SyncFolder(*calls, FolderOf(target));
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
    LetGoOfTemporaryFile();
}

void CWholeFileWriter::LetGoOfTemporaryFile()
{
    if (lockDescriptor >= 0)
        close(lockDescriptor);
    lockDescriptor = -1;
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

// The names a file is kept aside under, in the order they are taken: path followed by suffix,
// then by suffix, "-" and 2, 3 ... up to kMaxKeptNames.
const int kMaxKeptNames = 1000;

std::string KeptAsideName(const char* path, const char* suffix, int n)
{
    return std::string(path) + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
}

} // namespace

bool IsKeptAside(const char* path, const char* suffix)
{
    struct stat status;
    if (path == nullptr || path[0] == '\0' || lstat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    for (int n = 1; n <= kMaxKeptNames; ++n)
    {
        struct stat kept;
        if (lstat(KeptAsideName(path, suffix, n).c_str(), &kept) != 0)
            return false;
        if (kept.st_dev == status.st_dev && kept.st_ino == status.st_ino)
            return true;
    }
    return false;
}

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
    for (int n = 1; n <= kMaxKeptNames; ++n)
    {
        const std::string name = KeptAsideName(path, suffix, n);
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
