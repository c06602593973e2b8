#pragma once

// Where a floating box that speaks for a widget goes (its tooltip, its value dialog): next to the
// widget, on the screen, and never over what must stay readable around it (the value readouts of
// the widget and of its neighbours); and where a dialog goes over the window that opened it. All
// rectangles share one coordinate system, y growing downward (the toolkit's screen coordinates).
//
// The box is centred on the widget's area horizontally, held on the screen. It goes right above
// the area (gap pixels away), else right below it; where that covers a kept area it moves away
// from the widget, up or down, and takes the nearest place that covers none (above first at equal
// distance). Without such a place on the screen it stays right above the area, or right below it
// when there is no room above. Pure computation, any thread.

#include "Zelvo/Core/Geometry2D.h"

#include <vector>

namespace Zelvo {
namespace GUI {

Core::C2DRectangle PlaceClearOf(const Core::C2DRectangle& area, const Core::C2DPoint& size,
                                const std::vector<Core::C2DRectangle>& keepVisible, const Core::C2DRectangle& screen,
                                int gap);

// The room a box of that size that belongs to a window keeps to (as the screen of PlaceClearOf):
// the part of the screen the window covers, across and down apart, wherever the box fits in it,
// else the screen's whole width or height. A box beside a widget at the window's edge stays over
// the window that it speaks for, and on the screen when the window reaches past its edge.
Core::C2DRectangle RoomOver(const Core::C2DRectangle& window, const Core::C2DPoint& size, const Core::C2DRectangle& screen);

// A dialog of that size centred over the window that opened it (its owner), held on the screen
// (its top left first when it is larger): each editor's dialog opens over that editor, not at one
// place for all.
Core::C2DRectangle PlaceCentredOver(const Core::C2DRectangle& owner, const Core::C2DPoint& size,
                                    const Core::C2DRectangle& screen);

} // namespace GUI
} // namespace Zelvo
