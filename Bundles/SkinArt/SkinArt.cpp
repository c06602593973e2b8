#include "SkinArt.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <memory>

namespace TesselSkinArt {

namespace {

const double kPi = 3.14159265358979323846;

struct CColor
{
    double r, g, b, a;
};

CColor Hex(unsigned rgb, double alpha = 1.0)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

CColor Mix(const CColor& a, const CColor& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The palette every image shares, so that knobs, meters and buttons read as one product.
const CColor kAccent = Hex(0x35C6B8);
const CColor kAmber = Hex(0xF0A830);
const CColor kRed = Hex(0xE5484D);
const CColor kYellow = Hex(0xE8D44D);
const CColor kGreen = Hex(0x3DDC84);
const CColor kInk = Hex(0xE6EDF3);
const CColor kDimInk = Hex(0x8A939E);
const CColor kTrack = Hex(0x3A3F47);
const CColor kPanel = Hex(0x252A31);
const CColor kPanelEdge = Hex(0x3A414B);
const CColor kScreen = Hex(0x111418);
const CColor kScreenEdge = Hex(0x2E343C);

// A signed distance field in pixels: negative inside the shape.
typedef std::function<double(double x, double y)> CShape;
typedef std::function<CColor(double x, double y)> CPaint;

// Premultiplied RGBA pixels; y grows downwards. Film strips stack their frames vertically.
class CCanvas
{
public:
    CCanvas(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(width) * height * 4, 0.0)
    {
    }

    // Paints the shape, antialiased over one pixel, within the rows [top, top + rows) with
    // coordinates relative to that band (a frame of a strip).
    void Fill(const CShape& shape, const CPaint& paint, int top = 0, int rows = -1)
    {
        if (rows < 0)
            rows = height - top;
        for (int y = top; y < top + rows; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const double px = x + 0.5;
                const double py = y - top + 0.5;
                const double coverage = std::clamp(0.5 - shape(px, py), 0.0, 1.0);
                if (coverage <= 0.0)
                    continue;
                const CColor colour = paint(px, py);
                const double alpha = colour.a * coverage;
                double* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = colour.r * alpha + p[0] * (1.0 - alpha);
                p[1] = colour.g * alpha + p[1] * (1.0 - alpha);
                p[2] = colour.b * alpha + p[2] * (1.0 - alpha);
                p[3] = alpha + p[3] * (1.0 - alpha);
            }
        }
    }
    void Fill(const CShape& shape, const CColor& colour, int top = 0, int rows = -1)
    {
        Fill(shape, [colour](double, double) { return colour; }, top, rows);
    }

    // Straight-alpha 8-bit rows, rounded to nearest.
    std::vector<unsigned char> Row(int y) const
    {
        std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x)
        {
            const double* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            const double alpha = p[3];
            for (int c = 0; c < 3; ++c)
            {
                const double straight = alpha > 0.0 ? p[c] / alpha : 0.0;
                row[static_cast<std::size_t>(x) * 4 + c] = Byte(straight);
            }
            row[static_cast<std::size_t>(x) * 4 + 3] = Byte(alpha);
        }
        return row;
    }

