/*
 * Renders three kinds of 3D graph objects against a recorder of OpenGL calls and checks the
 * vertices, colours and call counts that result. Render clears the recorder first, so what a test
 * reads belongs to its latest rendering alone. The first tests use small position counts whose
 * geometry can be written out by hand. The last one feeds in huge counts, extreme zooms and values
 * that are not finite, and checks that the output stays within the objects' own limits.
 */
#include "Zelvo/DataModel/GUIWidgets/OpenGL/3DObjects.h"

#include "DataModel/GUIWidgets/GraphTestSupport.h"
#include "Support/GLCallRecorder.h"
#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <climits>
#include <cmath>
#include <limits>

namespace Objects3DTests {

using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::Graphics::CColor;

namespace {

using Support::kNaN;
using Support::kInf;

// GL_QUADS takes four vertices for each quad.
size_t Quads()
{
    return GLCallRecorder::Vertices(GL_QUADS).size() / 4;
}

// Renders the object alone, recording its calls.
void Render(Zelvo::GUI::OpenGL::I3DObject& object)
{
    GLCallRecorder::Clear();
    object.Render();
}

} // namespace

TEST(C3DColorSurfaceTest, SamplesAGridOfQuadsOverTheAxes)
{
    int evaluations = 0;
    GraphTest::CSurface surface([&evaluations](float x, float y) {
        ++evaluations;
        return x * y;
    });
    C3DColorSurface object(surface);
    Render(object);
    // The axes fall back to 128 positions, which bound 127 intervals each way.
    EXPECT_EQ(127u * 127u, Quads()) << "axes without position counts";
    // Neighbouring quads share their corners, so the function runs once per grid point (16384
    // times) and not four times per quad.
    EXPECT_EQ(128 * 128, evaluations) << "each value sampled once";
    std::vector<std::vector<double>> quads = GLCallRecorder::Vertices(GL_QUADS);
    EXPECT_EQ(std::vector<double>({0, 0, 0}), quads[0]);
    EXPECT_EQ(std::vector<double>({1.0f / 127, 0, 0}), quads[1]);
    // The product is taken in float and then widened, as the surface function computes it, so that
    // the comparison can be exact.
    EXPECT_EQ(std::vector<double>({1.0f / 127, 1.0f / 127, float(1.0f / 127 * (1.0f / 127))}), quads[2]);

    // Two positions on x bound a single interval, leaving 1 * 127 quads.
    object.GetSurfaceViewer().GetXConfig().SetPositionCount(2);
    Render(object);
    EXPECT_EQ(127u, Quads()) << "one column";
    object.GetSurfaceViewer().GetXConfig().SetPositionCount(1);
    Render(object);
    // Only the number of calls is compared: the three named here are what remains when there is no
    // interval to draw.
    EXPECT_EQ((std::vector<std::string>{"glPushMatrix", "glTranslatef", "glPopMatrix"}).size(),
              GLCallRecorder::Calls().size())
        << "a single position: no OpenGL call of its own";
}

TEST(C3DColorSurfaceTest, ValuesBeyondTheZRangeKeepTheirPositionAndTakeTheEndColours)
{
    GraphTest::CSurface surface([](float, float) { return 2.0f; });
    C3DColorSurface object(surface);
    object.SetLowColor(CColor(255, 0, 0));
    object.SetHighColor(CColor(0, 0, 255));
    object.SetOpacity(0.5f);
    object.SetDrawStyle(C3DColorSurface::eWireframe);
    // Two positions on each axis make exactly one quad, hence four vertices.
    object.GetSurfaceViewer().GetXConfig().SetPositionCount(2);
    object.GetSurfaceViewer().GetYConfig().SetPositionCount(2);
    Render(object);
    const std::vector<std::vector<double>> vertices = GLCallRecorder::Vertices(GL_QUADS);
    ASSERT_EQ(4u, vertices.size());
    // The height stays at 2, while the colour stops at the high end: blue, with the opacity as its
    // alpha.
    EXPECT_EQ(2.0, vertices[0][2]);
    EXPECT_EQ(std::vector<double>({0, 0, 1, 0.5}), GLCallRecorder::ColorOf(GL_QUADS));
    EXPECT_EQ(1, GLCallRecorder::Count("glPolygonMode"));
    // The first two calls set up the matrix, so the polygon mode is the third. Its second argument
    // is the mode, after the face.
    EXPECT_EQ(double(GL_LINE), GLCallRecorder::Calls()[2].args[1]);
}

TEST(C3DGridTest, ElevenPositionsPerAxisInItsFixedColour)
{
    CParamInfo x, y, z;
    for (CParamInfo* info : {&x, &y, &z})
        GraphTest::SetAxis(*info, 0, 1, 0);
    C3DGrid grid(x, y, z);
    grid.SetOpacity(0.5f);
    Render(grid);
    // 11 positions on each axis, two segments each.
    EXPECT_EQ(3u * 11 * 2 * 2, GLCallRecorder::Vertices(GL_LINES).size());
    // Divided in float before widening, so that it equals the recorded component exactly.
    const double grey = 225.0f / 255.0f;
    EXPECT_EQ(std::vector<double>({grey, grey, grey, 0.5}), GLCallRecorder::ColorOf(GL_LINES));

    // The default value serves as the axis origin. Moving it to the middle gives segments on both
    // sides of it, but the total stays 3 * 11 * 2 * 2 = 132 vertices.
    x.SetDefault(0.5f);
    Render(grid);
    EXPECT_EQ(3u * 11 * 2 * 2, GLCallRecorder::Vertices(GL_LINES).size()) << "both sides of a middle origin";
    // A single position on one axis stops the whole grid, not just the lines of that axis.
    grid.GetZConfig().SetPositionCount(1);
    Render(grid);
    EXPECT_EQ(0, GLCallRecorder::Count("glBegin"));
}

TEST(C3DXYZCurvesTest, ACurveAndItsCurtainDownToTheOriginAxis)
{
    GraphTest::CCurve xCurve([](float t) { return t; }, 0, 1, 0, 1);
    GraphTest::CCurve yCurve([](float t) { return 1 - t; }, 0, 1, 0, 1);
    C3DXYZCurves curves(xCurve, yCurve);
    EXPECT_EQ(1024, curves.GetPositionsCount());
    curves.SetColor(CColor(255, 0, 0));
    curves.SetOpacity(0.8f);
    curves.SetPositionsCount(2);
    Render(curves);
    // The parameter t is the third coordinate: t = 0 gives (0, 1, 0) and t = 1 gives (1, 0, 1).
    EXPECT_EQ((std::vector<std::vector<double>>{{0, 1, 0}, {1, 0, 1}}), GLCallRecorder::Vertices(GL_LINES));
    // The curtain quad starts on the axis x = y = 0, goes up to the curve, along it to the next
    // point, and back down to the axis.
    EXPECT_EQ((std::vector<std::vector<double>>{{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {0, 0, 1}}),
              GLCallRecorder::Vertices(GL_QUADS));
    EXPECT_EQ(std::vector<double>({1, 0, 0, 0.8f}), GLCallRecorder::ColorOf(GL_LINES));
    // The curtain has half the opacity of the curve: 0.5 * 0.8 = 0.4.
    EXPECT_EQ(std::vector<double>({1, 0, 0, 0.5f * 0.8f}), GLCallRecorder::ColorOf(GL_QUADS));

    curves.SetPositionsCount(1);
    Render(curves);
    EXPECT_EQ(0, GLCallRecorder::Count("glBegin"));
}

TEST(C3DObjectsHostileTest, CountsValuesAndZoomsStayBounded)
{
    // This test reads only counts, and the renderings are large, so the calls themselves are not
    // kept. The setting is shared by the whole recorder and must be turned on again at the end for
    // tests that read vertices.
    GLCallRecorder::SetKeepCalls(false);
    GraphTest::CSurface surface([](float x, float) { return x < 0.5f ? kNaN : kInf; });
    C3DColorSurface colorSurface(surface);
    colorSurface.GetSurfaceViewer().GetXConfig().SetPositionCount(INT_MAX);
    colorSurface.GetSurfaceViewer().GetYConfig().SetPositionCount(INT_MAX);
    Render(colorSurface);
    EXPECT_EQ(0, GLCallRecorder::Count("glVertex3f")) << "no finite value: no quad";
    surface.SetValue(GraphTest::CBinaryFunction([](float x, float y) { return x + y; }));
    Render(colorSurface);
    // The requested INT_MAX positions are cut to kMaxSteps intervals per axis, with four vertices
    // for each quad.
    EXPECT_EQ(4L * C3DColorSurface::kMaxSteps * C3DColorSurface::kMaxSteps, GLCallRecorder::Count("glVertex3f"));

    CParamInfo x, y, z;
    for (CParamInfo* info : {&x, &y, &z})
        GraphTest::SetAxis(*info, 0, 1, 0);
    C3DGrid grid(x, y, z);
    for (auto* axis : {&grid.GetXConfig(), &grid.GetYConfig(), &grid.GetZConfig()})
    {
        axis->SetPositionCount(INT_MAX);
        axis->SetZoom(1e30f);
        axis->SetOffset(-3e7f);
    }
    Render(grid);
    EXPECT_LE(GLCallRecorder::Count("glVertex3f"), 3L * 2 * C3DGrid::kMaxLines * 4);

    GraphTest::CCurve xCurve([](float t) { return t < 0.5f ? kNaN : t; }, 0, 1, 0, 1);
    // Minus infinity times 0 is not a number, and for every larger t the result is minus infinity,
    // so no point of the curve is finite.
    GraphTest::CCurve yCurve([](float t) { return -kInf * t; }, 0, 1, 0, 1);
    C3DXYZCurves curves(xCurve, yCurve);
    curves.SetPositionsCount(INT_MAX);
    Render(curves);
    EXPECT_EQ(0, GLCallRecorder::Count("glVertex3f"));
    // These values are huge but finite. The x curve is still not a number below 0.5, so only the
    // later part can be drawn.
    yCurve.SetValue(GraphTest::CFunction([](float t) { return 1e30f * t; }));
    Render(curves);
    EXPECT_GT(GLCallRecorder::Count("glVertex3f"), 0);
    // A step of the curve costs at most six vertices: two for its line and four for its curtain
    // quad.
    EXPECT_LE(GLCallRecorder::Count("glVertex3f"), 6L * C3DXYZCurves::kMaxPoints);
    GLCallRecorder::SetKeepCalls(true);
}

} // namespace Objects3DTests
