// tessel-host stopped by SIGINT or SIGTERM (or its window's close) wherever it waits, on a display of
// the program's own:
//   - The editor's screenshot waiting for its time (--after, after the gestures or the noise): a
//     stop then leaves the file that was there as it was.
//   - The editor waiting outside any loop of the application, where a signal ends it at once: in
//     the open of a FIFO nobody reads before any window, and in the write of the picture to a FIFO
//     whose reader does not read.
//   - GNUstep waiting for a window manager that never frames its windows, as it starts: in the
//     editor command, and in the commands whose bundle starts GNUstep as it makes an instance
//     (describe, render, state). A stand-in window manager of the test's own takes the display's
//     windows and answers none.
//   - The programs GNUstep starts for the editor (its notification server) take the signals too.

#include "EditorSession.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace EditorStopsTests {

namespace {

using namespace HostTest;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

int TemporaryFiles(const CScratchFolder& scratch)
{
    int found = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path()))
        found += entry.path().filename().string().rfind(".tessel-", 0) == 0 ? 1 : 0;
    return found;
}

const char* SignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "close";
}

class HostEditorStops : public CHostEditorTest
{
};

// The stop comes once the host says it is past what comes before the picture's wait: the gestures'
// calls printed, or the noise rendered. --after is long enough that the picture is never due first.
TEST_F(HostEditorStops, AStopWhileTheScreenshotWaitsForItsTimeLeavesTheOldFile)
{
    const struct
    {
        const char* what;
        std::vector<std::string> options;
        const char* past; // printed once the host waits for the picture's time
        int signal;       // 0: the window's close
    } cases[] = {
        {"after a gesture", {"--key", "Escape"}, "The host received", SIGTERM},
        {"after a gesture", {"--key", "Escape"}, "The host received", 0},
        {"after the noise", {"--seconds", "0.1"}, "Rendered 0.1 seconds of noise", SIGINT},
    };
    const std::string png = scratch / "editor.png";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + ", " + SignalName(c.signal));
        WriteText(png, "old");
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--screenshot", png, "--after", "600000"});
        CRunningHost host(input, scratch, "waiting", TESSEL_MONO_BUNDLE, {}, options);
        const CDeadline deadline(host.process.Id(), 300);
        ASSERT_TRUE(host.WaitForOutput(c.past)) << host.Output() << host.Errors();
        if (c.signal != 0)
        {
            kill(host.process.Id(), c.signal);
        }
        else
        {
            host.window = input.FindWindow("TesselMixer");
            ASSERT_NE(0ul, host.window);
            input.RequestClose(host.window);
        }
        const SRun run = host.process.Wait();
        EXPECT_EQ(c.signal != 0 ? 128 + c.signal : 0, run.status) << "(137: killed at the deadline) " << run.err;
        EXPECT_EQ(std::string::npos, run.out.find("Wrote the editor")) << run.out;
        EXPECT_EQ("old", ReadText(png).substr(0, 16));
        EXPECT_EQ(0, TemporaryFiles(scratch));
    }
}

// Whether the process sleeps in the system call (its number), as the kernel says.
bool WaitsIn(pid_t process, long call)
{
    const std::string now = ReadText("/proc/" + std::to_string(process) + "/syscall");
    return now.rfind(std::to_string(call) + " ", 0) == 0;
}

