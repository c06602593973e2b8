#pragma once

// The private environment every *CocoaTest program runs in (CocoaTestEnvironment.cpp, linked into
// each of them): GNUstep user folders below a fresh root in the build folder, a temporary folder
// and GNUstep servers, and a virtual X display of the program's own.

#include <sys/types.h>

#include <string>
#include <sys/types.h>

namespace CocoaTest {

const char* const RootVariable = "ZELVO_TEST_GNUSTEP_ROOT";
const char* const NoDisplayVariable = "ZELVO_TEST_NO_DISPLAY";
// The private temporary folder (also named by TEMP, for GNUstep), removed with the root.
const char* const TemporaryVariable = "ZELVO_TEST_TEMP";

// The private root; empty when the program could not restart itself, and the tests then refuse
// to run rather than touch the real home.
std::string Root();
// The user Library folder GNUstep reports, missing when the program starts.
std::string Library();
// Whether the program has its display (false when the server could not be started or the program
// runs with ZELVO_TEST_NO_DISPLAY=1).
bool HasDisplay();

// Starts a virtual X server (Xvfb, without key repeat or reset) on a display it finds free, for the program's
// display or a further one a test needs; it ends with the thread that started it, or when killed.
// Its display number and process id (server), or -1 when none would start.
int StartVirtualDisplay(pid_t& server);

// Runs the tests of this program that match testFilter in a child process with an environment of
// its own (root, temporary folder and servers), with or without a display (disabled tests
// included: a test meant only for such a child is named DISABLED_...); answers its exit status
// (128 + signal when it was killed) and gives what it wrote to stdout and stderr.
int RunThisProgram(const char* testFilter, bool withDisplay, std::string& output);

// Starts GNUstep's pasteboard server and notification centre for this program and the programs it
// starts (they find them through the private temporary folder), once, and waits until both answer
// to their names. Left to itself, each GNUstep process that needs one of them and finds none
// starts one that ends as soon as its last client has gone: a second process connecting at that
// moment fails ("invalidated while awaiting reply"). Programs that run GNUstep programs side by
// side call this first. False when a server could not be started or did not register within a
// minute (GNUstep then starts its own, as before). The servers end with the program.
bool StartGNUstepServers();

// GNUstep's pasteboard server and notification centre of a test's own, for the programs it runs with
// the environment Environment() gives (TEMP naming a fresh folder of short path, where these
// servers register and GNUstep programs look for them), so that the test may end one of them
// while its programs run (StartGNUstepServers' servers serve every other test of the program).
// Both are started and waited for (a minute at most) by the constructor; both end with the
// object, and with the program at the latest, and the folder is removed.
class CPrivateGNUstepServers
{
public:
    CPrivateGNUstepServers();
    ~CPrivateGNUstepServers();
    CPrivateGNUstepServers(const CPrivateGNUstepServers&) = delete;
    CPrivateGNUstepServers& operator=(const CPrivateGNUstepServers&) = delete;

    // Whether both servers answer to their names (until one is ended).
    bool Started() const { return started; }
    // "TEMP=folder", for the environment of the programs that use these servers.
    std::string Environment() const { return "TEMP=" + folder; }
    // The folder, GNUstep's temporary folder for those programs.
    const std::string& Folder() const { return folder; }
    // Kills the pasteboard server and waits until it is gone; false when it was not running.
    bool EndPasteboardServer();
    // Stops the pasteboard server (SIGSTOP) where it is: what is asked of it waits for an answer.
    bool StopPasteboardServer();
    // Whether a request waits unread on one of the stopped pasteboard server's connections.
    bool PasteboardServerHasRequest() const;

private:
    std::string folder;
    pid_t pasteboardServer = -1;
    pid_t notificationServer = -1;
    bool started = false;
};

// A display of its own for a test under a window manager: a virtual server of the same kind as
// the program's (keys that do not repeat), managed by openbox with the system's configuration
// (its folders for user settings lie below the program's private root, empty). Both end with the
// object, and with the program at the latest.
class CWindowManagerDisplay
{
public:
    CWindowManagerDisplay();
    ~CWindowManagerDisplay();
    CWindowManagerDisplay(const CWindowManagerDisplay&) = delete;
    CWindowManagerDisplay& operator=(const CWindowManagerDisplay&) = delete;

    // ":N" once openbox manages the display; empty when the server or openbox could not be
    // started, or openbox did not take the display within a minute (three attempts).
    const std::string& Name() const { return name; }
    // Without a name: why (what openbox said when it ended).
    const std::string& Problem() const { return problem; }

private:
    // One attempt: the server and openbox; false when either ended first or openbox did not take
    // the display (the processes are still to be ended).
    bool Start();
    // Ends openbox, the connection and the server.
    void End();

    pid_t server = -1;
    pid_t manager = -1;
    void* client = nullptr; // the display's own connection (an X Display)
    std::string name;
    std::string problem;
};

} // namespace CocoaTest
