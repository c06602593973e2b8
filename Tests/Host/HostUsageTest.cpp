// tessel-host as a user meets it: where its outputs go and what they never replace, its messages
// and exit statuses, the inputs it takes or refuses, and what control changes reach. Every case
// runs the program and checks its status, its message and that no file it must leave was touched.

#include "HostRun.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace HostUsageTests {

namespace {

using namespace HostTest;

const char* const TemporaryPrefix = ".tessel-";
// How long a test waits for a sign from a host process: generous, for a busy machine.
const int SignWaitMilliseconds = 120000;

enum EKind
{
    Missing,
    RegularFile,
    SymbolicLink,
    CharacterDevice,
    Fifo,
    Folder,
};

EKind KindOf(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return Missing;
    if (S_ISLNK(status.st_mode))
        return SymbolicLink;
    if (S_ISCHR(status.st_mode))
        return CharacterDevice;
    if (S_ISFIFO(status.st_mode))
        return Fifo;
    if (S_ISDIR(status.st_mode))
        return Folder;
    return RegularFile;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> TemporaryFiles(const CScratchFolder& scratch)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path()))
        if (entry.path().filename().string().compare(0, std::strlen(TemporaryPrefix), TemporaryPrefix) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

// A 44-byte header of a float WAV file that promises frames mono frames at 48 kHz.
std::string FloatWavHeader(uint32_t frames)
{
    const auto number = [](uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += static_cast<char>((value >> (8 * i)) & 0xFF);
        return text;
    };
    return "RIFF" + number(36 + frames * 4, 4) + "WAVE" + "fmt " + number(16, 4) + number(3, 2) + number(1, 2) + number(48000, 4)
         + number(48000 * 4, 4) + number(4, 2) + number(32, 2) + "data" + number(frames * 4, 4);
}

// Watches a folder for files created in it.
class CCreationWatch
{
public:
    explicit CCreationWatch(const std::string& folder) : descriptor(inotify_init1(IN_CLOEXEC))
    {
        if (descriptor >= 0)
            inotify_add_watch(descriptor, folder.c_str(), IN_CREATE);
    }
    ~CCreationWatch()
    {
        if (descriptor >= 0)
            close(descriptor);
    }

    // Waits until count files whose names begin with prefix were created; false after the wait.
    bool WaitFor(const std::string& prefix, int count)
    {
        int seen = 0;
        alignas(struct inotify_event) char events[4096];
        while (seen < count)
        {
            pollfd watch = {descriptor, POLLIN, 0};
            if (poll(&watch, 1, SignWaitMilliseconds) <= 0)
                return false;
            const ssize_t length = read(descriptor, events, sizeof events);
            for (ssize_t offset = 0; offset < length;)
            {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(events + offset);
                if (event->len > 0 && std::string(event->name).compare(0, prefix.size(), prefix) == 0)
                    ++seen;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return true;
    }

private:
    int descriptor;
};

// A FIFO for a host to read its input from, written by the test as it likes; opened for reading
// and writing, so that neither side waits for the other to open it.
class CFifoInput
{
public:
    explicit CFifoInput(const std::string& path) : path(path)
    {
        mkfifo(path.c_str(), 0644);
        descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~CFifoInput() { Close(); }

    bool Write(const std::string& bytes) { return write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()); }
    // The reader then sees the end of its input.
    void Close()
    {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
    }

private:
    std::string path;
    int descriptor = -1;
};

class HostUsageTest : public ::testing::Test
{
protected:
    // A constant 0.5 at 48 kHz, a quarter of a second long, once per test.
    std::string Input()
    {
        const std::string path = scratch / "in.wav";
        if (!fs::exists(path))
            WriteWav(path, std::vector<float>(12000, 0.5f), 48000);
        return path;
    }

    CScratchFolder scratch;
};

// --- outputs -------------------------------------------------------------------------------------

// What is at the output path before a command runs, and what must hold afterwards.
struct SOutputCase
{
    const char* what;
    // Makes what is at the output path (or the files it names) and returns the output argument.
    std::function<std::string(const CScratchFolder&)> prepare;
    int status;
    const char* message;
    // Checks the scratch folder afterwards; returns what is wrong, or nothing.
    std::function<std::string(const CScratchFolder&)> check;
};

std::string Unchanged(const std::string& path, const std::string& text)
{
    return ReadText(path) == text ? std::string() : path + " changed";
}

std::string IsWav(const std::string& path)
{
    int rate = 0;
    return ReadWav(path, rate).size() == 12000 ? std::string() : path + " holds no rendered file";
}

// A read-only file of another user (as root), or the user's own read-only file otherwise.
std::string ReadOnlyFile(const CScratchFolder& scratch, const std::string& name)
{
    const std::string path = scratch / name;
    WriteText(path, "keep");
    chmod(path.c_str(), 0444);
    if (geteuid() == 0 && chown(path.c_str(), 65534, 65534) != 0)
        ADD_FAILURE() << "cannot give " << path << " to another user";
    return path;
}

// The test bundle copied into the scratch folder, so that a command aimed at it cannot damage the
// one the other tests use.
std::string CopyOfGainBundle(const CScratchFolder& scratch)
{
    const std::string copy = scratch / "TesselTestGain";
    fs::copy_file(TESSEL_GAIN_BUNDLE, copy, fs::copy_options::overwrite_existing);
    return copy;
}

TEST_F(HostUsageTest, RenderWritesItsOutputSafelyWhateverIsAtThePath)
{
    const std::string gain = ReadText(TESSEL_GAIN_BUNDLE);
    const std::vector<SOutputCase> cases = {
        {"a new file", [](const CScratchFolder& s) { return s / "new.wav"; }, 0, "Wrote ",
         [](const CScratchFolder& s) { return IsWav(s / "new.wav"); }},
        {"an existing file the user may write, which keeps its permissions",
         [](const CScratchFolder& s) {
             WriteText(s / "old.wav", "old");
             chmod((s / "old.wav").c_str(), 0640);
             return s / "old.wav";
         },
         0, "Wrote ",
         [](const CScratchFolder& s) {
             struct stat status;
             stat((s / "old.wav").c_str(), &status);
             return (status.st_mode & 07777) == 0640 ? IsWav(s / "old.wav") : std::string("the permissions changed");
         }},
        {"/dev/null", [](const CScratchFolder&) { return std::string("/dev/null"); }, 0, "Wrote /dev/null",
         [](const CScratchFolder&) { return KindOf("/dev/null") == CharacterDevice ? std::string() : std::string("/dev/null was replaced"); }},
        {"/dev/full", [](const CScratchFolder&) { return std::string("/dev/full"); }, 1, "cannot write /dev/full: No space left on device",
         [](const CScratchFolder&) { return KindOf("/dev/full") == CharacterDevice ? std::string() : std::string("/dev/full was replaced"); }},
        {"a symbolic link, whose target is written",
         [](const CScratchFolder& s) {
             WriteText(s / "target.wav", "old");
             fs::create_symlink(s / "target.wav", s / "link.wav");
             return s / "link.wav";
         },
         0, "Wrote ",
         [](const CScratchFolder& s) { return KindOf(s / "link.wav") == SymbolicLink ? IsWav(s / "target.wav") : std::string("the link was replaced"); }},
        {"a symbolic link to nothing",
         [](const CScratchFolder& s) {
             fs::create_symlink(s / "nowhere.wav", s / "dangling.wav");
             return s / "dangling.wav";
         },
         1, "is a symbolic link to nothing that exists",
         [](const CScratchFolder& s) { return KindOf(s / "dangling.wav") == SymbolicLink && !fs::exists(s / "nowhere.wav") ? std::string() : std::string("the link was followed"); }},
        {"a read-only file of another user", [](const CScratchFolder& s) { return ReadOnlyFile(s, "theirs.wav"); }, 1,
         "the file is not writable for you, so it is not replaced", [](const CScratchFolder& s) { return Unchanged(s / "theirs.wav", "keep"); }},
        {"a folder", [](const CScratchFolder& s) { fs::create_directory(s / "folder.wav"); return s / "folder.wav"; }, 1, "is a folder",
         [](const CScratchFolder& s) { return KindOf(s / "folder.wav") == Folder ? std::string() : std::string("the folder went"); }},
        {"the input under another name",
         [this](const CScratchFolder& s) {
             fs::create_hard_link(Input(), s / "same-input.wav");
             return s / "same-input.wav";
         },
         1, "is the input", [this](const CScratchFolder&) { return IsWav(Input()); }},
        {"a name of 250 bytes", [](const CScratchFolder& s) { return s / (std::string(246, 'n') + ".wav"); }, 0, "Wrote ",
         [](const CScratchFolder& s) { return IsWav(s / (std::string(246, 'n') + ".wav")); }},
    };
    for (const SOutputCase& c : cases)
    {
        const std::string output = c.prepare(scratch);
        const SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, Input(), output}, scratch);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        EXPECT_NE((run.status == 0 ? run.out : run.err).find(c.message), std::string::npos) << c.what << ": " << run.out << run.err;
        EXPECT_EQ(c.check(scratch), "") << c.what;
        EXPECT_EQ(TemporaryFiles(scratch), std::vector<std::string>()) << c.what;
    }
    EXPECT_EQ(ReadText(TESSEL_GAIN_BUNDLE), gain);
}

TEST_F(HostUsageTest, NoCommandReplacesWhatItReads)
{
    const std::string bundle = CopyOfGainBundle(scratch);
    const std::string bundleBytes = ReadText(bundle);
    fs::create_symlink(bundle, scratch / "bundle-link");
    const std::string state = scratch / "gain.state";
    ASSERT_EQ(RunHost({"state", "save", bundle, state, "-p", "Gain=3"}, scratch).status, 0);
    const std::string stateBytes = ReadText(state);
    fs::create_hard_link(state, scratch / "state-link");
    const std::string readOnly = ReadOnlyFile(scratch, "theirs.state");

    const struct
    {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"render", bundle, Input(), scratch / "bundle-link"}, "is the bundle's binary"},
        {{"render", bundle, Input(), scratch / "state-link", "-s", state}, "is the state file"},
        {{"state", "save", bundle, scratch / "bundle-link"}, "is the bundle's binary"},
        {{"state", "save", bundle, readOnly}, "the file is not writable for you"},
        {{"signal", readOnly, "--seconds", "0.1"}, "the file is not writable for you"},
        {{"signal", "/dev/full", "--seconds", "0.1"}, "No space left on device"},
    };
    for (const auto& c : cases)
    {
        const SRun run = RunHost(c.arguments, scratch);
        EXPECT_EQ(run.status, 1) << c.arguments[0] << " " << c.arguments.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
    }
    EXPECT_EQ(ReadText(bundle), bundleBytes);
    EXPECT_EQ(ReadText(state), stateBytes);
    EXPECT_EQ(ReadText(readOnly), "keep");
    EXPECT_EQ(TemporaryFiles(scratch), std::vector<std::string>());

    // Devices and FIFOs are written through.
    SRun run = RunHost({"state", "save", bundle, "/dev/null"}, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(KindOf("/dev/null"), CharacterDevice);
    const std::string fifo = scratch / "fifo.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    run = RunHost({"render", bundle, Input(), fifo}, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    char head[4] = {};
    EXPECT_EQ(read(reader, head, sizeof head), 4);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    close(reader);
    EXPECT_EQ(KindOf(fifo), Fifo);
}

