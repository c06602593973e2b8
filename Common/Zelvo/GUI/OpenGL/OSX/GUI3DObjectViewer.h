#pragma once

// The view of a skin's 3D scene: the OpenGL view (camera, viewpoint under mouse control, scale
// ratios) drawing one tree of 3D objects whose root it owns. A change anywhere in the tree that
// reaches the root (a visible object changed, moved, shown or hidden, a child added) redraws the
// view; a hidden root leaves the view cleared. Deleting the viewer deletes the whole tree.
//
// Main thread only. Plain C++ header.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/OpenGLWidget.h"
#include "Zelvo/GUI/OpenGL/3DObject.h"

namespace Zelvo {
namespace GUI {
namespace OpenGL {

class CGUI3DObjectViewer : public COpenGLWidget
{
public:
    // Takes ownership of root (not null).
    explicit CGUI3DObjectViewer(I3DObject* root);
    ~CGUI3DObjectViewer() override;

    I3DObject& GetRoot() { return m_scene.GetRoot(); }
    void DrawScene() override;

private:
    CGUI3DObjectViewer(const CGUI3DObjectViewer&) = delete;
    CGUI3DObjectViewer& operator=(const CGUI3DObjectViewer&) = delete;

    // The view's own redraw request (virtual: a widget may refine it).
    void Redraw() { Invalidate(); }

    Core::TCommand<CGUI3DObjectViewer> m_redraw;
    C3DScene m_scene;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
