/*
 * Paints the bar in Draw by walking sample positions along its length, turning each into a value
 * through the viewer configuration, scaling that by the description's range and looking the result
 * up in the gradient. The colours land in a strip one pixel thick, which a single stretched draw
 * spreads over the area. Colour, orientation and configuration changes only request a repaint; the
 * next Draw rebuilds the strip from the current state.
 */
#include "Zelvo/DataModel/GUIWidgets/ColorScale.h"

#include "Zelvo/DataModel/GUIWidgets/ColorDisplays.h"
#include "Zelvo/DataModel/GUIWidgets/GraphSampling.h"
#include "Zelvo/Graphics/IDrawSurface.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;

CColorScaleGraphics::CColorScaleGraphics(Controls::CParamViewerConfig& config)
    : m_refreshCommand(this, &CColorScaleGraphics::OnConfigChanged),
      m_orientation(0),
      m_config(config),
      m_bitmap(C2DPoint(0, 0), 32)
{
    m_config.GetConfigChangedEvent().AddListener(&m_refreshCommand);
}

CColorScaleGraphics::~CColorScaleGraphics()
{
    // The configuration outlives this object and its event refers to a member here, so the
    // listener has to go before the members do.
    m_config.GetConfigChangedEvent().RemoveListener(&m_refreshCommand);
}

void CColorScaleGraphics::SetLowColor(const Graphics::CColor& color)
{
    m_gradient.SetLowColor(color);
    RedrawAll();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CColor& color)
{
    m_gradient.SetHighColor(color);
    RedrawAll();
}

void CColorScaleGraphics::SetOrientation(int orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    RedrawAll();
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DPoint size = GetSize();
    const bool vertical = m_orientation != 0;
    const int length = vertical ? size.y : size.x;
    const int count = ColorDisplays::SampleCount(m_config, length, 1.0f, GraphSampling::kMaxPerPixel, GraphSampling::kMaxCount);
    if (count <= 1 || size.x <= 0 || size.y <= 0)
        return;
    // The strip is a row, or a column when vertical; a bitmap of the other shape is replaced.
    if (!ColorDisplays::EnsureBitmap(m_bitmap, vertical ? C2DPoint(1, count) : C2DPoint(count, 1)))
        return;

    const Objects::IConstParamInfo& info = *m_config.GetParamInfo();
    const float min = info.GetMin();
    const float max = info.GetMax();
    // The reused bitmap can be larger than this strip, so the row stride comes from the bitmap,
    // not from count, and the stretch below reads only the first count samples.
    const int rowLength = m_bitmap.GetSize().x;
    for (int i = 0; i < count; ++i)
    {
        // Vertical strips run from the top, that is from the high end.
        const float along = static_cast<float>(double(i) / (count - 1));
        const float value = m_config.PositionToValue(vertical ? 1.0f - along : along);
        // With a range from -20 to 20 the value 10 gives 30 / 40 = 0.75. An empty range skips the
        // division, so a value equal to min gives 0, the low colour.
        const float normalized = max != min ? (value - min) / (max - min) : value - min;
        const Graphics::CColor color = m_gradient.GetColor(normalized);
        Graphics::CDIB32BGRIterator::Write(m_bitmap.GetPixels(), rowLength, vertical ? 0 : i, vertical ? i : 0,
                                            Graphics::CDIB32BGRIterator::FromColor(color));
    }
    surface.SaveState();
    surface.ClipToRectangle(C2DRectangle(0, 0, size.x, size.y));
    surface.DrawBitmapStretched(m_bitmap, vertical ? C2DRectangle(0, 0, 1, count) : C2DRectangle(0, 0, count, 1),
                                C2DRectangle(0, 0, size.x, size.y));
    surface.RestoreState();
}

// m_graphics keeps a reference to m_config, which is declared first and so is constructed before
// it and destroyed after it.
CGUIColorScaleViewer::CGUIColorScaleViewer(Objects::IConstParamInfo& info) : m_config(info), m_graphics(m_config)
{
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
