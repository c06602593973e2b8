#include "Zelvo/GUI/OSX/OpenGLWidget.h"

#include "Zelvo/GUI/OpenGLMath.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace Zelvo {
namespace GUI {
namespace OpenGL {

namespace {

const float kTinyLength = 4.37114e-05f;
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct CVertex
{
    float x, y, z;
};

void Color(const CVertex& c)
{
    glColor3f(c.x, c.y, c.z);
}

void Vertex(const CVertex& v)
{
    glVertex3f(v.x, v.y, v.z);
}

void DrawPyramid()
{
    const CVertex apex = {0, 1, 0}, red = {1, 0, 0}, green = {0, 1, 0}, blue = {0, 0, 1};
    // Base corners front-left, front-right, back-right, back-left; faces front, right, back, left.
    const CVertex corners[4] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
    glBegin(GL_TRIANGLES);
    for (int face = 0; face < 4; ++face)
    {
        Color(red);
        Vertex(apex);
        Color(face % 2 == 0 ? green : blue);
        Vertex(corners[face]);
        Color(face % 2 == 0 ? blue : green);
        Vertex(corners[(face + 1) % 4]);
    }
    glEnd();
}

void DrawCube()
{
    const struct
    {
        CVertex color;
        CVertex corners[4];
    } faces[] = {
        {{0, 1, 0}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},         // top
        {{1, 0.5f, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},  // bottom
        {{1, 0, 0}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},         // front
        {{1, 1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},     // back
        {{0, 0, 1}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},     // left
        {{1, 0, 1}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},         // right
    };
    glBegin(GL_QUADS);
    for (const auto& face : faces)
    {
        Color(face.color);
        for (const CVertex& corner : face.corners)
            Vertex(corner);
    }
    glEnd();
}

// The point under the mouse on the plane z = depth, with the identity modelview.
CVertex UnprojectToPlane(const Core::C2DPoint& p, float depth, const double projection[16], const int viewport[4])
{
    double n[3] = {0, 0, 0}, f[3] = {0, 0, 0};
    gluUnProject(p.x, p.y, 0.0, kIdentity, projection, viewport, &n[0], &n[1], &n[2]);
    gluUnProject(p.x, p.y, 1.0, kIdentity, projection, viewport, &f[0], &f[1], &f[2]);
    if (n[2] == f[2])
        return CVertex{0, 0, depth};
    const float t = static_cast<float>((n[2] - depth) / (n[2] - f[2]));
    return CVertex{static_cast<float>((f[0] - n[0]) * t + n[0]), static_cast<float>(t * (f[1] - n[1]) + n[1]), depth};
}

} // namespace

COpenGLWidget::COpenGLWidget() : m_mouse(*this) {}

void COpenGLWidget::SetNotified(float& field, float value, Core::CEventProvider& event)
{
    // Ordered comparison: a NaN never replaces the value.
    if (!(value < field || value > field))
        return;
    field = value;
    Invalidate();
    event.Notify();
}

void COpenGLWidget::SetRedrawn(float& field, float value)
{
    if (!(value < field || value > field))
        return;
    field = value;
    Invalidate();
}

void COpenGLWidget::SetRotation(float x, float y, float z)
{
    m_rotation[0] = x;
    m_rotation[1] = y;
    m_rotation[2] = z;
    Invalidate();
    m_rotationXChanged.Notify();
    m_rotationYChanged.Notify();
    m_rotationZChanged.Notify();
}

void COpenGLWidget::ResetView()
{
    std::copy(m_homePosition, m_homePosition + 3, m_position);
    std::copy(m_homeRotation, m_homeRotation + 3, m_rotation);
    Invalidate();
    for (Core::CEventProvider* event : {&m_positionXChanged, &m_positionYChanged, &m_positionZChanged,
                                        &m_rotationXChanged, &m_rotationYChanged, &m_rotationZChanged})
        event->Notify();
}

void COpenGLWidget::InitGL()
{
    const Core::C2DPoint size = GetSize();
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A view without height still gets a finite aspect ratio.
    gluPerspective(45.0, static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1)), 0.1f, 100.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_MULTISAMPLE);
}

void COpenGLWidget::RenderGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(m_position[0], m_position[1], m_position[2]);
    float rotation[16];
    RotationMatrix(m_rotation[0], m_rotation[1], m_rotation[2], rotation);
    glMultMatrixf(rotation);
    glScalef(m_scale[0], m_scale[1], m_scale[2]);
    DrawScene();
    glPopMatrix();
}

void COpenGLWidget::DrawScene()
{
    glTranslatef(-1.5f, 0, 0);
    DrawPyramid();
    glTranslatef(3, 0, 0);
    DrawCube();
}

COpenGLWidget::CMouseTarget::CMouseTarget(COpenGLWidget& widget)
    : GUI::CMouseTarget(&widget.COpenGLWidgetBase::GetMouseTarget()), m_widget(widget)
{
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    m_widget.m_capture.BeginCapture();
    m_last = event.GetPosition();
    m_dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&)
{
    m_dragging = false;
    m_widget.m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&)
{
    m_widget.m_capture.BeginCapture();
    m_widget.ResetView();
    m_widget.m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    m_widget.m_capture.BeginCapture();
    const float step = event.IsModifierDown(eModifierShift) ? 0.03f : 0.3f;
    float z = m_widget.m_position[2] - event.GetDelta() * step;
    z = std::min(std::max(z, -10.0f), 0.0f);
    m_widget.SetPositionZ(z);
    m_widget.m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    if (!m_dragging)
        return;
    const Core::C2DPoint p = event.GetPosition();
    const Core::C2DPoint size = m_widget.GetSize();
    if (size.x > 1 && size.y > 1 && m_widget.MakeCurrent())
    {
        int viewport[4];
        double projection[16];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        m_widget.ClearCurrent();
        const bool pan = event.IsModifierDown(eModifierControl) ||
                         (event.IsButtonDown(eLeftButton) && event.IsButtonDown(eRightButton));
        if (pan)
            Pan(m_last, p, projection, viewport);
        else
            Rotate(m_last, p, projection, viewport);
    }
    m_last = p;
}

void COpenGLWidget::CMouseTarget::Pan(const Core::C2DPoint& from, const Core::C2DPoint& to, const double projection[16],
                                      const int viewport[4])
{
    const float depth = m_widget.m_position[2];
    const CVertex a = UnprojectToPlane(from, depth, projection, viewport);
    const CVertex b = UnprojectToPlane(to, depth, projection, viewport);
    m_widget.SetPositionX(m_widget.m_position[0] + b.x - a.x);
    m_widget.SetPositionY(m_widget.m_position[1] + a.y - b.y);
}

void COpenGLWidget::CMouseTarget::Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to,
                                         const double projection[16], const int viewport[4])
{
    const Core::C2DPoint size = m_widget.GetSize();
    double wx = 0, wy = 0, wz = 0;
    gluProject(m_widget.m_position[0], m_widget.m_position[1], m_widget.m_position[2], kIdentity, projection, viewport,
               &wx, &wy, &wz);
    const float cx = static_cast<float>(wx), cy = static_cast<float>(size.y - wy);
    const CVector3 a = TrackballVector(from.x, from.y, cx, cy, size.x, size.y);
    const CVector3 b = TrackballVector(to.x, to.y, cx, cy, size.x, size.y);
    const float d = std::min(std::max(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f), 1.0f);
    const float angle = static_cast<float>(std::acos(d) * 180 * 0.3183098861837907);
    const CVector3 axis = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (!(length > kTinyLength) || !m_widget.MakeCurrent())
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(angle, axis.x / length, axis.y / length, axis.z / length);
    float rotation[16];
    RotationMatrix(m_widget.m_rotation[0], m_widget.m_rotation[1], m_widget.m_rotation[2], rotation);
    glMultMatrixf(rotation);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glPopMatrix();
    m_widget.ClearCurrent();
    const CVector3 angles = AnglesFromMatrix(modelview);
    m_widget.SetRotation(angles.x, angles.y, angles.z);
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
