/*
 * Renders a tree of objects recursively and relays changes from child to parent, up to the scene's
 * redraw command. One command per parent serves all its children. A hidden object stops notices
 * from below until SetVisible fires its own.
 */
#include "Zelvo/GUI/OpenGL/3DObject.h"

#include <OpenGL/gl.h>

namespace Zelvo {
namespace GUI {
namespace OpenGL {

C3DObjectBase::C3DObjectBase()
    : m_childChangedCommand(this, &C3DObjectBase::OnChildChanged),
      m_opacity(1.0f),
      m_visible(true),
      m_x(0.0f),
      m_y(0.0f),
      m_z(0.0f)
{
}

C3DObjectBase::~C3DObjectBase()
{
    for (I3DObject* child : m_children)
    {
        child->GetChangedEvent().RemoveListener(&m_childChangedCommand);
        delete child;
    }
}

void C3DObjectBase::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_changed.Notify();
}

void C3DObjectBase::SetOpacity(float opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    // A value set while hidden is kept and shows once SetVisible fires.
    if (m_visible)
        m_changed.Notify();
}

void C3DObjectBase::SetPosition(float x, float y, float z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    m_changed.Notify();
}

void C3DObjectBase::Render()
{
    glPushMatrix();
    // Offsets add up: a parent at x = 1 draws its child at x = 2 at 3. Draw must leave the matrix
    // stack balanced.
    glTranslatef(m_x, m_y, m_z);
    Draw();
    for (I3DObject* child : m_children)
        if (child->IsVisible())
            child->Render();
    glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child)
{
    // The child must be non-null and have no other owner, because the destructor deletes it.
    child->GetChangedEvent().AddListener(&m_childChangedCommand);
    m_children.push_back(child);
    m_changed.Notify();
}

void C3DObjectBase::OnChildChanged()
{
    if (m_visible)
        m_changed.Notify();
}

C3DScene::C3DScene(I3DObject* root, Core::ICommand& redraw) : m_root(root), m_redraw(redraw)
{
    m_root->GetChangedEvent().AddListener(&m_redraw);
}

C3DScene::~C3DScene()
{
    // Unsubscribed first, so that the teardown cannot trigger a redraw.
    m_root->GetChangedEvent().RemoveListener(&m_redraw);
    delete m_root;
}

void C3DScene::DrawScene()
{
    if (m_root->IsVisible())
        m_root->Render();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
