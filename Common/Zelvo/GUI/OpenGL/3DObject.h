#pragma once

// The objects of a 3D scene, drawn with immediate-mode OpenGL inside a 3D viewer's scene-drawing
// step. Each object has a visibility, an opacity, a position relative to its parent and owned
// children; rendering draws the object, then its visible children in the order they were added,
// all inside the object's own translation, so that a hidden object hides its whole subtree.
//
// Changes travel up the tree as changed events: an object fires its event when it is shown or
// hidden, moved (also while hidden), given a child, or, while visible, when its opacity, its
// settings, a child or a model object it draws change. The viewer listens to the root's event.
// Objects are created, configured, added to their parent, owned by it from then on and deleted
// with it. GUI thread only; the objects do not check OpenGL errors.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"

#include <vector>

namespace Zelvo {
namespace GUI {
namespace OpenGL {

class I3DObject
{
public:
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void Render() = 0;
    // Takes ownership of the child.
    virtual void AddChild(I3DObject* child) = 0;
    virtual Core::CEventProvider& GetChangedEvent() = 0;
    virtual ~I3DObject() {}
};

class C3DObjectBase : public I3DObject
{
public:
    // Visible, opacity 1, at the origin, no children.
    C3DObjectBase();
    // Deletes the children in the order they were added.
    ~C3DObjectBase() override;

    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    // Fires the changed event only while visible.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    void SetPosition(float x, float y, float z) override;
    void Render() override;
    void AddChild(I3DObject* child) override;
    Core::CEventProvider& GetChangedEvent() override { return m_changed; }

protected:
    // The object's own drawing, inside its translation.
    virtual void Draw() = 0;
    // Fires the changed event while visible: a child or a model object changed.
    void OnChildChanged();
    // Runs OnChildChanged; model objects' events and the settings of derived objects use it.
    Core::ICommand& GetChildChangedCommand() { return m_childChangedCommand; }

private:
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;

    Core::TCommand<C3DObjectBase> m_childChangedCommand;
    float m_opacity;
    bool m_visible;
    float m_x;
    float m_y;
    float m_z;
    Core::CEventProvider m_changed;
    std::vector<I3DObject*> m_children;
};

// An object that draws nothing itself: the root of a viewer's scene.
class C3DCompositeObject : public C3DObjectBase
{
protected:
    void Draw() override {}
};

// The scene of a 3D object viewer, apart from the OpenGL view that shows it: it owns the root
// object, draws it when it is visible, and runs the view's redraw command whenever the scene
// changes. The command belongs to the view and outlives the scene.
class C3DScene
{
public:
    // Takes ownership of the root.
    C3DScene(I3DObject* root, Core::ICommand& redraw);
    // Deletes the root and with it the whole scene.
    ~C3DScene();

    I3DObject& GetRoot() { return *m_root; }
    // The view's scene-drawing step: renders the root when it is visible.
    void DrawScene();

private:
    C3DScene(const C3DScene&) = delete;
    C3DScene& operator=(const C3DScene&) = delete;

    I3DObject* m_root;
    Core::ICommand& m_redraw;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
