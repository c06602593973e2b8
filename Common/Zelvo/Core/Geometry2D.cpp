#include "Zelvo/Core/Geometry2D.h"

#include <algorithm>

namespace Zelvo {
namespace Core {

namespace {

// Cuts from the span [start, start + size) the part that [otherStart, otherEnd) covers when that
// part holds one end of the span. A cover reaching past both ends leaves a size of zero or below:
// nothing remains.
void CutSpan(int& start, int& size, int otherStart, int otherEnd)
{
    const int end = start + size;
    if (otherStart > start)
    {
        if (otherEnd >= end && end - otherStart > 0)
            size = otherStart - start;
        return;
    }
    const int cut = otherEnd - start;
    if (cut > 0)
    {
        start = otherEnd;
        size -= cut;
    }
}

} // namespace

C2DPoint& C2DPoint::operator+=(const C2DPoint& offset)
{
    x += offset.x;
    y += offset.y;
    return *this;
}

void C2DPoint::Negate()
{
    x = -x;
    y = -y;
}

bool C2DPoint::IsInside(const C2DRectangle& rectangle) const
{
    return x >= rectangle.x && x < rectangle.GetRight() && y >= rectangle.y &&
           y < rectangle.GetBottom();
}

void C2DRectangle::SetCorners(const C2DPoint& first, const C2DPoint& second)
{
    x = first.x;
    y = first.y;
    width = second.x - first.x + 1;
    height = second.y - first.y + 1;
}

void C2DRectangle::Normalize()
{
    if (width < 0)
    {
        x += width;
        width = -width;
    }
    if (height < 0)
    {
        y += height;
        height = -height;
    }
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle& other) const
{
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(GetRight(), other.GetRight());
    const int bottom = std::min(GetBottom(), other.GetBottom());
    return C2DRectangle(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

void C2DRectangle::Subtract(const C2DRectangle& other)
{
    if (other.x <= x && other.GetRight() >= GetRight())
        CutSpan(y, height, other.y, other.GetBottom());
    else if (other.y <= y && other.GetBottom() >= GetBottom())
        CutSpan(x, width, other.x, other.GetRight());
}

} // namespace Core
} // namespace Zelvo
