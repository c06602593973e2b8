#pragma once

// Opening a document, folder or web address with the desktop's opener.
// Targets come from skins, presets and menus, so no shell ever sees them:
// the opener program is started directly, with the target as its one
// argument.

#include <functional>
#include <string>

namespace Zelvo {
namespace CoreUtilities {

// True when the opener ran and exited with status 0. A target wrapped in
// double quotes loses that one pair; a target beginning with "-" is passed
// as "./-..." so that the opener cannot read it as an option. Waits for the
// opener, which runs as StartOpeningWithSystemCommand starts it.
bool OpenWithSystemCommand(const char* target);

// What became of an opening started by StartOpeningWithSystemCommand.
struct COpenOutcome
{
    bool opened = false;
    // Why it was not opened, in a user's words ("no program to open it was
    // found (xdg-open ended with status 3)"); empty when it was.
    std::string reason;
};

using COpenFinished = std::function<void(const COpenOutcome&)>;

// Opens the target as OpenWithSystemCommand does, without waiting for the
// opener: some openers take seconds to give up, others only return once the
// program they started has ended. The opener reads nothing and writes nowhere
// (its output, and that of the program it starts, stays off the caller's
// terminal) and runs in a process group of its own, so that a Ctrl-C meant for
// the caller leaves the browser it started alone. A watcher process collects
// the opener's exit at once, so that it never lingers as a zombie, and a
// thread of the caller's collects the watcher and then calls finished (when
// set) with the outcome, on that thread (on the caller's, should no thread be
// had). An opener still running after a minute has found a program to open
// the target with: it counts as opened, and is left to the system.
// False, with the reason, when the opener could not be started at all;
// finished is then not called.
bool StartOpeningWithSystemCommand(const char* target, COpenFinished finished, std::string& reason);

// The program OpenWithSystemCommand starts ("xdg-open", looked up in PATH); a
// test puts a recording program in its place. Null restores the default. Not
// for use while another thread opens something.
void SetSystemOpener(const char* program);

} // namespace CoreUtilities
} // namespace Zelvo