// tessel-host with its standard input read from a file and its standard output written to one, as
// a shell opens them ("< in", ">> out" with O_APPEND, "> out" with O_TRUNC), a descriptor 3 appending
// to a file when one is named ("3>> log"), and no other descriptor of the test's. Killed unless
// waited for.
class CRedirectedHost
{
public:
    CRedirectedHost(const std::vector<std::string>& arguments, const std::string& in, const std::string& out, int outFlags,
                    const CScratchFolder& scratch, const std::string& appendedOnThree = std::string())
        : errors(scratch / "redirected.err")
    {
        std::vector<std::string> words = HostCommandLine(arguments);
        std::vector<char*> argv = ArgumentVector(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | outFlags, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!appendedOnThree.empty())
            posix_spawn_file_actions_addopen(&actions, 3, appendedOnThree.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (posix_spawn(&child, TESSEL_HOST, &actions, nullptr, argv.data(), environ) != 0)
            child = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CRedirectedHost()
    {
        if (child > 0)
            kill(child, SIGKILL);
        Wait();
    }

    pid_t Id() const { return child; }

    SRun Wait()
    {
        if (child > 0)
        {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR)
                ;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            run.err = ReadText(errors);
            child = 0;
        }
        return run;
    }

private:
    std::string errors;
    pid_t child = 0;
    SRun run;
};

SRun RunHostRedirected(const std::vector<std::string>& arguments, const std::string& in, const std::string& out, int outFlags,
                       const CScratchFolder& scratch, const std::string& appendedOnThree = std::string())
{
    return CRedirectedHost(arguments, in, out, outFlags, scratch, appendedOnThree).Wait();
}

// The command's own standard output, named as a path (/dev/stdout, /dev/fd/1, /proc/self/fd/1),
// is written through wherever it goes: a log the shell appends to keeps what it held and gets the
// output after it, and the command's report goes to the standard error stream. Its standard input
// is no output.
TEST_F(HostUsageTest, AnOutputToTheCommandsOwnStandardOutputIsWrittenThroughIt)
{
    const std::vector<std::string> signal = {"--seconds", "0.05"};
    std::vector<std::string> arguments = {"signal", scratch / "signal.wav"};
    arguments.insert(arguments.end(), signal.begin(), signal.end());
    ASSERT_EQ(0, RunHost(arguments, scratch).status);
    const std::string wav = ReadText(scratch / "signal.wav");
    const std::string log = scratch / "log.txt";

    const struct
    {
        const char* path;
        int flags;
        std::string before;
        std::string after;
    } cases[] = {
        {"/dev/stdout", O_APPEND, "the last run\n", "the last run\n" + wav},
        {"/dev/fd/1", O_APPEND, "the last run\n", "the last run\n" + wav},
        {"/proc/self/fd/1", O_APPEND, "the last run\n", "the last run\n" + wav},
        {"/dev/stdout", O_TRUNC, "the last run\n", wav},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + (c.flags == O_APPEND ? " >>" : " >"));
        WriteText(log, c.before);
        struct stat before;
        ASSERT_EQ(0, stat(log.c_str(), &before));
        arguments = {"signal", c.path};
        arguments.insert(arguments.end(), signal.begin(), signal.end());
        const SRun run = RunHostRedirected(arguments, "/dev/null", log, c.flags, scratch);
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(std::string("Wrote ") + c.path)) << run.err;
        EXPECT_TRUE(ReadText(log) == c.after) << "the log holds " << ReadText(log).size() << " bytes";
        struct stat after;
        ASSERT_EQ(0, stat(log.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << "the log was replaced";
    }

    WriteText(log, "kept");
    const SRun run = RunHostRedirected({"signal", "/dev/stdin", "--seconds", "0.05"}, log, scratch / "out.txt", O_TRUNC, scratch);
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.err.find("cannot write /dev/stdin: the program's descriptor 0 is open for reading only")) << run.err;
    EXPECT_EQ("kept", ReadText(log));
    EXPECT_EQ(TemporaryFiles(scratch), std::vector<std::string>());
}

