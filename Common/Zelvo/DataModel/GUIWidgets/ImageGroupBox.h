#pragma once

// The skin's decorative frame of any size, drawn from nine images: four corners at their natural
// size, four edges and a centre tiled between them. The layout of the pieces is computed by
// SetSize only; a piece image set later is drawn where the last SetSize put that piece. It binds
// to no model object and is not mouse sensitive unless the skin makes it so. GUI thread only.

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/GraphicsBase.h"
#include "Zelvo/Graphics/ImageGraphics.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Piece indexes, which are also the drawing order.
    enum EPiece
    {
        eTopLeft = 0,
        eTopRight,
        eBottomLeft,
        eBottomRight,
        eTop,
        eLeft,
        eRight,
        eBottom,
        eCenter,
        kPieceCount
    };

    CImageGroupBoxGraphics();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // Transparent when a piece with an image is, or when the pieces leave gaps (HasGaps).
    bool IsTransparent() override;
    // Lays the pieces out again, also when the size did not change.
    void SetSize(const Core::C2DPoint& size) override;

    // Out-of-range indexes are ignored. Both repaint the whole box.
    void SetPieceImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
    void SetPieceAlphaImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha);

    Core::C2DRectangle GetPieceRectangle(int index) const
    {
        return Core::C2DRectangle(m_positions[index], m_sizes[index]);
    }
    bool HasGaps() const;

private:
    bool IsEmptyPiece(int index) const;

    Graphics::CImageGraphics m_pieces[kPieceCount];
    Core::C2DPoint m_positions[kPieceCount];
    Core::C2DPoint m_sizes[kPieceCount];
};

class CGUIImageGroupBox : public GUI::CLightWidget
{
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    CImageGroupBoxGraphics& GetBoxGraphics() { return m_graphics; }
    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    CImageGroupBoxGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
