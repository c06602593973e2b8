/*
 * Writes the values of one axis as text labels along a horizontal or vertical ruler. Draw labels
 * either the given marks or the origin and the steps on both sides of it, and DrawLabel paints
 * each one at the place LabelCorner works out. A single value, text and drawer are reused for all
 * labels, so the value has to be set before the label's size is read or the text is drawn. Changes
 * to the axis configuration repaint the ruler. The two widgets at the end apply it to a parameter
 * description or to one axis of a curve.
 */
#include "Zelvo/DataModel/GUIWidgets/GUIRuler.h"

#include "Zelvo/DataModel/GUIWidgets/GraphSampling.h"
#include "Zelvo/Graphics/IDrawSurface.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DPoint;
using namespace GraphSampling;

namespace {

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so a label far outside stays on
// its own side of the ruler.
int Saturate(long long v)
{
    return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX));
}

} // namespace

// The label objects form a chain: the text reads m_labelValue and the drawer reads the text, so
// setting the value is enough to change what is drawn. Auto-size lets the drawer's size serve as
// the label's measure.
CGUIRulerGraphics::CGUIRulerGraphics(Controls::CParamViewerConfig& axis)
    : m_vertical(false),
      m_axis(axis),
      m_margin(0),
      m_textCentered(true),
      m_labelText(m_labelValue),
      m_labelDrawer(&m_labelText),
      m_configChangedCommand(this, &CGUIRulerGraphics::OnConfigChanged)
{
    m_labelDrawer.SetTransparent(true);
    m_labelDrawer.SetAutoSize(true);
    m_axis.GetConfigChangedEvent().AddListener(&m_configChangedCommand);
}

CGUIRulerGraphics::~CGUIRulerGraphics()
{
    // The axis is only borrowed, so it must not keep a pointer to this object's command.
    m_axis.GetConfigChangedEvent().RemoveListener(&m_configChangedCommand);
}

template <class T>
void CGUIRulerGraphics::Change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    RedrawAll();
}

void CGUIRulerGraphics::SetVertical(bool vertical) { Change(m_vertical, vertical); }
void CGUIRulerGraphics::SetMargin(int margin) { Change(m_margin, margin); }
void CGUIRulerGraphics::SetTextCentered(bool centered) { Change(m_textCentered, centered); }

void CGUIRulerGraphics::SetColor(const Graphics::CColor& color)
{
    // The drawer holds the only copy of the colour, so the comparison is made against it and not
    // through Change.
    if (color == m_labelDrawer.GetColor())
        return;
    m_labelDrawer.SetColor(color);
    RedrawAll();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
    m_labelDrawer.SetFont(font);
    RedrawAll();
}

void CGUIRulerGraphics::FitHeightToLabel()
{
    // Measures first, so that the height belongs to the current font and text. The width is kept,
    // and a label without height leaves the ruler as it is.
    m_labelDrawer.UpdateAutoSize();
    const int labelHeight = m_labelDrawer.GetSize().y;
    if (labelHeight != 0)
        SetSize(C2DPoint(GetSize().x, labelHeight));
}

// Expects the drawer to hold the label already, since its size enters the result. All labels of a
// vertical ruler are centred by the height of the first one, so their spacing does not vary with
// single labels.
C2DPoint CGUIRulerGraphics::LabelCorner(float position, int firstLabelHeight) const
{
    const C2DPoint size = GetSize();
    const C2DPoint label = m_labelDrawer.GetSize();
    Guard(position);
    const long long margin = m_margin;
    if (!m_vertical)
    {
        // The margin is taken off both ends: width 201 and margin 10 leave a span of 180, so
        // position 0.5 lies at 90 + 10 = 100, and a centred label 30 wide starts at 85.
        const double span = double(size.x - 1) - 2.0 * margin;
        const long long x = Pix(position * span) + margin - (m_textCentered ? label.x / 2 : 0);
        return C2DPoint(Saturate(x), 0);
    }
    // The base is h - m, not h - 1 - m: the minimum's label starts just below the last row.
    const double span = double(size.y - 1) - 2.0 * margin;
    const long long y = (size.y - margin) - Pix(position * span) - (m_textCentered ? firstLabelHeight / 2 : 0);
    // Vertical labels are right-aligned, whatever their width.
    return C2DPoint((size.x - 1) - label.x, Saturate(y));
}

void CGUIRulerGraphics::SetMarks(std::vector<float> marks)
{
    Change(m_marks, marks);
}

void CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& surface, float position, float value, int firstLabelHeight)
{
    // Comes before LabelCorner, which needs the size of this very label.
    m_labelValue.SetValue(value);
    const C2DPoint corner = LabelCorner(position, firstLabelHeight);
    surface.SaveState();
    // The drawer paints at its own origin, so the surface is moved to the corner; restoring the
    // state keeps the shift from reaching the next label.
    surface.Translate(corner);
    m_labelDrawer.Draw(surface, nullptr);
    surface.RestoreState();
}

