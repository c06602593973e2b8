/*
 * Checks opening and reading by names that may belong to something other than a regular file. The
 * fixture fills a temporary folder with a text file, a folder, a pipe, a socket and links. One
 * test runs such names through both the class and the free function and compares the reasons
 * given; the other reads regular files against a byte bound, whole and through the stream.
 */
#include "Zelvo/CoreUtilities/RegularFile.h"

#include "Support/FileText.h"
#include "Support/TemporaryFolder.h"
#include "Support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace RegularFileTests {

using Zelvo::CoreUtilities::CRegularFile;
using Zelvo::CoreUtilities::IsReadableRegularFile;
using Support::ReadText;
using Support::WriteText;

namespace {

// A listening socket's name in the file system, kept while the object lives.
class CSocketFile
{
public:
    explicit CSocketFile(const std::string& path)
    {
        descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // std::string::copy adds no terminating zero. The zeroed address and the limit of one less
        // than the array keep the path terminated; a longer path would be cut.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // bind is the step that creates the name in the file system.
        bound = descriptor >= 0 && bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~CSocketFile() { close(descriptor); }
    // Tells whether both socket and bind succeeded. A constructor cannot return a failure, so
    // SetUp asserts this.
    bool bound = false;

private:
    int descriptor = -1;
};

class RegularFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pipe and the socket were already made by the member initializers, so these checks
        // only report whether that worked.
        ASSERT_FALSE(folder.Path().empty());
        ASSERT_TRUE(pipe.IsMade());
        WriteText(folder / "text", "some text");
        std::filesystem::create_directory(folder / "folder");
        std::filesystem::create_symlink(folder / "text", folder / "link-to-text");
        std::filesystem::create_symlink(pipe.Path(), folder / "link-to-pipe");
        ASSERT_TRUE(socketFile.bound);
    }

    // The order of declaration matters: the folder is built first because the next two members
    // take paths inside it, and it is destroyed after them.
    Support::CTemporaryFolder folder{"regular-file"};
    Support::CUnwrittenFifo pipe{folder / "pipe"};
    CSocketFile socketFile{folder / "socket"};
};

// Every kind of name: only a regular file (also through a link) is read; everything else is
// refused at once with what it is and left as it is, a pipe without anyone ever opening its other
// end. (Files are written by CWholeFileWriter.)
TEST_F(RegularFile, OnlyARegularFileIsOpenedAndEveryOtherKindIsRefusedWithItsReason)
{
    const std::string pipeReason = "the file is a named pipe, not a regular file";
    const std::string deviceReason = "the file is a device, not a regular file";
    // The part after the colon is the system's message for ENOENT.
    const std::string missing = "the file cannot be opened: No such file or directory";
    const struct
    {
        std::string path;
        std::string reason; // "" when it opens
    } cases[] = {
        {folder / "text", ""},
        {folder / "link-to-text", ""},
        {folder / "pipe", pipeReason},
        {folder / "link-to-pipe", pipeReason},
        {folder / "folder", "the file is a folder, not a regular file"},
        {"/dev/zero", deviceReason},
        {"/dev/null", deviceReason},
        {folder / "socket", "the file is a socket, not a regular file"},
        {folder / "missing", missing},
        {folder / "missing-folder/new", missing},
        {"", "the file has no name"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CRegularFile reading;
        bool opened = false;
        // Opening a pipe for reading normally blocks until a writer appears, so the call runs
        // under a helper that tells whether it ended without one.
        EXPECT_TRUE(pipe.EndsUnaided([&] { opened = reading.OpenForReading(c.path.c_str()); })) << "waited for a writer";
        EXPECT_EQ(c.reason.empty(), opened);
        EXPECT_EQ(c.reason.empty(), reading.IsOpen());
        EXPECT_EQ(c.reason, reading.GetReason());
        std::string reason;
        EXPECT_EQ(c.reason.empty(), IsReadableRegularFile(c.path.c_str(), reason));
        EXPECT_EQ(c.reason, reason);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
    EXPECT_EQ("some text", ReadText(folder / "text"));
    std::string content;
    CRegularFile closed;
    // Reading through an object that was never opened reports eUnreadable.
    EXPECT_EQ(CRegularFile::eUnreadable, closed.ReadAll(content, 10));
}

TEST_F(RegularFile, ReadsTheWholeFileUpToItsBoundAsBytesOrThroughAStream)
{
    // The explicit length keeps what follows the embedded zero: a, zero, b, carriage return, line
    // feed and c make 6 bytes.
    const std::string bytes("a\0b\r\nc", 6);
    WriteText(folder / "bytes", bytes);
    WriteText(folder / "empty", "");
    const struct
    {
        const char* name;
        // The bound is inclusive: 6 bytes pass within 6 and fail within 5.
        size_t bound;
        CRegularFile::EReadResult result;
        std::string content;
        const char* reason;
    } cases[] = {
        {"bytes", 6, CRegularFile::eRead, bytes, ""},
        {"bytes", 100, CRegularFile::eRead, bytes, ""},
        {"bytes", 5, CRegularFile::eTooLarge, "", "the file holds more than 5 bytes"},
        {"empty", 0, CRegularFile::eRead, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.bound));
        CRegularFile file;
        ASSERT_TRUE(file.OpenForReading((folder / c.name).c_str()));
        EXPECT_EQ(std::string(c.name) == "bytes" ? 6u : 0u, file.GetSizeWhenOpened());
        // Old content shows that a successful read replaces the string, even when the file is
        // empty.
        std::string content = "left over";
        EXPECT_EQ(c.result, file.ReadAll(content, c.bound));
        // After a refusal the content is not compared, so callers should not count on what it
        // holds.
        if (c.result == CRegularFile::eRead)
        {
            EXPECT_EQ(c.content, content);
        }
        EXPECT_EQ(c.reason, file.GetReason());
    }

    // A file that grows after it was measured is still held to the bound.
    CRegularFile growing;
    ASSERT_TRUE(growing.OpenForReading((folder / "bytes").c_str()));
    // The file measured 6 bytes when opened, which would fit the bound of 5000, so the limit has
    // to apply to the bytes actually read.
    WriteText(folder / "bytes", std::string(10000, 'x'));
    std::string content;
    EXPECT_EQ(CRegularFile::eTooLarge, growing.ReadAll(content, 5000));
    EXPECT_EQ("the file holds more than 5000 bytes", growing.GetReason());

    CRegularFile streamed;
    ASSERT_TRUE(streamed.OpenForReading((folder / "text").c_str()));
    // The fifth element stays zero and terminates the four characters read.
    char start[5] = {};
    ASSERT_NE(nullptr, streamed.GetStream());
    EXPECT_EQ(4u, std::fread(start, 1, 4, streamed.GetStream()));
    EXPECT_STREQ("some", start);
    // ReadAll goes on from the stream's position: "some" has been consumed, so only the remaining
    // 5 bytes come back.
    EXPECT_EQ(CRegularFile::eRead, streamed.ReadAll(content, 100));
    EXPECT_EQ(" text", content);
    EXPECT_TRUE(streamed.Close());
    EXPECT_FALSE(streamed.IsOpen());
}

} // namespace

} // namespace RegularFileTests