// Only the descriptors the command was given are outputs. One the shell gave it ("3>> log") is
// written through as its standard output is; one the host or the plug-in opened for itself (a pipe
// of GNUstep's) is refused, and nothing is written into it.
TEST_F(HostUsageTest, AnOutputMayNameOnlyADescriptorTheCommandWasGiven)
{
    const std::string shortInput = scratch / "short.wav";
    WriteWav(shortInput, std::vector<float>(1000, 0.5f), 48000);
    // The host's own descriptors as they are when it opens an output: those of a render that
    // waits for the rest of its input, its output made.
    int own = -1;
    {
        CCreationWatch watch(scratch.Path().string());
        CFifoInput input(scratch / "waiting.wav");
        ASSERT_TRUE(input.Write(FloatWavHeader(1000) + std::string(400, '\0')));
        CRedirectedHost waiting({"render", TESSEL_MONO_BUNDLE, scratch / "waiting.wav", scratch / "waiting-out.wav"}, "/dev/null",
                                scratch / "waiting.out", O_TRUNC, scratch);
        ASSERT_TRUE(watch.WaitFor(TemporaryPrefix, 1)) << "the render made no temporary file";
        const std::string folder = "/proc/" + std::to_string(waiting.Id()) + "/fd";
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            const int number = std::stoi(entry.path().filename().string());
            std::error_code error;
            const std::string target = fs::read_symlink(entry.path(), error).string();
            const std::string info = ReadText("/proc/" + std::to_string(waiting.Id()) + "/fdinfo/" + std::to_string(number));
            const std::size_t flags = info.find("flags:");
            const bool writable = flags != std::string::npos && (std::stoi(info.substr(flags + 6), nullptr, 8) & O_ACCMODE) != O_RDONLY;
            if (number > STDERR_FILENO && writable && target.compare(0, scratch.Path().string().size(), scratch.Path().string()) != 0
                && (own < 0 || number < own))
                own = number;
        }
        input.Write(std::string(3600, '\0'));
        input.Close();
        EXPECT_EQ(0, waiting.Wait().status);
    }
    ASSERT_GE(own, 0) << "the host holds no writable descriptor of its own when it opens its output";

    const std::string path = "/dev/fd/" + std::to_string(own);
    SRun run = RunHostRedirected({"render", TESSEL_MONO_BUNDLE, shortInput, path}, "/dev/null", scratch / "out.txt", O_TRUNC, scratch);
    EXPECT_EQ(1, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("cannot write " + path + ": descriptor " + std::to_string(own) + " is not one the command was given"))
        << run.err;
    EXPECT_EQ(std::string::npos, ReadText(scratch / "out.txt").find("Wrote")) << ReadText(scratch / "out.txt");

    const std::string log = scratch / "log.txt";
    WriteText(log, "log\n");
    struct stat before;
    ASSERT_EQ(0, stat(log.c_str(), &before));
    run = RunHostRedirected({"render", TESSEL_MONO_BUNDLE, shortInput, "/dev/fd/3"}, "/dev/null", scratch / "out.txt", O_TRUNC, scratch, log);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("log\nRIFF", ReadText(log).substr(0, 8));
    struct stat after;
    ASSERT_EQ(0, stat(log.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino) << "the log was replaced";
    EXPECT_EQ(TemporaryFiles(scratch), std::vector<std::string>());
}

// Two renders to one path at once: each writes a temporary file of its own, both complete, and
// the path then holds the whole of one of them.
TEST_F(HostUsageTest, TwoRendersToOnePathKeepTheirFilesApart)
{
    const std::string output = scratch / "out.wav";
    CCreationWatch watch(scratch.Path().string());
    CFifoInput first(scratch / "first.wav");
    CFifoInput second(scratch / "second.wav");
    // The header and a little of the samples, so that each render gets going and then waits.
    ASSERT_TRUE(first.Write(FloatWavHeader(1000) + std::string(400, '\0')));
    ASSERT_TRUE(second.Write(FloatWavHeader(1000) + std::string(400, '\0')));
    CHostProcess one({"render", TESSEL_GAIN_BUNDLE, scratch / "first.wav", output, "-p", "Gain=-6"}, scratch, "one");
    CHostProcess two({"render", TESSEL_GAIN_BUNDLE, scratch / "second.wav", output, "-p", "Gain=6"}, scratch, "two");
    ASSERT_TRUE(watch.WaitFor(TemporaryPrefix, 2)) << "the renders made no temporary files";
    EXPECT_EQ(TemporaryFiles(scratch).size(), 2u);
    for (CFifoInput* input : {&first, &second})
    {
        input->Write(std::string(3600, '\0'));
        input->Close();
    }
    for (CHostProcess* process : {&one, &two})
    {
        const SRun run = process->Wait();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Wrote " + output), std::string::npos) << run.out;
    }
    int rate = 0;
    EXPECT_EQ(ReadWav(output, rate).size(), 1000u);
    EXPECT_EQ(TemporaryFiles(scratch), std::vector<std::string>());
}

TEST_F(HostUsageTest, AnInterruptedRenderLeavesNoTemporaryFileAndTheOldOutput)
{
    const std::string output = scratch / "out.wav";
    WriteText(output, "old");
    for (const int signal : {SIGINT, SIGTERM})
    {
        CCreationWatch watch(scratch.Path().string());
        CFifoInput input(scratch / "endless.wav");
        ASSERT_TRUE(input.Write(FloatWavHeader(1000000) + std::string(4096, '\0')));
        CHostProcess render({"render", TESSEL_GAIN_BUNDLE, scratch / "endless.wav", output}, scratch);
        // The temporary file appears once the instance is ready; the render then waits for input.
        ASSERT_TRUE(watch.WaitFor(TemporaryPrefix, 1)) << "the render made no temporary file";
        ASSERT_EQ(kill(render.Id(), signal), 0);
        const SRun run = render.Wait();
        EXPECT_EQ(run.status, 128 + signal) << run.err;
        EXPECT_EQ(TemporaryFiles(scratch), std::vector<std::string>()) << strsignal(signal);
        EXPECT_EQ(ReadText(output), "old");
        fs::remove(scratch / "endless.wav");
    }
}

// A command started with SIGINT ignored (as a shell starts a script's background job) or held back
// by its parent still ends on it, as the editor does: status 130, no temporary file, the old output
// as it was. The test's own dispositions and mask pass to the host as it is spawned.
TEST_F(HostUsageTest, ARenderStartedWithSIGINTIgnoredOrHeldBackEndsOnIt)
{
    const std::string output = scratch / "out.wav";
    WriteText(output, "old");
    for (const bool ignored : {true, false})
    {
        SCOPED_TRACE(ignored ? "SIGINT ignored" : "SIGINT held back");
        CCreationWatch watch(scratch.Path().string());
        CFifoInput input(scratch / "endless.wav");
        ASSERT_TRUE(input.Write(FloatWavHeader(1000000) + std::string(4096, '\0')));
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction previous = {};
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigset_t previousMask;
        if (ignored)
            ASSERT_EQ(0, sigaction(SIGINT, &ignore, &previous));
        else
            ASSERT_EQ(0, pthread_sigmask(SIG_BLOCK, &interrupt, &previousMask));
        CHostProcess render({"render", TESSEL_GAIN_BUNDLE, scratch / "endless.wav", output}, scratch);
        if (ignored)
            sigaction(SIGINT, &previous, nullptr);
        else
            pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        // A render that goes on waiting for its input is ended here.
        const CDeadline deadline(render.Id(), 120);
        ASSERT_TRUE(watch.WaitFor(TemporaryPrefix, 1)) << "the render made no temporary file";
        ASSERT_EQ(0, kill(render.Id(), SIGINT));
        const SRun run = render.Wait();
        EXPECT_EQ(128 + SIGINT, run.status) << "(137: it did not end on SIGINT) " << run.err;
        EXPECT_EQ(TemporaryFiles(scratch), std::vector<std::string>());
        EXPECT_EQ(ReadText(output), "old");
        fs::remove(scratch / "endless.wav");
    }
}

// A render killed outright (SIGKILL) leaves its temporary file beside the output; the next render
// into that folder removes it, and leaves the user's files named alike (as mktemp .tessel-XXXXXX
// names one, or with the shape of a temporary file's name but not its mark) as they were.
TEST_F(HostUsageTest, TheNextRenderRemovesAKilledRendersTemporaryFileAndNoFileOfTheUsers)
{
    const std::string folder = scratch / "outputs";
    fs::create_directories(folder);
    std::vector<std::string> expected = {".tessel-Abc123", ".tessel-x0X0x0", ".tessel-Abc123-0123456789"};
    for (const std::string& name : expected)
        WriteText(folder + "/" + name, "the user's");
    {
        CCreationWatch watch(folder);
        CFifoInput input(scratch / "endless.wav");
        ASSERT_TRUE(input.Write(FloatWavHeader(1000000) + std::string(4096, '\0')));
        CHostProcess render({"render", TESSEL_GAIN_BUNDLE, scratch / "endless.wav", folder + "/out.wav"}, scratch);
        ASSERT_TRUE(watch.WaitFor(TemporaryPrefix, 1)) << "the render made no temporary file";
        ASSERT_EQ(0, kill(render.Id(), SIGKILL));
        EXPECT_EQ(128 + SIGKILL, render.Wait().status);
    }
    size_t left = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        left += std::find(expected.begin(), expected.end(), entry.path().filename().string()) == expected.end() ? 1 : 0;
    ASSERT_EQ(1u, left) << "the killed render left no temporary file";

    const SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, Input(), folder + "/out.wav"}, scratch);
    EXPECT_EQ(0, run.status) << run.err;
    expected.push_back("out.wav");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(expected, names);
    for (const char* name : {".tessel-Abc123", ".tessel-x0X0x0"})
        EXPECT_EQ("the user's", ReadText(folder + "/" + name));
}

