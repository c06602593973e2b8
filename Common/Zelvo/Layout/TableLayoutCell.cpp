/*
 * Arranges cells in rows and columns by measuring first and placing afterwards. ComputeContentSize
 * fills m_columnWidths and m_rowHeights, and Layout walks the same rows with these arrays, so both
 * must skip hidden cells in the same way. Adding or removing rows and cells ends in Update, which
 * starts a new pass when auto layout is on. The two insert positions are list iterators: they
 * survive changes elsewhere in the list but must be set anew when their own element goes.
 */
#include "Zelvo/Layout/TableLayoutCell.h"

#include <algorithm>
#include <iterator>

namespace Zelvo {
namespace Layout {

using namespace Private;

class CTableLayoutCell::CRow : public ITableLayoutRow
{
public:
    CRow(CTableLayoutCell& table, const CRowOptions& options)
        : relativeHeight(options.relativeHeight == options.relativeHeight ? options.relativeHeight : -1.0f),
          fixedHeight(options.fixedHeight), m_table(table)
    {
    }

    // The table deletes this row during the call, so the row must not be used afterwards.
    void Remove() override { m_table.RemoveRow(this); }

    // Exactly one of the three kinds holds for a row, and it cannot change later: a fixed height
    // of 30 with a relative one of 0.5 makes a fixed row.
    bool IsFixed() const { return fixedHeight >= 0; }
    bool IsRelative() const { return !IsFixed() && relativeHeight >= 0.0f; }
    bool IsAutomatic() const { return !IsFixed() && !IsRelative(); }

