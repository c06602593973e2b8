#pragma once

// The software drawing of one pixel layout (see PixelLayouts.h), straight into pixel memory:
// whole pixels and Bresenham lines in one colour, anti-aliased (Wu) lines and points that blend
// the colour with an 8-bit coverage. Coordinates are pixel coordinates, rows from the top,
// integer coordinates at pixel centres. Everything is cut to the clip box, which is itself kept
// inside the pixels, so no input writes outside the memory.

#include "Zelvo/Graphics/PixelLayouts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Zelvo {
namespace Graphics {

template <class Iterator>
class TDIBRaster
{
public:
    typedef std::uint32_t Pixel;

    void Attach(unsigned char* pixels, int width, int height)
    {
        m_pixels = pixels;
        m_width = width;
        m_height = height;
        m_rowLength = Iterator::RowLength(width);
        SetClip(Core::C2DRectangle(0, 0, width, height));
    }
    void Detach() { m_pixels = nullptr; }
    bool HasPixels() const { return m_pixels != nullptr; }

    // The clip box in pixel coordinates; the part outside the pixels is dropped.
    void SetClip(const Core::C2DRectangle& clip)
    {
        m_clip = clip.Intersection(Core::C2DRectangle(0, 0, m_width, m_height));
        m_left = float(m_clip.x);
        m_right = float(m_clip.x + m_clip.width - 1);
        m_top = float(m_clip.y);
        m_bottom = float(m_clip.y + m_clip.height - 1);
    }

    // Wide coordinates, so that a point moved by the origin cannot overflow.
    void SetPixel(std::int64_t x, std::int64_t y, Pixel pixel)
    {
        if (IsInClip(x, y))
            Iterator::Write(m_pixels, m_rowLength, int(x), int(y), pixel);
    }

    // Both end points are written.
    void DrawLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Pixel pixel);
    void DrawLineF(float x0, float y0, float x1, float y1, Pixel colour);
    // Spreads over the four pixels around the point; pixels on the clip box's border rows and
    // columns are never touched.
    void SetPixelF(float x, float y, Pixel colour);

private:
    enum EOutcode
    {
        eBelow = 1,
        eAbove = 2,
        eRight = 4,
        eLeft = 8
    };

    bool IsInClip(std::int64_t x, std::int64_t y) const
    {
        return x >= m_clip.x && x < m_clip.GetRight() && y >= m_clip.y && y < m_clip.GetBottom();
    }

    template <class T>
    int Outcode(T x, T y, T left, T right, T top, T bottom) const
    {
        int code = y > bottom ? eBelow : y < top ? eAbove : 0;
        return code | (x > right ? eRight : x < left ? eLeft : 0);
    }

    // Blends at (major, minor), or (minor, major) for a steep line, when inside the clip.
    void Plot(bool steep, int major, int minor, Pixel colour, int coverage)
    {
        const int x = steep ? minor : major;
        const int y = steep ? major : minor;
        if (IsInClip(x, y))
            Blend(x, y, colour, coverage);
    }

    void Blend(int x, int y, Pixel colour, int coverage)
    {
        coverage = std::min(std::max(coverage, 0), 255);
        Iterator::Write(m_pixels, m_rowLength, x, y,
                        Iterator::Blend(Iterator::Read(m_pixels, m_rowLength, x, y), colour, coverage));
    }

    static float Fract(float v) { return v - float(int(v)); }
    static double Fract(double v) { return v - double(int(v)); }

    unsigned char* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_rowLength = 0;
    Core::C2DRectangle m_clip;
    float m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

template <class Iterator>
void TDIBRaster<Iterator>::DrawLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Pixel pixel)
{
    if (m_pixels == nullptr || m_clip.width <= 0 || m_clip.height <= 0)
        return;
    const std::int64_t left = m_clip.x, right = m_clip.GetRight() - 1;
    const std::int64_t top = m_clip.y, bottom = m_clip.GetBottom() - 1;
    int code0 = Outcode(x0, y0, left, right, top, bottom);
    int code1 = Outcode(x1, y1, left, right, top, bottom);
    // Each pass puts one end on a clip edge; four per end are enough.
    for (int pass = 0; (code0 | code1) != 0; ++pass)
    {
        if ((code0 & code1) != 0 || pass == 8)
            return;
        const bool first = code0 != 0;
        const int code = first ? code0 : code1;
        // 128-bit products: end points far outside the clip must not overflow.
        const __int128 dx = x1 - x0, dy = y1 - y0;
        std::int64_t nx, ny;
        if (code & eBelow)
            ny = bottom, nx = std::int64_t(x0 + (bottom - y0) * dx / dy);
        else if (code & eAbove)
            ny = top, nx = std::int64_t(x0 + (top - y0) * dx / dy);
        else if (code & eRight)
            nx = right, ny = std::int64_t(y0 + (right - x0) * dy / dx);
        else
            nx = left, ny = std::int64_t(y0 + (left - x0) * dy / dx);
        (first ? x0 : x1) = nx;
        (first ? y0 : y1) = ny;
        (first ? code0 : code1) = Outcode(nx, ny, left, right, top, bottom);
    }

    const bool steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
    if (steep)
    {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x1 < x0)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int d = int(x1 - x0);
    const int a = int(std::llabs(y1 - y0));
    const int step = y0 < y1 ? 1 : -1;
    int error = d / 2;
    int y = int(y0);
    for (int x = int(x0); x <= int(x1); ++x)
    {
        if (steep)
            Iterator::Write(m_pixels, m_rowLength, y, x, pixel);
        else
            Iterator::Write(m_pixels, m_rowLength, x, y, pixel);
        error -= a;
        if (error < 0)
        {
            y += step;
            error += d;
        }
    }
}

