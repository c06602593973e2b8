#include "Zelvo/CoreUtilities/WholeFileWriter.h"

#include "Support/FailingWrites.h"
#include "Support/FileText.h"
#include "Support/TemporaryFolder.h"
#include "Support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace WholeFileWriterTests {
namespace {

// Calls of umask made while a test counts them. The umask belongs to the whole process: another
// thread's new files take it from the kernel at any moment, so setting it even for an instant
// (to read it) gives those files the wrong permissions.
std::atomic<bool> countingUmask{false};
std::atomic<int> umaskCalls{0};

} // namespace
} // namespace WholeFileWriterTests

// Stands in front of the C library's umask in this program, for the writer's calls as for any.
extern "C" mode_t umask(mode_t mask)
{
    if (WholeFileWriterTests::countingUmask)
        ++WholeFileWriterTests::umaskCalls;
    return static_cast<mode_t>(syscall(SYS_umask, mask));
}

namespace WholeFileWriterTests {

using Zelvo::CoreUtilities::CFileSystemCalls;
using Zelvo::CoreUtilities::CWholeFileWriter;
using Zelvo::CoreUtilities::IsKeptAside;
using Zelvo::CoreUtilities::KeepFileAside;
using Support::ReadText;
using Support::WriteText;
namespace fs = std::filesystem;

namespace {

unsigned Mode(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes text through the writer as a whole file; false with the writer's reason.
bool WriteWhole(const std::string& path, const std::string& text, std::string& reason,
                const CWholeFileWriter::SOptions& options = CWholeFileWriter::SOptions())
{
    CWholeFileWriter writer;
    const bool written = writer.Open(path.c_str(), options) && writer.Write(text.data(), text.size()) && writer.Commit();
    reason = writer.GetReason();
    return written;
}

class WholeFileWriter : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return folder / name; }

    Support::CTemporaryFolder folder{"whole-file"};
};

// Each kind of thing at the path: a file (new, old, through a link) becomes the whole new text
// with the old file's mode and the link kept; anything else is refused with its reason, left as
// it was and never waited on, and no temporary file stays.
TEST_F(WholeFileWriter, WhatIsAtThePathIsReplacedWholeOrRefusedWithItsReason)
{
    const Support::CUnwrittenFifo pipe(Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    const int socketDescriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    Path("socket").copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(0, bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address));
    const mode_t mask = umask(0);
    umask(mask);

    const struct
    {
        const char* what;
        std::function<std::string()> make; // the path to write
        const char* reason;                 // "" when the text is written
        std::string check;                  // the name holding the text afterwards
        unsigned mode;                      // its mode afterwards (0: not looked at)
    } cases[] = {
        {"a new file", [&] { return Path("new"); }, "", "new", 0666u & ~mask},
        {"an old file, whose mode stays",
         [&] {
             WriteText(Path("old"), "old text that is longer");
             chmod(Path("old").c_str(), 0640);
             return Path("old");
         },
         "", "old", 0640},
        {"a link, whose target is replaced",
         [&] {
             WriteText(Path("target"), "old");
             fs::create_symlink(Path("target"), Path("link"));
             return Path("link");
         },
         "", "target", 0},
        {"a link to nothing", [&] { fs::create_symlink(Path("nowhere"), Path("dangling")); return Path("dangling"); },
         "it is a symbolic link to nothing that exists", "", 0},
        {"a link loop",
         [&] {
             fs::create_symlink(Path("loop-b"), Path("loop-a"));
             fs::create_symlink(Path("loop-a"), Path("loop-b"));
             return Path("loop-a");
         },
         "Too many levels of symbolic links", "", 0},
        {"a named pipe", [&] { return pipe.Path(); }, "the file is a named pipe, not a regular file", "", 0},
        {"a link to a named pipe", [&] { fs::create_symlink(pipe.Path(), Path("to-pipe")); return Path("to-pipe"); },
         "the file is a named pipe, not a regular file", "", 0},
        {"a folder", [&] { fs::create_directory(Path("folder")); return Path("folder"); },
         "the file is a folder, not a regular file", "", 0},
        {"a device", [] { return std::string("/dev/null"); }, "the file is a device, not a regular file", "", 0},
        {"a socket", [&] { return Path("socket"); }, "the file is a socket, not a regular file", "", 0},
        // Also for root, whose override would let it write.
        {"a read-only file",
         [&] {
             WriteText(Path("read-only"), "kept");
             chmod(Path("read-only").c_str(), 0444);
             return Path("read-only");
         },
         "the file is not writable for you, so it is not replaced", "", 0},
        {"a file in a missing folder", [&] { return Path("missing/new"); }, "no temporary file can be made in ", "", 0},
        {"no name", [] { return std::string(); }, "the file has no name", "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        const std::vector<std::string> before = Names(folder.Path());
        const bool existed = !path.empty() && fs::exists(fs::symlink_status(path));
        bool written = false;
        std::string reason;
        EXPECT_TRUE(pipe.EndsUnaided([&] { written = WriteWhole(path, "new", reason); })) << "waited for a reader";
        EXPECT_EQ(*c.reason == '\0', written);
        EXPECT_NE(std::string::npos, reason.find(c.reason)) << reason;
        EXPECT_EQ(before.size() + (written && !existed ? 1 : 0), Names(folder.Path()).size())
            << "a temporary file stayed";
        if (!written)
            continue;
        EXPECT_EQ("new", ReadText(Path(c.check)));
        if (c.mode != 0)
        {
            EXPECT_EQ(c.mode, Mode(Path(c.check)));
        }
    }
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_TRUE(fs::is_symlink(Path("loop-a")));
    EXPECT_TRUE(fs::is_fifo(pipe.Path()));
    EXPECT_EQ("kept", ReadText(Path("read-only")));
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    close(socketDescriptor);
}

// A command's output may be a device or a pipe: written through when asked, never a folder.
TEST_F(WholeFileWriter, SpecialFilesAreWrittenThroughOnlyWhenAsked)
{
    CWholeFileWriter::SOptions through;
    through.writeThroughSpecialFiles = true;
    std::string reason;
    EXPECT_TRUE(WriteWhole("/dev/null", "new", reason, through)) << reason;
    EXPECT_FALSE(WriteWhole("/dev/full", "new", reason, through));
    EXPECT_EQ("No space left on device", reason);
    fs::create_directory(Path("folder"));
    EXPECT_FALSE(WriteWhole(Path("folder"), "new", reason, through));
    EXPECT_EQ("the file is a folder, not a regular file", reason);

    ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
    const int reader = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    CWholeFileWriter writer;
    ASSERT_TRUE(writer.Open(Path("pipe").c_str(), through)) << writer.GetReason();
    EXPECT_TRUE(writer.IsWrittenThrough());
    ASSERT_TRUE(writer.Write("new", 3));
    ASSERT_TRUE(writer.Commit());
    char bytes[4] = {};
    EXPECT_EQ(3, read(reader, bytes, sizeof bytes));
    EXPECT_STREQ("new", bytes);
    close(reader);
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));
}

