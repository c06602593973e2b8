/*
 * Draws three kinds of 3D object with immediate-mode OpenGL: a surface mesh coloured by height, a
 * reference grid, and a curve in space with a translucent curtain. Each object listens to its
 * viewers or axis configurations through the inherited child-changed command, and the setters
 * report their own changes the same way. Draw reads the data afresh on each call, so a current
 * OpenGL context is needed there. Ranges that are not finite end a Draw before it issues any
 * OpenGL call, while single bad samples only leave gaps.
 */
#include "Zelvo/DataModel/GUIWidgets/OpenGL/3DObjects.h"

#include "Zelvo/DataModel/GUIWidgets/GraphSampling.h"

#include <OpenGL/gl.h>

#include <algorithm>
#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using GraphSampling::Guard;
using GraphSampling::GuardOrigin;

namespace {

// The resolution of a surface axis: its steps and the step in positions; false when the axis has
// a single position.
bool SurfaceResolution(const Controls::CParamViewerConfig& axis, int maxSteps, int& steps, double& step)
{
    // A negative count gets a fixed 127 steps. Otherwise N positions make N - 1 steps, and 0 or 1
    // position leaves nothing to span, which also keeps the division below away from zero.
    const int count = axis.GetPositionCount();
    if (count < 0)
        steps = 127;
    else if (count <= 1)
        return false;
    else
        steps = count - 1;
    step = 1.0 / steps;
    // The visible count, when above 1, sets the spacing but not the number of steps: 11 positions
    // with 6 visible give 10 steps of 0.2, a mesh 2.0 long.
    const float visible = axis.GetVisiblePositionCount();
    if (visible > 1.0f)
        step = 1.0 / (double(visible) - 1.0);
    // Fewer, longer steps over the same span.
    if (steps > maxSteps)
    {
        // The step must be stretched before steps is overwritten. With a limit of 500, 1000 steps
        // of 0.001 become 500 of 0.002, and the span stays 1.
        step = step * steps / maxSteps;
        steps = maxSteps;
    }
    return std::isfinite(step);
}

float ToComponent(unsigned char byte)
{
    return byte / 255.0f;
}

} // namespace

C3DColorSurface::C3DColorSurface(Controls::TIConstCaptureSurface& surface)
    : m_viewer(surface), m_highColor(255, 255, 255), m_drawStyle(eSolid)
{
    // The gradient keeps its own copy of both colours. It is seeded here because the setters
    // return early on an unchanged colour, so setting the initial colour again would never reach
    // it.
    m_gradient.SetLowColor(m_lowColor);
    m_gradient.SetHighColor(m_highColor);
    m_viewer.GetChangedEvent().AddListener(&GetChildChangedCommand());
}

C3DColorSurface::~C3DColorSurface()
{
    // The listener comes off while the viewer and this object's command both still exist.
    m_viewer.GetChangedEvent().RemoveListener(&GetChildChangedCommand());
}

void C3DColorSurface::SetDrawStyle(int style)
{
    if (style == m_drawStyle)
        return;
    m_drawStyle = style;
    OnChildChanged();
}

void C3DColorSurface::SetLowColor(const Graphics::CColor& color)
{
    if (color == m_lowColor)
        return;
    m_lowColor = color;
    m_gradient.SetLowColor(color);
    OnChildChanged();
}

void C3DColorSurface::SetHighColor(const Graphics::CColor& color)
{
    if (color == m_highColor)
        return;
    m_highColor = color;
    m_gradient.SetHighColor(color);
    OnChildChanged();
}

C3DColorSurface::CSample C3DColorSurface::Sample(float x, float y) const
{
    CSample sample;
    sample.z = m_viewer.GetSurfacePosition(false, x, y);
    // Draw tests this flag on all four corners of a cell, so the colour of an invalid sample is
    // never emitted.
    sample.valid = Guard(sample.z);
    // Drawn at its position, coloured with the value clamped to the z range.
    m_gradient.GetColorF(sample.z, sample.rgb);
    return sample;
}

