/*
 * Paints a surface of two inputs as a colour map, each sampled height turned into a colour between
 * a low and a high one. The drawer samples the viewer into a bitmap on every draw and stretches
 * that bitmap over its own size, so the sample grid need not match the pixels. It listens to the
 * viewer for zoom and content changes and to its own size event. The widget owns both the viewer
 * and the drawer that refers to it, and takes no mouse input.
 */
#include "Zelvo/DataModel/GUIWidgets/SurfaceColorMap.h"

#include "Zelvo/DataModel/GUIWidgets/ColorDisplays.h"
#include "Zelvo/Graphics/IDrawSurface.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::CDIB32BGRIterator;

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::CSurfaceViewer& viewer)
    : m_viewer(viewer),
      m_highColor(255, 255, 255),
      m_sampleRate(1.0f),
      m_antiAlias(false),
      m_bitmap(C2DPoint(0, 0), 32),
      m_extraPixelsCommand(this, &CGUISurfaceColorMapDrawer::OnExtraPixelsMayChange),
      m_refreshCommand(this, &CGUISurfaceColorMapDrawer::OnSurfaceChanged)
{
    GetSizeChangedEvent().AddListener(&m_extraPixelsCommand);
    m_viewer.GetZoomChangedEvent().AddListener(&m_extraPixelsCommand);
    m_viewer.GetChangedEvent().AddListener(&m_refreshCommand);
    // The gradient gets the starting colours directly, since the setters return early for a colour
    // that is already stored.
    m_gradient.SetHighColor(m_highColor);
    m_gradient.SetLowColor(m_lowColor);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer()
{
    // The size event belongs to the base part, which is destroyed after the commands, so it must
    // not keep a pointer to one.
    GetSizeChangedEvent().RemoveListener(&m_extraPixelsCommand);
    m_viewer.GetZoomChangedEvent().RemoveListener(&m_extraPixelsCommand);
    m_viewer.GetChangedEvent().RemoveListener(&m_refreshCommand);
}

void CGUISurfaceColorMapDrawer::SetLowColor(const Graphics::CColor& color)
{
    if (color == m_lowColor)
        return;
    m_lowColor = color;
    m_gradient.SetLowColor(color);
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Graphics::CColor& color)
{
    if (color == m_highColor)
        return;
    m_highColor = color;
    m_gradient.SetHighColor(color);
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels() const
{
    // The pixels that zooming adds beyond the visible width: 200 pixels at a zoom of 1.5 give 100,
    // and a zoom of 1 gives 0.
    return static_cast<float>(GetSize().x) * (m_viewer.GetXConfig().GetZoom() - 1.0f);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels() const
{
    return static_cast<float>(GetSize().y) * (m_viewer.GetYConfig().GetZoom() - 1.0f);
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DPoint size = GetSize();
    const int columns =
        ColorDisplays::SampleCount(m_viewer.GetXConfig(), size.x, m_sampleRate, kMaxSamplesPerPixel, kMaxSamples);
    const int rows =
        ColorDisplays::SampleCount(m_viewer.GetYConfig(), size.y, m_sampleRate, kMaxSamplesPerPixel, kMaxSamples);
    // At least two samples per axis are needed, because the loops divide by columns - 1 and rows -
    // 1.
    if (columns <= 1 || rows <= 1 || size.x <= 0 || size.y <= 0)
        return;
    if (!ColorDisplays::EnsureBitmap(m_bitmap, C2DPoint(columns, rows)))
        return;

    unsigned char* pixels = m_bitmap.GetPixels();
    // The row length comes from the bitmap itself, so the writes stay right even if it is wider
    // than the sample grid.
    const int rowLength = m_bitmap.GetSize().x;
    for (int i = 0; i < columns; ++i)
    {
        // Both ends are included: 3 columns sample 0, 0.5 and 1.
        const float px = static_cast<float>(double(i) / (columns - 1));
        for (int j = 0; j < rows; ++j)
        {
            const float py = static_cast<float>(double(j) / (rows - 1));
            // Clamped to [0, 1], a NaN to 0.
            const float z = m_viewer.GetSurfacePosition(true, px, py);
            // Row 0 is the top of the image: y grows upwards.
            CDIB32BGRIterator::Write(pixels, rowLength, i, rows - 1 - j,
                                     CDIB32BGRIterator::FromColor(m_gradient.GetColor(z)));
        }
    }
    // Only the sampled part is the source, and it is stretched over the whole widget whatever the
    // sample rate.
    surface.DrawBitmapStretched(m_bitmap, C2DRectangle(0, 0, columns, rows), C2DRectangle(0, 0, size.x, size.y));
}

CGUISurfaceColorMap::CGUISurfaceColorMap(Controls::TIConstCaptureSurface& surface) : m_viewer(surface), m_drawer(m_viewer)
{
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
    // Runs before the members go, so the drawer is still alive while it is disconnected.
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
