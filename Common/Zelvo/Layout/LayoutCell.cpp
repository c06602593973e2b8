/*
 * Carries a change in a cell up the tree for as long as sizes or visibility change, then lays out
 * from the cell where the climb ends. Update measures first and compares, so an unchanged size
 * keeps the work inside the cell's own subtree.
 */
#include "Zelvo/Layout/LayoutCell.h"

#include "Zelvo/Layout/GroupLayoutCell.h"

namespace Zelvo {
namespace Layout {

CLayoutCell::CLayoutCell()
{
    m_dirty.SetDirty();
}

void CLayoutCell::SetSize(const Core::C2DPoint& size)
{
    if (size == m_size)
        return;
    m_size = size;
    // Does not call Update, so a holder can size its children in the middle of its own layout.
    m_dirty.SetDirty();
    m_sizeChanged.Notify();
}

void CLayoutCell::LayoutAt(const Core::C2DPoint& position)
{
    UpdateSize();
    Layout(position);
}

void CLayoutCell::Relayout()
{
    LayoutAt(m_position);
}

void CLayoutCell::Detach()
{
    if (m_parent == nullptr)
        return;
    m_parent->RemoveCell(this, false);
    m_parent = nullptr;
}

void CLayoutCell::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_visibilityChanged = true;
    Update();
}

bool CLayoutCell::IsVisibleInTree() const
{
    return m_visible && (m_parent == nullptr || m_parent->IsVisibleInTree());
}

void CLayoutCell::SetAutoLayout(bool autoLayout)
{
    m_autoLayout = autoLayout;
    if (autoLayout && m_dirty.IsDirty())
        Update();
}

void CLayoutCell::Update()
{
    m_dirty.SetDirty();
    if (!m_autoLayout)
        return;
    const Core::C2DPoint previousSize = m_size;
    UpdateSize();
    // The parent's own layout places this cell, so Layout is not called here as well.
    if ((m_visibilityChanged || m_size != previousSize) && m_parent != nullptr)
        m_parent->Update();
    else
        Layout(m_position);
    m_visibilityChanged = false;
}

} // namespace Layout
} // namespace Zelvo
