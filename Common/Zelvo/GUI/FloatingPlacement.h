#pragma once

// Where a floating box that speaks for a widget goes (its tooltip, its value dialog): next to the
// widget, on the screen, and never over what must stay readable around it (the value readouts of
// the widget and of its neighbours). All rectangles share one coordinate system, y growing
// downward (the toolkit's screen coordinates).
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

} // namespace GUI
} // namespace Zelvo
