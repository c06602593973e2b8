#include "Zelvo/Core/Geometry2D.h"

#include <algorithm>

namespace Zelvo {
namespace Core {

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
    const bool spansWidth = other.x <= x && other.GetRight() >= GetRight();
    const bool spansHeight = other.y <= y && other.GetBottom() >= GetBottom();
    if (spansWidth)
    {
        if (other.y > y)
        {
            if (other.GetBottom() >= GetBottom() && GetBottom() - other.y > 0)
                height = other.y - y;
        }
        else
        {
            // Reaching below this rectangle too leaves a zero or negative height: nothing remains.
            const int cut = other.GetBottom() - y;
            if (cut > 0)
            {
                y = other.GetBottom();
                height -= cut;
            }
        }
    }
    else if (spansHeight)
    {
        if (other.x > x)
        {
            if (other.GetRight() >= GetRight() && GetRight() - other.x > 0)
                width = other.x - x;
        }
        else
        {
            const int cut = other.GetRight() - x;
            if (cut > 0)
            {
                x = other.GetRight();
                width -= cut;
            }
        }
    }
}

} // namespace Core
} // namespace Zelvo
