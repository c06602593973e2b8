#pragma once

// The one way a file is written over: afterwards its path holds either what was there before or
// the whole new file, never a part of it, whatever happens meanwhile (a full disk, a failed write,
// a crash, a kill). The bytes go to a temporary file beside the target, in the same folder and so
// on the same file system, which is flushed, synced to the disk and only then renamed over the
// path. Any failure removes the temporary file (a killed process cannot: its temporary file stays
// beside the target, which is whole).
// - A symbolic link keeps pointing where it did: its target is replaced. A link to nothing that
//   exists is refused.
// - A replaced file keeps its permissions, and its owner and group where the user may give them;
//   a new file gets 0666 less the umask, as one created in place would.
// - A file whose permission bits do not let the user write it is refused, for root too: root's
//   override is not used to replace a read-only file.
// - A folder is refused. So are a device, a named pipe and a socket, without being opened, unless
//   the caller asks for them to be written through (a command's output to /dev/null or to a pipe):
//   such a file is then opened as it is and written directly.
//
// A refusal or a failure comes with its reason for a person, a clause that reads after the
// file's name ("the file is not writable for you, so it is not replaced"). One object writes one
// file at a time, on one thread.

#include <cstddef>
#include <cstdio>
#include <string>

namespace Zelvo {
namespace CoreUtilities {

// Told of the temporary file while it exists, for a program that removes it from a signal
// handler. WillMake and Made bracket its making (Made gets null when none was made), so that the
// program can hold its signals back meanwhile; Gone follows its rename or removal.
class ITemporaryFileWatch
{
public:
    virtual void WillMake() = 0;
    virtual void Made(const char* path) = 0;
    virtual void Gone() = 0;

protected:
    ~ITemporaryFileWatch() = default;
};

class CWholeFileWriter
{
public:
    struct SOptions
    {
        // Devices, named pipes and sockets are written through instead of refused.
        bool writeThroughSpecialFiles = false;
        // The start of the temporary file's name; six random characters follow.
        const char* temporaryPrefix = ".zelvo-";
        ITemporaryFileWatch* watch = nullptr;
    };

    CWholeFileWriter() = default;
    // Removes the temporary file unless Commit put it in place.
    ~CWholeFileWriter();
    CWholeFileWriter(const CWholeFileWriter&) = delete;
    CWholeFileWriter& operator=(const CWholeFileWriter&) = delete;

    // Refuses the path, or makes the temporary file (opens a special file written through).
    bool Open(const char* path);
    bool Open(const char* path, const SOptions& options);
    // Writes all the bytes, or fails.
    bool Write(const void* bytes, std::size_t size);
    // The open file as a stdio stream, for writers that print; it belongs to this object. Write
    // and the stream are not mixed.
    std::FILE* GetStream();
    // Writes what the stream holds, syncs the file and puts it at its path. On failure the
    // temporary file is removed and the path left as it was.
    bool Commit();
    // Removes the temporary file; the path stays as it was.
    void Discard();

    bool IsOpen() const { return descriptor >= 0 || stream != nullptr; }
    // Whether the path is written directly (a special file) rather than replaced.
    bool IsWrittenThrough() const { return writtenThrough; }
    // The open file's descriptor, -1 when none is open.
    int GetDescriptor() const;
    // Why the last operation failed.
    const std::string& GetReason() const { return reason; }

private:
    bool Fail(const std::string& why);
    bool CloseFile();

    std::string target;
    std::string temporaryPath;
    ITemporaryFileWatch* watch = nullptr;
    int descriptor = -1;
    std::FILE* stream = nullptr;
    bool writtenThrough = false;
    std::string reason;
};

// Keeps what is at path under a name beside it, path followed by suffix, or, where that name is
// taken, by suffix, "-" and 2, 3 ...: a file kept earlier is never replaced. A regular file gets
// the name as a second one and stays at path too, where a CWholeFileWriter may then replace it
// (the kept name goes on holding the old file); anything else (a symbolic link itself) is moved.
// keptPath receives the name taken; false with the reason when nothing was kept.
bool KeepFileAside(const char* path, const char* suffix, std::string& keptPath, std::string& reason);

} // namespace CoreUtilities
} // namespace Zelvo