// However the writing ends early (a write that fails, a disk that is full, a process killed at
// its first write, a writer abandoned), the old file stays byte for byte and says why.
TEST_F(WholeFileWriter, AWriteThatFailsAnywhereLeavesTheOldFileByteForByte)
{
    const std::string old = "<old>" + std::string(3000, 'o') + "</old>\n";
    const std::string text(20000, 'n');
    const std::string path = Path("file");

    // Written by the descriptor and through a stream: the stream's buffer fails only at Commit.
    for (const bool streamed : {false, true})
    {
        SCOPED_TRACE(streamed ? "through a stream" : "by the descriptor");
        WriteText(path, old);
        const Support::SChildRun run = Support::RunWithFileSizeLimit(1000, false, [&] {
            CWholeFileWriter writer;
            bool written = writer.Open(path.c_str());
            if (streamed)
                written = written && std::fwrite(text.data(), 1, text.size(), writer.GetStream()) > 0;
            else
                written = written && writer.Write(text.data(), text.size());
            written = written && writer.Commit();
            std::fputs(writer.GetReason().c_str(), stderr);
            return written ? 0 : 1;
        });
        EXPECT_EQ(1, run.status);
        EXPECT_EQ("File too large", run.errors);
        EXPECT_EQ(old, ReadText(path));
        EXPECT_EQ(std::vector<std::string>{"file"}, Names(folder.Path()));
    }

    // Killed where its first byte would go: the temporary file stays behind, the old file whole.
    const Support::SChildRun killed = Support::RunWithFileSizeLimit(0, true, [&] {
        std::string reason;
        return WriteWhole(path, text, reason) ? 0 : 1;
    });
    EXPECT_EQ(SIGXFSZ, killed.signal);
    EXPECT_EQ(old, ReadText(path));

    // Abandoned before Commit.
    {
        CWholeFileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str()));
        ASSERT_TRUE(writer.Write(text.data(), text.size()));
    }
    EXPECT_EQ(old, ReadText(path));
}

