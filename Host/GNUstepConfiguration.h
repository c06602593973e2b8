#pragma once

// GNUstep's configuration, looked at before anything of GNUstep runs. GNUstep reads its
// configuration file (the one GNUSTEP_CONFIG_FILE names, else the system's) and the user's own
// (GNUSTEP_USER_CONFIG_FILE of the first, below the account's home folder even where that name
// starts with a slash) as UTF-8 text the first time a program or a loaded bundle asks it for a
// folder. A byte that is not UTF-8 anywhere in either file sends it into an endless recursion that
// ends the process (SIGSEGV), in GNUstep's own tools as in the host; and a GNUSTEP_CONFIG_FILE
// whose own name is not UTF-8 is passed over without a word, so that the plug-in's settings would
// go to the account's ~/GNUstep folders instead. The host cannot mend what GNUstep does with such
// files, but it can say so and stop.

#include <string>

namespace TesselHost {

// False with what is wrong, for a person, when GNUstep would not read its configuration as it is
// meant. namedFile: the value of GNUSTEP_CONFIG_FILE (null or empty when unset); systemFile: the
// file GNUstep reads without it; home: the account's home folder. Files that are missing or are
// no regular files are GNUstep's to judge, and pass.
bool CheckGNUstepConfiguration(const char* namedFile, const std::string& systemFile, const std::string& home, std::string& problem);

// The same for this process: its environment, GNUstep's system file as the build found it, the
// home folder of its user account.
bool CheckGNUstepConfiguration(std::string& problem);

} // namespace TesselHost
