#include "Zelvo/CoreUtilities/WholeFileWriter.h"

#include "Support/FailingWrites.h"
#include "Support/FileText.h"
#include "Support/TemporaryFolder.h"
#include "Support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace WholeFileWriterTests {

using Zelvo::CoreUtilities::CWholeFileWriter;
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

} // namespace

} // namespace WholeFileWriterTests
