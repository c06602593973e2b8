// The OpenGL viewer's camera arithmetic without a GL context: rotation matrices and the angles
// read back from them (the +-90 degree pitch included), and the trackball vector.

#include "Zelvo/GUI/OpenGLMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace OpenGLMathTests {

namespace {

using namespace Zelvo::GUI::OpenGL;

const float kPi = 3.14159265f;

TEST(OpenGLMath, AnglesRebuildTheirMatrix)
{
    const struct
    {
        float ax, ay, az;
    } cases[] = {
        {0, 0, 0},           {0.3f, 0, 0},          {0, 0.4f, 0},         {0, 0, -0.5f},
        {0.3f, -0.7f, 1.2f}, {-2.5f, 1.0f, -3.0f},  {1.0f, kPi / 2, 0.5f}, {-0.4f, -kPi / 2, 0.9f},
        {0, kPi / 2, 0},     {kPi / 3, -kPi / 2, 0},
    };
    for (const auto& c : cases)
    {
        float m[16];
        RotationMatrix(c.ax, c.ay, c.az, m);
        const CVector3 angles = AnglesFromMatrix(m);
        float rebuilt[16];
        RotationMatrix(angles.x, angles.y, angles.z, rebuilt);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m[i], rebuilt[i], 2e-6f) << "element " << i << " of (" << c.ax << ", " << c.ay << ", " << c.az << ")";
    }
}

TEST(OpenGLMath, TheRotationMatrixIsColumnMajorWithNegatedAngles)
{
    float m[16];
    RotationMatrix(kPi / 2, 0, 0, m);
    // Rx(-90 degrees) takes y to -z: its second column is (0, 0, -1).
    const float expected[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], m[i], 1e-6f) << i;

    // A pitch of exactly +-90 degrees reads back as that pitch with no roll, and the angles
    // rebuild the matrix.
    for (float pitch : {kPi / 2, -kPi / 2})
    {
        RotationMatrix(0.6f, pitch, 0.2f, m);
        m[8] = std::round(m[8]); // exactly +-1, as a matrix read back from GL can be
        const CVector3 angles = AnglesFromMatrix(m);
        EXPECT_NEAR(pitch, angles.y, 1e-6f);
        EXPECT_EQ(0.0f, angles.z);
        float rebuilt[16];
        RotationMatrix(angles.x, angles.y, angles.z, rebuilt);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m[i], rebuilt[i], 1e-5f) << "element " << i << " at pitch " << pitch;
    }
}

TEST(OpenGLMath, TrackballVectors)
{
    const struct
    {
        float px, py;
        CVector3 expected;
    } cases[] = {
        {50, 50, {0, 0, 1}},                     // the centre: straight out of the screen
        {99, 50, {1, 0, 0}},                     // the right edge
        {50, 1, {0, 1, 0}},                      // the top edge: y grows upwards
        {74.5f, 50, {0.5f, 0, std::sqrt(0.75f)}},
        {200, 50, {1, 0, 0}},                    // outside: on the rim, normalised
    };
    for (const auto& c : cases)
    {
        const CVector3 v = TrackballVector(c.px, c.py, 50, 50, 99, 99);
        EXPECT_NEAR(c.expected.x, v.x, 1e-5f) << c.px << ", " << c.py;
        EXPECT_NEAR(c.expected.y, v.y, 1e-5f) << c.px << ", " << c.py;
        EXPECT_NEAR(c.expected.z, v.z, 1e-5f) << c.px << ", " << c.py;
    }
}

} // namespace

} // namespace OpenGLMathTests
