#pragma once

// Cells that hold children. CBaseGroupLayoutCell keeps what groups and tables share: margins,
// the nominal cell size used on an axis whose auto-size flag is off, the content alignment and
// the computed content size (margins included). CGroupLayoutCell arranges an ordered list of
// children in a row, a column or freely: it gives children that ask for it a fraction of its
// inner size, shares its free space among children by weight (rounding each share and carrying
// the error to the next), aligns its whole content inside itself and each child across the main
// axis.
//
// A cell is refused (AddCell returns null) when adding it would make the tree a cycle: the group
// itself, or a group that holds this one. A removed child that is not deleted no longer points at
// the group as its parent. Main thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Layout/LayoutCell.h"
#include "Zelvo/Layout/LayoutChildren.h"
#include "Zelvo/Layout/LayoutOptions.h"

namespace Zelvo {
namespace Layout {

class IGroupLayoutCell : public virtual ILayoutCell
{
public:
    // Inserts the cell at the insert position with a copy of the options, which the group keeps
    // and returns (null when nothing was added). ownership 1: the group deletes the cell.
    virtual ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) = 0;
    // With destroy, an owned cell is deleted.
    virtual void RemoveCell(ILayoutCell* cell, bool destroy) = 0;
    // AddCell inserts after the cell; null inserts at the front.
    virtual void SetInsertAfter(ILayoutCell* cell) = 0;
    virtual ILayoutCell* GetInsertAfter() const = 0;
    // Whether the size follows the content on each axis.
    virtual void SetAutoWidth(bool autoWidth) = 0;
    virtual void SetAutoHeight(bool autoHeight) = 0;
    // The size on an axis whose auto flag is off.
    virtual void SetCellSize(const Core::C2DPoint& size) = 0;
    // 0 start, 1 centre, 2 end.
    virtual void SetContentAlignment(int hAlign, int vAlign) = 0;
    virtual void SetContentHAlign(int align) = 0;
    virtual int GetContentHAlign() const = 0;
    virtual void SetContentVAlign(int align) = 0;
    virtual int GetContentVAlign() const = 0;
    virtual void SetHMargin(int margin) = 0;
    virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    virtual int GetVMargin() const = 0;
};

// Every setter stores and calls Update only when the value changes.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell
{
public:
    CBaseGroupLayoutCell(const Core::C2DPoint& cellSize, int hMargin, int vMargin);

    void SetContentAlignment(int hAlign, int vAlign) override;
    void SetContentHAlign(int align) override;
    int GetContentHAlign() const override { return m_contentHAlign; }
    void SetContentVAlign(int align) override;
    int GetContentVAlign() const override { return m_contentVAlign; }
    void SetAutoWidth(bool autoWidth) override;
    // Both auto flags at once.
    void SetAutoSize(bool autoWidth, bool autoHeight);
    void SetAutoHeight(bool autoHeight) override;
    bool IsAutoWidth() const { return m_autoWidth; }
    bool IsAutoHeight() const { return m_autoHeight; }
    void SetCellSize(const Core::C2DPoint& size) override;
    void SetHMargin(int margin) override;
    int GetHMargin() const override { return m_hMargin; }
    void SetVMargin(int margin) override;
    int GetVMargin() const override { return m_vMargin; }

    // When dirty: the content size, or the cell size on an axis whose auto flag is off.
    void UpdateSize() override;
    // Computes the content size from the visible children. With updateChildren each child first
    // updates its own size, and a dimension the child's options make relative counts as 0.
    virtual void ComputeContentSize(bool updateChildren) = 0;
    // Whether the cell is a child of this group or lies below one.
    virtual bool HoldsInSubtree(const ILayoutCell& cell) const = 0;

    Core::C2DPoint GetContentSize() const { return m_contentSize; }

protected:
    // Refuses the group itself and any group that holds it.
    bool CanAdd(const ILayoutCell& cell) const;
    // The listener put on each child's options.
    Core::ICommand& GetUpdateCommand() { return m_updateCommand; }
    void SetContentSize(const Core::C2DPoint& size) { m_contentSize = size; }

private:
    Core::TCommand<CBaseGroupLayoutCell> m_updateCommand;
    int m_hMargin;
    int m_vMargin;
    Core::C2DPoint m_cellSize;
    int m_contentHAlign = 0;
    int m_contentVAlign = 0;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    Core::C2DPoint m_contentSize;
};

enum ELayoutType : int
{
    eHorizontalLayout = 0,
    eVerticalLayout = 1,
    eFreeLayout = 2 // every child placed by its own options; any other type places nothing
};

class CGroupLayoutCell : public CBaseGroupLayoutCell
{
public:
    CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, ELayoutType type);
    // Deletes the owned children.
    ~CGroupLayoutCell() override;

    ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) override;
    void RemoveCell(ILayoutCell* cell, bool destroy) override;
    void SetInsertAfter(ILayoutCell* cell) override;
    ILayoutCell* GetInsertAfter() const override;

    // Empties the whole subtree; owned children are deleted.
    void RemoveAllCells() override;
    // Children first, then the group.
    void SetAutoLayout(bool autoLayout) override;
    void Layout(const Core::C2DPoint& position) override;
    void ComputeContentSize(bool updateChildren) override;
    bool HoldsInSubtree(const ILayoutCell& cell) const override;

    // The gap between consecutive children on the main axis.
    void SetSpacing(int spacing);
    int GetSpacing() const { return m_spacing; }
    void SetLayoutType(ELayoutType type);
    ELayoutType GetLayoutType() const { return m_type; }

private:
    // Relative sizes, then weights; the content size follows any change.
    void SizeChildren();
    void ShareFreeSpace(float weightSum);
    void PlaceInLine(const Core::C2DPoint& position, bool horizontal);
    void PlaceFreely(const Core::C2DPoint& position);

    Private::CChildList m_children;
    Private::CChildList::iterator m_insertPosition;
    int m_spacing;
    ELayoutType m_type;
};

} // namespace Layout
} // namespace Zelvo
