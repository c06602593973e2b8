/*
 * Places boxes by arithmetic on rectangles, keeping no state between calls. The search near a
 * widget tries pairs of places, one above and one below, at growing distance, and returns the
 * first that overlaps no kept rectangle. The other two functions narrow the screen to a window, or
 * centre a box over one. Centred positions are worked out in long long, so that large coordinates
 * do not overflow before they are held on the screen.
 */
#include "Zelvo/GUI/FloatingPlacement.h"

#include <algorithm>

namespace Zelvo {
namespace GUI {

namespace {

// The comparisons are strict: boxes that only touch along an edge do not overlap.
bool Overlap(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    return a.x < b.GetRight() && b.x < a.GetRight() && a.y < b.GetBottom() && b.y < a.GetBottom();
}

bool CoversAny(const Core::C2DRectangle& box, const std::vector<Core::C2DRectangle>& kept)
{
    return std::any_of(kept.begin(), kept.end(), [&box](const Core::C2DRectangle& k) { return Overlap(box, k); });
}

// The start of a length along one axis held within [low, high): its low end first when it is longer.
long long HeldWithin(long long start, long long length, long long low, long long high)
{
    // The upper limit is applied first, so low wins when both cannot hold: in [0, 100) a start of
    // 90 gives 70 for length 30, and 0 for length 120.
    return std::max(low, std::min(start, high - length));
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
    const int x = static_cast<int>(HeldWithin(centred, width, screen.x, screen.GetRight()));
    const int above = area.y - gap - height;
    const int below = area.GetBottom() + gap;
    const auto fits = [&](long long y) { return y >= screen.y && y + height <= screen.GetBottom(); };
    // Each step moves both candidates one pixel further from the area, until both leave the screen.
    for (long long step = 0; fits(above - step) || fits(below + step); ++step)
    {
        // Above is tried first, which decides ties.
        for (const long long y : {above - step, below + step})
        {
            if (!fits(y))
                continue;
            const Core::C2DRectangle box(x, static_cast<int>(y), width, height);
            if (!CoversAny(box, keepVisible))
                return box;
        }
    }
    // No clear place was found. Above also serves when neither side fits, and may then lie off the
    // screen.
    return Core::C2DRectangle(x, fits(above) || !fits(below) ? above : below, width, height);
}

Core::C2DRectangle RoomOver(const Core::C2DRectangle& window, const Core::C2DPoint& size, const Core::C2DRectangle& screen)
{
    const Core::C2DRectangle over = window.Intersection(screen);
    Core::C2DRectangle room = screen;
    // The minimum of 1 keeps an empty overlap from becoming the room of a zero-sized box.
    if (over.width >= std::max(size.x, 1))
    {
        room.x = over.x;
        room.width = over.width;
    }
    if (over.height >= std::max(size.y, 1))
    {
        room.y = over.y;
        room.height = over.height;
    }
    return room;
}

Core::C2DRectangle PlaceCentredOver(const Core::C2DRectangle& owner, const Core::C2DPoint& size,
                                    const Core::C2DRectangle& screen)
{
    const int width = std::max(size.x, 0);
    const int height = std::max(size.y, 0);
    // An owner at 100 that is 400 wide puts a box 200 wide at 100 + 200 / 2 = 200.
    const long long left = static_cast<long long>(owner.x) + (static_cast<long long>(owner.width) - width) / 2;
    const long long top = static_cast<long long>(owner.y) + (static_cast<long long>(owner.height) - height) / 2;
    return Core::C2DRectangle(static_cast<int>(HeldWithin(left, width, screen.x, screen.GetRight())),
                              static_cast<int>(HeldWithin(top, height, screen.y, screen.GetBottom())), width, height);
}

} // namespace GUI
} // namespace Zelvo
