/*
 * Covers drawables and regions: when a drawable reports a new size or a redraw, what it paints for
 * a given clip, and how a region's bounds follow its shape. Listeners attached to a colour drawer
 * count events and keep the last redraw rectangle, while painting is checked on a small bitmap.
 */
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Region.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace DrawablesTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using Zelvo::Core::TArgCommand;
using GraphicsTest::Word;
using CListener = GraphicsTest::CDrawableListener;

namespace {

std::vector<int> Fields(const C2DRectangle& r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace

TEST(DrawablesTest, SetSizeComparesBeforeClampingAndFiresOnlyOnChange)
{
    // The request is compared before it is clamped: asking (0, 3) for (-5, 3) fires an event
    // although the stored size is still (0, 3).
    const struct
    {
        C2DPoint before, requested, stored;
        int events;
    } cases[] = {
        {{4, 3}, {4, 3}, {4, 3}, 0},
        {{0, 3}, {-5, 3}, {0, 3}, 1},
        {{2, 2}, {-1, -1}, {0, 0}, 1},
        {{0, 0}, {7, 9}, {7, 9}, 1},
    };
    for (const auto& c : cases)
    {
        CColorDrawer drawer(CColor(), true);
        // Sized before the listener is attached, so only the second SetSize is counted.
        drawer.SetSize(c.before);
        CListener listener(drawer);
        drawer.SetSize(c.requested);
        EXPECT_EQ(c.stored, drawer.GetSize());
        EXPECT_EQ(c.events, listener.sizeEvents);
        EXPECT_EQ(0, listener.redrawEvents);
    }
}

TEST(DrawablesTest, ARedrawListenerIsNotCalledAgainFromInsideItsOwnCall)
{
    CColorDrawer drawer(CColor(), true);
    drawer.SetSize(C2DPoint(5, 6));
    struct CReentrant
    {
        void OnRedraw(const C2DRectangle&)
        {
            ++calls;
            // A different colour than the one being set, so this is a real change and fires the
            // event again from inside its own call.
            drawer->SetColor(CColor(static_cast<unsigned char>(calls), 0, 0));
        }
        CColorDrawer* drawer;
        int calls = 0;
    } reentrant{&drawer};
    TArgCommand<CReentrant, const C2DRectangle&> command(&reentrant, &CReentrant::OnRedraw);
    drawer.GetRedrawEvent().AddListener(&command);
    CListener other(drawer);

    drawer.SetColor(CColor(9, 9, 9));
    EXPECT_EQ(1, reentrant.calls);
    // The outer change to (9, 9, 9) and the nested one to (1, 0, 0) each reach this listener once.
    EXPECT_EQ(2, other.redrawEvents); // the nested firing reaches the other listener
    EXPECT_EQ(Fields(C2DRectangle(0, 0, 5, 6)), other.last);
    drawer.SetColor(drawer.GetColor());
    EXPECT_EQ(2, other.redrawEvents);
    // The command is destroyed before the drawer, so it must not stay in the listener list.
    drawer.GetRedrawEvent().RemoveListener(&command);
}

TEST(DrawablesTest, TheColourDrawerFillsTheClipBoundsAndAnswersItsHitFlag)
{
    CDIBBitmap bitmap(C2DPoint(8, 8), 32);
    const std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
    CColorDrawer drawer(CColor(0, 255, 0), false);
    drawer.SetSize(C2DPoint(2, 2));

    // Covers x 1 to 5 and y 1 to 3, so (5, 3) is painted and (5, 4) is not.
    CSimple2DRegion clip(C2DRectangle(1, 1, 5, 3)); // beyond the drawer's size
    drawer.Draw(*surface, &clip);
    EXPECT_EQ(0xFF00FF00u, Word(bitmap.GetPixels(), 8, 5, 3));
    EXPECT_EQ(0u, Word(bitmap.GetPixels(), 8, 5, 4));
    surface->FillRectangle(C2DRectangle(0, 7, 1, 1)); // the fill colour stays the drawer's
    EXPECT_EQ(0xFF00FF00u, Word(bitmap.GetPixels(), 8, 0, 7));

    bitmap.Clear();
    // Without a clip the drawer fills its own 2 x 2 area from the origin.
    drawer.Draw(*surface, nullptr);
    EXPECT_EQ(0xFF00FF00u, Word(bitmap.GetPixels(), 8, 1, 1));
    EXPECT_EQ(0u, Word(bitmap.GetPixels(), 8, 2, 1));

    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_FALSE(drawer.HitTest(C2DPoint(0, 0)));
    CColorDrawer hit(CColor(), true);
    // The point is ignored: even one far outside gives the flag passed to the constructor.
    EXPECT_TRUE(hit.HitTest(C2DPoint(100, -3)));
}

TEST(DrawablesTest, RegionsTrackTheirBounds)
{
    CSimple2DRegion region(C2DRectangle(0, 0, 0, 0));
    EXPECT_TRUE(region.IsEmpty());
    // Joining with an empty region must not pull its (0, 0) corner into the bounds.
    region.Union(C2DRectangle(10, 10, 5, 5));
    EXPECT_FALSE(region.IsEmpty());
    EXPECT_EQ(Fields(C2DRectangle(10, 10, 5, 5)), Fields(region.GetBounds()));

    region.Union(C2DRectangle(30, 0, 2, 2)); // disjoint: the bounding box of both
    EXPECT_EQ(Fields(C2DRectangle(10, 0, 22, 15)), Fields(region.GetBounds()));

    EXPECT_EQ(Fields(C2DRectangle(0, 0, 0, 0)), Fields(region.GetIntersectionBounds(C2DRectangle(100, 100, 5, 5))));
    // Only the first rectangle is hit: x 12 to 15 and y 10 to 12. The bounding box alone would
    // have given the whole query back.
    EXPECT_EQ(Fields(C2DRectangle(12, 10, 3, 2)), Fields(region.GetIntersectionBounds(C2DRectangle(12, 8, 10, 4))));
    EXPECT_EQ(Fields(C2DRectangle(10, 0, 22, 15)), Fields(region.GetBounds()));

    const std::unique_ptr<ISimple2DRegion> copy(region.Clone());
    copy->Offset(C2DPoint(3, -2));
    EXPECT_EQ(Fields(C2DRectangle(13, -2, 22, 15)), Fields(copy->GetBounds()));
    EXPECT_EQ(Fields(C2DRectangle(10, 0, 22, 15)), Fields(region.GetBounds()));

    // The parts are cut one by one: the moved first rectangle (13, 8, 5, 5) leaves (13, 8, 1, 5),
    // and the second, at x = 33, drops out. Cutting the bounding box instead would give a top of
    // 0.
    copy->Intersect(C2DRectangle(0, 0, 14, 14));
    EXPECT_EQ(Fields(C2DRectangle(13, 8, 1, 5)), Fields(copy->GetBounds()));
    copy->Intersect(C2DRectangle(50, 50, 1, 1));
    EXPECT_TRUE(copy->IsEmpty());
    EXPECT_EQ(Fields(C2DRectangle(0, 0, 0, 0)), Fields(copy->GetBounds()));
}

} // namespace DrawablesTests
