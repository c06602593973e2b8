#pragma once

// Opening a document, folder or web address with the desktop's opener.
// Targets come from skins, presets and menus, so no shell ever sees them:
// the opener program is started directly, with the target as its one
// argument.

namespace Zelvo {
namespace CoreUtilities {

// True when the opener ran and exited with status 0. A target wrapped in
// double quotes loses that one pair; a target beginning with "-" is passed
// as "./-..." so that the opener cannot read it as an option.
bool OpenWithSystemCommand(const char* target);

// The program OpenWithSystemCommand starts ("xdg-open"); a test puts a
// recording program in its place. Null restores the default. Not for use
// while another thread opens something.
void SetSystemOpener(const char* program);

} // namespace CoreUtilities
} // namespace Zelvo
