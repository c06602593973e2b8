#pragma once

// A file a command writes (a rendered sound, a state, a test signal), written as users of
// command-line tools expect, so that writing it never damages what is at its path:
// - A new path, or an existing regular file the user may write, gets a complete file or none: the
//   bytes go to a temporary file with a short unique name in the same folder, which takes the
//   path only once it is complete (keeping an existing file's permissions). A failure removes it,
//   and so do SIGINT, SIGTERM and SIGHUP while it is open.
// - A symbolic link is followed: its target is written, the link stays.
// - An existing device, FIFO or socket is written through (/dev/null, a pipe to another program).
//   When that is where the standard output goes, the output takes it over: what the command
//   reports goes to the standard error stream from then on.
// - A folder is refused, and so is a file whose permission bits do not let the user write it
//   (for root too: the host does not use root's override to replace another user's read-only
//   file), and a file the command reads from (same device and inode, whatever its name).
// The host writes one output at a time.

#include <sys/types.h>

#include <string>
#include <vector>

namespace TesselHost {

// A file the command reads, which its output must not be: its path and what it is ("the input").
struct SReadFile
{
    std::string path;
    std::string role;
};

class COutputFile
{
public:
    COutputFile() = default;
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;
    // Removes the temporary file unless Commit completed it.
    ~COutputFile();

    // False with the reason when the path is refused or cannot be written.
    bool Open(const std::string& path, const std::vector<SReadFile>& readFiles, std::string& error);
    bool Write(const void* bytes, size_t size, std::string& error);
    // Writes what is buffered and puts the file at its path; false with the reason when that fails,
    // and the temporary file is gone.
    bool Commit(std::string& error);
    // Whether the output is written through (a device, a FIFO, a socket) rather than replaced.
    bool IsWrittenThrough() const { return writtenThrough; }

private:
    bool Flush(std::string& error);
    void Discard();

    std::string path;
    std::string target;
    std::string temporaryPath;
    int descriptor = -1;
    bool writtenThrough = false;
    std::vector<unsigned char> buffer;
};

} // namespace TesselHost