    const int width;
    const int height;

private:
    static unsigned char Byte(double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

    std::vector<double> pixels;
};

// Shapes.

CShape Circle(double cx, double cy, double r)
{
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

CShape RoundedRect(double left, double top, double right, double bottom, double radius)
{
    return [=](double x, double y) {
        const double cx = (left + right) / 2;
        const double cy = (top + bottom) / 2;
        const double qx = std::fabs(x - cx) - ((right - left) / 2 - radius);
        const double qy = std::fabs(y - cy) - ((bottom - top) / 2 - radius);
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

CShape Segment(double x0, double y0, double x1, double y1, double halfWidth)
{
    return [=](double x, double y) {
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0) : 0.0;
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
    };
}

// A polyline of round-capped strokes.
CShape Strokes(std::vector<std::pair<double, double>> points, double halfWidth)
{
    return [=](double x, double y) {
        double d = 1e9;
        for (std::size_t i = 1; i < points.size(); ++i)
            d = std::min(d, Segment(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second,
                                    halfWidth)(x, y));
        return d;
    };
}

// Angles in degrees, clockwise from twelve o'clock; the arc runs clockwise from "from" to "to"
// (to may exceed 180), with round caps.
CShape Arc(double cx, double cy, double r, double halfWidth, double from, double to)
{
    if (from > to)
        std::swap(from, to);
    return [=](double x, double y) {
        double angle = std::atan2(x - cx, -(y - cy)) * 180.0 / kPi;
        while (angle < from)
            angle += 360.0;
        while (angle >= from + 360.0)
            angle -= 360.0;
        if (angle <= to)
            return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
        double d = 1e9;
        for (double end : {from, to})
        {
            const double a = end * kPi / 180.0;
            d = std::min(d, std::hypot(x - (cx + r * std::sin(a)), y - (cy - r * std::cos(a))) - halfWidth);
        }
        return d;
    };
}

// A convex polygon, corners in either winding.
CShape Polygon(std::vector<std::pair<double, double>> corners)
{
    double area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        area += a.first * b.second - b.first * a.second;
    }
    const double sign = area > 0 ? 1.0 : -1.0;
    return [=](double x, double y) {
        double d = -1e9;
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % corners.size()];
            const double ex = b.first - a.first;
            const double ey = b.second - a.second;
            const double length = std::hypot(ex, ey);
            d = std::max(d, sign * ((x - a.first) * ey - (y - a.second) * ex) / length);
        }
        return d;
    };
}

CShape Union(CShape a, CShape b)
{
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

CShape Subtract(CShape a, CShape b)
{
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

CPaint VerticalGradient(CColor top, CColor bottom, double y0, double y1)
{
    return [=](double, double y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
}

// Images.

struct CImage
{
    std::string name;
    std::function<CCanvas()> draw;
};

// A rotary knob of frames positions: a track arc of 270 degrees, the value arc (from the start,
// or from the top for a bipolar knob), a shaded cap and a pointer.
CCanvas Knob(int size, int frames, bool bipolar)
{
    CCanvas canvas(size, size * frames);
    const double c = size / 2.0;
    const double arcRadius = c - 2.5;
    const double capRadius = c - 7.0;
    for (int frame = 0; frame < frames; ++frame)
    {
        const int top = frame * size;
        const double value = static_cast<double>(frame) / (frames - 1);
        const double angle = -135.0 + 270.0 * value;
        canvas.Fill(Arc(c, c, arcRadius, 1.6, -135.0, 135.0), kTrack, top, size);
        const double start = bipolar ? 0.0 : -135.0;
        if (std::fabs(angle - start) > 0.5)
            canvas.Fill(Arc(c, c, arcRadius, 1.6, start, angle), kAccent, top, size);
        canvas.Fill(Circle(c, c + 1.0, capRadius + 0.5), Hex(0x000000, 0.45), top, size);
        canvas.Fill(Circle(c, c, capRadius), VerticalGradient(Hex(0x565E69), Hex(0x2A2F36), c - capRadius, c + capRadius),
                    top, size);
        canvas.Fill(Subtract(Circle(c, c, capRadius), Circle(c, c + 0.8, capRadius - 1.0)), Hex(0x7A848F, 0.6), top, size);
        const double a = angle * kPi / 180.0;
        const double inner = capRadius * 0.3;
        const double outer = capRadius * 0.82;
        canvas.Fill(Segment(c + inner * std::sin(a), c - inner * std::cos(a), c + outer * std::sin(a),
                            c - outer * std::cos(a), size > 36 ? 1.3 : 1.1),
                    kInk, top, size);
    }
    return canvas;
}

// A vertical meter bar: the lit bar is green to yellow to red from bottom to top, in segments.
CCanvas MeterBar(int width, int height, bool lit, const CColor& hue)
{
    CCanvas canvas(width, height);
    if (!lit)
    {
        canvas.Fill(RoundedRect(0, 0, width, height, 1.5), Hex(0x0D0F12), 0);
        canvas.Fill(Subtract(RoundedRect(0, 0, width, height, 1.5), RoundedRect(0.8, 0.8, width - 0.8, height - 0.8, 1.0)),
                    Hex(0x2C3138), 0);
        return canvas;
    }
    const CShape segments = [=](double x, double y) {
        const double bar = RoundedRect(0.8, 0.8, width - 0.8, height - 0.8, 1.0)(x, y);
        // One dark line every 4 pixels, counted from the bottom.
        const double phase = std::fmod(height - y, 4.0);
        const double gap = phase < 1.0 ? 0.5 - std::min(phase, 1.0 - phase) : -1.0;
        return std::max(bar, gap > 0 ? gap * 2 - 0.5 : -1.0);
    };
    canvas.Fill(segments, [=](double, double y) {
        const double t = 1.0 - y / height;
        if (hue.a < 1.0)
            return Mix(Hex(0x2E8F5C), kGreen, t);
        if (t < 0.7)
            return Mix(Mix(hue, Hex(0x000000), 0.25), hue, t / 0.7);
        if (t < 0.88)
            return Mix(hue, kYellow, (t - 0.7) / 0.18);
        return Mix(kYellow, kRed, std::min(1.0, (t - 0.88) / 0.08));
    });
    return canvas;
}

// A rounded key with an icon in a frame of the canvas (the rows from top), lit in the colour when on.
void ButtonKey(CCanvas& canvas, int top, int height, bool on, const CColor& onColour,
               const std::function<CShape(double, double)>& icon)
{
    const int width = canvas.width;
    const CShape key = RoundedRect(0.5, 0.5, width - 0.5, height - 0.5, 3.5);
    canvas.Fill(key, on ? VerticalGradient(Mix(onColour, kInk, 0.15), Mix(onColour, Hex(0x000000), 0.25), 0, height)
                        : VerticalGradient(Hex(0x3A4049), Hex(0x2A2F36), 0, height),
                top, height);
    canvas.Fill(Subtract(key, RoundedRect(1.5, 1.5, width - 1.5, height - 1.5, 2.5)),
                on ? Mix(onColour, kInk, 0.35) : Hex(0x4A525C), top, height);
    canvas.Fill(icon(width / 2.0, height / 2.0), on ? Hex(0x15181C) : kDimInk, top, height);
}

// A two-frame button: off above, on below.
CCanvas TwoStateButton(int width, int height, const CColor& onColour, const std::function<CShape(double, double)>& icon)
{
    CCanvas canvas(width, height * 2);
    ButtonKey(canvas, 0, height, false, onColour, icon);
    ButtonKey(canvas, height, height, true, onColour, icon);
    return canvas;
}

// One frame of a button: the off key, or the lit one (a momentary button's pushed image).
CCanvas OneStateButton(int width, int height, bool on, const CColor& onColour,
                       const std::function<CShape(double, double)>& icon)
{
    CCanvas canvas(width, height);
    ButtonKey(canvas, 0, height, on, onColour, icon);
    return canvas;
}

// The states an action button has an image for.
enum EActionState
{
    eRaised,
    eHovered,
    ePressed,
    eDisabled
};

// A one-frame action button in one of its states.
CCanvas ActionButton(int width, int height, EActionState state, const std::function<CShape(double, double)>& icon)
{
    CCanvas canvas(width, height);
    const CShape key = RoundedRect(0.5, 0.5, width - 0.5, height - 0.5, 3.5);
    const bool pressed = state == ePressed;
    canvas.Fill(key, pressed ? VerticalGradient(Hex(0x1F2328), Hex(0x2A2F36), 0, height)
                             : state == eDisabled ? VerticalGradient(Hex(0x2C3138), Hex(0x252A30), 0, height)
                                                  : VerticalGradient(Hex(0x3C434C), Hex(0x2B3037), 0, height));
    const CColor edge = pressed ? kAccent : state == eHovered ? Mix(kAccent, Hex(0x4A525C), 0.5) : Hex(0x4A525C);
    canvas.Fill(Subtract(key, RoundedRect(1.5, 1.5, width - 1.5, height - 1.5, 2.5)), state == eDisabled ? Hex(0x353B43) : edge);
    const CColor ink = pressed ? kAccent : state == eDisabled ? Hex(0x545C66) : kInk;
    canvas.Fill(icon(width / 2.0, height / 2.0 + (pressed ? 0.5 : 0.0)), ink);
    return canvas;
}

// Icons, drawn as strokes around a centre.

const double kStroke = 0.85;

// A power symbol: a ring open at the top and a bar into the gap.
CShape PowerRing(double cx, double cy)
{
    return Union(Arc(cx, cy + 0.5, 4.5, kStroke, 40.0, 320.0), Segment(cx, cy - 5.5, cx, cy - 0.5, kStroke));
}

CShape LetterM(double cx, double cy, double h)
{
    const double w = h * 0.8;
    return Strokes({{cx - w / 2, cy + h / 2}, {cx - w / 2, cy - h / 2}, {cx, cy + h * 0.1}, {cx + w / 2, cy - h / 2},
                    {cx + w / 2, cy + h / 2}},
                   kStroke);
}

// Two bowls: the upper one from its upper right over the top and down to the spine, the lower one
// from the spine round the right to its lower left.
CShape LetterS(double cx, double cy, double h)
{
    const double r = h / 4;
    return Union(Arc(cx, cy - r, r, kStroke, -180.0, 60.0), Arc(cx, cy + r, r, kStroke, 0.0, 240.0));
}

CShape Digit(double cx, double cy, double h, int digit)
{
    if (digit == 1)
        return Strokes({{cx - h * 0.2, cy - h * 0.3}, {cx, cy - h / 2}, {cx, cy + h / 2}}, kStroke * 0.8);
    const double r = h * 0.25;
    return Union(Arc(cx, cy - h / 2 + r, r, kStroke * 0.8, -80.0, 120.0),
                 Strokes({{cx + r * std::sin(120.0 * kPi / 180), cy - h / 2 + r - r * std::cos(120.0 * kPi / 180)},
                          {cx - r, cy + h / 2},
                          {cx + r + 0.5, cy + h / 2}},
                         kStroke * 0.8));
}

CShape Hamburger(double cx, double cy)
{
    return Union(Segment(cx - 5, cy - 3.5, cx + 5, cy - 3.5, kStroke),
                 Union(Segment(cx - 5, cy, cx + 5, cy, kStroke), Segment(cx - 5, cy + 3.5, cx + 5, cy + 3.5, kStroke)));
}

// A curved arrow: a half circle over the top, its head pointing down at one end.
CShape CurvedArrow(double cx, double cy, bool clockwise)
{
    const double r = 4.5;
    const double oy = cy + 2.0;
    const double ex = clockwise ? cx + r : cx - r;
    return Union(Arc(cx, oy, r, kStroke, -90.0, 90.0), Polygon({{ex - 3.0, oy - 0.2}, {ex + 3.0, oy - 0.2}, {ex, oy + 3.4}}));
}

// Reset: a circle three quarters round with an arrow head.
CShape ResetIcon(double cx, double cy)
{
    const double r = 4.5;
    const CShape ring = Arc(cx, cy, r, kStroke, -30.0, 250.0);
    const double a = -30.0 * kPi / 180.0;
    const double ex = cx + r * std::sin(a);
    const double ey = cy - r * std::cos(a);
    return Union(ring, Polygon({{ex - 0.5, ey - 3.2}, {ex + 3.2, ey + 0.6}, {ex - 1.9, ey + 1.6}}));
}

// Analysis: a small spectrum, bars of different heights.
CShape SpectrumIcon(double cx, double cy)
{
    const double heights[] = {4, 7, 9, 6, 8, 4, 3};
    CShape shape = Segment(cx - 7, cy + 5, cx + 7, cy + 5, 0.6);
    for (int i = 0; i < 7; ++i)
    {
        const double x = cx - 6 + i * 2.0;
        shape = Union(shape, Segment(x, cy + 4.5, x, cy + 4.5 - heights[i], 0.55));
    }
    return shape;
}

CShape MSIcon(double cx, double cy)
{
    return Union(LetterM(cx - 7.5, cy, 8), Union(Segment(cx - 1.5, cy + 4, cx + 1.5, cy - 4, kStroke * 0.8),
                                                  LetterS(cx + 7, cy, 8)));
}

// A menu field: a dark well with a chevron at the right, for a parameter's menu.
CCanvas MenuField(int width, int height)
{
    CCanvas canvas(width, height);
    const CShape key = RoundedRect(0.5, 0.5, width - 0.5, height - 0.5, 3.0);
    canvas.Fill(key, VerticalGradient(Hex(0x1A1D22), Hex(0x22262C), 0, height));
    canvas.Fill(Subtract(key, RoundedRect(1.5, 1.5, width - 1.5, height - 1.5, 2.0)), Hex(0x3E4550));
    const double cx = width - 8.0;
    const double cy = height / 2.0;
    canvas.Fill(Strokes({{cx - 3, cy - 1.5}, {cx, cy + 1.5}, {cx + 3, cy - 1.5}}, 0.8), kAccent);
    return canvas;
}

// One of the nine pieces of a rounded panel of corner radius 6 drawn over 16 x 16 and cut into
// 8 x 8 corners, edges and centre (col and row 0, 1, 2: left or top, middle, right or bottom).
CCanvas PanelPiece(int col, int row, const CColor& fill, const CColor& edge, const CColor& highlight)
{
    const int piece = 8;
    CCanvas whole(piece * 3, piece * 3);
    const double side = piece * 3;
    const CShape outer = RoundedRect(0, 0, side, side, 6.0);
    whole.Fill(outer, fill);
    whole.Fill(Subtract(outer, RoundedRect(1, 1, side - 1, side - 1, 5.0)), edge);
    whole.Fill(Subtract(RoundedRect(1, 1, side - 1, side - 1, 5.0), RoundedRect(1, 2, side - 1, side - 1, 5.0)), highlight);
    CCanvas cut(piece, piece);
    const int left = col * piece;
    const int top = row * piece;
    // Copy by painting the source pixels one by one, as squares of full coverage.
    for (int y = 0; y < piece; ++y)
    {
        const std::vector<unsigned char> source = whole.Row(top + y);
        for (int x = 0; x < piece; ++x)
        {
            const unsigned char* p = &source[static_cast<std::size_t>(left + x) * 4];
            const CColor colour = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
            cut.Fill([=](double px, double py) { return std::max(std::fabs(px - (x + 0.5)), std::fabs(py - (y + 0.5))) - 0.5; },
                     colour, 0);
        }
    }
    return cut;
}

// The window's background tile: a dark ground with a faint triangular lattice.
CCanvas BackgroundTile()
{
    const int w = 32;
    const int h = 28;
    CCanvas canvas(w, h);
    canvas.Fill([](double, double) { return -1.0; }, Hex(0x181B20));
    const CColor line = Hex(0xFFFFFF, 0.025);
    canvas.Fill(Segment(-1, 0, w + 1, 0, 0.5), line);
    canvas.Fill(Segment(-1, h, w + 1, h, 0.5), line);
    canvas.Fill(Segment(0, 0, w / 2.0, h, 0.5), line);
    canvas.Fill(Segment(w, 0, w / 2.0, h, 0.5), line);
    canvas.Fill(Segment(0, h, -w / 2.0, 0, 0.5), line);
    canvas.Fill(Segment(w, h, w * 1.5, 0, 0.5), line);
    return canvas;
}

// The logo: a hexagon tessellated into three rhombi of the accent's shades.
CCanvas Logo(int size)
{
    CCanvas canvas(size, size);
    const double c = size / 2.0;
    const double r = size / 2.0 - 1.0;
    auto corner = [&](int k) {
        const double a = (k * 60.0) * kPi / 180.0;
        return std::make_pair(c + r * std::sin(a), c - r * std::cos(a));
    };
    const std::pair<double, double> centre(c, c);
    const CColor shades[] = {Mix(kAccent, kInk, 0.35), kAccent, Mix(kAccent, Hex(0x000000), 0.45)};
    for (int k = 0; k < 3; ++k)
        canvas.Fill(Polygon({centre, corner(2 * k), corner(2 * k + 1), corner(2 * k + 2)}), shades[k]);
    for (int k = 0; k < 3; ++k)
        canvas.Fill(Segment(c, c, corner(2 * k).first, corner(2 * k).second, 0.6), Hex(0x181B20));
    return canvas;
}

std::vector<CImage> Images()
{
    std::vector<CImage> images = {
        // A frame per decibel of the gains' 120 dB, so that the pointer follows every step.
        {"knob_gain.png", [] { return Knob(44, 121, true); }},
        {"knob_small.png", [] { return Knob(30, 121, false); }},
        {"knob_small_bipolar.png", [] { return Knob(30, 121, true); }},
        {"meter_track.png", [] { return MeterBar(6, 120, false, kGreen); }},
        {"meter_peak.png", [] { return MeterBar(6, 120, true, kGreen); }},
        {"meter_hold_track.png", [] { return MeterBar(3, 120, false, kAmber); }},
        {"meter_hold.png", [] { return MeterBar(3, 120, true, kAmber); }},
        {"meter_master_track.png", [] { return MeterBar(10, 150, false, kGreen); }},
        {"meter_master_peak.png", [] { return MeterBar(10, 150, true, kGreen); }},
        {"meter_master_hold_track.png", [] { return MeterBar(4, 150, false, kAmber); }},
        {"meter_master_hold.png", [] { return MeterBar(4, 150, true, kAmber); }},
        {"button_bypass.png", [] { return TwoStateButton(22, 18, kAmber, PowerRing); }},
        {"button_mute.png", [] { return TwoStateButton(22, 18, kRed, [](double x, double y) { return LetterM(x, y, 8); }); }},
        {"button_solo.png",
         [] { return TwoStateButton(22, 18, kYellow, [](double x, double y) { return LetterS(x, y, 8); }); }},
        {"button_mute1.png", [] {
             return TwoStateButton(22, 18, kRed, [](double x, double y) { return Union(LetterM(x - 2.5, y, 8), Digit(x + 5.5, y + 1, 6, 1)); });
         }},
        {"button_mute2.png", [] {
             return TwoStateButton(22, 18, kRed, [](double x, double y) { return Union(LetterM(x - 2.5, y, 8), Digit(x + 5.5, y + 1, 6, 2)); });
         }},
        {"button_analysis.png", [] { return TwoStateButton(28, 20, kAccent, SpectrumIcon); }},
        // Exclusive solo, "S1": one band soloed at a time; the solo buttons' colour when on.
        {"button_exclusive_solo.png", [] {
             return TwoStateButton(28, 20, kYellow, [](double x, double y) { return Union(LetterS(x - 3, y, 9), Digit(x + 5, y + 1, 6, 1)); });
         }},
        {"button_ms.png", [] { return TwoStateButton(34, 20, kAccent, MSIcon); }},
        {"button_reset.png", [] { return OneStateButton(22, 18, false, kAccent, ResetIcon); }},
        {"button_reset_pushed.png", [] { return OneStateButton(22, 18, true, kAccent, ResetIcon); }},
        {"menu_field.png", [] { return MenuField(64, 18); }},
        {"menu_field_small.png", [] { return MenuField(50, 16); }},
        {"background.png", [] { return BackgroundTile(); }},
        {"logo.png", [] { return Logo(26); }},
    };
    const std::pair<const char*, std::function<CShape(double, double)>> actions[] = {
        {"action_menu", Hamburger},
        {"action_undo", [](double x, double y) { return CurvedArrow(x, y, false); }},
        {"action_redo", [](double x, double y) { return CurvedArrow(x, y, true); }}};
    const std::pair<const char*, EActionState> states[] = {
        {"", eRaised}, {"_hover", eHovered}, {"_pushed", ePressed}, {"_disabled", eDisabled}};
    for (const auto& action : actions)
    {
        for (const auto& state : states)
        {
            const auto icon = action.second;
            const EActionState which = state.second;
            images.push_back({std::string(action.first) + state.first + ".png",
                              [=] { return ActionButton(28, 20, which, icon); }});
        }
    }
    const char* const pieces[3][3] = {{"top_left", "left", "bottom_left"}, {"top", "center", "bottom"},
                                      {"top_right", "right", "bottom_right"}};
    for (int col = 0; col < 3; ++col)
    {
        for (int row = 0; row < 3; ++row)
        {
            images.push_back({std::string("panel_") + pieces[col][row] + ".png",
                              [=] { return PanelPiece(col, row, kPanel, kPanelEdge, Hex(0xFFFFFF, 0.06)); }});
            images.push_back({std::string("screen_") + pieces[col][row] + ".png",
                              [=] { return PanelPiece(col, row, kScreen, kScreenEdge, Hex(0x000000, 0.0)); }});
            // Laid over a panel whose controls do nothing now (a band beyond the band count).
            images.push_back({std::string("veil_") + pieces[col][row] + ".png",
                              [=] { return PanelPiece(col, row, Hex(0x0B0D10, 0.62), Hex(0x0B0D10, 0.62), Hex(0x000000, 0.0)); }});
        }
    }
    return images;
}

struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors by long jump: nothing with a destructor lives in this frame.
bool EncodeRows(std::FILE* file, int width, int height, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_compression_strategy(png, 0);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// 8-bit RGBA, maximum compression, adaptive filtering, no ancillary chunks. Written in place, not
// through the framework's whole-file writer: this is a build step whose only outputs are the
// build folder's images, which the build makes anew whenever a run of it fails.
bool WritePNG(const std::string& path, const CCanvas& canvas, std::string& error)
{
    std::vector<std::vector<unsigned char>> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < canvas.height; ++y)
        rows.push_back(canvas.Row(y));
    for (auto& row : rows)
        pointers.push_back(row.data());
    std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file || !EncodeRows(file.get(), canvas.width, canvas.height, pointers.data()) || std::fflush(file.get()) != 0 ||
        std::ferror(file.get()))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> ImageNames()
{
    std::vector<std::string> names;
    for (const CImage& image : Images())
        names.push_back(image.name);
    return names;
}

bool WriteAll(const std::string& folder, std::string& error)
{
    for (const CImage& image : Images())
    {
        if (!WritePNG(folder + "/" + image.name, image.draw(), error))
            return false;
    }
    return true;
}

} // namespace TesselSkinArt