// A FIFO as the screenshot's path, opened by nobody: the host waits in the open, before any window.
// And one whose reader holds it open and reads nothing, its room cut to a page, far less than the
// picture: the host waits in the write. A signal ends either wait at once; the FIFO stays.
TEST_F(HostEditorStops, ASignalEndsTheEditorWaitingOnTheScreenshotsFifo)
{
    const std::string fifo = scratch / "editor.png";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    for (const bool read : {false, true})
        for (const int signal : {SIGINT, SIGTERM})
        {
            SCOPED_TRACE(std::string(read ? "in the write, " : "in the open, ") + SignalName(signal));
            int reader = -1;
            if (read)
            {
                reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(reader, 0);
                ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
            }
            CRunningHost host(input, scratch, "fifo", TESSEL_MONO_BUNDLE, {}, {"--screenshot", fifo});
            const CDeadline deadline(host.process.Id(), 300);
            if (read)
            {
                // The first bytes of the picture: the rest waits for room.
                pollfd written = {reader, POLLIN, 0};
                EXPECT_EQ(1, poll(&written, 1, 5 * kMinuteMs)) << host.Errors();
            }
            else
            {
                // Twice in a row, so that no quick open of another file is taken for it.
                int seen = 0;
                EXPECT_TRUE(WaitFor([&] { return (seen = WaitsIn(host.process.Id(), SYS_openat) ? seen + 1 : 0) >= 2; }))
                    << host.Errors();
            }
            kill(host.process.Id(), signal);
            const SRun run = host.process.Wait();
            EXPECT_EQ(128 + signal, run.status) << "(137: killed at the deadline) " << run.err;
            EXPECT_EQ(std::string::npos, run.out.find("Wrote the editor")) << run.out;
            if (reader >= 0)
                close(reader);
            struct stat status;
            EXPECT_TRUE(lstat(fifo.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
            EXPECT_EQ(0, TemporaryFiles(scratch));
        }
}

// A window manager that takes the display's windows (the redirection of the root's children) and
// never maps one: GNUstep, starting, waits a second for each of its window styles to be framed.
class CUnansweringWindowManager
{
public:
    CUnansweringWindowManager() : display(XOpenDisplay(nullptr))
    {
        if (display == nullptr)
            return;
        refused = false;
        const XErrorHandler previous = XSetErrorHandler(&NoteRefusal);
        XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
        XSync(display, False);
        XSetErrorHandler(previous);
        taken = !refused;
    }
    ~CUnansweringWindowManager()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    CUnansweringWindowManager(const CUnansweringWindowManager&) = delete;
    CUnansweringWindowManager& operator=(const CUnansweringWindowManager&) = delete;

    bool HasTakenTheDisplay() const { return taken; }

    // The requests to map a window that came, waiting up to the time for something to come.
    int TakeMapRequests(int waitMs)
    {
        pollfd ready = {ConnectionNumber(display), POLLIN, 0};
        if (XPending(display) == 0)
            poll(&ready, 1, waitMs);
        int requests = 0;
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            requests += event.type == MapRequest ? 1 : 0;
        }
        return requests;
    }

private:
    static int NoteRefusal(Display*, XErrorEvent* error)
    {
        refused = refused || error->error_code == BadAccess;
        return 0;
    }

    static inline bool refused = false;
    Display* display;
    bool taken = false;
};

// A stop that comes while GNUstep waits for the window manager ends the command at once, as it
// would anywhere else: nothing is written, the outputs that were there stay, no temporary file is
// left. Sent once GNUstep has asked to show its first window; the next one would come a second
// later. A command that starts no GNUstep back end has no such wait, and ends on its own.
TEST_F(HostEditorStops, ASignalEndsACommandWhileGNUstepWaitsForTheWindowManager)
{
    const std::string png = scratch / "editor.png";
    const std::string wav = scratch / "out.wav";
    const std::string state = scratch / "saved.state";
    WriteWav(scratch / "in.wav", std::vector<float>(4800, 0.25f), 48000);
    const struct
    {
        std::vector<std::string> command;
        int signal;
        bool opensWindows;
    } cases[] = {
        {{"editor", TESSEL_MONO_BUNDLE, "--screenshot", png}, SIGTERM, true},
        {{"editor", TESSEL_MONO_BUNDLE, "--screenshot", png}, SIGINT, true},
        {{"describe", TESSEL_MONO_BUNDLE}, SIGINT, false},
        {{"render", TESSEL_MONO_BUNDLE, scratch / "in.wav", wav}, SIGTERM, false},
        {{"state", "save", TESSEL_MONO_BUNDLE, state}, SIGINT, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command[0] + " " + SignalName(c.signal));
        for (const std::string& output : {png, wav, state})
            WriteText(output, "old");
        CUnansweringWindowManager manager;
        ASSERT_TRUE(manager.HasTakenTheDisplay()) << "another client manages the display";
        CHostProcess host(c.command, scratch, c.command[0]);
        const CDeadline deadline(host.Id(), 300);
        int requests = 0;
        for (int waited = 0; requests == 0 && waited < 5 * kMinuteMs && !host.HasEnded(); waited += 20)
            requests = manager.TakeMapRequests(20);
        if (requests == 0 && !c.opensWindows && host.HasEnded())
        {
            EXPECT_EQ(0, host.Wait().status) << host.Wait().err;
            continue;
        }
        ASSERT_LT(0, requests) << "no window was asked for";
        kill(host.Id(), c.signal);
        const SRun run = host.Wait();
        EXPECT_EQ(128 + c.signal, run.status) << "(137: killed at the deadline) " << run.err;
        // At once: before GNUstep gave up on the window and asked for the next.
        EXPECT_EQ(0, manager.TakeMapRequests(0));
        for (const std::string& output : {png, wav, state})
            EXPECT_EQ("old", ReadText(output).substr(0, 16)) << output;
        EXPECT_EQ(0, TemporaryFiles(scratch));
    }
}

// A folder of the test's own for GNUstep's temporary files (TEMP), of short path (GNUstep's local
// ports are sockets named in it), removed with what is left in it.
class CTemporaryFolder
{
public:
    CTemporaryFolder()
    {
        const char* inherited = getenv("TMPDIR");
        std::string pattern = std::string(inherited != nullptr && inherited[0] != '\0' ? inherited : "/tmp") + "/tessel-XXXXXX";
        path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~CTemporaryFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

// The processes registered with GNUstep's name server for local ports in the temporary folder: it
// keeps a file for each name in a folder "names", which holds the server's socket and its process
// id, a line each.
std::vector<pid_t> RegisteredProcesses(const std::string& temporary)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(temporary, error), end; !error && entry != end; entry.increment(error))
    {
        if (entry->path().parent_path().filename() != "names")
            continue;
        std::ifstream registration(entry->path());
        std::string socket;
        std::string process;
        if (std::getline(registration, socket) && std::getline(registration, process) && std::atol(process.c_str()) > 0)
            found.push_back(static_cast<pid_t>(std::atol(process.c_str())));
    }
    return found;
}

// The signals the process holds back, as the kernel says; all of them when it cannot be read.
unsigned long long BlockedSignals(pid_t process)
{
    std::istringstream status(ReadText("/proc/" + std::to_string(process) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0)
            return std::strtoull(line.c_str() + 7, nullptr, 16);
    return ~0ull;
}

// With no notification server of the user's to talk to (a temporary folder of its own hides the
// test program's), GNUstep starts one as the editor's application finishes launching. The server
// outlives the run while other programs use it: like any program, SIGINT and SIGTERM reach it.
TEST_F(HostEditorStops, TheProgramsGNUstepStartsForTheEditorTakeSignals)
{
    const CTemporaryFolder temporary;
    ASSERT_FALSE(temporary.Path().empty());
    std::vector<pid_t> started;
    std::map<pid_t, std::string> names;
    {
        CRunningHost host(input, scratch, "servers", TESSEL_MONO_BUNDLE, {"TEMP=" + temporary.Path()});
        const CDeadline deadline(host.process.Id(), 300);
        ASSERT_TRUE(host.WaitForWindow()) << host.Output() << host.Errors();
        ASSERT_TRUE(WaitFor([&] { return !(started = RegisteredProcesses(temporary.Path())).empty(); }))
            << "GNUstep started no server";
        for (const pid_t server : started)
        {
            names[server] = ReadText("/proc/" + std::to_string(server) + "/comm");
            const unsigned long long blocked = BlockedSignals(server);
            EXPECT_EQ(0ull, blocked & (1ull << (SIGINT - 1))) << "SIGINT held back by " << server;
            EXPECT_EQ(0ull, blocked & (1ull << (SIGTERM - 1))) << "SIGTERM held back by " << server;
        }
        input.RequestClose(host.window);
        EXPECT_EQ(0, host.process.Wait().status);
    }
    // A server ends once its last client has gone; one that is still there (its process is still
    // the server's) is not left behind by the test.
    for (const pid_t server : started)
        if (ReadText("/proc/" + std::to_string(server) + "/comm") == names[server])
            kill(server, SIGKILL);
}

} // namespace

} // namespace EditorStopsTests