// Whether the process has ended (gone, or a zombie nobody has taken yet).
bool HasEnded(pid_t process)
{
    const std::string status = ReadText("/proc/" + std::to_string(process) + "/stat");
    const size_t nameEnd = status.rfind(')');
    return nameEnd == std::string::npos || status.compare(nameEnd, 4, ") Z ") == 0;
}

// A validation runs each step in a child process. A signal sent to the validation alone (SIGTERM
// from another program) ends the step it runs as well, which would otherwise render for the hour
// asked for. The signal is sent once the rendering step has started.
TEST_F(HostUsageTest, ASignalToAValidationEndsTheStepItRuns)
{
    for (const int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(strsignal(signal));
        CHostProcess validation({"validate", TESSEL_MONO_BUNDLE, "--seconds", "3600"}, scratch, "validation");
        const CDeadline deadline(validation.Id(), 300);
        const std::string children = "/proc/" + std::to_string(validation.Id()) + "/task/" + std::to_string(validation.Id()) + "/children";
        pid_t step = 0;
        for (int waited = 0; step == 0 && waited < SignWaitMilliseconds; waited += 10)
        {
            if (ReadText(scratch / "validation.out").find("rendering at 44100 Hz") != std::string::npos)
                step = static_cast<pid_t>(std::atol(ReadText(children).c_str()));
            if (step == 0)
                poll(nullptr, 0, 10);
        }
        ASSERT_NE(0, step) << "the rendering step did not start";
        ASSERT_EQ(0, kill(validation.Id(), signal));
        const SRun run = validation.Wait();
        EXPECT_EQ(128 + signal, run.status) << "(137: killed at the deadline) " << run.err;
        bool ended = false;
        for (int waited = 0; !ended && waited < SignWaitMilliseconds; waited += 10)
            if (!(ended = HasEnded(step)))
                poll(nullptr, 0, 10);
        EXPECT_TRUE(ended) << "the step " << step << " still runs";
        if (!ended)
            kill(step, SIGKILL);
    }
}

// --- files the plug-in reads ---------------------------------------------------------------------