void CGUIRulerGraphics::DrawMarks(Graphics::IDrawSurface& surface)
{
    const C2DPoint size = GetSize();
    const int length = m_vertical ? size.y : size.x;
    // Also keeps the division by length - 1 below from dividing by zero.
    if (length <= 1)
        return;
    m_labelValue.GetParamInfo().CopyFrom(*m_axis.GetParamInfo());
    // Beyond the ends by half a label at most, as the steps are.
    int firstLabelHeight = -1;
    for (const float value : m_marks)
    {
        const float position = m_axis.ValueToPosition(false, value);
        if (!std::isfinite(position))
            continue;
        // The label must be measured before it is known whether it reaches into the ruler.
        m_labelValue.SetValue(value);
        m_labelText.Update();
        const C2DPoint label = m_labelDrawer.GetSize();
        // Taken from the first mark with a finite position, even if that mark is then skipped as
        // too far out.
        if (firstLabelHeight < 0)
            firstLabelHeight = label.y;
        // Half the label's extent expressed as a position: 20 pixels on a length of 101 give 10 /
        // 100 = 0.1, so marks from -0.1 to 1.1 are drawn.
        const double half = double(m_vertical ? label.y : label.x) / 2.0 / double(length - 1);
        if (position < -half || position > 1.0 + half)
            continue;
        DrawLabel(surface, position, value, firstLabelHeight);
    }
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DPoint size = GetSize();
    surface.SetTransparentBackground(true);
    if (!m_marks.empty())
    {
        DrawMarks(surface);
        return;
    }
    // Without a position count the width is the count, for a vertical ruler as well. Labels
    // denser than one per pixel could not be read: the count is capped there.
    const float visible = m_axis.GetVisiblePositionCount();
    const double count =
        LimitCount(visible < 0.0f ? double(size.x) : double(visible), m_vertical ? size.y : size.x, 1);
    // Written as a negation so that a NaN count is turned away too. Beyond this point the step is
    // finite and positive: a count of 5 gives 0.25.
    if (!(count > 1.0))
        return;
    const double step = 1.0 / (count - 1.0);

    // The labels show the axis parameter's name, unit, range, type and formatter.
    m_labelValue.GetParamInfo().CopyFrom(*m_axis.GetParamInfo());
    const float origin = m_axis.GetDefaultPosition(false);
    // Every other label is placed relative to the origin, so without a finite one there is nothing
    // to draw.
    if (!std::isfinite(origin))
        return;
    // Sets the origin's value only to measure it; the resulting height is then used for all labels
    // below.
    m_labelValue.SetValue(m_axis.PositionToValue(origin));
    // The value may be the same while the description changed.
    m_labelText.Update();
    const int firstLabelHeight = m_labelDrawer.GetSize().y;
    DrawLabel(surface, origin, m_axis.PositionToValue(origin), firstLabelHeight);

    // Up to half a step beyond either end; labels more than the whole range away from it are
    // skipped, and no walk takes more than the count's steps.
    const int maxSteps = static_cast<int>(count) + 8;
    const double forwardFirst = std::max(1.0, std::floor((-1.0 - origin) / step));
    for (int i = 0; i < maxSteps; ++i)
    {
        const double p = origin + (forwardFirst + i) * step;
        // The half step keeps a label at 1 in spite of rounding: from origin 0.5 with step 0.25,
        // 0.75 and 1.0 are drawn and 1.25 ends the walk.
        if (!(p <= 1.0 + step / 2.0))
            break;
        DrawLabel(surface, static_cast<float>(p), m_axis.PositionToValue(static_cast<float>(p)), firstLabelHeight);
    }
    const double backwardFirst = std::max(1.0, std::floor((origin - 2.0) / step));
    for (int i = 0; i < maxSteps; ++i)
    {
        const double p = origin - (backwardFirst + i) * step;
        // The mirror of the forward test: with step 0.25 the walk ends below -0.125.
        if (!(p >= -step / 2.0))
            break;
        DrawLabel(surface, static_cast<float>(p), m_axis.PositionToValue(static_cast<float>(p)), firstLabelHeight);
    }
}

CGUIRuler::CGUIRuler(Objects::IConstParamInfo& info) : m_config(info), m_graphics(m_config)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler()
{
    // Runs while the graphics member still exists, as members are destroyed after the body.
    DisconnectGraphics();
}

CGUICurveRuler::CGUICurveRuler(Controls::TIConstCaptureCurve& curve, bool yAxis)
    : m_viewModel(curve), m_graphics(yAxis ? m_viewModel.GetYConfig() : m_viewModel.GetXConfig())
{
    // Has to agree with the configuration chosen above: the y axis of the curve goes with a
    // vertical ruler.
    m_graphics.SetVertical(yAxis);
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUICurveRuler::~CGUICurveRuler()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
