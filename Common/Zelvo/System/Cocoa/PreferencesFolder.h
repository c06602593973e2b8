#pragma once

// The user's preferences folder, where the plug-ins keep their settings
// folders: the "Preferences" folder inside the user's Library folder as
// Foundation reports it (GNUstep: ~/GNUstep/Library unless its configuration
// says otherwise). Implemented on the Objective-C++ side; code that calls it
// links the Cocoa platform library. Linking it also registers this folder as
// the answer of the framework core's GetUserPreferencesFolder.

namespace Zelvo {
namespace System {

// folder = a new[] array holding the path (the caller delete[]s it), or null
// when Foundation reports no Library folder. Nothing is made on disk: on a
// fresh Linux machine GNUstep's Library folder does not exist yet (on OS X it
// always does), and it is made by whoever first saves into it.
void GetPreferencesFolder(char*& folder);

} // namespace System
} // namespace Zelvo
