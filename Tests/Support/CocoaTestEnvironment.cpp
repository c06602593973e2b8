// Linked into every *CocoaTest program: gives the program a GNUstep of its own before GNUstep
// starts. GNUstep reads its configuration while the process loads, before main, and opens the X
// display named by DISPLAY; so the program prepares both and starts itself again:
//   - GNUSTEP_CONFIG_FILE names a private configuration whose user folders lie in a fresh folder
//     beside the executable (in the build folder), removed when the program exits;
//   - TEMP, which GNUstep reads for its temporary folder, names a private folder of short path
//     (below TMPDIR or /tmp), also removed at exit. GNUstep finds its per-user servers (the
//     pasteboard server, which talks to the X display it was started on, and the notification
//     centre) through ports in that folder, so each program starts servers of its own: shared, a
//     pasteboard server started by one program died with that program's display and failed the
//     text fields of the others still running. A program that runs GNUstep programs of its own
//     starts the servers for them first (StartGNUstepServers). The servers are ended at exit too;
//   - DISPLAY names a private Xvfb that the program starts with -displayfd (the server picks a
//     free display and reports it when it accepts clients), whatever DISPLAY the program
//     inherited, so single runs, parallel ctest runs and runs on a desktop behave alike. The server
//     ends with the program (parent-death signal), even when the program crashes. Its keys do not
//     repeat: a test's key release that comes late (the test descheduled on a busy machine) would
//     otherwise type the key again. It never resets when its last client goes: a server that
//     resets after another server's exit has removed its socket file (another program's server
//     that had the same display number a moment before) makes that socket anew and then leaves
//     the next client unanswered, its connection accepted and never read, until one more arrives;
//   - Mesa's software renderer draws on the thread that calls it and keeps no shader cache in the
//     real home (unless the caller asked otherwise): no rasterizer threads per context while
//     several programs run side by side, and none for LeakSanitizer to stop at exit (its tracer
//     crashed now and then at the exit of programs that had drawn with OpenGL).
// Listing the tests starts no server, and ZELVO_TEST_NO_DISPLAY=1 runs the program with no display
// at all (for tests of what the program does without one). A test that needs a window manager
// starts a display of its own with one (CWindowManagerDisplay), so that the program's display
// stays bare for the others.

#include "Support/CocoaTestEnvironment.h"

#include "Host/WindowManager.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace CocoaTest {

namespace {

const char* const XvfbProgram = "Xvfb";
// A busy CI machine can take long to start a server; a failed start is retried.
const int XvfbStartTimeoutMs = 60000;
const int XvfbStartAttempts = 3;

std::vector<std::string> CommandLine()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

bool IsListingTests(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        if (argument.rfind("--gtest_list_tests", 0) == 0)
            return true;
    return false;
}

std::string ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("/tmp") : executable.parent_path().string();
}

// Whether the process has ended (gone, or a zombie that nobody reaps).
bool HasEnded(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/stat");
    std::string pid, command, state;
    // The command is in parentheses and has no spaces for the servers looked at here.
    return !(status >> pid >> command >> state) || state == "Z" || state == "X";
}

// Ends the GNUstep servers started from this program, found by the private temporary folder in
// their environment: they detach themselves and would outlive it. They are killed outright and
// waited for, so that none of them is still writing into the folder while it is removed.
void EndOwnServers(const std::string& temporary)
{
    const std::string marker = std::string(TemporaryVariable) + "=" + temporary;
    std::vector<pid_t> servers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error))
    {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string command;
        std::getline(std::ifstream(entry.path() / "comm"), command);
        if (command != "gdnc" && command != "gpbs")
            continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(environment, variable, '\0');)
            if (variable == marker)
            {
                servers.push_back(static_cast<pid_t>(std::stol(name)));
                break;
            }
    }
    for (const pid_t server : servers)
        kill(server, SIGKILL);
    const int waitLimitMs = 5000;
    for (const pid_t server : servers)
        for (int waitedMs = 0; waitedMs < waitLimitMs && !HasEnded(server); ++waitedMs)
            poll(nullptr, 0, 1);
}

