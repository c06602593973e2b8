/*
 * Checks a box put together from nine image pieces: where each piece lands, which pixels it
 * paints, when the box counts as transparent, what a new piece repaints and where the mouse hits.
 * The fixture makes one image per piece but leaves the box empty, so each test first installs the
 * pieces it needs. Expected rectangles follow from the box size and the 10 px borders.
 */
#include "Zelvo/DataModel/GUIWidgets/ImageGroupBox.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include "Zelvo/Graphics/ImageOperations.h"

#include <gtest/gtest.h>

namespace ImageGroupBoxTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using GraphicsTest::MakeSharedImage;
using Zelvo::Core::C2DRectangle;
using Zelvo::Graphics::ISharedImage;
using Box = CImageGroupBoxGraphics;

// The tests use this inside EXPECT_TRUE. EXPECT_EQ would compare inside gtest's own templates,
// where lookup does not find an operator that lives outside the rectangle's namespace.
bool operator==(const C2DRectangle& a, const C2DRectangle& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Corners 10 x 10, edges 10 px thick, each piece its own opaque colour (0xFF0000nn, nn = index + 1).
class GroupBox : public ::testing::Test
{
protected:
    GroupBox()
    {
        for (int i = 0; i < Box::kPieceCount; ++i)
            images[i].reset(MakeSharedImage(10, 10, 0xFF000000u | static_cast<std::uint32_t>(i + 1)));
    }
    // Adds to what the box already has: pieces that are not listed keep their images.
    void SetPieces(std::initializer_list<int> pieces)
    {
        for (int i : pieces)
            box.GetBoxGraphics().SetPieceImage(i, images[i].get(), nullptr);
    }
    void SetAll()
    {
        SetPieces({0, 1, 2, 3, 4, 5, 6, 7, 8});
    }

    // Declared before the box, so the images are destroyed after it; the box is handed raw
    // pointers to them.
    std::unique_ptr<ISharedImage> images[Box::kPieceCount];
    CGUIImageGroupBox box;
};

TEST_F(GroupBox, PlacesTheNinePiecesBetweenTheCorners)
{
    SetAll();
    auto& graphics = box.GetBoxGraphics();
    EXPECT_TRUE(graphics.GetPieceRectangle(Box::eCenter) == C2DRectangle()); // no SetSize yet
    graphics.SetSize(C2DPoint(100, 60));
    // In index order: the corners top left, top right, bottom left and bottom right, then the top,
    // left, right and bottom edges, then the centre. The edges get what the corners leave: 100 -
    // 10 - 10 = 80 wide and 60 - 10 - 10 = 40 high.
    const C2DRectangle expected[Box::kPieceCount] = {
        {0, 0, 10, 10},  {90, 0, 10, 10},  {0, 50, 10, 10}, {90, 50, 10, 10}, {10, 0, 80, 10},
        {0, 10, 10, 40}, {90, 10, 10, 40}, {10, 50, 80, 10}, {10, 10, 80, 40},
    };
    for (int i = 0; i < Box::kPieceCount; ++i)
    {
        const C2DRectangle r = graphics.GetPieceRectangle(i);
        EXPECT_TRUE(r == expected[i]) << i << ": " << r.x << ", " << r.y << ", " << r.width << " x " << r.height;
    }

    // Narrower than its two top corners: the top edge shrinks to nothing and the corners overlap.
    graphics.SetSize(C2DPoint(15, 60));
    EXPECT_EQ(0, graphics.GetPieceRectangle(Box::eTop).width);
    // 15 - 10 = 5, so the right corner stays flush with the box's right side and covers columns 5
    // to 9 of the left one.
    EXPECT_EQ(5, graphics.GetPieceRectangle(Box::eTopRight).x);
}

TEST_F(GroupBox, DrawsEveryPieceTiledOverItsRectangle)
{
    SetAll();
    box.GetBoxGraphics().SetSize(C2DPoint(100, 60));
    Zelvo::Graphics::CDIBBitmap bitmap(C2DPoint(100, 60), 32);
    {
        // The inner scope ends the surface's life before the bitmap's pixels are read.
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
        box.GetGraphics().Draw(*surface, nullptr);
    }
    const auto* pixels = static_cast<const unsigned char*>(bitmap.GetPixels());
    // The first four probes are the box's outermost pixels. The last one, (85, 45), lies in the
    // last tile of the centre, which covers 80 to 89 by 40 to 49, so it is painted only if the
    // image repeats that far.
    const struct
    {
        int x, y, piece;
    } probes[] = {{0, 0, 0},  {99, 0, 1},  {0, 59, 2},  {99, 59, 3}, {50, 5, 4},
                  {5, 30, 5}, {95, 30, 6}, {50, 55, 7}, {50, 30, 8}, {85, 45, 8}};
    for (const auto& p : probes)
        EXPECT_EQ(0xFF000000u | static_cast<std::uint32_t>(p.piece + 1), GraphicsTest::Word(pixels, 100, p.x, p.y))
            << p.x << ", " << p.y;
    EXPECT_TRUE(box.GetGraphics().HitTest(C2DPoint(50, 30)));
    EXPECT_FALSE(box.GetGraphics().HitTest(C2DPoint(100, 30)));
}

TEST_F(GroupBox, IsTransparentWhenThePiecesLeaveGaps)
{
    auto& graphics = box.GetBoxGraphics();
    EXPECT_TRUE(graphics.IsTransparent()); // nothing at all

    SetPieces({Box::eCenter});
    graphics.SetSize(C2DPoint(100, 60));
    // With no borders set nothing is inset, and the centre takes the whole box.
    EXPECT_TRUE(graphics.GetPieceRectangle(Box::eCenter) == C2DRectangle(0, 0, 100, 60));
    EXPECT_FALSE(graphics.IsTransparent()); // the centre's own transparency
    // The centre still covers everything, but a piece drawn with an alpha of 128 is enough to make
    // the box transparent.
    graphics.SetPieceAlphaImage(Box::eCenter, images[Box::eCenter].get(), nullptr, 128);
    EXPECT_TRUE(graphics.IsTransparent());

    // Also replaces the alpha centre by the opaque one.
    SetAll();
    EXPECT_FALSE(graphics.IsTransparent());
    graphics.SetPieceImage(Box::eCenter, nullptr, nullptr);
    EXPECT_TRUE(graphics.IsTransparent());
    // A frame without edges or centre: every row and column mixes pieces and holes.
    graphics.SetPieceImage(Box::eTop, nullptr, nullptr);
    // At this point the centre and the top edge are empty, while the corners and the other three
    // edges keep their images.
    EXPECT_TRUE(graphics.HasGaps());
}

TEST_F(GroupBox, SettingAPieceRepaintsTheBoxAndTakesNoMouseByDefault)
{
    auto& graphics = box.GetBoxGraphics();
    graphics.SetSize(C2DPoint(30, 20));
    // Attached after SetSize, so that only the changes to pieces are counted.
    GraphicsTest::CDrawableListener listener(graphics);
    SetPieces({Box::eTop});
    EXPECT_EQ(1, listener.redrawEvents);
    EXPECT_EQ((std::vector<int>{0, 0, 30, 20}), listener.last);
    // Valid indices end at 8; one past them must neither change the box nor ask for a redraw.
    graphics.SetPieceImage(9, images[0].get(), nullptr); // ignored
    EXPECT_EQ(1, listener.redrawEvents);
    EXPECT_FALSE(box.IsMouseSensitive());
}

TEST_F(GroupBox, AMouseSensitiveBoxIsHitOnlyWhereAPieceIsVisible)
{
    // A centre whose top-left quarter is clear, tiled over the box.
    const std::unique_ptr<ISharedImage> centre(
        MakeSharedImage(10, 10, [](int px, int py) { return px < 5 && py < 5 ? 0u : 0xFF808080u; }));
    const std::unique_ptr<Zelvo::Graphics::ISharedBitmap> mask(Zelvo::Graphics::CreateAlphaMask(*centre));
    auto& graphics = box.GetBoxGraphics();
    graphics.SetPieceImage(Box::eCenter, centre.get(), mask.get());
    box.SetSize(C2DPoint(40, 40));
    box.SetMouseSensitive(true);
    // With no borders the tiles start at (0, 0), so a point's remainder by 10 gives the image
    // pixel: (12, 12) falls on the clear (2, 2) of the second tile, (17, 3) on the visible (7, 3).
    const struct
    {
        int x, y;
        bool hit;
    } cases[] = {{2, 2, false}, {7, 7, true}, {12, 12, false}, {17, 3, true}, {39, 39, true}, {40, 10, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, box.GetGraphics().HitTest(C2DPoint(c.x, c.y))) << c.x << ", " << c.y;
}

} // namespace

} // namespace ImageGroupBoxTests
