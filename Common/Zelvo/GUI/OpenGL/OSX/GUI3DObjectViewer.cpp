#include "Zelvo/GUI/OpenGL/OSX/GUI3DObjectViewer.h"

namespace Zelvo {
namespace GUI {
namespace OpenGL {

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* root)
    : m_redraw(this, &CGUI3DObjectViewer::Redraw), m_scene(root, m_redraw)
{
}

// The scene unsubscribes the redraw and deletes the tree before the view goes.
CGUI3DObjectViewer::~CGUI3DObjectViewer() = default;

void CGUI3DObjectViewer::DrawScene()
{
    m_scene.DrawScene();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