// A named pipe where the global settings or the factory bank belong would hold an instance for
// ever: both are refused at once, with their reason, and the commands go on with the defaults.
// Nobody ever opens the pipes' other ends; a host that waits anyway is killed at the deadline.
TEST_F(HostUsageTest, NamedPipesWhereThePlugInsOwnFilesBelongAreRefusedAtOnceWithTheirReason)
{
    const std::string preferences = scratch / "Library/Preferences/Halvard Audio/TesselMixerMono";
    fs::create_directories(preferences);
    const std::string settings = preferences + "/global.pref";
    ASSERT_EQ(0, mkfifo(settings.c_str(), 0644));
    WriteText(scratch / "GNUstep.conf", "GNUSTEP_USER_DIR_LIBRARY=" + (scratch / "Library") + "\nGNUSTEP_USER_DEFAULTS_DIR="
                                             + (scratch / "Defaults") + "\n");
    const std::vector<std::string> environment = {"GNUSTEP_CONFIG_FILE=" + (scratch / "GNUstep.conf")};
    const std::string bundle = OwnMonoBundle(scratch / "bundle", {"Model", "Skins", "Legal"});
    const fs::path presets = fs::path(bundle).parent_path() / "TesselMixerMono data/Presets";
    const std::string bank = presets / "factory.presets";
    fs::create_directories(presets);
    ASSERT_EQ(0, mkfifo(bank.c_str(), 0644));

    const std::vector<std::vector<std::string>> commands = {
        {"state", "save", bundle, scratch / "saved.state"},
        {"render", bundle, Input(), scratch / "out.wav"},
    };
    for (const std::vector<std::string>& command : commands)
    {
        SCOPED_TRACE(command[0]);
        CHostProcess process(command, scratch, command[0], std::string(), environment);
        const CDeadline deadline(process.Id(), 300);
        const SRun run = process.Wait();
        EXPECT_EQ(run.status, 0) << "(137: killed at the deadline) " << run.err;
        EXPECT_NE(run.err.find("\"" + settings + "\": the global settings were not read: the file is a named pipe, not a "
                               "regular file; the defaults stand"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("\"" + bank + "\": the factory presets were not read: the file is a named pipe, not a "
                               "regular file; the DSP's own presets stand in"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(KindOf(settings), Fifo);
    EXPECT_EQ(KindOf(bank), Fifo);
    EXPECT_EQ(KindOf(scratch / "out.wav"), RegularFile);
}

// Commands that only read a plug-in's files make nothing in the user's folders: no Library or
// Preferences folder, no folder of the product's (the first save makes them). GNUstep itself,
// asked for the user's defaults as the plug-in makes its editor's views, makes the lock ".lck" in
// the user's Defaults folder when that folder exists, and nothing else; a missing Defaults folder
// it leaves missing.
TEST_F(HostUsageTest, CommandsThatOnlyReadMakeNothingInTheUsersFolders)
{
    const std::vector<std::vector<std::string>> commands = {
        {"describe", TESSEL_MONO_BUNDLE},
        {"render", TESSEL_MONO_BUNDLE, Input(), scratch / "out.wav"},
        {"state", "save", TESSEL_MONO_BUNDLE, scratch / "saved.state"},
        {"state", "restore", TESSEL_MONO_BUNDLE, scratch / "saved.state"},
        {"validate", TESSEL_MONO_BUNDLE, "--seconds", "0.01"},
    };
    for (const bool defaultsFolder : {false, true})
        for (const std::vector<std::string>& command : commands)
        {
            SCOPED_TRACE((command[0] == "state" ? "state " + command[1] : command[0])
                         + (defaultsFolder ? " with a Defaults folder" : ""));
            const std::string user = scratch / "user";
            std::error_code ignored;
            fs::remove_all(user, ignored);
            fs::create_directories(user);
            if (defaultsFolder)
                fs::create_directories(user + "/Defaults");
            WriteText(scratch / "GNUstep.conf", "GNUSTEP_USER_DIR_LIBRARY=" + user + "/Library\nGNUSTEP_USER_DEFAULTS_DIR=" + user
                                                    + "/Defaults\n");
            CHostProcess process(command, scratch, command[0], std::string(), {"GNUSTEP_CONFIG_FILE=" + (scratch / "GNUstep.conf")});
            const SRun run = process.Wait();
            EXPECT_EQ(0, run.status) << run.err;
            std::vector<std::string> made;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user))
                made.push_back(fs::relative(entry.path(), user).string());
            std::sort(made.begin(), made.end());
            const std::vector<std::string> expected =
                defaultsFolder ? std::vector<std::string>{"Defaults", "Defaults/.lck"} : std::vector<std::string>();
            EXPECT_EQ(expected, made);
        }
}

// --- messages and conventions --------------------------------------------------------------------

TEST_F(HostUsageTest, ParameterNamesAndValuesAreReadAsTheParameterShowsThem)
{
    const std::string output = scratch / "out.wav";
    const struct
    {
        const char* bundle;
        std::vector<std::string> parameters;
        int status;
        std::vector<std::string> messages;
    } cases[] = {
        {TESSEL_GAIN_BUNDLE, {"-p", "Gain=30"}, 2, {"the value \"30\" is outside the range of P1 \"Gain\", from -24 to 24 (\"-24.0 dB\" to \"+24.0 dB\")"}},
        {TESSEL_GAIN_BUNDLE, {"-p", "Gain=-24.5"}, 2, {"is outside the range of P1 \"Gain\""}},
        {TESSEL_GAIN_BUNDLE, {"-p", "Gain=30 dB"}, 2, {"the value \"30 dB\" is outside the range of P1 \"Gain\""}},
        {TESSEL_GAIN_BUNDLE, {"-p", "Gain=loud"}, 2, {"is neither a number nor a text of P1 \"Gain\", from -24 to 24"}},
        {TESSEL_GAIN_BUNDLE, {"-p", "Gain=nan"}, 2, {"is neither a number nor a text of P1 \"Gain\""}},
        {TESSEL_GAIN_BUNDLE, {"-p", "Gian=3"}, 2, {"no parameter is named or identified as \"Gian\"; the closest: P1 \"Gain\"", "tessel-host describe BUNDLE lists them all"}},
        {TESSEL_GAIN_BUNDLE, {"-p", "Volume=3"}, 2, {"no parameter is named or identified as \"Volume\" (tessel-host describe BUNDLE lists them all)"}},
        {TESSEL_GAIN_BUNDLE, {"-p", "OUT:Peak=0.5"}, 2, {"P2 \"OUT:Peak\" is a value the plug-in reports; the host does not set it"}},
        {TESSEL_GAIN_BUNDLE, {"-n", "p2=0.5"}, 2, {"P2 \"OUT:Peak\" is a value the plug-in reports"}},
        {TESSEL_GAIN_BUNDLE, {"-p", "gain=-6.0 dB", "-p", "master bypass=on@0.2"}, 0,
         {"P1 \"Gain\" = -6 (\"-6.0 dB\")", "MasterBypass \"Master Bypass\" = 1 (\"On\")"}},
        {TESSEL_GAIN_BUNDLE, {"-p", "GAIN=+24"}, 0, {"P1 \"Gain\" = 24 (\"+24.0 dB\")"}},
        {TESSEL_MONO_BUNDLE, {"-p", "slope 1-2=48 dB/oct", "-p", "Analysis=off", "-p", "Gain=-6.0", "-p", "bands=3"}, 0,
         {"P8 \"Slope 1-2\" = 8 (\"48 dB/oct\")", "P51 \"Analysis\" = 0 (\"Off\")", "P49 \"Gain\" = -6 (\"-6.0\")", "P1 \"Bands\" = 3 (\"3\")"}},
        {TESSEL_MONO_BUNDLE, {"-p", "Bands=9"}, 2, {"the value \"9\" is outside the range of P1 \"Bands\", from 1 to 7 (\"1\" to \"7\")"}},
        {TESSEL_MONO_BUNDLE, {"-p", "Slope 1-2=45 dB/oct"}, 2, {"is neither a number nor a text of P8 \"Slope 1-2\""}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments = {"render", c.bundle, Input(), output};
        arguments.insert(arguments.end(), c.parameters.begin(), c.parameters.end());
        const SRun run = RunHost(arguments, scratch);
        EXPECT_EQ(run.status, c.status) << c.parameters[1] << "\n" << run.err;
        for (const std::string& message : c.messages)
            EXPECT_NE((c.status == 0 ? run.out : run.err).find(message), std::string::npos) << message << "\n" << run.out << run.err;
        EXPECT_EQ(fs::exists(output), c.status == 0) << c.parameters[1];
        fs::remove(output);
    }

    // The text read is the value set: -6 dB on a constant 0.5, the bypass from 0.2 s on.
    const SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, Input(), output, "-p", "gain=-6.0 dB", "-p", "master bypass=on@0.2"}, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    int rate = 0;
    const std::vector<float> samples = ReadWav(output, rate);
    ASSERT_EQ(samples.size(), 12000u);
    EXPECT_EQ(samples[100], 0.5f * static_cast<float>(std::pow(10.0, -6.0 / 20.0)));
    EXPECT_EQ(samples[11000], 0.5f);
}

// The deliverables take a number in the unit their editor shows after the parameter's values ("-6.0
// dB" for a gain, though the host's own text of it shows none, "+50.0 %", "1000 Hz"), as their
// value dialog does; another unit, hexadecimal or a word is no number, and a number beyond the
// range is refused however it is written. The README's examples read as written.
TEST_F(HostUsageTest, TheDeliverablesReadAValueAsTheirValueDialogDoes)
{
    const std::string output = scratch / "out.wav";
    const struct
    {
        const char* bundle;
        const char* parameter;
        int status;
        const char* message; // the value set, or the usage error
    } cases[] = {
        {TESSEL_MONO_BUNDLE, "Gain=-6 dB", 0, "P49 \"Gain\" = -6 (\"-6.0\")"},
        {TESSEL_MONO_BUNDLE, "Gain=-6 dB@0.1", 0, "P49 \"Gain\" = -6 (\"-6.0\")"},
        {TESSEL_MONO_BUNDLE, "Gain=3", 0, "P49 \"Gain\" = 3 (\"+3.0\")"},
        {TESSEL_MONO_BUNDLE, "B1 Gain=+2,5 db", 0, "\"B1 Gain\" = 2.5 (\"+2.5\")"},
        {TESSEL_MONO_BUNDLE, "Freq 1-2=1000 Hz", 0, "\"Freq 1-2\" = 1000 (\"1000\")"},
        {TESSEL_MONO_BUNDLE, "Slope 1-2=48 dB/oct", 0, "P8 \"Slope 1-2\" = 8 (\"48 dB/oct\")"},
        {TESSEL_MONO_BUNDLE, "Analysis=off", 0, "P51 \"Analysis\" = 0 (\"Off\")"},
        {TESSEL_STEREO_BUNDLE, "B1 Pan=+50 %", 0, "\"B1 Pan\" = 50 (\"+50.0\")"},
        {TESSEL_MONO_BUNDLE, "Gain=12 %", 2, "the value \"12 %\" is neither a number nor a text of P49 \"Gain\""},
        {TESSEL_MONO_BUNDLE, "Gain=0x10", 2, "the value \"0x10\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Gain=inf", 2, "the value \"inf\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Freq 1-2=1 kHz", 2, "the value \"1 kHz\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Bands=3 dB", 2, "the value \"3 dB\" is neither a number nor a text of P1 \"Bands\""},
        {TESSEL_STEREO_BUNDLE, "B1 Pan=50 dB", 2, "the value \"50 dB\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Gain=61 dB", 2, "the value \"61 dB\" is outside the range of P49 \"Gain\", from -60 to 60"},
        {TESSEL_MONO_BUNDLE, "Gain=1e999", 2, "the value \"1e999\" is outside the range of P49 \"Gain\""},
        {TESSEL_MONO_BUNDLE, "Gain=-1e999 dB", 2, "the value \"-1e999 dB\" is outside the range of P49 \"Gain\""},
        // At the ends of the range the plug-in's own reading decides, with a unit or without.
        {TESSEL_MONO_BUNDLE, "Gain=60.000000001", 0, "P49 \"Gain\" = 60 (\"+60.0\")"},
        {TESSEL_MONO_BUNDLE, "Gain=60.00001", 2, "the value \"60.00001\" is outside the range of P49 \"Gain\""},
        {TESSEL_MONO_BUNDLE, "Gain=60.00001 dB", 2, "the value \"60.00001 dB\" is outside the range of P49 \"Gain\""},
        // What may group thousands or holds two marks is no number, whatever its first digits.
        {TESSEL_MONO_BUNDLE, "Gain=1,2,3", 2, "the value \"1,2,3\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Gain=61,000", 2, "the value \"61,000\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Gain=61.2.3", 2, "the value \"61.2.3\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Gain=100,000 dB", 2, "the value \"100,000 dB\" is neither a number nor a text"},
        {TESSEL_MONO_BUNDLE, "Freq 1-2=12,500", 2, "the value \"12,500\" is neither a number nor a text"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        const SRun run = RunHost({"render", c.bundle, Input(), output, "-p", c.parameter}, scratch);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.message), std::string::npos) << run.out << run.err;
        fs::remove(output);
    }
}

// A value is read whole, as the value dialog reads what is typed: a decimal comma where it can only
// be one, a number followed by the unit the parameter shows; anything else after a number names no
// value (7abc was read as 7, "3 4" as 3, a number beyond double's range as the top of the range).
// A change's time and a control change are read whole too.
// An unknown name is answered with the names that hold its words, or come near them or it as a
// whole, never with identifiers that happen to be short ("Pan" is not far from "P1").
TEST_F(HostUsageTest, AnUnknownNameIsAnsweredWithTheNamesThatHoldItsWordsOrComeNearIt)
{
    const struct
    {
        const char* bundle;
        std::string typed;
        std::string closest; // empty: none
    } cases[] = {
        {TESSEL_MONO_BUNDLE, "Gian", "P49 \"Gain\", P5 \"B1 Gain\", P12 \"B2 Gain\" and 5 more"},
        {TESSEL_MONO_BUNDLE, "Pan", ""},
        {TESSEL_MONO_BUNDLE, "B1 Gain Ch1", "P5 \"B1 Gain\""},
        {TESSEL_MONO_BUNDLE, "Master Bypass", "MasterBypass \"Bypass\", P2 \"B1 Bypass\", P9 \"B2 Bypass\" and 5 more"},
        {TESSEL_DUAL_BUNDLE, "Gain", "P85 \"Gain Ch1\", P86 \"Gain Ch2\", P6 \"B1 Gain Ch1\" and 13 more"},
        {TESSEL_DUAL_BUNDLE, "B1 Gain", "P6 \"B1 Gain Ch1\", P7 \"B1 Gain Ch2\""},
        {TESSEL_DUAL_BUNDLE, "pan", "P87 \"Pan Ch1\", P88 \"Pan Ch2\", P8 \"B1 Pan Ch1\" and 13 more"},
        {TESSEL_DUAL_BUNDLE, "MS", "P1 \"M/S\""},
        {TESSEL_STEREO_BUNDLE, "Pan", "P7 \"B1 Pan\", P16 \"B2 Pan\", P25 \"B3 Pan\" and 4 more"},
        {TESSEL_STEREO_BUNDLE, "Frequency 1-2", "P9 \"Freq 1-2\""},
        {TESSEL_STEREO_BUNDLE, "Spred", "P64 \"Spread\", P6 \"B1 Spread\", P15 \"B2 Spread\" and 5 more"},
        {TESSEL_STEREO_BUNDLE, "Width", ""},
    };
    const std::string state = scratch / "saved.state";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fs::path(c.bundle).filename().string() + ": " + c.typed);
        const SRun run = RunHost({"state", "save", c.bundle, state, "-p", c.typed + "=3"}, scratch);
        EXPECT_EQ(run.status, 2) << run.err;
        const std::string expected = "no parameter is named or identified as \"" + c.typed + "\""
                                   + (c.closest.empty() ? "" : "; the closest: " + c.closest) + " (tessel-host describe BUNDLE lists them all)\n";
        EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
        EXPECT_FALSE(fs::exists(state));
    }
}

