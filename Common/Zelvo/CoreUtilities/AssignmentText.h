#pragma once

// Configuration text of "NAME=value" lines, as GNUstep's configuration files are written: read by
// the host program, which checks them before GNUstep runs, and by the bundles that run without
// GNUstep, which find the Preferences folder from them as GNUstep would.

#include <string>

namespace Zelvo {
namespace CoreUtilities {

// The value of the last assignment of name in text: a line whose first characters after blanks
// are "NAME=", its value running to the line's end without trailing blanks (a carriage return
// counts as one), with one pair of matching quotes ('...' or "...") around it taken off. False,
// value untouched, when text assigns nothing to name.
bool FindLastAssignment(const std::string& text, const std::string& name, std::string& value);

} // namespace CoreUtilities
} // namespace Zelvo