void C3DColorSurface::Emit(float x, float y, const CSample& sample) const
{
    // OpenGL attaches the current colour to a vertex when glVertex is called, so the colour has to
    // come first.
    glColor4f(sample.rgb[0], sample.rgb[1], sample.rgb[2], GetOpacity());
    glVertex3f(x, y, sample.z);
}

void C3DColorSurface::Draw()
{
    // Builds the mesh column by column along x, one quad per cell. Both axes must yield a
    // resolution and a finite start, otherwise nothing is drawn.
    int xSteps, ySteps;
    double xStep, yStep;
    if (!SurfaceResolution(m_viewer.GetXConfig(), kMaxSteps, xSteps, xStep) ||
        !SurfaceResolution(m_viewer.GetYConfig(), kMaxSteps, ySteps, yStep))
        return;
    const float x0 = m_viewer.GetXConfig().GetMinPosition(false);
    const float y0 = m_viewer.GetYConfig().GetMinPosition(false);
    if (!std::isfinite(x0) || !std::isfinite(y0))
        return;
    // Vertex coordinates, in the guard band.
    auto xAt = [&](int i) { return GuardOrigin(static_cast<float>(x0 + i * xStep)); };
    auto yAt = [&](int j) { return GuardOrigin(static_cast<float>(y0 + j * yStep)); };

    // OpenGL does not accept a polygon mode change between glBegin and glEnd, so the style is set
    // first.
    glPolygonMode(GL_FRONT_AND_BACK, m_drawStyle == ePoints ? GL_POINT : m_drawStyle == eWireframe ? GL_LINE : GL_FILL);
    glBegin(GL_QUADS);
    // Each value is sampled once: the row carries the previous column into the next one.
    m_row.resize(static_cast<size_t>(ySteps) + 1);
    // Fills the row with column 0. From here on, m_row holds the samples of column i whenever the
    // outer loop starts step i.
    for (int j = 0; j <= ySteps; ++j)
        m_row[j] = Sample(xAt(0), yAt(j));
    for (int i = 0; i < xSteps; ++i)
    {
        const float x = xAt(i);
        const float x1 = xAt(i + 1);
        // The old entry has to be saved in left before the next column's sample replaces it in
        // m_row[0].
        CSample left = m_row[0];
        CSample right = Sample(x1, yAt(0));
        m_row[0] = right;
        for (int j = 0; j < ySteps; ++j)
        {
            const float y = yAt(j);
            const float y1 = yAt(j + 1);
            const CSample top = Sample(x1, y1);
            // At cell j, the entries up to m_row[j] already belong to column i + 1, while m_row[j
            // + 1] is still from column i. It must be read here, before top overwrites it below. A
            // mesh of 2 x 2 cells thus takes 9 samples instead of 16.
            const CSample topLeft = m_row[j + 1];
            if (left.valid && right.valid && top.valid && topLeft.valid)
            {
                // The corners go round the edge of the cell; in another order the quad would cross
                // itself.
                Emit(x, y, left);
                Emit(x1, y, right);
                Emit(x1, y1, top);
                Emit(x, y1, topLeft);
            }
            m_row[j + 1] = top;
            // The upper edge of this cell is the lower edge of the next one.
            left = topLeft;
            right = top;
        }
    }
    glEnd();
}

C3DGrid::C3DGrid(Objects::IConstParamInfo& xInfo, Objects::IConstParamInfo& yInfo, Objects::IConstParamInfo& zInfo)
    : m_x(xInfo), m_y(yInfo), m_z(zInfo), m_color(225, 225, 225)
{
    // A change to any of the three axis configurations reports the grid as changed.
    for (Controls::CParamViewerConfig* axis : {&m_x, &m_y, &m_z})
        axis->GetConfigChangedEvent().AddListener(&GetChildChangedCommand());
}

C3DGrid::~C3DGrid()
{
    for (Controls::CParamViewerConfig* axis : {&m_x, &m_y, &m_z})
        axis->GetConfigChangedEvent().RemoveListener(&GetChildChangedCommand());
}

