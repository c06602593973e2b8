/*
 * Opens a file only after its kind has been checked, then reads it whole up to a limit or hands it
 * out as a stdio stream. The open file is held either as a descriptor or as a stream, never both:
 * GetStream moves it from the first to the second, and ReadAll and Close work with whichever is
 * set. Failures while opening go through Refuse, which leaves the object closed with its reason
 * set.
 */
#include "Zelvo/CoreUtilities/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelvo {
namespace CoreUtilities {

namespace {

std::string ErrorReason(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

bool IsNothingThere(int error)
{
    // Other errors, such as a denied permission, do not show that the path is empty.
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

std::string NotARegularFileReason(unsigned int mode)
{
    // The S_IS macros look only at the type bits, so a full st_mode with its permission bits can
    // be passed.
    const char* kind = S_ISFIFO(mode)                   ? "a named pipe"
                       : S_ISDIR(mode)                  ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : nullptr;
    return kind != nullptr ? std::string("the file is ") + kind + ", not a regular file"
                           : "the file is not a regular file";
}

CRegularFile::~CRegularFile()
{
    Close();
}

bool CRegularFile::OpenForReading(const char* path)
{
    // One object can open several files in turn; a stream obtained from GetStream for the previous
    // file is no longer valid after this.
    Close();
    reason.clear();
    sizeWhenOpened = 0;
    foundNothing = false;
    if (path == nullptr || path[0] == '\0')
        return Refuse("the file has no name");
    struct stat status;
    if (stat(path, &status) != 0)
    {
        foundNothing = IsNothingThere(errno);
        return Refuse(ErrorReason("the file cannot be opened", errno));
    }
    if (!S_ISREG(status.st_mode))
        return Refuse(NotARegularFileReason(status.st_mode));

    // Whatever the name holds by now, nothing here waits for another process: a pipe that took
    // the file's place is refused below.
    descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
    {
        foundNothing = IsNothingThere(errno);
        return Refuse(ErrorReason("the file cannot be opened", errno));
    }
    // Asks about the descriptor rather than the name, so the kind and the size belong to the very
    // file that will be read.
    if (fstat(descriptor, &status) != 0)
        return Refuse(ErrorReason("the file cannot be opened", errno));
    if (!S_ISREG(status.st_mode))
        return Refuse(NotARegularFileReason(status.st_mode));
    // O_NONBLOCK was wanted only for the opening; the other status flags are kept.
    const int mode = fcntl(descriptor, F_GETFL);
    if (mode < 0 || fcntl(descriptor, F_SETFL, mode & ~O_NONBLOCK) != 0)
        return Refuse(ErrorReason("the file cannot be opened", errno));
    sizeWhenOpened = static_cast<std::uint64_t>(status.st_size);
    return true;
}

CRegularFile::EReadResult CRegularFile::ReadAll(std::string& content, std::size_t maxBytes)
{
    content.clear();
    if (!IsOpen())
    {
        reason = "the file is not open for reading";
        return eUnreadable;
    }
    const std::string tooLarge = "the file holds more than " + std::to_string(maxBytes) + " bytes";
    // Refuses on the measured size before a buffer of that size is allocated.
    if (sizeWhenOpened > maxBytes)
    {
        reason = tooLarge;
        return eTooLarge;
    }
    // Room for the size measured and one byte more, where the end of the file shows.
    const std::size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    // With 10 bytes measured the buffer has 11: the spare byte lets the end show up as a short or
    // empty read without growing the buffer.
    content.resize(static_cast<std::size_t>(sizeWhenOpened) + 1);
    std::size_t done = 0;
    for (;;)
    {
        if (done == content.size())
        {
            // The file grew since it was measured.
            if (done > maxBytes)
            {
                content.clear();
                reason = tooLarge;
                return eTooLarge;
            }
            // Doubles from at least 4096, but stops one byte past the limit, enough to prove the
            // file too large. With a measured size of 0 and a limit of 10000, the buffer goes 1,
            // 4096, 8192, 10001.
            content.resize(std::min(std::max<std::size_t>(2 * done, 4096), room));
        }
        const std::size_t want = content.size() - done;
        std::size_t got = 0;
        int error = 0;
        // Once a stream exists it may have buffered bytes already, so reading has to go through
        // it.
        if (stream != nullptr)
        {
            got = std::fread(&content[done], 1, want, stream);
            error = got < want && std::ferror(stream) != 0 ? errno : 0;
        }
        else
        {
            const ssize_t read = ::read(descriptor, &content[done], want);
            // A signal interrupted the call before any byte arrived; the same read is tried again.
            if (read < 0 && errno == EINTR)
                continue;
            error = read < 0 ? errno : 0;
            got = read > 0 ? static_cast<std::size_t>(read) : 0;
        }
        done += got;
        if (error != 0)
        {
            content.clear();
            reason = ErrorReason("the file cannot be read", error);
            return eUnreadable;
        }
        // read may return fewer bytes than asked before the end, so only 0 ends the loop there.
        // fread keeps going until it has them all, so a short count without an error is already
        // the end.
        if (got == 0 || (stream != nullptr && got < want))
            break;
    }
    if (done > maxBytes)
    {
        content.clear();
        reason = tooLarge;
        return eTooLarge;
    }
    content.resize(done);
    return eRead;
}

std::FILE* CRegularFile::GetStream()
{
    if (stream == nullptr && descriptor >= 0)
    {
        stream = fdopen(descriptor, "rb");
        if (stream == nullptr)
            reason = ErrorReason("the file cannot be opened", errno);
        else
            descriptor = -1;
    }
    return stream;
}

bool CRegularFile::Close()
{
    // With nothing open the result is true, so repeated calls do no harm.
    bool closed = true;
    if (stream != nullptr)
        closed = std::fclose(stream) == 0;
    else if (descriptor >= 0)
        close(descriptor);
    stream = nullptr;
    descriptor = -1;
    return closed;
}

bool CRegularFile::Refuse(const std::string& why)
{
    // The caller has built the text from errno before this call, so closing cannot change the
    // error reported.
    Close();
    reason = why;
    return false;
}

bool IsReadableRegularFile(const char* path, std::string& reason)
{
    // The file is closed again on return; only the answer and the reason, empty on success,
    // remain.
    CRegularFile file;
    const bool readable = file.OpenForReading(path);
    reason = file.GetReason();
    return readable;
}

} // namespace CoreUtilities
} // namespace Zelvo
