#pragma once

// The host's Cocoa application. A host finishes launching its shared application before it opens
// an editor: a launched application keeps track of its key window, to which the keyboard goes.
// The host's command line names no documents, so its delegate opens none of the words found there
// (GNUstep would take them for files to open). Main thread only.

namespace TesselHost {

// Makes the shared application and finishes its launch, once per process; later calls do nothing.
void FinishLaunching();

} // namespace TesselHost
