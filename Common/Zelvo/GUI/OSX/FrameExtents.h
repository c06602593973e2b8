#pragma once

// A window shown again under a window manager that frames its windows (puts each in a frame of its
// own with the title bar and borders) keeps the size of its content.
//
// GNUstep sizes the X window of such a window as the window's frame less the widths of the frame
// the window manager says it drew around it (_NET_FRAME_EXTENTS), and leaves the title bar and the
// borders to the window manager. Once the window is hidden, the window manager lets it go and says
// it has no frame any more (widths of 0): GNUstep then sizes it as the whole frame, title bar and
// borders included, whenever the frame changes while the window is hidden (the kit's alert panel,
// filled and placed anew for each question it asks). Framed again, the window draws its content at
// the bottom of an X window taller by the title bar and wider by the borders, the band along its
// top black, or takes that size for its content's and cuts its buttons off.
//
// So a hidden window that the window manager let go is told the widths of the frame it had last,
// which it gets again when it is shown: GNUstep keeps sizing its X window as the content, and the
// window manager, which sets the widths anew as it frames the window, ignores the old ones.
//
// Main thread only. The header is plain C++.

namespace Zelvo {
namespace GUI {

// From now on until it closes, the window (an NSWindow) keeps the widths of its frame while it is
// hidden: they are noted whenever a window manager frames it and told again once it has let it go,
// as GNUstep reports the window's changes (the window put back on the root window as it is hidden).
// Nothing without a window manager, or for a window that is not an NSWindow.
void KeepFrameExtentsWhileHidden(void* window);

} // namespace GUI
} // namespace Zelvo