namespace {

// The lines of one grid axis: its start, end and origin positions and its step.
struct CGridAxis
{
    float start, end, origin;
    double step;

    // False when the axis has a single position or a position that is not finite.
    bool Read(const Controls::CParamViewerConfig& axis)
    {
        int count = axis.GetPositionCount();
        if (count < 0)
            count = 11;
        if (count <= 1)
            return false;
        const float visible = axis.GetVisiblePositionCount();
        step = visible > 1.0f ? 1.0 / (double(visible) - 1.0) : 1.0 / (count - 1);
        start = axis.GetMinPosition(false);
        end = axis.GetMaxPosition(false);
        origin = axis.GetDefaultPosition(false);
        // A step of 0, which an infinite visible count would give, is refused because Walk would
        // then repeat one position up to its line limit.
        return std::isfinite(start) && std::isfinite(end) && std::isfinite(origin) && std::isfinite(step) && step > 0.0;
    }

    // Calls line (position) at the origin and every step from it up to a quarter step beyond the
    // end, then every step below it down to a quarter step beyond the start. An origin outside
    // the range starts from the first step inside it.
    template <class F>
    void Walk(F line) const
    {
        // The quarter step of slack keeps the last line despite rounding: with end 1 and step 0.1
        // the limit is 1.025, so a line computed a hair above 1 is drawn and the one at 1.1 is
        // not.
        const double stop = end + step / 4.0;
        const double first = origin < start ? std::floor((start - origin) / step) : 0.0;
        for (int i = 0; i < C3DGrid::kMaxLines; ++i)
        {
            const double p = origin + (first + i) * step;
            if (!(p < stop))
                break;
            line(GuardOrigin(static_cast<float>(p)));
        }
        // The downward walk normally begins one step below the origin, so the origin line is not
        // drawn twice. With range 0 to 1, origin 0.5 and step 0.25, the first loop draws 0.5, 0.75
        // and 1, this one 0.25 and 0.
        const double bottom = start - step / 4.0;
        const double below = origin > end ? std::max(1.0, std::floor((origin - end) / step)) : 1.0;
        for (int i = 0; i < C3DGrid::kMaxLines; ++i)
        {
            const double p = origin - (below + i) * step;
            if (!(p > bottom))
                break;
            line(GuardOrigin(static_cast<float>(p)));
        }
    }
};

} // namespace

void C3DGrid::Draw()
{
    CGridAxis x, y, z;
    if (!x.Read(m_x) || !y.Read(m_y) || !z.Read(m_z))
        return;
    const float sx = GuardOrigin(x.start), ex = GuardOrigin(x.end), ox = GuardOrigin(x.origin);
    const float sy = GuardOrigin(y.start), ey = GuardOrigin(y.end), oy = GuardOrigin(y.origin);
    const float sz = GuardOrigin(z.start), ez = GuardOrigin(z.end), oz = GuardOrigin(z.origin);
    auto segment = [](float x0, float y0, float z0, float x1, float y1, float z1) {
        glVertex3f(x0, y0, z0);
        glVertex3f(x1, y1, z1);
    };

    glColor4f(ToComponent(m_color.r), ToComponent(m_color.g), ToComponent(m_color.b), GetOpacity());
    glBegin(GL_LINES);
    // Each position on an axis gives two segments, one in each of the two coordinate planes
    // through the origin that contain that axis. Together the three walks rule all three planes.
    x.Walk([&](float v) {
        segment(v, sy, oz, v, ey, oz);
        segment(v, oy, sz, v, oy, ez);
    });
    y.Walk([&](float v) {
        segment(sx, v, oz, ex, v, oz);
        segment(ox, v, sz, ox, v, ez);
    });
    z.Walk([&](float v) {
        segment(ox, sy, v, ox, ey, v);
        segment(sx, oy, v, ex, oy, v);
    });
    glEnd();
}

