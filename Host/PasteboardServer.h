#pragma once

// GNUstep's pasteboard server (gpbs) is a program of its own, which the user's other programs may
// end and start at any time. GNUstep finds out that the server it talks to has ended only when it
// writes to it; that write fails deep inside a text field's handling of a click or a key, and the
// connection it then drops is still watched by the run loop, which crashes the process at its next
// turn. The host has GNUstep look before it speaks: whenever GNUstep asks for its pasteboard
// server, a server that has hung up is let go of cleanly first, and another one is taken only if
// one runs (GNUstep would start one, and hold up the user for seconds while it starts). Without a
// server copy and paste do nothing; the rest of the editor is not affected. Main thread only.

namespace TesselHost {

// Once per process; later calls do nothing, and so does a GNUstep without the method it needs.
void CheckPasteboardServerBeforeUse();

} // namespace TesselHost