void RemoveRoot()
{
    std::error_code ignored;
    if (!Root().empty())
        std::filesystem::remove_all(Root(), ignored);
    const char* temporary = getenv(TemporaryVariable);
    if (temporary != nullptr && temporary[0] != '\0')
    {
        EndOwnServers(temporary);
        std::filesystem::remove_all(temporary, ignored);
    }
}

// A fresh folder for GNUstep's TEMP; its path is kept short, as GNUstep's local ports are sockets
// whose paths are limited to about a hundred bytes. Without one, GNUstep's shared folder serves.
void PrepareTemporaryFolder()
{
    const char* inherited = getenv("TMPDIR");
    std::string pattern = inherited != nullptr && inherited[0] != '\0' ? inherited : "/tmp";
    pattern += "/zelvo-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return;
    setenv(TemporaryVariable, pattern.c_str(), 1);
    setenv("TEMP", pattern.c_str(), 1);
}

// Reads the display number the server writes when it is ready; -1 when it ends or says nothing
// within the time limit.
int ReadDisplayNumber(int fd)
{
    std::string text;
    for (int waitedMs = 0; waitedMs < XvfbStartTimeoutMs;)
    {
        pollfd entry = {fd, POLLIN, 0};
        const int stepMs = 500;
        const int ready = poll(&entry, 1, stepMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return -1;
        if (ready == 0)
        {
            waitedMs += stepMs;
            continue;
        }
        char buffer[32];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            return -1; // the server ended without a display
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.find('\n') != std::string::npos)
        {
            char* end = nullptr;
            const long number = std::strtol(text.c_str(), &end, 10);
            return end != text.c_str() && number >= 0 && number < 100000 ? static_cast<int>(number) : -1;
        }
    }
    return -1;
}

// The path of a program found on PATH; empty when there is none.
std::string FindProgram(const std::string& program)
{
    const char* path = getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();)
    {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}

