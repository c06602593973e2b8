#pragma once

// Integer pixel geometry of the user interface: points (also used as sizes, x being the width and
// y the height) and rectangles whose right and bottom edges lie outside them. Plain values,
// copied freely. No operation checks for arithmetic overflow.

namespace Zelvo {
namespace Core {

class C2DRectangle;

class C2DPoint
{
public:
    C2DPoint() : x(0), y(0) {}
    C2DPoint(int x, int y) : x(x), y(y) {}

    bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DPoint& other) const { return !(*this == other); }
    C2DPoint& operator+=(const C2DPoint& offset);

    void Negate();
    // Half-open test: the right and bottom edges are outside.
    bool IsInside(const C2DRectangle& rectangle) const;

    int x;
    int y;
};

class C2DRectangle
{
public:
    C2DRectangle() : x(0), y(0), width(0), height(0) {}
    C2DRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    C2DRectangle(const C2DPoint& position, const C2DPoint& size)
        : x(position.x), y(position.y), width(size.x), height(size.y)
    {
    }

    int GetRight() const { return x + width; }
    int GetBottom() const { return y + height; }

    // Both corners belong to the rectangle; a second corner above or left of the first gives a
    // negative size (see Normalize).
    void SetCorners(const C2DPoint& first, const C2DPoint& second);
    // Turns a negative width or height into a positive one over the same area.
    void Normalize();
    // The common area; an empty overlap gives a zero width or height.
    C2DRectangle Intersection(const C2DRectangle& other) const;
    // Cuts away the part that other covers when it is a band across one whole side, so that the
    // rest is still a rectangle; anything else leaves this rectangle unchanged. Used to drop from
    // an area to repaint what opaque widgets above it hide.
    void Subtract(const C2DRectangle& other);

    int x;
    int y;
    int width;
    int height;
};

// Sub-pixel points of the drawing code (curve points, drawing offsets).
class C2DFloatPoint
{
public:
    C2DFloatPoint() : x(0.0f), y(0.0f) {}
    C2DFloatPoint(float x, float y) : x(x), y(y) {}

    float x;
    float y;
};

} // namespace Core
} // namespace Zelvo
