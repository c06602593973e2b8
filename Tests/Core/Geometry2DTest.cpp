/*
 * Checks rectangle and point arithmetic: hit testing, corners, normalizing, intersecting and
 * subtracting. The operators at the top sit in the namespace of the types so that
 * argument-dependent lookup finds them from inside the test macros, which use them to compare
 * values and to print them on failure. The larger tests walk a table of cases and name the inputs
 * of a failing row.
 */
#include "Zelvo/Core/Geometry2D.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Zelvo {
namespace Core {

// Compares field by field, so (5, 5, -2, -2) and its normalized form (3, 3, 2, 2) count as
// different.
bool operator==(const C2DRectangle& a, const C2DRectangle& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const C2DRectangle& r)
{
    return out << '(' << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ')';
}

std::ostream& operator<<(std::ostream& out, const C2DPoint& p)
{
    return out << '(' << p.x << ", " << p.y << ')';
}

} // namespace Core
} // namespace Zelvo

namespace Geometry2DTests {

using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;

TEST(Geometry2D, PointsInsideAreHalfOpen)
{
    const C2DRectangle rectangle(0, 0, 3, 5);
    const struct
    {
        C2DPoint point;
        bool inside;
    } cases[] = {
        {{2, 4}, true},   {{0, 0}, true},   {{3, 4}, false},
        {{2, 5}, false},  {{-1, 0}, false}, {{0, -1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, c.point.IsInside(rectangle)) << c.point;

    // An empty rectangle contains no point, not even its own origin.
    EXPECT_FALSE(C2DPoint(0, 0).IsInside(C2DRectangle(0, 0, 0, 0)));
}

TEST(Geometry2D, PointArithmetic)
{
    C2DPoint point(1, 1);
    point += C2DPoint(3, -2);
    EXPECT_EQ(C2DPoint(4, -1), point);
    point.Negate();
    EXPECT_EQ(C2DPoint(-4, 1), point);
    EXPECT_TRUE(point != C2DPoint(-4, 2));
    EXPECT_FALSE(point != C2DPoint(-4, 1));

    // The second point is taken as width and height. Read as an inclusive corner it would give a
    // height of 40 - 2 + 1 = 39.
    const C2DRectangle fromPoints(C2DPoint(1, 2), C2DPoint(30, 40));
    EXPECT_EQ(C2DRectangle(1, 2, 30, 40), fromPoints);
}

TEST(Geometry2D, CornersAndNormalize)
{
    C2DRectangle rectangle;
    rectangle.SetCorners(C2DPoint(1, 1), C2DPoint(1, 1));
    EXPECT_EQ(C2DRectangle(1, 1, 1, 1), rectangle);

    // Corners are inclusive, so a size is second - first + 1: equal corners give 1 above, and
    // reversed ones give 2 - 5 + 1 = -2 here.
    rectangle.SetCorners(C2DPoint(5, 5), C2DPoint(2, 2));
    EXPECT_EQ(C2DRectangle(5, 5, -2, -2), rectangle);
    // A negative size moves the origin, 5 + -2 = 3, and then changes sign. The second call finds
    // positive sizes and does nothing.
    rectangle.Normalize();
    EXPECT_EQ(C2DRectangle(3, 3, 2, 2), rectangle);
    rectangle.Normalize();
    EXPECT_EQ(C2DRectangle(3, 3, 2, 2), rectangle);

    C2DRectangle onlyHeight(10, 10, 4, -6);
    onlyHeight.Normalize();
    EXPECT_EQ(C2DRectangle(10, 4, 4, 6), onlyHeight);
}

TEST(Geometry2D, Intersection)
{
    const struct
    {
        C2DRectangle a;
        C2DRectangle b;
        C2DRectangle expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 10, 5, 5}, {10, 10, 0, 0}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
    };
    // For the pair lying apart, x is max(0, 20) = 20 and the width min(10, 25) - 20 = -10 is
    // raised to 0.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, c.a.Intersection(c.b)) << c.a << " with " << c.b;
        EXPECT_EQ(c.expected, c.b.Intersection(c.a)) << c.b << " with " << c.a;
    }
}

TEST(Geometry2D, SubtractCutsBandsAcrossAWholeSide)
{
    const C2DRectangle r(0, 0, 10, 10);
    const struct
    {
        C2DRectangle other;
        C2DRectangle expected;
    } cases[] = {
        {{5, 0, 10, 10}, {0, 0, 5, 10}},    // right band
        {{-5, 0, 10, 10}, {5, 0, 5, 10}},   // left band
        {{0, 5, 10, 10}, {0, 0, 10, 5}},    // lower band
        {{0, -5, 10, 10}, {0, 5, 10, 5}},   // upper band
        {{-1, -1, 20, 20}, {0, 19, 10, -9}}, // covers everything: nothing remains
        {{2, 2, 3, 3}, {0, 0, 10, 10}},     // inside
        {{0, 3, 10, 3}, {0, 0, 10, 10}},    // a band through the middle
        {{3, 0, 3, 10}, {0, 0, 10, 10}},
        {{0, 10, 10, 5}, {0, 0, 10, 10}},   // touching
        {{10, 0, 5, 10}, {0, 0, 10, 10}},
        {{0, -5, 10, 5}, {0, 0, 10, 10}},
        {{-5, 0, 5, 10}, {0, 0, 10, 10}},
        {{20, 20, 5, 5}, {0, 0, 10, 10}},   // apart
        {{5, 5, 10, 10}, {0, 0, 10, 10}},   // a corner only
        {{5, 0, 10, 9}, {0, 0, 10, 10}},    // not the whole side
    };
    // The rest is cut only where it is still one rectangle; otherwise r stays whole, even if the
    // two overlap. In the row that covers everything, y moves to the other's far edge, -1 + 20 =
    // 19, and the height becomes 10 - 19 = -9, a negative size that stands for nothing left.
    for (const auto& c : cases)
    {
        C2DRectangle rest = r;
        rest.Subtract(c.other);
        EXPECT_EQ(c.expected, rest) << "subtracting " << c.other;
    }
}

} // namespace Geometry2DTests
