#include "Zelvo/CoreUtilities/SystemOpen.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace Zelvo {
namespace CoreUtilities {

namespace {

const char* const DefaultOpener = "xdg-open";
const char* const DefaultSearchPath = "/usr/bin:/bin";
// An opener that has neither failed nor returned by then has found a program to open the target
// with, and waits for it to end (xdg-open runs a browser it found in the foreground when no
// desktop environment takes the request): it counts as opened, and is left to the system.
const unsigned LongestWatchSeconds = 60;

std::string& Opener()
{
    static std::string program(DefaultOpener);
    return program;
}

// The single argument the opener receives for target.
std::string OpenerArgument(const char* target)
{
    std::string argument(target);
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, argument.size() - 2);
    if (!argument.empty() && argument.front() == '-')
        argument.insert(0, "./");
    return argument;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file the program names, looked up in PATH as the shell does when it has no "/"; 0, or the
// error number that says why there is none (ENOENT, EACCES).
int FindProgram(const std::string& program, std::string& path)
{
    if (program.empty())
        return ENOENT;
    if (program.find('/') != std::string::npos)
    {
        path = program;
        return IsExecutableFile(path) ? 0 : access(path.c_str(), F_OK) == 0 ? EACCES : ENOENT;
    }
    const char* variable = std::getenv("PATH");
    const std::string folders = variable != nullptr ? variable : DefaultSearchPath;
    int error = ENOENT;
    for (std::string::size_type start = 0; start <= folders.size();)
    {
        std::string::size_type end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        path = folder + "/" + program;
        if (IsExecutableFile(path))
            return 0;
        if (access(path.c_str(), F_OK) == 0)
            error = EACCES;
        start = end + 1;
    }
    path.clear();
    return error;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string StartFailure(const std::string& program, int error)
{
    if (error == ENOENT)
        return Quoted(program) + " is not installed";
    if (error == EACCES || error == EPERM)
        return Quoted(program) + " may not be run";
    return Quoted(program) + " could not be started: " + std::strerror(error);
}

// The outcome of an opener that ended with status, named in the words of the xdg-utils exit codes
// that the desktop's openers share.
COpenOutcome OutcomeOfExit(const std::string& program, int status)
{
    COpenOutcome outcome;
    if (WIFSIGNALED(status))
    {
        outcome.reason = Quoted(program) + " was ended by signal " + std::to_string(WTERMSIG(status));
        return outcome;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0)
    {
        outcome.opened = true;
        return outcome;
    }
    const char* meaning = code == 1   ? "the opener refused it"
                          : code == 2 ? "it does not exist"
                          : code == 3 ? "no program to open it was found"
                          : code == 4 ? "the program that opens it failed"
                                      : nullptr;
    const std::string ended = Quoted(program) + " ended with status " + std::to_string(code);
    outcome.reason = meaning != nullptr ? std::string(meaning) + " (" + ended + ")" : ended;
    return outcome;
}

// What the watcher process tells of the opener, through a pipe.
struct CReport
{
    enum EKind : int
    {
        eNotStarted,  // value: the error number of the fork or the exec
        eEnded,       // value: the opener's wait status
        eStillRunning // after LongestWatchSeconds
    };
    EKind kind;
    int value;
};

void Tell(int fd, CReport::EKind kind, int value)
{
    const CReport report = {kind, value};
    while (write(fd, &report, sizeof report) < 0 && errno == EINTR)
    {
    }
}

// A pipe that no program started from this process inherits.
bool MakeReportPipe(int fds[2])
{
#if defined(__linux__)
    return pipe2(fds, O_CLOEXEC) == 0;
#else
    if (pipe(fds) != 0)
        return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

// Interrupts the watcher's wait.
void OnWatchEnded(int)
{
}

// In the forked watcher, which runs nothing but async-signal-safe calls (the caller's other
// threads may hold locks it would otherwise need). It starts the opener detached from the caller
// (a process group of its own, no terminal input or output, default signal handling, nothing
// blocked), waits for it and tells how it ended. The watcher is a copy of the caller: it waits no
// longer than LongestWatchSeconds, so that it does not hold on to the caller's memory while a
// browser runs; an opener still running then is adopted by the system, which collects it.
[[noreturn]] void RunWatcher(const char* path, char* const argv[], int reportFd)
{
    setpgid(0, 0);
    struct sigaction defaults;
    std::memset(&defaults, 0, sizeof defaults);
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0)
    {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO)
            close(null);
    }
    const pid_t opener = fork();
    if (opener == 0)
    {
        execve(path, argv, environ);
        Tell(reportFd, CReport::eNotStarted, errno);
        _exit(127);
    }
    if (opener < 0)
    {
        Tell(reportFd, CReport::eNotStarted, errno);
        _exit(0);
    }
    struct sigaction alarmed;
    std::memset(&alarmed, 0, sizeof alarmed);
    alarmed.sa_handler = &OnWatchEnded; // without SA_RESTART: the wait returns
    sigaction(SIGALRM, &alarmed, nullptr);
    alarm(LongestWatchSeconds);
    int status = 0;
    if (waitpid(opener, &status, 0) == opener)
        Tell(reportFd, CReport::eEnded, status);
    else if (errno == EINTR)
        Tell(reportFd, CReport::eStillRunning, 0);
    // Otherwise nothing is told: the report's end says the opener was lost.
    _exit(0);
}

// What the thread that waits for one opening needs.
struct COpeningWait
{
    pid_t watcher;
    int reportFd;
    std::string program;
    COpenFinished finished;
};

// Reads the watcher's report: a start that failed, or the opener's end.
COpenOutcome ReadReport(const COpeningWait& wait)
{
    COpenOutcome outcome;
    CReport report = {CReport::eNotStarted, 0};
    char* into = reinterpret_cast<char*>(&report);
    size_t read = 0;
    while (read < sizeof report)
    {
        const ssize_t count = ::read(wait.reportFd, into + read, sizeof report - read);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        read += static_cast<size_t>(count);
    }
    if (read < sizeof report)
        outcome.reason = Quoted(wait.program) + " ended unseen";
    else if (report.kind == CReport::eNotStarted)
        outcome.reason = StartFailure(wait.program, report.value);
    else if (report.kind == CReport::eStillRunning)
        outcome.opened = true;
    else
        outcome = OutcomeOfExit(wait.program, report.value);
    return outcome;
}

void* WaitForOpening(void* argument)
{
    const std::unique_ptr<COpeningWait> wait(static_cast<COpeningWait*>(argument));
    const COpenOutcome outcome = ReadReport(*wait);
    close(wait->reportFd);
    // The watcher ends right after its report. (In a GNUstep program, whose task handling
    // collects any child that ended, it may be gone already: that is all the same.)
    while (waitpid(wait->watcher, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    if (wait->finished)
        wait->finished(outcome);
    return nullptr;
}

} // namespace

bool OpenWithSystemCommand(const char* target)
{
    struct CResult
    {
        std::mutex lock;
        std::condition_variable ended;
        bool known = false;
        bool opened = false;
    };
    const std::shared_ptr<CResult> result = std::make_shared<CResult>();
    std::string reason;
    const bool started = StartOpeningWithSystemCommand(
        target,
        [result](const COpenOutcome& outcome) {
            const std::lock_guard<std::mutex> guard(result->lock);
            result->known = true;
            result->opened = outcome.opened;
            result->ended.notify_all();
        },
        reason);
    if (!started)
        return false;
    std::unique_lock<std::mutex> guard(result->lock);
    result->ended.wait(guard, [&] { return result->known; });
    return result->opened;
}

bool StartOpeningWithSystemCommand(const char* target, COpenFinished finished, std::string& reason)
{
    reason.clear();
    if (target == nullptr)
    {
        reason = "nothing was named to open";
        return false;
    }
    const std::string program = Opener();
    std::string path;
    const int missing = FindProgram(program, path);
    if (missing != 0)
    {
        reason = StartFailure(program, missing);
        return false;
    }
    // Made before the fork: the watcher may not allocate.
    std::string file = program;
    std::string argument = OpenerArgument(target);
    char* const argv[] = {&file[0], &argument[0], nullptr};
    int report[2];
    if (!MakeReportPipe(report))
    {
        reason = StartFailure(program, errno);
        return false;
    }

    // The opener's exit is collected by a watcher process of its own, which reports it through the
    // pipe: a GNUstep program's task handling collects any child of the program that ends, and
    // would take the opener's status away from a wait here.
    const pid_t watcher = fork();
    if (watcher == 0)
    {
        close(report[0]);
        RunWatcher(path.c_str(), argv, report[1]);
    }
    const int forkError = errno;
    close(report[1]);
    if (watcher < 0)
    {
        close(report[0]);
        reason = StartFailure(program, forkError);
        return false;
    }

    // The thread is detached: nothing waits for it, and it ends with the opener. A bundle stays
    // loaded for the life of the process, so the thread may outlive whoever asked.
    std::unique_ptr<COpeningWait> wait(new COpeningWait{watcher, report[0], program, std::move(finished)});
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, &WaitForOpening, wait.get());
    pthread_attr_destroy(&attributes);
    if (created == 0)
    {
        wait.release();
        return true;
    }
    // Without a thread of its own the opening is waited for here rather than left a zombie.
    WaitForOpening(wait.release());
    return true;
}

void SetSystemOpener(const char* program)
{
    Opener() = program != nullptr ? program : DefaultOpener;
}

} // namespace CoreUtilities
} // namespace Zelvo
