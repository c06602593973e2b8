#pragma once

// The camera arithmetic of the OpenGL viewer, apart from any GL context: the model rotation as a
// matrix and back, and the virtual-trackball vector of a mouse point. Angles are radians;
// matrices are 4 x 4, column-major, as glMultMatrixf takes them. Single precision throughout.

namespace Zelvo {
namespace GUI {
namespace OpenGL {

struct CVector3
{
    float x, y, z;
};

// Rx(-ax) Ry(-ay) Rz(-az), the usual right-handed rotations.
void RotationMatrix(float ax, float ay, float az, float matrix[16]);
// Angles that rebuild the rotation part of the matrix through RotationMatrix, also at a pitch of
// +-90 degrees (where the roll about z is taken as 0).
CVector3 AnglesFromMatrix(const float matrix[16]);
// The point on the unit trackball over a view of width x height with its centre at (cx, cy)
// (toolkit coordinates, y downwards); (0, 0, 0) for a point at the centre.
CVector3 TrackballVector(float px, float py, float cx, float cy, int width, int height);

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