TEST_F(HostUsageTest, ParameterTextsAreReadWholeByStateSaveAndRender)
{
    const std::string overlong(400, '1');
    const struct
    {
        std::string parameter;
        int status;
        const char* message; // the value restored ("P1 "Gain" = ..."), or the usage error
    } cases[] = {
        {"Gain=2,5", 0, "P1 \"Gain\" = 2.5 (\"+2.5 dB\")"},
        {"Gain=-0,75 dB", 0, "P1 \"Gain\" = -0.75 ("},
        {"Gain= -6 DB ", 0, "P1 \"Gain\" = -6 (\"-6.0 dB\")"},
        {"Gain=1e-400", 0, "P1 \"Gain\" = 0 (\"+0.0 dB\")"},
        {"Gain=7abc", 2, "the value \"7abc\" is neither a number nor a text of P1 \"Gain\", from -24 to 24"},
        {"Gain=3 4", 2, "the value \"3 4\" is neither a number nor a text of P1 \"Gain\""},
        {"Gain=2;5", 2, "the value \"2;5\" is neither a number nor a text"},
        {"Gain=1_0", 2, "the value \"1_0\" is neither a number nor a text"},
        {"Gain=1,000", 2, "the value \"1,000\" is neither a number nor a text"},
        {"Gain=30,000", 2, "the value \"30,000\" is neither a number nor a text"},
        {"Gain=100.2.3", 2, "the value \"100.2.3\" is neither a number nor a text"},
        {"Gain=6 dBx", 2, "the value \"6 dBx\" is neither a number nor a text"},
        {"Gain=+-3", 2, "the value \"+-3\" is neither a number nor a text"},
        {"Gain=30 dB", 2, "the value \"30 dB\" is outside the range of P1 \"Gain\""},
        {"Gain=" + overlong, 2, "the value \"1111111111111111111111111111111111111111111111111111111111111111\"... (400 bytes) is "
                                "outside the range of P1 \"Gain\""},
        {"Gain=-" + overlong, 2, "... (401 bytes) is outside the range of P1 \"Gain\""},
    };
    const std::string state = scratch / "saved.state";
    const std::string output = scratch / "out.wav";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parameter.substr(0, 40));
        const SRun saved = RunHost({"state", "save", TESSEL_GAIN_BUNDLE, state, "-p", c.parameter}, scratch);
        EXPECT_EQ(saved.status, c.status) << saved.err;
        const SRun rendered = RunHost({"render", TESSEL_GAIN_BUNDLE, Input(), output, "-p", c.parameter}, scratch);
        EXPECT_EQ(rendered.status, c.status) << rendered.err;
        if (c.status == 0)
        {
            const SRun restored = RunHost({"state", "restore", TESSEL_GAIN_BUNDLE, state}, scratch);
            EXPECT_NE(restored.out.find(c.message), std::string::npos) << restored.out << restored.err;
            EXPECT_NE(rendered.out.find(c.message), std::string::npos) << rendered.out;
        }
        else
        {
            EXPECT_NE(saved.err.find(c.message), std::string::npos) << saved.err;
            EXPECT_NE(rendered.err.find(c.message), std::string::npos) << rendered.err;
        }
        EXPECT_EQ(fs::exists(state), c.status == 0);
        EXPECT_EQ(fs::exists(output), c.status == 0);
        fs::remove(state);
        fs::remove(output);
    }
}

// The time after '@', and the numbers of control changes, are read whole as well: a time that does
// not read is the mistake named, not the value before it.
TEST_F(HostUsageTest, TimesAndControllerNumbersAreReadWholeByRender)
{
    const std::string state = scratch / "saved.state";
    const std::string output = scratch / "out.wav";
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } renders[] = {
        {{"-p", "Gain=-6@0,125"}, 0, "P1 \"Gain\" = -6 (\"-6.0 dB\")"},
        {{"-p", "Gain=-6@0.1x"}, 2, "the time \"0.1x\" in \"Gain=-6@0.1x\" is not a number of seconds from 0 to 10000000"},
        {{"-p", "Gain=3@abc"}, 2, "the time \"abc\" in \"Gain=3@abc\" is not a number of seconds"},
        {{"-p", "Gain=3@"}, 2, "the time \"\" in \"Gain=3@\" is not a number of seconds"},
        {{"-p", "Gain=-6@1e999"}, 2, "the time \"1e999\" in \"Gain=-6@1e999\" is not a number of seconds from 0 to 10000000"},
        {{"-p", "G@in=3@0.1"}, 2, "no parameter is named or identified as \"G@in\""},
        {{"--cc", "1:7=64@abc"}, 2, "the time \"abc\" in \"1:7=64@abc\" is not a number of seconds"},
        {{"-n", "Gain=0,25"}, 0, "P1 \"Gain\" = -12 (\"-12.0 dB\")"},
        {{"-n", "Gain=0.25x"}, 2, "the normalized value in \"Gain=0.25x\" is not a number from 0 to 1"},
        {{"--cc", "1:7=64x"}, 2, "the controller value \"64x\" is not a whole number from 0 to 127"},
        {{"--cc", "1:7 =64"}, 2, "the controller number \"7 \" is not a whole number from 0 to 127"},
        {{"--map-cc", "Gain=1:7.0"}, 2, "the controller number \"7.0\" is not a whole number from 0 to 127"},
    };
    for (const auto& c : renders)
    {
        std::vector<std::string> arguments = {"render", TESSEL_GAIN_BUNDLE, Input(), output};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const SRun run = RunHost(arguments, scratch);
        EXPECT_EQ(run.status, c.status) << c.arguments[1] << "\n" << run.err;
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.message), std::string::npos) << c.arguments[1] << "\n" << run.out << run.err;
        fs::remove(output);
    }

    // A usage error repeats a long text only in part: a value of 128 KiB less the rest of the argument.
    const SRun run = RunHost({"state", "save", TESSEL_GAIN_BUNDLE, state, "-p", "Gain=" + std::string(131000, '7')}, scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_LT(run.err.size(), 1000u) << run.err.substr(0, 1000);
    EXPECT_NE(run.err.find("... (131000 bytes) is outside the range"), std::string::npos) << run.err.substr(0, 1000);
}

