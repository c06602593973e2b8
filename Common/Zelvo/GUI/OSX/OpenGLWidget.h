#pragma once

// A small 3D viewer on the OpenGL view: a fixed perspective camera looking down the negative z
// axis and one model transform (translation, rotation about x, y and z, scale) under mouse
// control. Dragging rotates like a trackball; dragging with Control (or with both buttons) pans
// in the plane of the object; the wheel moves the object along z within [-10, 0] (finer with
// Shift); a right click returns to the home transform. Every mouse gesture is one capture (begin
// at its start, end at its end). What lies inside the transform is DrawScene; the default draws a
// coloured pyramid beside a cube.
//
// Rotations are given and read in degrees and kept in radians. Setters store, redraw and notify
// only on a real change (a NaN never replaces a value); ResetView notifies all six events. Main
// thread only. Plain C++ header.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/OSX/OpenGLWidgetBase.h"

namespace Zelvo {
namespace GUI {
namespace OpenGL {

class COpenGLWidget : public COpenGLWidgetBase
{
public:
    COpenGLWidget();

    void SetPositionX(float x) { SetNotified(m_position[0], x, m_positionXChanged); }
    void SetPositionY(float y) { SetNotified(m_position[1], y, m_positionYChanged); }
    void SetPositionZ(float z) { SetNotified(m_position[2], z, m_positionZChanged); }
    float GetPositionX() const { return m_position[0]; }
    float GetPositionY() const { return m_position[1]; }
    float GetPositionZ() const { return m_position[2]; }
    void SetRotationX(float degrees) { SetNotified(m_rotation[0], ToRadians(degrees), m_rotationXChanged); }
    void SetRotationY(float degrees) { SetNotified(m_rotation[1], ToRadians(degrees), m_rotationYChanged); }
    void SetRotationZ(float degrees) { SetNotified(m_rotation[2], ToRadians(degrees), m_rotationZChanged); }
    float GetRotationX() const { return ToDegrees(m_rotation[0]); }
    float GetRotationY() const { return ToDegrees(m_rotation[1]); }
    float GetRotationZ() const { return ToDegrees(m_rotation[2]); }
    void SetScaleX(float x) { SetRedrawn(m_scale[0], x); }
    void SetScaleY(float y) { SetRedrawn(m_scale[1], y); }
    void SetScaleZ(float z) { SetRedrawn(m_scale[2], z); }
    float GetScaleX() const { return m_scale[0]; }
    float GetScaleY() const { return m_scale[1]; }
    float GetScaleZ() const { return m_scale[2]; }
    void SetHomePositionX(float x) { m_homePosition[0] = x; }
    void SetHomePositionY(float y) { m_homePosition[1] = y; }
    void SetHomePositionZ(float z) { m_homePosition[2] = z; }
    void SetHomeRotationX(float degrees) { m_homeRotation[0] = ToRadians(degrees); }
    void SetHomeRotationY(float degrees) { m_homeRotation[1] = ToRadians(degrees); }
    void SetHomeRotationZ(float degrees) { m_homeRotation[2] = ToRadians(degrees); }
    // Back to the home transform; notifies all six events, changed or not.
    void ResetView();

    Core::CEventProvider& GetPositionXEvent() { return m_positionXChanged; }
    Core::CEventProvider& GetPositionYEvent() { return m_positionYChanged; }
    Core::CEventProvider& GetPositionZEvent() { return m_positionZChanged; }
    Core::CEventProvider& GetRotationXEvent() { return m_rotationXChanged; }
    Core::CEventProvider& GetRotationYEvent() { return m_rotationYChanged; }
    Core::CEventProvider& GetRotationZEvent() { return m_rotationZChanged; }
    Core::ICapture& GetCapture() { return m_capture; }
    IMouseTarget& GetMouseTarget() override { return m_mouse; }

    void InitGL() override;
    void RenderGL() override;
    // Drawn inside the model transform.
    virtual void DrawScene();

private:
    // Rotates, pans, zooms and resets from the mouse; the rest goes to the view's default.
    class CMouseTarget : public GUI::CMouseTarget
    {
    public:
        explicit CMouseTarget(COpenGLWidget& widget);
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;

    private:
        void Pan(const Core::C2DPoint& from, const Core::C2DPoint& to, const double projection[16], const int viewport[4]);
        void Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to, const double projection[16], const int viewport[4]);

        COpenGLWidget& m_widget;
        bool m_dragging = false;
        Core::C2DPoint m_last;
    };

    static float ToRadians(float degrees) { return static_cast<float>(degrees * 0.017453292519943295); }
    static float ToDegrees(float radians) { return static_cast<float>(static_cast<float>(180 * radians) * 0.3183098861837907); }
    void SetNotified(float& field, float value, Core::CEventProvider& event);
    void SetRedrawn(float& field, float value);
    void SetRotation(float x, float y, float z);

    float m_position[3] = {0, 0, 0};
    float m_homePosition[3] = {0, 0, 0};
    float m_scale[3] = {1, 1, 1};
    float m_rotation[3] = {0, 0, 0};
    float m_homeRotation[3] = {0, 0, 0};
    CMouseTarget m_mouse;
    Core::CEventProvider m_positionXChanged;
    Core::CEventProvider m_positionYChanged;
    Core::CEventProvider m_positionZChanged;
    Core::CEventProvider m_rotationXChanged;
    Core::CEventProvider m_rotationYChanged;
    Core::CEventProvider m_rotationZChanged;
    Core::CCapture m_capture;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
