#pragma once

// The one way a file is written over: afterwards its path holds either what was there before or
// the whole new file, never a part of it, whatever happens meanwhile (a full disk, a failed write,
// a crash, a kill). The bytes go to a temporary file beside the target, in the same folder and so
// on the same file system, which is flushed, synced to the disk and only then renamed over the
// path; the folder is synced after the rename. Any failure removes the temporary file. A killed
// process cannot: its temporary file stays beside the target, which is whole, until the next
// write into that folder by a writer with the same temporaryPrefix removes it. A writer holds a
// lock (flock) on its temporary file from its making until its rename or removal, which the
// kernel lets go when the process dies; a write removes only the regular files named as its
// temporaries are that it can lock, never through a link, and never one a living writer holds. A
// temporary file's name is the prefix, six random letters or digits, "-" and ten letters or digits
// that follow from the prefix and those six: that mark, given as the file is made, tells it from
// a file of the user's named alike (".zelvo-Abc123", or the same shape with another ending),
// which is never removed.
// - A symbolic link keeps pointing where it did: its target is replaced. A link to nothing that
//   exists is refused.
// - A replaced file keeps its permissions, its owner where the user may give it (root may), and
//   its group where the user may give that (root, or a member of the group: a file of a shared
//   group stays the group's when another member replaces it). The set-user-ID bit stays only on
//   the user's own file, the set-group-ID bit only where the group is one of the user's: root
//   replacing another user's program does not leave a privileged program of that user behind.
//   The mode is given once the bytes are written (the kernel clears the set-ID bits of a file
//   that a user without root's privilege writes to); the file is private until then.
// - A new file gets what a file created in place would: 0666 less the umask, or what the folder's
//   default access list gives. The umask is left to the kernel, never set and reset: another
//   thread of the process (a plug-in's host has many) may be making files meanwhile.
// - The temporary file is close-on-exec from the moment it exists, so that a program another
//   thread starts never holds it open.
// - The path gets a new file: another hard link to the old one keeps the old content, and the old
//   file's extended attributes (an access control list among them) are not carried over; the new
//   one has those its folder gives a new file.
// - A file whose permission bits do not let the user write it is refused, for root too: root's
//   override is not used to replace a read-only file.
// - A folder is refused. So are a device, a named pipe and a socket, without being opened, and a
//   path that names one of the process's own open files (/dev/stdout, /dev/fd/N,
//   /proc/self/fd/N), unless the caller asks for them to be written through (a command's output to
//   /dev/null, a pipe, a terminal, or its standard output wherever that goes). A special file is
//   then opened as it is; a descriptor of the process is written through a duplicate of it, at its
//   offset, so that an output the shell opened to append (">> log") is appended to, never
//   replaced. A descriptor open only for reading is refused, and so is one the caller says the
//   program was not given.
//
// A refusal or a failure comes with its reason for a person, a clause that reads after the
// file's name ("the file is not writable for you, so it is not replaced"). One object writes one
// file at a time, on one thread.

#include <cstddef>
#include <cstdio>
#include <string>

#include <sys/types.h>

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

// The system calls by which a file is put in place, for a test that must see them made or make
// them fail; the writer uses the system's own unless given others. A call answers as the system
// call does (-1 with errno on failure).
class CFileSystemCalls
{
public:
    virtual ~CFileSystemCalls() = default;
    // open(2), for the temporary file and for the folder synced after the rename.
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int Sync(int descriptor);
    virtual int ChangeOwner(int descriptor, uid_t owner, gid_t group);
    virtual int ChangeMode(int descriptor, mode_t mode);
    virtual int Rename(const char* from, const char* to);

    // The system's calls.
    static CFileSystemCalls& System();
};

class CWholeFileWriter
{
public:
    struct SOptions
    {
        // Devices, named pipes and sockets are written through instead of refused, and so are
        // the process's own descriptors.
        bool writeThroughSpecialFiles = false;
        // Whether a descriptor of the process is one it was given when it started (null: any); one
        // the program or a library opened for itself is refused.
        bool (*isGivenDescriptor)(int number) = nullptr;
        // The start of the temporary file's name; the random part and its mark follow.
        const char* temporaryPrefix = ".zelvo-";
        ITemporaryFileWatch* watch = nullptr;
        // Null for the system's.
        CFileSystemCalls* calls = nullptr;
    };

    CWholeFileWriter() = default;
    // Removes the temporary file unless Commit put it in place.
    ~CWholeFileWriter();
    CWholeFileWriter(const CWholeFileWriter&) = delete;
    CWholeFileWriter& operator=(const CWholeFileWriter&) = delete;

    // Refuses the path, or makes the temporary file (opens a special file written through).
    bool Open(const char* path);
    bool Open(const char* path, const SOptions& options);
    // Writes all the bytes, or fails. A descriptor written through that was left non-blocking is
    // waited on until it takes them.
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
    bool OpenOwnDescriptor(int number, const SOptions& options);
    bool MakeTemporaryFile(const std::string& folder, const char* prefix, mode_t mode);
    // Locks the temporary file just made as its maker's (see the header); false, with the error
    // (EEXIST to try another name), when it cannot be held as this writer's.
    bool HoldTemporaryFile(const std::string& temporary, int& error);
    void LetGoOfTemporaryFile();

    std::string target;
    std::string temporaryPath;
    ITemporaryFileWatch* watch = nullptr;
    CFileSystemCalls* calls = &CFileSystemCalls::System();
    int descriptor = -1;
    // Holds the temporary file's lock from its making to its rename or removal, also once the
    // file is closed.
    int lockDescriptor = -1;
    std::FILE* stream = nullptr;
    bool writtenThrough = false;
    // The old file's mode, for the new one once its bytes are written.
    bool takesMode = false;
    mode_t modeToTake = 0;
    std::string reason;
};

// Keeps what is at path under a name beside it, path followed by suffix, or, where that name is
// taken, by suffix, "-" and 2, 3 ...: a file kept earlier is never replaced. A regular file gets
// the name as a second one and stays at path too, where a CWholeFileWriter may then replace it
// (the kept name goes on holding the old file); anything else (a symbolic link itself) is moved.
// keptPath receives the name taken; false with the reason when nothing was kept.
bool KeepFileAside(const char* path, const char* suffix, std::string& keptPath, std::string& reason);

// Whether the regular file at path is kept aside already under a name KeepFileAside would give it:
// that name is the same file (a second name of it). Where the file system has no hard links the
// file is kept as a copy, which is not the same file.
bool IsKeptAside(const char* path, const char* suffix);

} // namespace CoreUtilities
} // namespace Zelvo