TEST_F(WholeFileWriter, AFullDiskLeavesTheOldFileByteForByte)
{
    const std::string disk = Path("disk");
    fs::create_directory(disk);
    const Support::CSmallDisk small(disk, 64);
    if (!small.IsMounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    const std::string old = "<old>" + std::string(5000, 'o') + "</old>\n";
    WriteText(disk + "/file", old);
    ASSERT_TRUE(small.Fill());

    std::string reason;
    EXPECT_FALSE(WriteWhole(disk + "/file", std::string(20000, 'n'), reason));
    EXPECT_EQ("No space left on device", reason);
    EXPECT_EQ(old, ReadText(disk + "/file"));
    EXPECT_EQ((std::vector<std::string>{".filler", "file"}), Names(disk));
}

// A new file and a replacement take their modes from the kernel's umask, which the writer leaves
// alone: the process's own setting (027 here) shows in the new file, and nothing sets it.
TEST_F(WholeFileWriter, TheUmaskIsNeverSetEvenForAnInstant)
{
    const mode_t before = umask(027);
    WriteText(Path("old"), "old");
    chmod(Path("old").c_str(), 0604);
    umaskCalls = 0;
    countingUmask = true;
    std::string reason;
    const bool madeNew = WriteWhole(Path("new"), "new", reason);
    const bool replaced = WriteWhole(Path("old"), "new", reason);
    countingUmask = false;
    umask(before);
    ASSERT_TRUE(madeNew && replaced) << reason;
    EXPECT_EQ(0, umaskCalls.load());
    EXPECT_EQ(0640u, Mode(Path("new")));
    EXPECT_EQ(0604u, Mode(Path("old")));
}

// A program another thread starts while a file is written must not hold the temporary file open:
// from the moment the file exists, its descriptors close on exec.
TEST_F(WholeFileWriter, TheTemporaryFileClosesOnExecFromTheStart)
{
    class CCloseOnExecCheck : public Zelvo::CoreUtilities::ITemporaryFileWatch
    {
    public:
        void WillMake() override {}
        void Made(const char* path) override
        {
            ASSERT_NE(nullptr, path);
            // The file itself, whatever name the descriptor's link gives it (a temporary folder
            // behind a symbolic link).
            struct stat made;
            ASSERT_EQ(0, stat(path, &made));
            for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
            {
                const int descriptor = std::stoi(entry.path().filename().string());
                struct stat opened;
                if (fstat(descriptor, &opened) != 0 || opened.st_dev != made.st_dev || opened.st_ino != made.st_ino)
                    continue;
                ++found;
                if ((fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0)
                    ++closingOnExec;
            }
        }
        void Gone() override {}

        int found = 0;
        int closingOnExec = 0;
    } check;
    CWholeFileWriter::SOptions options;
    options.watch = &check;
    std::string reason;
    ASSERT_TRUE(WriteWhole(Path("file"), "new", reason, options)) << reason;
    // Every descriptor of it (the one written and the one that holds its lock).
    EXPECT_LE(1, check.found);
    EXPECT_EQ(check.found, check.closingOnExec);
}

namespace {

// The system calls of a writer as they come, failing the one a test names.
class CRecordedCalls : public CFileSystemCalls
{
public:
    int Open(const char* path, int flags, mode_t mode) override
    {
        if (Fails("open"))
            return -1;
        Note((flags & O_DIRECTORY) != 0 ? "open folder" : "open file");
        return CFileSystemCalls::Open(path, flags, mode);
    }
    int Sync(int descriptor) override
    {
        struct stat status;
        fstat(descriptor, &status);
        Note(S_ISDIR(status.st_mode) ? "sync folder" : "sync file");
        return Fails("sync") ? -1 : CFileSystemCalls::Sync(descriptor);
    }
    int ChangeOwner(int descriptor, uid_t owner, gid_t group) override
    {
        Note("owner " + std::to_string(owner) + ":" + std::to_string(group));
        return CFileSystemCalls::ChangeOwner(descriptor, owner, group);
    }
    int ChangeMode(int descriptor, mode_t mode) override
    {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
        Note(std::string("mode ") + octal);
        return CFileSystemCalls::ChangeMode(descriptor, mode);
    }
    int Rename(const char* from, const char* to) override
    {
        Note("rename");
        return Fails("rename") ? -1 : CFileSystemCalls::Rename(from, to);
    }

    std::vector<std::string> calls;
    // The call that fails with EIO instead of being made.
    std::string failing;

private:
    void Note(const std::string& call) { calls.push_back(call); }
    bool Fails(const std::string& call)
    {
        if (call != failing)
            return false;
        errno = EIO;
        return true;
    }
};

} // namespace

// The order that makes a replacement survive a power cut: the new file is on the disk before it
// takes the name, and the folder that holds the name is synced after. A replacement asks for the
// old file's owner and group before its mode (a change of owner may clear the mode's set-ID bits).
TEST_F(WholeFileWriter, TheFileIsSyncedBeforeItTakesItsPlaceAndTheFolderAfter)
{
    WriteText(Path("old"), "old");
    chmod(Path("old").c_str(), 0640);
    struct stat old;
    ASSERT_EQ(0, stat(Path("old").c_str(), &old));
    const std::string owner = "owner " + std::to_string(old.st_uid) + ":" + std::to_string(old.st_gid);

    const struct
    {
        const char* what;
        std::string path;
        std::vector<std::string> calls;
    } cases[] = {
        {"a new file", Path("new"), {"open file", "sync file", "rename", "open folder", "sync folder"}},
        {"a replacement", Path("old"), {"open file", owner, "mode 640", "sync file", "rename", "open folder", "sync folder"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CRecordedCalls recorded;
        CWholeFileWriter::SOptions options;
        options.calls = &recorded;
        std::string reason;
        EXPECT_TRUE(WriteWhole(c.path, "new", reason, options)) << reason;
        EXPECT_EQ(c.calls, recorded.calls);
        EXPECT_EQ("new", ReadText(c.path));
    }
}

// A sync or a rename that fails is a failed write: the old file stays and no temporary file.
TEST_F(WholeFileWriter, ASyncOrRenameThatFailsLeavesTheOldFile)
{
    const struct
    {
        const char* failing;
        const char* reason;
    } cases[] = {
        {"sync", "Input/output error"},
        {"rename", "the new file cannot take its place: Input/output error"},
        {"open", "no temporary file can be made in "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failing);
        WriteText(Path("file"), "old");
        CRecordedCalls recorded;
        recorded.failing = c.failing;
        CWholeFileWriter::SOptions options;
        options.calls = &recorded;
        std::string reason;
        EXPECT_FALSE(WriteWhole(Path("file"), "new", reason, options));
        EXPECT_NE(std::string::npos, reason.find(c.reason)) << reason;
        EXPECT_EQ("old", ReadText(Path("file")));
        EXPECT_EQ(std::vector<std::string>{"file"}, Names(folder.Path()));
    }
}

namespace {

struct SCredentials
{
    uid_t user;
    gid_t group;
    std::vector<gid_t> groups; // supplementary
};

// What RunAs answers when the child could not take the credentials.
const int kCredentialsRefused = 2;

// Runs work in a child process under the credentials; its exit status (0 when work answered true,
// 1 when false), kCredentialsRefused, or -1.
int RunAs(const SCredentials& credentials, const std::function<bool()>& work)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        const bool changed = setgroups(credentials.groups.size(), credentials.groups.data()) == 0
                          && setresgid(credentials.group, credentials.group, credentials.group) == 0
                          && setresuid(credentials.user, credentials.user, credentials.user) == 0;
        _exit(!changed ? kCredentialsRefused : work() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Who ends up owning a replaced file: the old owner and group where the user may give them, the
// group alone for a member of it (a file of a shared group stays the group's, so that its owner
// can still write it), and the set-ID bits only where they are the user's own, also for a user
// without root's privilege.
TEST_F(WholeFileWriter, AReplacedFileKeepsTheOwnerGroupAndSetIdBitsTheUserMayGive)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users' files need root to be made";
    // A folder of a group both users share, which gives its files no group of its own. Root
    // without the right to give files away, or in a user namespace that has no such users,
    // cannot make it.
    const std::string shared = Path("shared");
    ASSERT_EQ(0, chmod(folder.Path().c_str(), 0755));
    ASSERT_EQ(0, mkdir(shared.c_str(), 0700));
    if (chown(shared.c_str(), 7000, 5000) != 0)
    {
        if (errno == EPERM || errno == EINVAL)
            GTEST_SKIP() << "files of other users cannot be made here: " << std::strerror(errno);
        FAIL() << std::strerror(errno);
    }
    ASSERT_EQ(0, chmod(shared.c_str(), 0775));
    const SCredentials root = {0, 0, {}};
    const SCredentials member = {6000, 6000, {5000}};

    const struct
    {
        const char* what;
        SCredentials writer;
        uid_t owner;
        gid_t group;
        unsigned mode;
        // Afterwards.
        uid_t newOwner;
        gid_t newGroup;
        unsigned newMode;
    } cases[] = {
        {"a member of the group replaces another member's file", member, 7000, 5000, 0664, 6000, 5000, 0664},
        {"root replaces another user's file", root, 7000, 5000, 0666, 7000, 5000, 0666},
        {"root replaces another user's set-ID program", root, 7000, 5000, 06777, 7000, 5000, 0777},
        {"root replaces its own set-ID program", root, 0, 0, 06755, 0, 0, 06755},
        {"a member replaces its own set-group-ID file of the group", member, 6000, 5000, 02664, 6000, 5000, 02664},
        {"a member replaces another's set-ID file of the group", member, 7000, 5000, 06666, 6000, 5000, 02666},
        // The kernel clears a program's set-ID bits when a user without root's privilege writes
        // to it: the bits come after the bytes.
        {"a user replaces its own set-user-ID program", member, 6000, 5000, 04755, 6000, 5000, 04755},
        {"a member replaces its own set-group-ID program of the group", member, 6000, 5000, 02775, 6000, 5000, 02775},
        {"a user replaces its own program of its own group", member, 6000, 6000, 06755, 6000, 6000, 06755},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = shared + "/file";
        WriteText(path, "old");
        ASSERT_EQ(0, chown(path.c_str(), c.owner, c.group));
        ASSERT_EQ(0, chmod(path.c_str(), c.mode));
        const int status = RunAs(c.writer, [&] {
            std::string reason;
            const bool written = WriteWhole(path, "new", reason);
            std::fputs(reason.c_str(), stderr);
            return written;
        });
        if (status == kCredentialsRefused)
            GTEST_SKIP() << "a process cannot take another user's credentials here";
        EXPECT_EQ(0, status);
        EXPECT_EQ("new", ReadText(path));
        struct stat status2;
        ASSERT_EQ(0, stat(path.c_str(), &status2));
        EXPECT_EQ(c.newOwner, status2.st_uid);
        EXPECT_EQ(c.newGroup, status2.st_gid);
        EXPECT_EQ(c.newMode, status2.st_mode & 07777) << std::oct << (status2.st_mode & 07777);
        EXPECT_EQ(std::vector<std::string>{"file"}, Names(shared));
    }
}

// A path that names one of the program's own open files (its standard output, as /dev/stdout,
// /dev/fd/N, /proc/self/fd/N or a link to one) is that open file: written through it, at its
// offset, so that an output the shell opened to append keeps what it held. The file itself is
// never replaced, and the program's descriptor stays open.
TEST_F(WholeFileWriter, AProgramsOwnDescriptorIsWrittenThroughAndNeverReplaced)
{
    CWholeFileWriter::SOptions through;
    through.writeThroughSpecialFiles = true;
    CWholeFileWriter::SOptions notGiven = through;
    notGiven.isGivenDescriptor = [](int) { return false; };
    const struct
    {
        const char* what;
        int flags; // of the descriptor
        std::function<std::string(int)> path;
        CWholeFileWriter::SOptions options;
        const char* reason; // "" when written
        const char* text;   // the file afterwards
    } cases[] = {
        {"/dev/fd/N opened to append", O_WRONLY | O_APPEND, [](int d) { return "/dev/fd/" + std::to_string(d); }, through, "", "log\nnew"},
        {"/proc/self/fd/N opened to append", O_WRONLY | O_APPEND, [](int d) { return "/proc/self/fd/" + std::to_string(d); }, through, "",
         "log\nnew"},
        {"a link to /dev/fd/N",
         O_WRONLY | O_APPEND,
         [this](int d) {
             fs::create_symlink("/dev/fd/" + std::to_string(d), Path("to-descriptor"));
             return Path("to-descriptor");
         },
         through, "", "log\nnew"},
        {"/proc/PID/fd/N opened to write over it", O_WRONLY | O_TRUNC,
         [](int d) { return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(d); }, through, "", "new"},
        {"a descriptor open for reading", O_RDONLY, [](int d) { return "/dev/fd/" + std::to_string(d); }, through,
         "is open for reading only", "log\n"},
        {"a descriptor not open", O_WRONLY, [](int) { return std::string("/dev/fd/999"); }, through, "the program has no open descriptor 999",
         "log\n"},
        {"a descriptor the program was not given", O_WRONLY | O_APPEND, [](int d) { return "/dev/fd/" + std::to_string(d); }, notGiven,
         " is not one the command was given", "log\n"},
        {"a descriptor where a file of the framework's own is saved", O_WRONLY | O_APPEND, [](int d) { return "/dev/fd/" + std::to_string(d); },
         CWholeFileWriter::SOptions(), "it names the program's own open descriptor ", "log\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = Path("log.txt");
        WriteText(path, "log\n");
        struct stat before;
        ASSERT_EQ(0, stat(path.c_str(), &before));
        const int descriptor = open(path.c_str(), c.flags | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        std::string reason;
        EXPECT_EQ(*c.reason == '\0', WriteWhole(c.path(descriptor), "new", reason, c.options));
        EXPECT_NE(std::string::npos, reason.find(c.reason)) << reason;
        EXPECT_EQ(c.text, ReadText(path));
        struct stat after;
        ASSERT_EQ(0, stat(path.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << "the file was replaced";
        EXPECT_NE(-1, fcntl(descriptor, F_GETFD)) << "the program's descriptor was closed";
        close(descriptor);
        fs::remove(Path("to-descriptor"));
    }
}

// A parent may leave the pipe of a program's standard output non-blocking: its flags are those of
// the open file, which the writer shares. A full pipe is waited on until a reader makes room, and
// the whole output reaches the reader.
TEST_F(WholeFileWriter, AFullNonBlockingPipeIsWaitedOnUntilItTakesTheWholeOutput)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
    ASSERT_EQ(0, fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK));
    const int capacity = fcntl(ends[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    const std::string filling(static_cast<std::size_t>(capacity), 'f');
    ASSERT_EQ(capacity, write(ends[1], filling.data(), filling.size()));
    int held = 0;
    ASSERT_EQ(0, ioctl(ends[0], FIONREAD, &held));
    ASSERT_EQ(capacity, held) << "the pipe is not full";

    std::string received;
    std::thread reader([&] {
        char block[4096];
        for (;;)
        {
            const ssize_t got = read(ends[0], block, sizeof block);
            if (got > 0)
                received.append(block, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                break;
        }
    });
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += std::to_string(i) + "\n";
    CWholeFileWriter::SOptions through;
    through.writeThroughSpecialFiles = true;
    std::string reason;
    const bool written = WriteWhole("/dev/fd/" + std::to_string(ends[1]), text, reason, through);
    const bool stillNonBlocking = (fcntl(ends[1], F_GETFL) & O_NONBLOCK) != 0;
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_TRUE(written) << reason;
    EXPECT_TRUE(received == filling + text) << "the reader got " << received.size() << " bytes of " << filling.size() + text.size();
    EXPECT_TRUE(stillNonBlocking) << "the parent's pipe was made blocking";
}

// Where /proc belongs to another PID namespace (a program started by unshare -p without a /proc of
// its own), the program's number there is not the one getpid() answers: its standard output is
// still known as its own, and a log the shell appends to is appended to, not replaced.
TEST_F(WholeFileWriter, TheProgramsOwnDescriptorIsKnownUnderAProcOfAnotherPidNamespace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a PID namespace needs root to be made";
    const std::string path = Path("log.txt");
    WriteText(path, "log\n");
    struct stat before;
    ASSERT_EQ(0, stat(path.c_str(), &before));
    const int log = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(log, 0);
    enum
    {
        eWritten,
        eRefused,
        eNotMade,
        eNoNamespace,
    };
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        if (unshare(CLONE_NEWPID) != 0)
            _exit(errno == EPERM || errno == EINVAL ? eNoNamespace : eNotMade);
        // The first process of the new namespace, where it is number 1, with the old /proc.
        const pid_t first = fork();
        if (first == 0)
        {
            if (getpid() != 1 || dup2(log, STDOUT_FILENO) != STDOUT_FILENO)
                _exit(eNotMade);
            CWholeFileWriter::SOptions through;
            through.writeThroughSpecialFiles = true;
            std::string reason;
            const bool written = WriteWhole("/dev/stdout", "new", reason, through);
            std::fputs(reason.c_str(), stderr);
            _exit(written ? eWritten : eRefused);
        }
        int status = 0;
        _exit(first > 0 && waitpid(first, &status, 0) == first && WIFEXITED(status) ? WEXITSTATUS(status) : eNotMade);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    close(log);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == eNoNamespace)
        GTEST_SKIP() << "no PID namespace can be made here";
    EXPECT_EQ(eWritten, WEXITSTATUS(status));
    EXPECT_EQ("log\nnew", ReadText(path));
    struct stat after;
    ASSERT_EQ(0, stat(path.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino) << "the log was replaced";
}

namespace {

// The temporary file a writer with the prefix leaves when its process is killed while it writes.
std::string KilledWritersTemporary(const std::string& path, const char* prefix)
{
    const std::string folder = fs::path(path).parent_path().string();
    const std::vector<std::string> before = Names(folder);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        CWholeFileWriter::SOptions options;
        options.temporaryPrefix = prefix;
        CWholeFileWriter writer;
        if (writer.Open(path.c_str(), options) && writer.Write("part", 4))
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
        return "";
    for (const std::string& name : Names(folder))
        if (std::find(before.begin(), before.end(), name) == before.end())
            return name;
    return "";
}

} // namespace

// A killed process leaves its temporary file; the next write into that folder by a writer of the
// same prefix removes it (the framework's ".zelvo-", the host's ".tessel-"), and only it: never a
// file of the user's named alike (as mktemp with the prefix names one, or with the shape of a
// temporary file's name but not its mark), never a temporary file a writer still writes (here or
// in another process, whose lock says it lives), nor anything that is not named as a temporary
// is, nor what a link there leads to.
TEST_F(WholeFileWriter, AKilledWritersTemporaryFileIsRemovedByTheNextWriteIntoTheFolder)
{
    for (const char* prefix : {".zelvo-", ".tessel-"})
    {
        SCOPED_TRACE(prefix);
        const std::string stale = KilledWritersTemporary(Path("settings"), prefix);
        ASSERT_EQ(0u, stale.find(prefix)) << stale;
        EXPECT_EQ((std::vector<std::string>{stale}), Names(folder.Path()));
        std::string otherMark = stale;
        otherMark.back() = otherMark.back() == 'A' ? 'B' : 'A';
        std::vector<std::string> users = {std::string(prefix) + "Abc123", std::string(prefix) + "Abc123-0123456789",
                                          otherMark, stale.substr(0, stale.size() - 1)};
        for (const std::string& name : users)
            WriteText(Path(name), "the user's");
        CWholeFileWriter::SOptions options;
        options.temporaryPrefix = prefix;
        std::string reason;
        ASSERT_TRUE(WriteWhole(Path("other"), "new", reason, options)) << reason;
        users.push_back("other");
        std::sort(users.begin(), users.end());
        EXPECT_EQ(users, Names(folder.Path()));
        for (const std::string& name : users)
            fs::remove(Path(name));
    }

    // Left: a living writer's temporary file, files named otherwise (another writer's prefix, one
    // letter more or less, a letter no name has), what is no regular file under a name a killed
    // writer gave, and what a link so named leads to.
    const std::string outside = Path("outside");
    ASSERT_EQ(0, mkdir(outside.c_str(), 0700));
    const std::string orphan = outside + "/" + KilledWritersTemporary(outside + "/file", ".zelvo-");
    const std::string names = Path("names");
    ASSERT_EQ(0, mkdir(names.c_str(), 0700));
    std::vector<std::string> given;
    for (int i = 0; i < 3; ++i)
        given.push_back(KilledWritersTemporary(names + "/file", ".zelvo-"));
    fs::remove_all(names);
    const std::vector<std::string> others = {".tessel-ABCDEF", ".zelvo-ABCDE", ".zelvo-ABCDEFG", ".zelvo-ABC_EF",
                                             "zelvo-ABCDEF", ".zelvo-ABCDEF.pref"};
    for (const std::string& name : others)
        WriteText(Path(name), "keep");
    ASSERT_EQ(0, mkdir(Path(given[0]).c_str(), 0700));
    ASSERT_EQ(0, mkfifo(Path(given[1]).c_str(), 0600));
    ASSERT_EQ(0, symlink(orphan.c_str(), Path(given[2]).c_str()));
    CWholeFileWriter living;
    ASSERT_TRUE(living.Open(Path("settings").c_str()));
    ASSERT_TRUE(living.Write("living", 6));
    const std::vector<std::string> before = Names(folder.Path());
    std::string reason;
    ASSERT_TRUE(WriteWhole(Path("other"), "new", reason)) << reason;
    std::vector<std::string> expected = before;
    expected.push_back("other");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Names(folder.Path()));
    EXPECT_TRUE(fs::exists(orphan));
    ASSERT_TRUE(living.Commit()) << living.GetReason();
    EXPECT_EQ("living", ReadText(Path("settings")));
}

// Another save's cleaning may find a temporary file between its making and its lock, lock it and
// remove it: the writer then takes another name, and its write is whole.
TEST_F(WholeFileWriter, ATemporaryFileRemovedBeforeItsLockIsMadeAgainUnderAnotherName)
{
    // The first temporary file, taken by a cleaning that still holds its lock, or already gone.
    class CCleanedFirst : public CFileSystemCalls
    {
    public:
        explicit CCleanedFirst(bool holding) : holding(holding) {}
        ~CCleanedFirst() override
        {
            if (cleaner >= 0)
                close(cleaner);
        }
        int Open(const char* path, int flags, mode_t mode) override
        {
            const int descriptor = CFileSystemCalls::Open(path, flags, mode);
            if (descriptor >= 0 && (flags & O_CREAT) != 0 && ++made == 1)
            {
                cleaner = open(path, O_RDONLY | O_CLOEXEC);
                ::flock(cleaner, LOCK_EX);
                unlink(path);
                if (!holding)
                {
                    close(cleaner);
                    cleaner = -1;
                }
            }
            return descriptor;
        }

        const bool holding;
        int made = 0;
        int cleaner = -1;
    };
    for (const bool holding : {true, false})
    {
        SCOPED_TRACE(holding ? "the cleaning holds the lock" : "the cleaning is done");
        CCleanedFirst calls(holding);
        CWholeFileWriter::SOptions options;
        options.calls = &calls;
        std::string reason;
        ASSERT_TRUE(WriteWhole(Path("file"), "new", reason, options)) << reason;
        EXPECT_EQ(2, calls.made);
        EXPECT_EQ("new", ReadText(Path("file")));
        EXPECT_EQ(std::vector<std::string>{"file"}, Names(folder.Path()));
    }
}

// A file kept aside takes the first free name: what was kept before is never replaced. A file
// stays where it was until it is replaced; a link is moved as the link it is.
TEST_F(WholeFileWriter, AFileKeptAsideNeverReplacesOneKeptBefore)
{
    const std::string path = Path("global.pref");
    std::vector<std::string> kept;
    for (const char* text : {"first", "second", "third"})
    {
        WriteText(path, text);
        std::string name;
        std::string reason;
        ASSERT_TRUE(KeepFileAside(path.c_str(), ".unreadable", name, reason)) << reason;
        kept.push_back(name);
        EXPECT_EQ(text, ReadText(path));
        ASSERT_TRUE(WriteWhole(path, "replaced", reason)) << reason;
        EXPECT_EQ(text, ReadText(name));
    }
    fs::remove(path);
    EXPECT_EQ((std::vector<std::string>{path + ".unreadable", path + ".unreadable-2", path + ".unreadable-3"}), kept);
    EXPECT_EQ("first", ReadText(kept[0]));
    EXPECT_EQ("third", ReadText(kept[2]));

    fs::create_symlink(path, path);
    std::string name;
    std::string reason;
    ASSERT_TRUE(KeepFileAside(path.c_str(), ".unreadable", name, reason)) << reason;
    EXPECT_EQ(path + ".unreadable-4", name);
    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_FALSE(KeepFileAside(path.c_str(), ".unreadable", name, reason));
    EXPECT_EQ("No such file or directory", reason);
}

// A file is found kept aside under whichever name KeepFileAside gave it; another file with the
// same bytes under one of those names is not it, nor is the file that replaced it.
TEST_F(WholeFileWriter, IsKeptAsideFindsAFileUnderTheNameKeepFileAsideGaveIt)
{
    const std::string path = Path("global.pref");
    WriteText(path + ".unreadable", "other");
    WriteText(path + ".unreadable-2", "damaged");
    WriteText(path, "damaged");
    EXPECT_FALSE(IsKeptAside(path.c_str(), ".unreadable"));
    std::string name;
    std::string reason;
    ASSERT_TRUE(KeepFileAside(path.c_str(), ".unreadable", name, reason)) << reason;
    EXPECT_EQ(path + ".unreadable-3", name);
    EXPECT_TRUE(IsKeptAside(path.c_str(), ".unreadable"));
    EXPECT_FALSE(IsKeptAside(path.c_str(), ".damaged"));
    ASSERT_TRUE(WriteWhole(path, "replaced", reason)) << reason;
    EXPECT_FALSE(IsKeptAside(path.c_str(), ".unreadable"));
    EXPECT_FALSE(IsKeptAside((path + ".missing").c_str(), ".unreadable"));
}

} // namespace

} // namespace WholeFileWriterTests