C3DXYZCurves::C3DXYZCurves(Controls::TIConstCaptureCurve& xCurve, Controls::TIConstCaptureCurve& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve), m_positionsCount(1024)
{
    m_xViewer.GetChangedEvent().AddListener(&GetChildChangedCommand());
    m_yViewer.GetChangedEvent().AddListener(&GetChildChangedCommand());
}

C3DXYZCurves::~C3DXYZCurves()
{
    m_xViewer.GetChangedEvent().RemoveListener(&GetChildChangedCommand());
    m_yViewer.GetChangedEvent().RemoveListener(&GetChildChangedCommand());
}

void C3DXYZCurves::SetPositionsCount(int count)
{
    if (count == m_positionsCount)
        return;
    // The count is stored as given; Draw caps it at kMaxPoints and draws nothing for 1 or less.
    m_positionsCount = count;
    OnChildChanged();
}

void C3DXYZCurves::SetColor(const Graphics::CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    OnChildChanged();
}

void C3DXYZCurves::Draw()
{
    const int count = std::min(m_positionsCount, kMaxPoints);
    if (count <= 1)
        return;
    const float xs = m_xViewer.GetXConfig().GetMinPosition(false), xe = m_xViewer.GetXConfig().GetMaxPosition(false);
    const float ys = m_yViewer.GetXConfig().GetMinPosition(false), ye = m_yViewer.GetXConfig().GetMaxPosition(false);
    if (!std::isfinite(xs) || !std::isfinite(xe) || !std::isfinite(ys) || !std::isfinite(ye))
        return;
    m_points.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        // Both curves are read at the same fraction of their own input ranges, and z is the mean
        // of the two inputs. With ranges 0 to 1 and 0 to 0.5 and 5 points, k = 2 gives s = 0.5, t
        // = 0.25 and z = 0.375.
        const double fraction = double(k) / (count - 1);
        const float s = static_cast<float>(xs + (double(xe) - xs) * fraction);
        const float t = static_cast<float>(ys + (double(ye) - ys) * fraction);
        CPoint& p = m_points[k];
        p.x = m_xViewer.GetCurvePosition(false, s);
        p.y = m_yViewer.GetCurvePosition(false, t);
        p.z = GuardOrigin((s + t) / 2.0f);
        p.valid = Guard(p.x) && Guard(p.y);
    }
    const float r = ToComponent(m_color.r), g = ToComponent(m_color.g), b = ToComponent(m_color.b);

    // The polyline as separate segments, leaving out those with a point that is not finite.
    glBegin(GL_LINES);
    glColor4f(r, g, b, GetOpacity());
    // A segment needs both of its ends, so one invalid point inside the curve removes two
    // segments.
    for (int k = 1; k < count; ++k)
        if (m_points[k - 1].valid && m_points[k].valid)
        {
            glVertex3f(m_points[k - 1].x, m_points[k - 1].y, m_points[k - 1].z);
            glVertex3f(m_points[k].x, m_points[k].y, m_points[k].z);
        }
    glEnd();

    // The curtain: a quad from each segment down to the origin axis.
    const float ox = GuardOrigin(m_xViewer.GetYConfig().GetDefaultPosition(false));
    const float oy = GuardOrigin(m_yViewer.GetYConfig().GetDefaultPosition(false));
    glBegin(GL_QUADS);
    // Half the object's opacity, so the curtain is fainter than the line above it.
    glColor4f(r, g, b, 0.5f * GetOpacity());
    for (int k = 1; k < count; ++k)
        if (m_points[k - 1].valid && m_points[k].valid)
        {
            // From the axis out to the curve, along the segment, and back to the axis at the
            // second point's z, so the quad does not cross itself.
            glVertex3f(ox, oy, m_points[k - 1].z);
            glVertex3f(m_points[k - 1].x, m_points[k - 1].y, m_points[k - 1].z);
            glVertex3f(m_points[k].x, m_points[k].y, m_points[k].z);
            glVertex3f(ox, oy, m_points[k].z);
        }
    glEnd();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