// Linux file names, arguments and environment variables are bytes. Those that are no UTF-8 (a
// Latin-1 "é" or a lone 0xFF) ended every command that loads a bundle with an uncaught GNUstep
// exception: as names of files and folders (the bundle's too) and in the environment (the current
// folder's among them) they now work; as parameter names or values, which are texts, they are
// usage errors.
TEST_F(HostUsageTest, BytesThatAreNoUtf8WorkInNamesAndAreUsageErrorsInTexts)
{
    const std::string latin = "caf\xE9";
    const std::string bundle = OwnMonoBundle(scratch / ("dir" + latin), {"Model", "Skins", "Legal"});
    WriteText(scratch / "GNUstep.conf", "GNUSTEP_USER_DIR_LIBRARY=" + (scratch / "Library") + "\n");
    const std::string input = scratch / ("in" + latin + ".wav");
    fs::copy_file(Input(), input);
    const std::string state = scratch / "out\xFF.tstate";
    const std::string output = scratch / ("out" + latin + ".wav");
    fs::create_directory(scratch / ("here" + latin));
    const struct
    {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string folder; // below the scratch folder, or the scratch folder itself
        int status;
        const char* message;
    } cases[] = {
        {"a state file's name", {"state", "save", bundle, state}, {}, "", 0, "Saved the state to"},
        {"a state file's name read", {"state", "restore", bundle, state}, {}, "", 0, "equal to every chunk"},
        {"input and output names", {"render", bundle, input, output, "-s", state}, {}, "", 0, "Wrote"},
        {"a variable", {"state", "save", bundle, scratch / "a.tstate"}, {"TESSEL_TEST_TEXT=" + latin}, "", 0, "Saved the state to"},
        {"a variable's name", {"state", "save", bundle, scratch / "b.tstate"}, {"TESSEL_\xFF=1"}, "", 0, "Saved the state to"},
        {"the current folder",
         {"state", "save", bundle, scratch / "c.tstate"},
         {"PWD=" + (scratch / ("here" + latin))},
         "here" + latin,
         0,
         "Saved the state to"},
        {"a value", {"state", "save", bundle, scratch / "d.tstate", "-p", "Gain=" + latin}, {}, "", 2,
         "\"Gain=caf\\xE9\" is not UTF-8 text: parameter names and values are"},
        {"a name", {"render", bundle, input, output, "-p", "G\xFFin=1"}, {}, "", 2, "\"G\\xFFin=1\" is not UTF-8 text"},
        {"a mapped name", {"render", bundle, input, output, "--map-cc", "G\xFFin=1:7"}, {}, "", 2, "\"G\\xFFin=1:7\" is not UTF-8 text"},
        {"an option", {"state", "save", bundle, scratch / "e.tstate", "--r\xE9te"}, {}, "", 2, "state does not know the option \"--r\\xE9te\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> environment = c.environment;
        environment.push_back("GNUSTEP_CONFIG_FILE=" + (scratch / "GNUstep.conf"));
        CHostProcess process(c.arguments, scratch, "run", scratch / c.folder, environment);
        const SRun run = process.Wait();
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE((c.status == 0 ? run.out + run.err : run.err).find(c.message), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.err.find("xception"), std::string::npos) << run.err;
    }
    EXPECT_EQ(KindOf(state), RegularFile);
    EXPECT_EQ(KindOf(output), RegularFile);
}

TEST_F(HostUsageTest, UsageErrorsExitTwoAndFailuresOne)
{
    const std::string output = scratch / "out.wav";
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"describe", TESSEL_GAIN_BUNDLE, "--rate", "0"}, 2, "the sample rate \"0\" is not a number from 1 to 768000 Hz"},
        {{"describe", TESSEL_GAIN_BUNDLE, "--rate", "abc"}, 2, "the sample rate \"abc\" is not a number from 1 to 768000 Hz"},
        {{"state", "save", TESSEL_GAIN_BUNDLE, output, "--rate", "1e9"}, 2, "is not a number from 1 to 768000 Hz"},
        {{"state", "save", TESSEL_GAIN_BUNDLE, output, "-p", "Volume=1"}, 2, "no parameter is named or identified as \"Volume\""},
        {{"state", "save", TESSEL_GAIN_BUNDLE, output, "-p", "Gain=99"}, 2, "is outside the range of P1 \"Gain\""},
        {{"validate", TESSEL_GAIN_BUNDLE, "--seed", "18446744073709551616"}, 2,
         "the seed \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {{"validate", TESSEL_GAIN_BUNDLE, "--seed", "-1"}, 2, "is not a whole number from 0 to 18446744073709551615"},
        {{"render", TESSEL_GAIN_BUNDLE, Input(), output, "--map-cc", "Gain=17:7"}, 2, "the channel \"17\" is not a whole number from 1 to 16"},
        {{"render", TESSEL_GAIN_BUNDLE, Input(), output, "--map-cc", "Gian=1:7"}, 2, "the closest: P1 \"Gain\""},
        {{"render", TESSEL_GAIN_BUNDLE, Input(), output, "--map-cc", "Gain=1:7"}, 1, "the plug-in keeps no MIDI control-change settings in its state"},
        {{"render", TESSEL_GAIN_BUNDLE, scratch / "missing.wav", output}, 1, "cannot read"},
        {{"state", "restore", TESSEL_GAIN_BUNDLE, "/dev/zero"}, 1, "/dev/zero is no state file of this host: it does not begin with its mark"},
        // An empty file name is named as one, and a state given empty is not passed over.
        {{"state", "restore", TESSEL_GAIN_BUNDLE, ""}, 1, "cannot open \"\" (no file name): No such file or directory"},
        {{"render", TESSEL_GAIN_BUNDLE, Input(), output, "-s", ""}, 1, "cannot open \"\" (no file name): No such file or directory"},
        {{"state", "save", TESSEL_GAIN_BUNDLE, ""}, 1, "cannot write \"\" (no file name): an output needs a file name"},
        {{"render", TESSEL_GAIN_BUNDLE, "", output}, 1, "cannot read \"\" (no file name): "},
        {{"validate", ""}, 1, "no bundle binary at \"\" (no file name)"},
    };
    for (const auto& c : cases)
    {
        const SRun run = RunHost(c.arguments, scratch);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n" << run.err;
        EXPECT_FALSE(fs::exists(output)) << c.message;
    }

    // A seed of 2^63 and more is a seed; the limit of each step grows with the seconds asked for.
    const SRun run = RunHost({"validate", TESSEL_GAIN_BUNDLE, "--seed", "9223372036854775808", "--seconds", "0.05"}, scratch);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("(seed 9223372036854775808, 0.05 seconds per sample rate, each step within 603 s)"), std::string::npos) << run.out;
}

TEST_F(HostUsageTest, ABundleNamedWithoutAFolderIsAFileOfTheCurrentFolder)
{
    const fs::path binary = TESSEL_GAIN_BUNDLE;
    SRun run = RunHost({"describe", binary.filename().string()}, scratch, binary.parent_path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Bundle: \"./TesselTestGain\""), std::string::npos) << run.out;
    // A name the library path would find is no bundle here.
    run = RunHost({"describe", "libc.so.6"}, scratch, scratch.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no bundle binary at ./libc.so.6"), std::string::npos) << run.err;
}

TEST_F(HostUsageTest, NotesAndWarningsGoToTheErrorStream)
{
    const SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, Input(), scratch / "out.wav", "-p", "Gain=3@9"}, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("tessel-host: note: 1 change falls after the end of the input and was not applied"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("note"), std::string::npos) << run.out;
}

// --- inputs --------------------------------------------------------------------------------------