// Starts one server; its display number, or -1, and its process when asked for. The server
// ends with the thread that started it (the main thread).
int StartXvfb(pid_t* server = nullptr)
{
    // Everything the child needs is made before fork: the child of a threaded program may only
    // call async-signal-safe functions. The server writes its number to the descriptor.
    const std::string path = FindProgram(XvfbProgram);
    if (path.empty())
        return -1;
    const int displayFd = 3;
    std::vector<std::string> words = {XvfbProgram,    "-displayfd", std::to_string(displayFd), "-screen", "0",
                                      "1280x1024x24", "-nolisten",  "tcp",                     "-r",
                                      "-noreset"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
    {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return -1;
    }
    if (child == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // Without close-on-exec: the server writes to it. (Before /dev/null is opened, which
        // could take the descriptor.)
        if (pipeFds[1] == displayFd ? fcntl(displayFd, F_SETFD, 0) != 0 : dup2(pipeFds[1], displayFd) != displayFd)
            _exit(1);
        const int null = open("/dev/null", O_RDWR);
        if (null < 0)
            _exit(1);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    const int display = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (display < 0)
    {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    else if (server != nullptr)
        *server = child;
    return display;
}

void PrepareDisplay(const std::vector<std::string>& arguments)
{
    unsetenv("DISPLAY");
    const char* noDisplay = getenv(NoDisplayVariable);
    if ((noDisplay != nullptr && std::strcmp(noDisplay, "1") == 0) || IsListingTests(arguments))
        return;
    pid_t server = -1;
    const int display = StartVirtualDisplay(server);
    if (display >= 0)
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
}

__attribute__((constructor)) void RestartInPrivateEnvironment()
{
    if (getenv(RootVariable) != nullptr)
    {
        std::atexit(RemoveRoot);
        return;
    }
    std::string pattern = ExecutableFolder() + "/gnustep-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return;
    setenv(RootVariable, pattern.c_str(), 1);
    const std::string config = pattern + "/GNUstep.conf";
    std::ofstream(config) << "GNUSTEP_USER_DIR_LIBRARY=" << Library() << "\n"
                          << "GNUSTEP_USER_DEFAULTS_DIR=" << Root() << "/home/GNUstep/Defaults\n";
    setenv("GNUSTEP_CONFIG_FILE", config.c_str(), 1);
    const char* inheritedTemporary = getenv("TEMP");
    const std::string restoredTemporary = inheritedTemporary != nullptr ? inheritedTemporary : "";
    PrepareTemporaryFolder();
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);

    std::vector<std::string> arguments = CommandLine();
    PrepareDisplay(arguments);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    RemoveRoot();
    unsetenv(RootVariable);
    unsetenv(TemporaryVariable);
    if (restoredTemporary.empty())
        unsetenv("TEMP");
    else
        setenv("TEMP", restoredTemporary.c_str(), 1);
}

// Whether a server has registered under name in the temporary folder and its socket is there.
// GNUstep's name server for local ports keeps each registered name as a file named after the
// base64 encoding of the name, in a folder "names" below the temporary folder; the file holds the
// path of the server's socket and its process id, a line each.
bool IsRegistered(const std::string& temporary, const std::string& name)
{
    const std::unique_ptr<char[]> encoded(Zelvo::CoreUtilities::Base64Encode(name.data(), name.size()));
    const std::string file = encoded.get();
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(temporary, error), end; !error && entry != end;
         entry.increment(error))
    {
        if (entry->path().filename() != file || entry->path().parent_path().filename() != "names")
            continue;
        std::ifstream registration(entry->path());
        std::string socket, process;
        return std::getline(registration, socket) && std::getline(registration, process) && !process.empty()
               && std::filesystem::exists(socket, error);
    }
    return false;
}

// Starts a program (its path; its arguments, its name first) in a child process that ends with
// this program's thread that started it (the main thread), its standard input on /dev/null and its
// output in the file of the path given (on /dev/null too without one); envp: the child's
// environment, null for this program's. Everything the child needs is made by the caller before:
// the child of a threaded program may only call async-signal-safe functions. Its process id, or -1.
pid_t StartQuietChild(const std::string& path, char* const argv[], char* const envp[], const char* output = nullptr)
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        const int null = open("/dev/null", O_RDWR);
        const int written = output != nullptr ? open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644) : null;
        if (null >= 0)
            dup2(null, STDIN_FILENO);
        if (written >= 0)
        {
            dup2(written, STDOUT_FILENO);
            dup2(written, STDERR_FILENO);
        }
        if (envp != nullptr)
            execve(path.c_str(), argv, envp);
        else
            execv(path.c_str(), argv);
        _exit(127);
    }
    return child;
}

// Starts a GNUstep server in the foreground; its process id, or -1. envp: its environment, null
// for this program's.
pid_t StartServer(const std::string& program, char* const envp[] = nullptr)
{
    const std::string path = FindProgram(program);
    if (path.empty())
        return -1;
    std::string name = program, foreground = "--no-fork";
    char* argv[] = {&name[0], &foreground[0], nullptr};
    return StartQuietChild(path, argv, envp);
}

// The pasteboard server (gnustep-back) and the notification centre (gnustep-base), with the names
// they register under.
struct SServer
{
    const char* program;
    const char* name;
};
const SServer kPasteboardServer = {"gpbs", "GNUstepGSPasteboardServer"};
const SServer kNotificationServer = {"gdnc", "GDNCServer"};

