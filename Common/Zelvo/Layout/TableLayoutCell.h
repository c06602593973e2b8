#pragma once

// A table of child cells in rows and columns. A column is as wide as its widest visible cell; a
// row is as high as its highest visible cell unless it has a fixed height (pixels) or a relative
// one (a fraction of the table's inner height). Hidden cells take no column: the cells after them
// move one column to the left. Each cell is aligned inside its box (column width by row height)
// by its options; fixed offsets are not used in tables.
//
// Cells are added to the current row at the cell insert position: AddRow makes a new current
// row, SelectRow picks one, and SelectRow(null) leaves none until the next AddRow or SelectRow.
// As in groups, a cell that would make the tree a cycle is refused, and a removed cell that is
// not deleted no longer points at the table as its parent. Main thread only.

#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

#include <list>
#include <memory>

namespace Zelvo {
namespace Layout {

class ITableLayoutRow
{
public:
    // Asks the table to remove and delete this row.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() {}
};

class CTableLayoutCell : public CBaseGroupLayoutCell
{
public:
    // A row is automatic when both are below 0 (a relative height that is not a number counts
    // as unset); a fixed height wins over a relative one.
    struct CRowOptions
    {
        float relativeHeight = -1.0f;
        int fixedHeight = -1;
    };

    CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing);
    // Switches auto layout off on the table and its cells, then deletes the owned cells.
    ~CTableLayoutCell() override;

    // Inserts a row after the current one and makes it current; the table keeps it.
    ITableLayoutRow* AddRow(const CRowOptions& options);
    // Deletes the row with its owned cells; afterwards the last row is current.
    virtual void RemoveRow(ITableLayoutRow* row);
    // Null, or a row of another table, leaves no current row.
    virtual void SelectRow(ITableLayoutRow* row);
    virtual ITableLayoutRow* GetCurrentRow() const;

    // Adds to the current row; null without one.
    ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) override;
    void RemoveCell(ILayoutCell* cell, bool destroy) override;
    // Null: the start of the current row; a cell of the table: after it, in its row, which becomes
    // current; any other cell: the end of the last row.
    void SetInsertAfter(ILayoutCell* cell) override;
    ILayoutCell* GetInsertAfter() const override;

    // Deletes every row with its owned cells.
    void RemoveAllCells() override;
    // The table first, then its cells.
    void SetAutoLayout(bool autoLayout) override;
    void Layout(const Core::C2DPoint& position) override;
    // Nothing at all happens while the table has no column.
    void ComputeContentSize(bool updateChildren) override;
    bool HoldsInSubtree(const ILayoutCell& cell) const override;

    int GetColumnCount() const { return m_columns; }
    int GetRowCount() const { return m_rowCount; }

private:
    class CRow;
    typedef std::list<std::unique_ptr<CRow>> CRows;

    CRows::iterator FindRow(const ITableLayoutRow* row);
    CRow* CurrentRow() const;
    // Releases the row's cells (deleting the owned ones) and deletes it.
    void DeleteRow(std::unique_ptr<CRow> row);
    void CountColumns();
    // Relative row heights and relative cell sizes; tells whether anything changed.
    bool SizeRowsAndCells();

    int m_hSpacing;
    int m_vSpacing;
    int m_columns = 0; // the largest number of cells in a row
    int m_rowCount = 0;
    Core::TNCDynamicVector<int, Core::CStepGrowthStrategy> m_columnWidths;
    Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_rowHeights;
    CRows m_rows;
    CRows::iterator m_rowInsertPosition; // the row before it is the current row
    Private::CChildList::iterator m_cellInsertPosition; // in the current row
};

} // namespace Layout
} // namespace Zelvo
