#pragma once

// A file a command writes (a rendered sound, a state, a test signal), written as users of
// command-line tools expect, so that writing it never damages what is at its path. The file is
// written as the framework writes its own (WholeFileWriter.h): a new path, or an existing regular
// file the user may write, gets a complete file or none, through a temporary file beside it; a
// symbolic link is followed; a folder and a file whose permission bits do not let the user write
// it are refused (for root too). On top of that:
// - An existing device, FIFO or socket is written through (/dev/null, a pipe to another program),
//   and so is a path that names one of the program's own open files (/dev/stdout, /dev/fd/N): through
//   that open file, at its offset, so that a file the shell opened to append (">> log") keeps what
//   it held. When that is where the standard output goes, the output takes it over: what the
//   command reports goes to the standard error stream from then on. Only the descriptors the
//   program was started with are outputs: one the host or a library opened for itself (a pipe of
//   GNUstep's, the X server's socket) is refused.
// - A file the command reads from (same device and inode, whatever its name) is refused.
// - SIGINT, SIGTERM and SIGHUP remove the temporary file while it is open; a handler that takes
//   their place meanwhile (the editor's session) calls RemovePendingOutput before it ends the
//   process.
// The host writes one output at a time.

#include "Zelvo/CoreUtilities/WholeFileWriter.h"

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

// Notes the descriptors the program was started with, the only ones an output may name: called
// first thing in main, before anything of the program's own opens a descriptor. Until then the
// standard input, output and error count as given, and no other.
void NoteGivenDescriptors();

// Removes the temporary file of the output being written, if there is one: for a signal handler
// (it is safe there) or a path that ends the process without closing the output.
void RemovePendingOutput();

class COutputFile
{
public:
    COutputFile() = default;
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;
    // Removes the temporary file unless Commit completed it.
    ~COutputFile() = default;

    // False with the reason when the path is refused or cannot be written.
    bool Open(const std::string& path, const std::vector<SReadFile>& readFiles, std::string& error);
    bool Write(const void* bytes, size_t size, std::string& error);
    // Writes what is buffered and puts the file at its path; false with the reason when that fails,
    // and the temporary file is gone.
    bool Commit(std::string& error);
    // Whether the output is written through (a device, a FIFO, a socket) rather than replaced.
    bool IsWrittenThrough() const { return file.IsWrittenThrough(); }

private:
    bool Flush(std::string& error);
    std::string Cannot(const std::string& reason) const;

    std::string path;
    Zelvo::CoreUtilities::CWholeFileWriter file;
    std::vector<unsigned char> buffer;
};

} // namespace TesselHost
