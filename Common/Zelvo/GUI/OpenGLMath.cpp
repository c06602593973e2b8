#include "Zelvo/GUI/OpenGLMath.h"

#include <cmath>

namespace Zelvo {
namespace GUI {
namespace OpenGL {

namespace {

const float kTinyLength = 4.37114e-05f;

} // namespace

void RotationMatrix(float ax, float ay, float az, float m[16])
{
    const float cx = std::cos(-ax), sx = std::sin(-ax);
    const float cy = std::cos(-ay), sy = std::sin(-ay);
    const float cz = std::cos(-az), sz = std::sin(-az);
    // Rows of Rx Ry Rz.
    const float r[3][3] = {
        {cy * cz, -cy * sz, sy},
        {sx * sy * cz + cx * sz, -sx * sy * sz + cx * cz, -sx * cy},
        {-cx * sy * cz + sx * sz, cx * sy * sz + sx * cz, cx * cy},
    };
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            m[column * 4 + row] = row < 3 && column < 3 ? r[row][column] : (row == column ? 1.0f : 0.0f);
}

CVector3 AnglesFromMatrix(const float m[16])
{
    // m[8] = sin(-ay), m[9] = -sin(-ax) cos(-ay), m[10] = cos(-ax) cos(-ay),
    // m[4] = -cos(-ay) sin(-az), m[0] = cos(-ay) cos(-az).
    if (m[8] != -1.0f && m[8] != 1.0f)
    {
        const float ay = -std::asin(m[8]);
        const float s = std::cos(ay) >= 0.0f ? 1.0f : -1.0f;
        return CVector3{std::atan2(s * m[9], s * m[10]), ay, std::atan2(s * m[4], s * m[0])};
    }
    // Pitch of +-90 degrees: x and z turn about one axis, so z is taken as 0 and x carries the
    // whole turn. Then m[1] = sin(-ax) sin(-ay) and m[5] = cos(-ax).
    const float ay = -std::asin(m[8]);
    const float sinNegAy = m[8];
    return CVector3{-std::atan2(m[1] * sinNegAy, m[5]), ay, 0.0f};
}

CVector3 TrackballVector(float px, float py, float cx, float cy, int width, int height)
{
    const float x = 2.0f * (px - cx) / static_cast<float>(width - 1);
    const float y = -2.0f * (py - cy) / static_cast<float>(height - 1);
    const float q = 1.0f - x * x - y * y;
    const float z = q > 0.0f ? std::sqrt(q) : 0.0f;
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > kTinyLength)
        return CVector3{x / length, y / length, z / length};
    return CVector3{0.0f, 0.0f, 0.0f};
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