template <class Iterator>
void TDIBRaster<Iterator>::DrawLineF(float x0, float y0, float x1, float y1, Pixel colour)
{
    if (m_pixels == nullptr || m_clip.width <= 0 || m_clip.height <= 0 || !std::isfinite(x0) || !std::isfinite(y0) ||
        !std::isfinite(x1) || !std::isfinite(y1))
        return;
    int code0 = Outcode(x0, y0, m_left, m_right, m_top, m_bottom);
    int code1 = Outcode(x1, y1, m_left, m_right, m_top, m_bottom);
    // Rounding can move a clipped end back and forth across a corner: give up after a few passes.
    for (int pass = 0; (code0 | code1) != 0; ++pass)
    {
        if ((code0 & code1) != 0 || pass == 8)
            return;
        const bool first = code0 != 0;
        const int code = first ? code0 : code1;
        const float dx = x1 - x0, dy = y1 - y0;
        float nx, ny;
        if (code & eBelow)
            ny = m_bottom, nx = x0 + (m_bottom - y0) * dx / dy;
        else if (code & eAbove)
            ny = m_top, nx = x0 + (m_top - y0) * dx / dy;
        else if (code & eRight)
            nx = m_right, ny = y0 + (m_right - x0) * dy / dx;
        else
            nx = m_left, ny = y0 + (m_left - x0) * dy / dx;
        (first ? x0 : x1) = nx;
        (first ? y0 : y1) = ny;
        (first ? code0 : code1) = Outcode(nx, ny, m_left, m_right, m_top, m_bottom);
    }
    // Huge inputs can clip to infinities or NaN.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;

    float dx = x1 - x0, dy = y1 - y0;
    const bool steep = std::fabs(dy) > std::fabs(dx);
    if (steep)
    {
        std::swap(x0, y0);
        std::swap(x1, y1);
        std::swap(dx, dy);
    }
    const float minorExtent = std::min(std::fabs(dx), std::fabs(dy));
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float majorDelta = x1 - x0;
    const double gradient = majorDelta == 0 ? 0.0 : double((y1 - y0) / majorDelta);
    const int limit = int(steep ? m_right : m_bottom);

    const int xs = int(x0 + 0.5f);
    const double ys = y0 + gradient * (xs - double(x0));
    {
        const int row = int(ys);
        const double f = ys - row;
        const float gap = 1 - Fract(x0 + 0.5f);
        const int near = int((1 - f) * gap * 255);
        if (near != 0)
            Plot(steep, xs, row, colour, near);
        const int far = int(f * gap * 255);
        if (row + 1 <= limit && far != 0)
            Plot(steep, xs, row + 1, colour, far);
    }
    const int xe = int(x1 + 0.5f);
    {
        const double ye = y1 + gradient * (xe - double(x1));
        const int row = int(ye);
        const double f = ye - row;
        const float gap = Fract(x1 + 0.5f);
        const int near = int(255 * (1 - f) * gap);
        if (near != 0)
            Plot(steep, xe, row, colour, near);
        const int far = int(f * gap * 255);
        if (row + 1 <= limit && far != 0)
            Plot(steep, xe, row + 1, colour, far);
    }

    if (minorExtent >= 0.003921569f)
    {
        double y = ys + gradient;
        for (int x = xs + 1; x < xe; ++x, y += gradient)
        {
            const int j = int(Fract(y) * 255);
            if (j != 0)
                Plot(steep, x, int(y) + 1, colour, j);
            if (j != 255)
                Plot(steep, x, int(y), colour, 255 - j);
        }
        return;
    }
    // A line within 1/255 of a pixel of level: between two rows, or exactly on one.
    const int nearestRow = int(y0 + 0.5f);
    if (std::fabs(double(y0) - nearestRow) >= 0.003921568859368563)
    {
        const int j = int(255 * (y0 - float(int(y0))));
        for (int x = xs + 1; x < xe; ++x)
        {
            if (j != 0)
                Plot(steep, x, int(y0) + 1, colour, j);
            if (j != 255)
                Plot(steep, x, int(y0), colour, 255 - j);
        }
        return;
    }
    for (int x = xs + 1; x < xe; ++x)
    {
        const int px = steep ? nearestRow : x;
        const int py = steep ? x : nearestRow;
        if (IsInClip(px, py))
            Iterator::Write(m_pixels, m_rowLength, px, py, colour);
    }
}

template <class Iterator>
void TDIBRaster<Iterator>::SetPixelF(float x, float y, Pixel colour)
{
    // Beyond this no pixel of the point can be inside; it also keeps the conversions defined.
    const float reach = 16777216.0f;
    if (m_pixels == nullptr || !(std::fabs(x) < reach) || !(std::fabs(y) < reach))
        return;
    // floor, not truncation: a point left of or above pixel 0 keeps its weights within 0 to 1.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const struct
    {
        int dx, dy;
        float weight;
    } corners[4] = {{0, 0, (1 - fx) * (1 - fy)}, {1, 0, fx * (1 - fy)}, {0, 1, (1 - fx) * fy}, {1, 1, fx * fy}};
    for (const auto& corner : corners)
    {
        const int i = ix + corner.dx, j = iy + corner.dy;
        if (m_left < float(i) && float(i) < m_right && m_top < float(j) && float(j) < m_bottom)
            Blend(i, j, colour, int(255 * corner.weight));
    }
}

} // namespace Graphics
} // namespace Zelvo
