#pragma once

// A cell of the layout tree: a rectangle with a size and a position in its parent's coordinates.
// Groups and tables hold child cells, each with its own layout options; cells bound to widgets
// move and size them. The skin builder makes the tree from the skin.
//
// The update protocol: every change calls Update, which marks the cell dirty and, with auto
// layout on, recomputes its size (UpdateSize) and lays it out again, or, when its size or
// visibility changed, asks its parent to do so. With auto layout off (the state of a new cell)
// changes only mark cells dirty; switching it on lays a dirty cell out. Main thread only.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/Graphics/GraphicsInterfaces.h"

namespace Zelvo {
namespace Layout {

class IGroupLayoutCell;

class ILayoutCell : public virtual Graphics::I2DSize
{
public:
    // Empties the cell's subtree.
    virtual void RemoveAllCells() = 0;
    // UpdateSize, then Layout at the position.
    virtual void LayoutAt(const Core::C2DPoint& position) = 0;
    // LayoutAt the current position.
    virtual void Relayout() = 0;
    // Recomputes the cell's own size when it is dirty.
    virtual void UpdateSize() = 0;
    // Stores the position and places the subtree there.
    virtual void Layout(const Core::C2DPoint& position) = 0;
    virtual bool HasParent() const = 0;
    virtual IGroupLayoutCell* GetParent() const = 0;
    // The group holding the cell (not owned).
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    // Takes the cell out of its parent without deleting it.
    virtual void Detach() = 0;
    virtual void SetVisible(bool visible) = 0;
    // The own flag.
    virtual bool IsVisible() const = 0;
    // Visible, and so is every ancestor.
    virtual bool IsVisibleInTree() const = 0;
    virtual void SetAutoLayout(bool autoLayout) = 0;
    virtual bool IsAutoLayout() const = 0;
    // The cell changed: recompute and lay out again.
    virtual void Update() = 0;
};

// The base of every cell: the size, position, parent, visibility and the update protocol.
// Subclasses supply RemoveAllCells, UpdateSize and Layout. The destructor neither detaches the
// cell from its parent nor touches children.
class CLayoutCell : public virtual ILayoutCell
{
public:
    CLayoutCell();
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;

    Core::C2DPoint GetSize() const override { return m_size; }
    Core::CEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    // A new size marks the cell dirty and is notified.
    void SetSize(const Core::C2DPoint& size) override;

    void LayoutAt(const Core::C2DPoint& position) override;
    void Relayout() override;
    bool HasParent() const override { return m_parent != nullptr; }
    IGroupLayoutCell* GetParent() const override { return m_parent; }
    void SetParent(IGroupLayoutCell* parent) override { m_parent = parent; }
    void Detach() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    bool IsVisibleInTree() const override;
    // On with a dirty cell: Update.
    void SetAutoLayout(bool autoLayout) override;
    bool IsAutoLayout() const override { return m_autoLayout; }
    void Update() override;

    // Where the last Layout put the cell, in its parent's coordinates.
    Core::C2DPoint GetPosition() const { return m_position; }

protected:
    bool IsDirty() const { return m_dirty.IsDirty(); }
    void SetDirty() { m_dirty.SetDirty(); }
    void ClearDirty() { m_dirty.ClearDirty(); }
    void SetPosition(const Core::C2DPoint& position) { m_position = position; }

private:
    Core::CDirty m_dirty; // the size must be recomputed
    Core::C2DPoint m_position;
    Core::C2DPoint m_size;
    IGroupLayoutCell* m_parent = nullptr;
    Core::CEventProvider m_sizeChanged;
    bool m_autoLayout = false;
    bool m_visible = true;
    bool m_visibilityChanged = false; // set by SetVisible, cleared by Update
};

} // namespace Layout
} // namespace Zelvo
