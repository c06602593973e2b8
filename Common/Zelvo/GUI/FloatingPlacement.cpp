#include "Zelvo/GUI/FloatingPlacement.h"

#include <algorithm>

namespace Zelvo {
namespace GUI {

namespace {

bool Overlap(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    return a.x < b.GetRight() && b.x < a.GetRight() && a.y < b.GetBottom() && b.y < a.GetBottom();
}

bool CoversAny(const Core::C2DRectangle& box, const std::vector<Core::C2DRectangle>& kept)
{
    return std::any_of(kept.begin(), kept.end(), [&box](const Core::C2DRectangle& k) { return Overlap(box, k); });
}

} // namespace

Core::C2DRectangle PlaceClearOf(const Core::C2DRectangle& area, const Core::C2DPoint& size,
                                const std::vector<Core::C2DRectangle>& keepVisible, const Core::C2DRectangle& screen,
                                int gap)
{
    const int width = std::max(size.x, 0);
    const int height = std::max(size.y, 0);
    // Centred on the area, held on the screen (its left edge first when the box is wider).
    const long long centred = static_cast<long long>(area.x) + area.width / 2 - width / 2;
    const long long left = std::max<long long>(screen.x, std::min<long long>(centred, static_cast<long long>(screen.GetRight()) - width));
    const int x = static_cast<int>(left);
    const int above = area.y - gap - height;
    const int below = area.GetBottom() + gap;
    const auto fits = [&](long long y) { return y >= screen.y && y + height <= screen.GetBottom(); };
    // Each step moves both candidates one pixel further from the area, until both leave the screen.
    for (long long step = 0; fits(above - step) || fits(below + step); ++step)
    {
        for (const long long y : {above - step, below + step})
        {
            if (!fits(y))
                continue;
            const Core::C2DRectangle box(x, static_cast<int>(y), width, height);
            if (!CoversAny(box, keepVisible))
                return box;
        }
    }
    return Core::C2DRectangle(x, fits(above) || !fits(below) ? above : below, width, height);
}

} // namespace GUI
} // namespace Zelvo
