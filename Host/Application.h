#pragma once

// The host's Cocoa application. A host finishes launching its shared application before it opens
// an editor: a launched application keeps track of its key window, to which the keyboard goes.
// The host's command line names no documents, so its delegate opens none of the words found there
// (GNUstep would take them for files to open). Main thread only.

namespace TesselHost {

// Makes the shared application and finishes its launch, once per process; later calls do nothing.
// On a display without a window manager the back end's notes about window frames are left out
// while the application starts (CFrameOffsetNotesLeftOut). The process's handling of SIGINT and
// SIGTERM stays as it was, also while the application starts (SignalHandlingKept.h): a signal that
// comes then, or later in a wait outside the application's loops, is handled as before.
void FinishLaunching();

// GNUstep's X11 back end measures, as the application starts, the frames a window manager puts
// around each of its 15 window styles. Without a window manager there are no frames to measure,
// nothing is wrong, and yet it logs "Failed to determine offsets for style N" for each style,
// which a user reads as errors. While an object lives those lines, and only those, are left out of
// the log; everything else still goes where the log goes (standard error). Main thread only; one
// object at a time.
class CFrameOffsetNotesLeftOut
{
public:
    CFrameOffsetNotesLeftOut();
    ~CFrameOffsetNotesLeftOut();
    CFrameOffsetNotesLeftOut(const CFrameOffsetNotesLeftOut&) = delete;
    CFrameOffsetNotesLeftOut& operator=(const CFrameOffsetNotesLeftOut&) = delete;
};

} // namespace TesselHost