// Starts the server for the temporary folder, unless one has registered there, and waits (a
// minute at most) until it has: the process started (-1 for none), or -1 as it ended or did not
// register (then started is false).
pid_t StartAndAwaitServer(const SServer& server, const std::string& temporary, char* const envp[], bool& started)
{
    started = IsRegistered(temporary, server.name);
    if (started)
        return -1;
    const pid_t child = StartServer(server.program, envp);
    if (child < 0)
        return -1;
    const int waitLimitMs = 60000;
    for (int waitedMs = 0; waitedMs < waitLimitMs; waitedMs += 10)
    {
        if (IsRegistered(temporary, server.name))
        {
            started = true;
            return child;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return -1; // it ended without registering
        poll(nullptr, 0, 10);
    }
    return child;
}

bool StartAndAwaitServers()
{
    const char* temporary = getenv(TemporaryVariable);
    if (temporary == nullptr || temporary[0] == '\0')
        return false;
    for (const SServer& server : {kPasteboardServer, kNotificationServer})
    {
        bool started = false;
        StartAndAwaitServer(server, temporary, nullptr, started);
        if (!started)
            return false;
    }
    return true;
}

// Kills the process and waits for it; false when there was none.
bool EndChild(pid_t& process)
{
    if (process <= 0)
        return false;
    kill(process, SIGKILL);
    while (waitpid(process, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    process = -1;
    return true;
}

} // namespace

int StartVirtualDisplay(pid_t& server)
{
    for (int attempt = 0; attempt < XvfbStartAttempts; ++attempt)
    {
        const int display = StartXvfb(&server);
        if (display >= 0)
            return display;
    }
    return -1;
}

std::string Root()
{
    const char* root = getenv(RootVariable);
    return root != nullptr ? root : "";
}

std::string Library()
{
    return Root() + "/home/GNUstep/Library";
}

bool HasDisplay()
{
    const char* display = getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

int RunThisProgram(const char* testFilter, bool withDisplay, std::string& output)
{
    output.clear();
    int outputPipe[2];
    if (pipe2(outputPipe, O_CLOEXEC) != 0)
        return -1;
    // Everything the child needs is made before fork: the child of a threaded program may only
    // call async-signal-safe functions.
    std::string filter = std::string("--gtest_filter=") + testFilter;
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    std::string name = "child";
    std::vector<char*> argv = {&name[0], &filter[0], &alsoDisabled[0], nullptr};
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text = *variable;
        // A private environment of its own, with or without a display.
        if (text.rfind(std::string(RootVariable) + "=", 0) != 0 && text.rfind(std::string(NoDisplayVariable) + "=", 0) != 0)
            variables.push_back(text);
    }
    variables.push_back(std::string(NoDisplayVariable) + (withDisplay ? "=0" : "=1"));
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0)
    {
        dup2(outputPipe[1], STDOUT_FILENO);
        dup2(outputPipe[1], STDERR_FILENO);
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    close(outputPipe[1]);
    if (child < 0)
    {
        close(outputPipe[0]);
        return -1;
    }
    char buffer[4096];
    for (ssize_t count; (count = read(outputPipe[0], buffer, sizeof buffer)) != 0;)
    {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(outputPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool StartGNUstepServers()
{
    static const bool started = StartAndAwaitServers();
    return started;
}

CPrivateGNUstepServers::CPrivateGNUstepServers()
{
    const char* inherited = getenv("TMPDIR");
    std::string pattern = std::string(inherited != nullptr && inherited[0] != '\0' ? inherited : "/tmp") + "/zelvo-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return;
    folder = pattern;
    std::vector<std::string> variables = {Environment()};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "TEMP=", 5) != 0)
            variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    bool pasteboard = false;
    bool notifications = false;
    pasteboardServer = StartAndAwaitServer(kPasteboardServer, folder, envp.data(), pasteboard);
    notificationServer = StartAndAwaitServer(kNotificationServer, folder, envp.data(), notifications);
    started = pasteboard && notifications && pasteboardServer > 0 && notificationServer > 0;
}

CPrivateGNUstepServers::~CPrivateGNUstepServers()
{
    EndChild(pasteboardServer);
    EndChild(notificationServer);
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

bool CPrivateGNUstepServers::EndPasteboardServer()
{
    started = false;
    return EndChild(pasteboardServer);
}

bool CPrivateGNUstepServers::StopPasteboardServer()
{
    return pasteboardServer > 0 && kill(pasteboardServer, SIGSTOP) == 0;
}

bool CPrivateGNUstepServers::PasteboardServerHasRequest() const
{
    if (pasteboardServer <= 0)
        return false;
    // The server is this process's child: its sockets are copied here and their unread bytes
    // counted.
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pasteboardServer, 0));
    if (process < 0)
        return false;
    bool waiting = false;
    std::error_code failed;
    const std::string folder = "/proc/" + std::to_string(pasteboardServer) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
    {
        const std::string target = std::filesystem::read_symlink(entry.path(), failed).string();
        if (failed || target.compare(0, 7, "socket:") != 0)
            continue;
        const int copy = static_cast<int>(syscall(SYS_pidfd_getfd, process, std::atoi(entry.path().filename().c_str()), 0));
        if (copy < 0)
            continue;
        int unread = 0;
        if (ioctl(copy, FIONREAD, &unread) == 0 && unread > 0)
            waiting = true;
        close(copy);
    }
    close(process);
    return waiting;
}

CWindowManagerDisplay::CWindowManagerDisplay()
{
    // A display server started beside others (other programs' tests) may be gone before openbox
    // connects: that start is made again.
    const int attempts = 3;
    for (int attempt = 0; attempt < attempts && name.empty(); ++attempt)
    {
        if (!Start())
            End();
    }
}

void CWindowManagerDisplay::End()
{
    EndChild(manager);
    if (client != nullptr)
        XCloseDisplay(static_cast<Display*>(client));
    client = nullptr;
    EndChild(server);
}

bool CWindowManagerDisplay::Start()
{
    const int number = StartVirtualDisplay(server);
    const std::string program = FindProgram("openbox");
    if (number < 0 || program.empty())
    {
        problem = number < 0 ? "no virtual display server started" : "no openbox on PATH";
        return false;
    }
    const std::string display = ":" + std::to_string(number);
    // A server whose last client leaves starts over, which takes long on a busy machine and turns
    // away whoever connects meanwhile (openbox as it starts, a test's first program): this
    // connection stays as long as the display.
    client = XOpenDisplay(display.c_str());
    if (client == nullptr)
    {
        problem = "the display server of " + display + " took no connection";
        return false;
    }
    std::vector<std::string> variables = {"DISPLAY=" + display};
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    {
        const std::string path = Root() + "/openbox/" + folder;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        variables.push_back(std::string(folder) + "=" + path);
    }
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text = *variable;
        const std::string key = text.substr(0, text.find('=') + 1);
        if (key != "DISPLAY=" && key.rfind("XDG_", 0) != 0)
            variables.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    std::string word = "openbox";
    std::string noSession = "--sm-disable";
    char* argv[] = {&word[0], &noSession[0], nullptr};
    const std::string log = Root() + "/openbox/openbox-" + std::to_string(number) + ".log";
    manager = StartQuietChild(program, argv, envp.data(), log.c_str());
    const int waitLimitMs = 60000;
    for (int waitedMs = 0; manager > 0 && waitedMs < waitLimitMs; waitedMs += 10)
    {
        if (TesselHost::DisplayHasWindowManager(display.c_str()))
        {
            name = display;
            return true;
        }
        int status = 0;
        const bool serverEnded = waitpid(server, &status, WNOHANG) == server;
        if (serverEnded)
            server = -1;
        if (serverEnded || waitpid(manager, &status, WNOHANG) == manager)
        {
            if (!serverEnded)
                manager = -1;
            std::ifstream said(log);
            problem = std::string(serverEnded ? "the display server of " : "openbox on ") + display + " ended (status "
                      + std::to_string(status) + "): "
                      + std::string(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
            return false;
        }
        poll(nullptr, 0, 10);
    }
    problem = "openbox did not take " + display + " within a minute";
    return false;
}

CWindowManagerDisplay::~CWindowManagerDisplay()
{
    End();
}

} // namespace CocoaTest