    CChildList cells;
    const float relativeHeight;
    const int fixedHeight;
    int cellCount = 0;

private:
    CTableLayoutCell& m_table;
};

// m_rows is declared before m_rowInsertPosition and so exists when its end is taken. In an empty
// list the end is also the start, which means no current row.
CTableLayoutCell::CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CBaseGroupLayoutCell(Core::C2DPoint(width, height), hMargin, vMargin), m_hSpacing(hSpacing),
      m_vSpacing(vSpacing), m_rowInsertPosition(m_rows.end())
{
}

CTableLayoutCell::~CTableLayoutCell()
{
    // With the flag off, the Update at the end of RemoveAllCells only marks the table dirty
    // instead of measuring and placing during destruction.
    CLayoutCell::SetAutoLayout(false);
    for (const std::unique_ptr<CRow>& row : m_rows)
        for (CChildEntry& entry : row->cells)
            entry.cell->SetAutoLayout(false);
    RemoveAllCells();
}

ITableLayoutRow* CTableLayoutCell::AddRow(const CRowOptions& options)
{
    const auto row = m_rows.insert(m_rowInsertPosition, std::unique_ptr<CRow>(new CRow(*this, options)));
    m_rowInsertPosition = std::next(row);
    m_cellInsertPosition = (*row)->cells.end();
    ++m_rowCount;
    Update();
    return row->get();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    const auto found = FindRow(row);
    if (found == m_rows.end())
        return;
    // Holding the row here keeps it alive after the erase, so its cells are released when the list
    // and the counts no longer include it.
    std::unique_ptr<CRow> removed = std::move(*found);
    m_rows.erase(found);
    --m_rowCount;
    CountColumns();
    DeleteRow(std::move(removed));
    Update();
    m_rowInsertPosition = m_rows.end();
    // Without rows the cell position is left alone; its readers check CurrentRow for null first.
    if (!m_rows.empty())
        m_cellInsertPosition = m_rows.back()->cells.end();
}

void CTableLayoutCell::SelectRow(ITableLayoutRow* row)
{
    const auto found = FindRow(row);
    if (found == m_rows.end())
    {
        // With the insert position at the start there is no current row, and the next AddRow puts
        // its row at the top.
        m_rowInsertPosition = m_rows.begin();
        return;
    }
    m_rowInsertPosition = std::next(found);
    m_cellInsertPosition = (*found)->cells.end();
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() const
{
    return CurrentRow();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership)
{
    CRow* row = CurrentRow();
    if (cell == nullptr || row == nullptr || !CanAdd(*cell))
        return nullptr;
    // The entry goes in before the insert position, which stays behind it, so cells added one
    // after another keep their order.
    const auto entry = row->cells.emplace(m_cellInsertPosition, cell, options, ownership);
    cell->SetParent(this);
    ++row->cellCount;
    m_columns = std::max(m_columns, row->cellCount);
    Update();
    // The listener sits on the table's own copy, so a placed cell is changed through the returned
    // pointer, not through the options passed in. The pointer lasts until the entry is removed, as
    // list nodes do not move.
    entry->options.GetChangedEvent().AddListener(&GetUpdateCommand());
    return &entry->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy)
{
    for (const std::unique_ptr<CRow>& row : m_rows)
    {
        const auto entry = FindChild(row->cells, cell);
        if (entry == row->cells.end())
            continue;
        ReleaseChild(*entry, GetUpdateCommand(), *this, destroy);
        row->cells.erase(entry);
        --row->cellCount;
        CountColumns();
        // The insert position may have been the erased entry, so it moves to the end of the row.
        if (row.get() == CurrentRow())
            m_cellInsertPosition = row->cells.end();
        Update();
        return;
    }
}

void CTableLayoutCell::SetInsertAfter(ILayoutCell* cell)
{
    if (cell == nullptr)
    {
        if (CRow* row = CurrentRow())
            m_cellInsertPosition = row->cells.begin();
        return;
    }
    for (auto row = m_rows.begin(); row != m_rows.end(); ++row)
    {
        const auto entry = FindChild((*row)->cells, cell);
        if (entry == (*row)->cells.end())
            continue;
        m_rowInsertPosition = std::next(row);
        m_cellInsertPosition = std::next(entry);
        return;
    }
    m_rowInsertPosition = m_rows.end();
    if (!m_rows.empty())
        m_cellInsertPosition = m_rows.back()->cells.end();
}

ILayoutCell* CTableLayoutCell::GetInsertAfter() const
{
    const CRow* row = CurrentRow();
    if (row == nullptr || m_cellInsertPosition == row->cells.begin())
        return nullptr;
    return std::prev(m_cellInsertPosition)->cell;
}

void CTableLayoutCell::RemoveAllCells()
{
    CRows rows;
    // The rows leave the table before their cells are deleted, so a RemoveCell for one of them in
    // the meantime finds nothing.
    rows.swap(m_rows);
    for (std::unique_ptr<CRow>& row : rows)
        DeleteRow(std::move(row));
    m_columns = m_rowCount = 0;
    m_columnWidths.SetSize(0, true);
    m_rowHeights.SetSize(0, true);
    m_rowInsertPosition = m_rows.end();
    Update();
}

void CTableLayoutCell::SetAutoLayout(bool autoLayout)
{
    CLayoutCell::SetAutoLayout(autoLayout);
    for (const std::unique_ptr<CRow>& row : m_rows)
        for (CChildEntry& entry : row->cells)
            entry.cell->SetAutoLayout(autoLayout);
}

bool CTableLayoutCell::HoldsInSubtree(const ILayoutCell& cell) const
{
    for (const std::unique_ptr<CRow>& row : m_rows)
        if (Private::HoldsInSubtree(row->cells, cell))
            return true;
    return false;
}

void CTableLayoutCell::ComputeContentSize(bool updateChildren)
{
    if (m_columns == 0)
        return;
    m_columnWidths.SetSize(m_columns, true);
    std::fill(m_columnWidths.GetData(), m_columnWidths.GetData() + m_columns, 0);
    // Heights already present are kept: the second pass from Layout, with updateChildren false,
    // must count the relative heights that SizeRowsAndCells has just set. Only added entries start
    // at 0.
    const int knownRows = std::min(m_rowHeights.GetCount(), m_rowCount);
    m_rowHeights.SetSize(m_rowCount, true);
    std::fill(m_rowHeights.GetData() + knownRows, m_rowHeights.GetData() + m_rowCount, 0);

    int r = 0;
    for (const std::unique_ptr<CRow>& row : m_rows)
    {
        int& height = m_rowHeights[r++];
        if (row->IsAutomatic())
            height = 0;
        int column = 0;
        for (const CChildEntry& entry : row->cells)
        {
            if (!entry.cell->IsVisible())
                continue;
            const Core::C2DPoint size = CountedSize(entry, updateChildren);
            m_columnWidths[column] = std::max(m_columnWidths[column], size.x);
            if (row->IsAutomatic())
                height = std::max(height, size.y);
            ++column;
        }
        if (row->IsFixed())
            height = row->fixedHeight;
        else if (row->IsRelative() && updateChildren)
            height = 0; // given by the table's height when it is laid out
    }

    // The gaps, both margins and every column and row.
    int width = CoreUtilities::TruncateToInt((m_columns - 1.0) * m_hSpacing + 2.0 * GetHMargin());
    // Columns of 40, 60 and 50 with a spacing of 5 and a margin of 10 start from 2 * 5 + 20 = 30
    // and end at 180. m_columns counts hidden cells too, so a column they leave empty is 0 wide
    // but keeps its gap.
    for (int c = 0; c < m_columns; ++c)
        width = Add(width, m_columnWidths[c]);
    int height = CoreUtilities::TruncateToInt((m_rowCount - 1.0) * m_vSpacing + 2.0 * GetVMargin());
    for (int row = 0; row < m_rowCount; ++row)
        height = Add(height, m_rowHeights[row]);
    SetContentSize(Core::C2DPoint(width, height));
}

bool CTableLayoutCell::SizeRowsAndCells()
{
    const Core::C2DPoint size = GetSize();
    bool changed = false;
    int r = 0;
    for (const std::unique_ptr<CRow>& row : m_rows)
    {
        int& height = m_rowHeights[r++];
        if (row->IsRelative())
        {
            // A table height of 300, a margin of 10 and a fraction of 0.25 give 280 * 0.25 = 70;
            // the gaps between rows are not taken off.
            const int relative = Fraction(size.y, GetVMargin(), row->relativeHeight);
            changed = changed || relative != height;
            height = relative;
        }
        for (CChildEntry& entry : row->cells)
        {
            if (!entry.cell->IsVisible())
                continue;
            // A relative width is a share of the table's inner width, not of the column; a
            // relative height is a share of the row height set above. The call stands in its own
            // condition because behind "changed ||" it would be skipped after the first change.
            if (ApplyRelativeSize(entry, Core::C2DPoint(size.x, height), Core::C2DPoint(GetHMargin(), 0)))
                changed = true;
        }
    }
    return changed;
}

void CTableLayoutCell::Layout(const Core::C2DPoint& position)
{
    // Stored before the early return, so that a later Update or Relayout uses this position.
    SetPosition(position);
    if (m_columnWidths.GetCount() != m_columns || m_rowHeights.GetCount() != m_rowCount)
        return; // not computed for the present rows and columns yet
    // The new sizes can widen columns or raise rows, so the content is measured again. Passing
    // false takes the cells as they are now; true would count their relative dimensions as 0
    // again.
    if (SizeRowsAndCells())
        ComputeContentSize(false);

    const Core::C2DPoint size = GetSize(), content = GetContentSize();
    // The content size includes both margins. At position 0 with a margin of 10, a width of 200
    // and content of 150 aligned to the end, the cells start at 10 + 50 = 60 and stop at 190.
    const int x0 = Add(Add(position.x, GetHMargin()), ContentOffset(GetContentHAlign(), size.x, content.x));
    int y = Add(Add(position.y, GetVMargin()), ContentOffset(GetContentVAlign(), size.y, content.y));
    int r = 0;
    for (const std::unique_ptr<CRow>& row : m_rows)
    {
        const int height = m_rowHeights[r++];
        int x = x0;
        int column = 0;
        for (CChildEntry& entry : row->cells)
        {
            if (!entry.cell->IsVisible())
            {
                entry.cell->Layout(Core::C2DPoint());
                continue;
            }
            const int width = m_columnWidths[column++];
            const Core::C2DPoint cell = entry.cell->GetSize();
            // A cell 20 wide, centred in a column 60 wide that starts at 100, is placed at 100 +
            // (60 - 20) / 2 = 120.
            entry.cell->Layout(Core::C2DPoint(Private::Align(entry.options.GetHAlign(), x, width, cell.x, 0),
                                              Private::Align(entry.options.GetVAlign(), y, height, cell.y, 0)));
            x = Add(Add(x, width), m_hSpacing);
        }
        y = Add(Add(y, height), m_vSpacing);
    }
}

CTableLayoutCell::CRows::iterator CTableLayoutCell::FindRow(const ITableLayoutRow* row)
{
    return std::find_if(m_rows.begin(), m_rows.end(),
                        [row](const std::unique_ptr<CRow>& candidate) { return candidate.get() == row; });
}

// The current row is derived from m_rowInsertPosition and not stored, so code that moves this
// position to another row must move m_cellInsertPosition along with it.
CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() const
{
    if (m_rowInsertPosition == m_rows.begin())
        return nullptr;
    return std::prev(CRows::const_iterator(m_rowInsertPosition))->get();
}

void CTableLayoutCell::DeleteRow(std::unique_ptr<CRow> row)
{
    for (CChildEntry& entry : row->cells)
        ReleaseChild(entry, GetUpdateCommand(), *this, true);
}

// AddCell can simply raise the maximum, but a removal needs a full count: the widest row may have
// shrunk while another is still as wide.
void CTableLayoutCell::CountColumns()
{
    m_columns = 0;
    for (const std::unique_ptr<CRow>& row : m_rows)
        m_columns = std::max(m_columns, row->cellCount);
}

} // namespace Layout
} // namespace Zelvo
