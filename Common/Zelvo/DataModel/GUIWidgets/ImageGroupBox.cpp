/*
 * Composes a resizable frame from nine images. SetSize reads the natural size of each image and
 * turns it into one rectangle per piece; Draw and HitTest then walk those stored rectangles and
 * hand each piece coordinates relative to its own corner. Transparency is judged from the images
 * alone, by the transparency of each one present and by which are absent. The widget at the end
 * only hosts these graphics.
 */
#include "Zelvo/DataModel/GUIWidgets/ImageGroupBox.h"

#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Region.h"

#include <algorithm>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
    // Corners are left out: they keep their natural size, so there is nothing to tile.
    for (int piece : {eTop, eBottom, eLeft, eRight, eCenter})
        m_pieces[piece].SetDrawMode(Graphics::CImageGraphics::eTiled);
}

void CImageGroupBoxGraphics::SetPieceImage(int index, const Graphics::ISharedImage* image,
                                           const Graphics::ISharedBitmap* mask)
{
    if (index < 0 || index >= kPieceCount)
        return;
    m_pieces[index].SetImage(image, mask);
    RedrawAll();
}

void CImageGroupBoxGraphics::SetPieceAlphaImage(int index, const Graphics::ISharedImage* image,
                                                const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    if (index < 0 || index >= kPieceCount)
        return;
    m_pieces[index].SetImage(image, mask, alpha);
    RedrawAll();
}

// Edges take what the corners leave: in a box 100 wide with top corners 10 and 12 wide, the top
// edge starts at x = 10 and is 78 wide, and the right corner starts at 88. In a box 20 wide the
// edge would get -2, which is held at 0, and the corners overlap.
void CImageGroupBoxGraphics::SetSize(const Core::C2DPoint& size)
{
    C2DGraphicsBase::SetSize(size);
    Core::C2DPoint natural[kPieceCount];
    for (int i = 0; i < kPieceCount; ++i)
    {
        natural[i] = m_pieces[i].GetImageSize();
        m_pieces[i].SetSize(natural[i]);
    }
    const int W = GetSize().x;
    const int H = GetSize().y;
    auto at = [this](int piece, int x, int y, int width, int height) {
        m_positions[piece] = Core::C2DPoint(x, y);
        m_sizes[piece] = Core::C2DPoint(width, height);
    };
    const auto& n = natural;
    at(eTopLeft, 0, 0, n[eTopLeft].x, n[eTopLeft].y);
    at(eTopRight, W - n[eTopRight].x, 0, n[eTopRight].x, n[eTopRight].y);
    at(eBottomLeft, 0, H - n[eBottomLeft].y, n[eBottomLeft].x, n[eBottomLeft].y);
    at(eBottomRight, W - n[eBottomRight].x, H - n[eBottomRight].y, n[eBottomRight].x, n[eBottomRight].y);
    at(eTop, n[eTopLeft].x, 0, std::max(0, W - n[eTopLeft].x - n[eTopRight].x), n[eTop].y);
    at(eLeft, 0, n[eTopLeft].y, n[eLeft].x, std::max(0, H - n[eTopLeft].y - n[eBottomLeft].y));
    at(eRight, W - n[eRight].x, n[eTopRight].y, n[eRight].x, std::max(0, H - n[eTopRight].y - n[eBottomRight].y));
    at(eBottom, n[eBottomLeft].x, H - n[eBottom].y, std::max(0, W - n[eBottomLeft].x - n[eBottomRight].x),
       n[eBottom].y);
    // The centre is bounded by the edges, not the corners. Where an edge is thinner than its
    // corners, the centre reaches over part of them and, being drawn last, covers it.
    at(eCenter, n[eLeft].x, n[eTop].y, std::max(0, W - n[eLeft].x - n[eRight].x),
       std::max(0, H - n[eTop].y - n[eBottom].y));
    // A tiled piece fills its rectangle, so it is as big as that.
    for (int piece : {eTop, eBottom, eLeft, eRight, eCenter})
        m_pieces[piece].SetSize(m_sizes[piece]);
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    const Core::C2DRectangle area = Graphics::GetDrawArea(clip, GetSize());
    for (int i = 0; i < kPieceCount; ++i)
    {
        // Pieces outside the area to repaint are skipped. A piece at (88, 0) of 12 x 10 and an
        // area at (90, 0) of 30 x 20 share (90, 0) of 10 x 10, which becomes (2, 0) in the piece's
        // own coordinates.
        Core::C2DRectangle part = area.Intersection(GetPieceRectangle(i));
        if (part.width <= 0 || part.height <= 0)
            continue;
        part.x -= m_positions[i].x;
        part.y -= m_positions[i].y;
        const Graphics::CSimple2DRegion pieceClip(part);
        surface.Translate(m_positions[i]);
        m_pieces[i].Draw(surface, &pieceClip);
        // Undoes the shift exactly, because the next piece's position is again relative to the
        // box.
        surface.Translate(Core::C2DPoint(-m_positions[i].x, -m_positions[i].y));
    }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point)
{
    for (int i = 0; i < kPieceCount; ++i)
    {
        const Core::C2DRectangle r = GetPieceRectangle(i);
        // The right and bottom bounds are exclusive, so a point on the border between two
        // adjoining pieces belongs to one of them. A miss in one piece does not end the search, as
        // pieces can overlap.
        if (point.x >= r.x && point.x < r.GetRight() && point.y >= r.y && point.y < r.GetBottom() &&
            m_pieces[i].HitTest(Core::C2DPoint(point.x - r.x, point.y - r.y)))
            return true;
    }
    return false;
}

bool CImageGroupBoxGraphics::IsEmptyPiece(int index) const
{
    // A piece counts as empty by its image's size, not by its laid-out size, so the answer does
    // not depend on SetSize.
    const Core::C2DPoint size = m_pieces[index].GetImageSize();
    return size.x == 0 || size.y == 0;
}

bool CImageGroupBoxGraphics::IsTransparent()
{
    // A piece without image calls itself transparent; whether its absence leaves a hole is the
    // gap test's question.
    for (int i = 0; i < kPieceCount; ++i)
        if (!IsEmptyPiece(i) && m_pieces[i].IsTransparent())
            return true;
    return HasGaps();
}

bool CImageGroupBoxGraphics::HasGaps() const
{
    int empty = 0;
    for (int i = 0; i < kPieceCount; ++i)
        empty += IsEmptyPiece(i) ? 1 : 0;
    if (empty == kPieceCount)
        return true;
    // With no edge images the centre's offsets are all 0, so SetSize gives it the whole box.
    if (empty == kPieceCount - 1 && !IsEmptyPiece(eCenter))
        return false; // the tiled centre alone covers the box
    static const int lines[6][3] = {{eTopLeft, eTop, eTopRight},          {eLeft, eCenter, eRight},
                                    {eBottomLeft, eBottom, eBottomRight}, {eTopLeft, eLeft, eBottomLeft},
                                    {eTop, eCenter, eBottom},             {eTopRight, eRight, eBottomRight}};
    for (const auto& line : lines)
    {
        const int emptyInLine = (IsEmptyPiece(line[0]) ? 1 : 0) + (IsEmptyPiece(line[1]) ? 1 : 0) +
                                (IsEmptyPiece(line[2]) ? 1 : 0);
        // A row or column that mixes images and empty pieces counts as a gap. With only the
        // top-left image absent, the top row has one empty piece out of three, and the answer is
        // true.
        if (emptyInLine != 0 && emptyInLine != 3)
            return true;
    }
    return false;
}

CGUIImageGroupBox::CGUIImageGroupBox()
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