TEST_F(HostUsageTest, InputsCutShortOrOfOtherChannelCountsAreRenderedOrRefusedWithAReason)
{
    const std::string whole = ReadText(Input());
    const std::string cut = scratch / "cut.wav";
    WriteText(cut, whole.substr(0, whole.size() - 2000 * 4));
    const std::string stereo = scratch / "stereo.wav";
    std::vector<float> pairs(2 * 1000);
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = i % 2 == 0 ? 0.25f : -0.25f;
    WriteWav(stereo, pairs, 48000, 2);
    const std::string output = scratch / "out.wav";

    const struct
    {
        const char* bundle;
        std::string input;
        int status;
        const char* message;
        size_t frames;
        int channels;
    } cases[] = {
        {TESSEL_GAIN_BUNDLE, cut, 0, "cut.wav is cut short: its header promises 12000 frames and 2000 frames are missing; rendering the 10000 frames it holds",
         10000, 1},
        {TESSEL_GAIN_BUNDLE, stereo, 1, "stereo.wav has 2 channels and the effect takes 1: the host drops none", 0, 0},
        {TESSEL_DUAL_BUNDLE, Input(), 0, "in.wav is mono: it feeds each of the effect's 2 channels", 12000, 2},
        {TESSEL_STEREO_BUNDLE, Input(), 0, "in.wav is mono: it feeds each of the effect's 2 channels", 12000, 2},
    };
    for (const auto& c : cases)
    {
        const SRun run = RunHost({"render", c.bundle, c.input, output}, scratch);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n" << run.err;
        EXPECT_EQ(run.err.compare(0, 12, "tessel-host:"), 0) << run.err;
        int rate = 0;
        int channels = 0;
        const std::vector<float> samples = ReadWav(output, rate, &channels);
        EXPECT_EQ(samples.size(), c.frames * static_cast<size_t>(c.channels)) << c.message;
        EXPECT_EQ(channels, c.channels) << c.message;
        if (c.channels == 2)
        {
            // Both channels carry the input, not the first one alone.
            double left = 0.0;
            double right = 0.0;
            for (size_t i = 6000; i < samples.size(); i += 2)
            {
                left += std::fabs(samples[i]);
                right += std::fabs(samples[i + 1]);
            }
            EXPECT_GT(left, 100.0) << c.bundle;
            EXPECT_GT(right, 100.0) << c.bundle;
        }
        fs::remove(output);
    }
    EXPECT_EQ(ReadText(cut).size(), whole.size() - 8000);
}

// --- what the host writes and what control changes reach -----------------------------------------

TEST_F(HostUsageTest, TheSameRenderWritesTheSameBytesInAPlainFloatWav)
{
    std::string bytes[2];
    for (std::string& file : bytes)
    {
        const SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, Input(), scratch / "out.wav"}, scratch);
        ASSERT_EQ(run.status, 0) << run.err;
        file = ReadText(scratch / "out.wav");
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    const std::string& wav = bytes[0];
    // "fmt " of 18 bytes: the float format (3), one channel, 48 kHz, 4-byte frames of 32 bits and
    // an empty extension; "fact" with the frame count; then the samples, and nothing else.
    const std::string format("fmt \x12\0\0\0\x03\0\x01\0\x80\xBB\0\0\0\xEE\x02\0\x04\0\x20\0\0\0", 26);
    const std::string fact("fact\x04\0\0\0\xE0\x2E\0\0", 12);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    EXPECT_EQ(wav.substr(12, format.size()), format);
    EXPECT_EQ(wav.substr(38, fact.size()), fact);
    EXPECT_EQ(wav.substr(50, 4), "data");
    EXPECT_EQ(wav.size(), 58u + 12000u * 4u);
    EXPECT_EQ(wav.find("PEAK"), std::string::npos);
}

TEST_F(HostUsageTest, RenderSaysWhatEachControlChangeReached)
{
    const std::string output = scratch / "out.wav";
    SRun run = RunHost({"render", TESSEL_GAIN_BUNDLE, Input(), output, "--block", "3000", "--cc", "3:7=127@0.125", "--cc", "1:9=5@0.1"}, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    // The test bundle follows CC 7 of its own accord and keeps no MIDI settings the host could read.
    for (const char* expected : {"Control changes:\n", "  channel 1 CC 9 = 5 at 0.1 s: changed no parameter (the plug-in does not tell which ones follow it)\n",
                                 "  channel 3 CC 7 = 127 at 0.125 s: set P1 \"Gain\" = 24 (\"+24.0 dB\")\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;

    // The product follows a control change once its own MIDI settings map one to a parameter.
    run = RunHost({"render", TESSEL_MONO_BUNDLE, Input(), output, "--cc", "1:7=0@0.1"}, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("channel 1 CC 7 = 0 at 0.1 s: reached no parameter"), std::string::npos) << run.out;
    run = RunHost({"render", TESSEL_MONO_BUNDLE, Input(), output, "--map-cc", "gain=1:7", "--cc", "1:7=0@0.1", "--cc", "2:7=127@0.15"}, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* expected : {"channel 1 CC 7 = 0 at 0.1 s: set P49 \"Gain\" = -60 (\"-60.0\")",
                                 "channel 2 CC 7 = 127 at 0.15 s: reached no parameter"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    int rate = 0;
    const std::vector<float> samples = ReadWav(output, rate);
    ASSERT_EQ(samples.size(), 12000u);
    EXPECT_LT(std::fabs(samples[11999]), 0.5f * 0.01f) << "the gain follows the control change down to -60 dB";

    // A control change that sets a parameter following it to the value it holds reached it all the
    // same, though no value changed.
    run = RunHost({"render", TESSEL_DUAL_BUNDLE, Input(), output, "--map-cc", "B1 Mute=1:20", "--cc", "1:20=0@0", "--cc", "1:20=127@0.1",
                   "--cc", "1:20=127@0.15", "--cc", "2:20=0@0.2"},
                  scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* expected : {"  channel 1 CC 20 = 0 at 0 s: set P4 \"B1 Mute\" = 0 (\"Off\"), the value it held\n",
                                 "  channel 1 CC 20 = 127 at 0.1 s: set P4 \"B1 Mute\" = 1 (\"On\")\n",
                                 "  channel 1 CC 20 = 127 at 0.15 s: set P4 \"B1 Mute\" = 1 (\"On\"), the value it held\n",
                                 "  channel 2 CC 20 = 0 at 0.2 s: reached no parameter (none follows it)\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

// Control changes at one time get a line each, with what each one set: the parameters that follow
// it, the last change a parameter follows setting it; of a plug-in that does not tell which
// parameters follow which, each line says only that one of them set what changed.
class RenderControlChangeLines : public HostUsageTest
{
};

TEST_F(RenderControlChangeLines, EachControlChangeAtOneTimeGetsALineOfWhatItSet)
{
    const struct
    {
        const char* bundle;
        std::vector<std::string> options;
        const char* lines;
    } cases[] = {
        {TESSEL_MONO_BUNDLE,
         {"-m", "B1 Mute=1:7", "-c", "1:7=0", "-c", "1:8=64"},
         "  channel 1 CC 7 = 0 at 0 s: set P3 \"B1 Mute\" = 0 (\"Off\"), the value it held\n"
         "  channel 1 CC 8 = 64 at 0 s: reached no parameter (none follows it)\n"},
        {TESSEL_MONO_BUNDLE,
         {"-m", "B1 Mute=1:7", "-m", "B1 Solo=1:8", "-c", "1:7=0@0.1", "-c", "1:8=127@0.1", "-c", "1:7=127@0.1", "-c", "2:9=3@0.1"},
         "  channel 1 CC 7 = 0 at 0.1 s: reached P3 \"B1 Mute\", which a later control change at this time set\n"
         "  channel 1 CC 8 = 127 at 0.1 s: set P4 \"B1 Solo\" = 1 (\"On\")\n"
         "  channel 1 CC 7 = 127 at 0.1 s: set P3 \"B1 Mute\" = 1 (\"On\")\n"
         "  channel 2 CC 9 = 3 at 0.1 s: reached no parameter (none follows it)\n"},
        // The test bundle follows CC 7 of its own accord and keeps no MIDI settings the host could read.
        {TESSEL_GAIN_BUNDLE,
         {"-c", "3:7=127@0.1", "-c", "1:9=5@0.1", "-c", "1:10=5@0.2"},
         "  channel 3 CC 7 = 127 at 0.1 s: it or another control change at this time set P1 \"Gain\" = 24 (\"+24.0 dB\") "
         "(the plug-in does not tell which ones follow which)\n"
         "  channel 1 CC 9 = 5 at 0.1 s: it or another control change at this time set P1 \"Gain\" = 24 (\"+24.0 dB\") "
         "(the plug-in does not tell which ones follow which)\n"
         "  channel 1 CC 10 = 5 at 0.2 s: changed no parameter (the plug-in does not tell which ones follow it)\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments = {"render", c.bundle, Input(), scratch / "out.wav"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(c.options.back());
        const SRun run = RunHost(arguments, scratch);
        ASSERT_EQ(run.status, 0) << run.err;
        const size_t start = run.out.find("Control changes:\n");
        const size_t end = run.out.find("Wrote ");
        ASSERT_LT(start, end) << run.out;
        const size_t first = start + std::strlen("Control changes:\n");
        EXPECT_EQ(c.lines, run.out.substr(first, end - first));
    }
}

} // namespace

} // namespace HostUsageTests
