/*
 * Sizes and places the children of a layout group in two passes. UpdateSize works from the
 * children up: they update their own sizes, the content size is computed from them and the group
 * takes its size from that or from the cell size. Layout then works downwards: it fixes the
 * group's position, resizes children by relative size and weight, and places them. The content
 * size links the passes, so it is recomputed whenever Layout resizes a child. Setters and changes
 * to a child's options go through Update.
 */
#include "Zelvo/Layout/GroupLayoutCell.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Zelvo {
namespace Layout {

using namespace Private;

namespace {

// A weight that is not a finite number takes no share.
float WeightOf(const ILayoutOptions& options)
{
    const float weight = options.GetWeight();
    return std::isfinite(weight) ? weight : 0.0f;
}

// The extent a child needs across an axis: its size and both margins, or, at a fixed offset, the
// offset, its size and the far margin.
int ExtentWithMargins(int size, bool fixed, int offset, int margin)
{
    // With size 50 and margin 4, a free child needs 4 + 50 + 4 = 58; one fixed at offset 10 needs
    // 10 + 50 + 4 = 64, because the offset replaces the near margin.
    return fixed ? Add(Add(size, offset), margin) : Add(size, Add(margin, margin));
}

} // namespace

// CBaseGroupLayoutCell

CBaseGroupLayoutCell::CBaseGroupLayoutCell(const Core::C2DPoint& cellSize, int hMargin, int vMargin)
    : m_updateCommand(this, &CBaseGroupLayoutCell::Update), m_hMargin(hMargin), m_vMargin(vMargin),
      m_cellSize(cellSize)
{
}

// The two single-axis setters pass the other axis's current value through here, so the change test
// and the Update call exist once.
void CBaseGroupLayoutCell::SetContentAlignment(int hAlign, int vAlign)
{
    if (hAlign == m_contentHAlign && vAlign == m_contentVAlign)
        return;
    m_contentHAlign = hAlign;
    m_contentVAlign = vAlign;
    Update();
}

void CBaseGroupLayoutCell::SetContentHAlign(int align)
{
    SetContentAlignment(align, m_contentVAlign);
}

void CBaseGroupLayoutCell::SetContentVAlign(int align)
{
    SetContentAlignment(m_contentHAlign, align);
}

void CBaseGroupLayoutCell::SetAutoSize(bool autoWidth, bool autoHeight)
{
    if (autoWidth == m_autoWidth && autoHeight == m_autoHeight)
        return;
    m_autoWidth = autoWidth;
    m_autoHeight = autoHeight;
    Update();
}

void CBaseGroupLayoutCell::SetAutoWidth(bool autoWidth)
{
    SetAutoSize(autoWidth, m_autoHeight);
}

void CBaseGroupLayoutCell::SetAutoHeight(bool autoHeight)
{
    SetAutoSize(m_autoWidth, autoHeight);
}

void CBaseGroupLayoutCell::SetCellSize(const Core::C2DPoint& size)
{
    if (size == m_cellSize)
        return;
    m_cellSize = size;
    Update();
}

void CBaseGroupLayoutCell::SetHMargin(int margin)
{
    if (margin == m_hMargin)
        return;
    m_hMargin = margin;
    Update();
}

void CBaseGroupLayoutCell::SetVMargin(int margin)
{
    if (margin == m_vMargin)
        return;
    m_vMargin = margin;
    Update();
}

void CBaseGroupLayoutCell::UpdateSize()
{
    if (!IsDirty())
        return;
    // The content size is computed even when neither axis is auto-sized, because Layout needs it
    // to align the content and to find the free space.
    ComputeContentSize(true);
    Core::C2DPoint size = m_contentSize;
    if (!m_autoWidth)
        size.x = m_cellSize.x;
    if (!m_autoHeight)
        size.y = m_cellSize.y;
    SetSize(size);
    ClearDirty();
}

bool CBaseGroupLayoutCell::CanAdd(const ILayoutCell& cell) const
{
    // The cast makes both sides pointers to the same base type, so that the comparison is one of
    // object identity.
    if (&cell == static_cast<const ILayoutCell*>(this))
        return false;
    const auto* group = dynamic_cast<const CBaseGroupLayoutCell*>(&cell);
    // A cell that is not a group of this kind cannot hold this one and is accepted. If A holds B,
    // then B.AddCell(A) asks A whether it holds B, gets true and is refused.
    return group == nullptr || !group->HoldsInSubtree(*this);
}

// CGroupLayoutCell

CGroupLayoutCell::CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, ELayoutType type)
    : CBaseGroupLayoutCell(Core::C2DPoint(width, height), hMargin, vMargin), m_insertPosition(m_children.end()),
      m_spacing(spacing), m_type(type)
{
}

CGroupLayoutCell::~CGroupLayoutCell()
{
    for (CChildEntry& entry : m_children)
        ReleaseChild(entry, GetUpdateCommand(), *this, true);
}

ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership)
{
    if (cell == nullptr || !CanAdd(*cell))
        return nullptr;
    // The new entry goes in front of the insert position, which itself is left alone, so cells
    // added in a row keep their call order: with the position at C, adding A and then B gives A,
    // B, C.
    const auto entry = m_children.emplace(m_insertPosition, cell, options, ownership);
    cell->SetParent(this);
    Update();
    // From here on, a change the caller makes through the returned options runs Update on this
    // group.
    entry->options.GetChangedEvent().AddListener(&GetUpdateCommand());
    return &entry->options;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy)
{
    const auto entry = FindChild(m_children, cell);
    // The stored position may be the very entry about to be erased, so it is moved to the end
    // first. This happens even if the cell is not found, so each call makes later additions
    // append.
    m_insertPosition = m_children.end();
    if (entry == m_children.end())
        return;
    // The child is let go while its entry still exists; erasing the entry first would leave the
    // reference passed here dangling.
    ReleaseChild(*entry, GetUpdateCommand(), *this, destroy);
    m_children.erase(entry);
    Update();
}

void CGroupLayoutCell::SetInsertAfter(ILayoutCell* cell)
{
    if (cell == nullptr)
    {
        m_insertPosition = m_children.begin();
        return;
    }
    const auto entry = FindChild(m_children, cell);
    // The position is kept as the entry to insert before, hence the step to the next one: after B
    // in A, B, C it refers to C. A cell that is not a child selects the end.
    m_insertPosition = entry != m_children.end() ? std::next(entry) : m_children.end();
}

ILayoutCell* CGroupLayoutCell::GetInsertAfter() const
{
    // Null means the front, which is also the answer for an empty list, where begin and end are
    // equal.
    return m_insertPosition == m_children.begin() ? nullptr : std::prev(m_insertPosition)->cell;
}

void CGroupLayoutCell::RemoveAllCells()
{
    // Emptying a child's subtree updates the child; let go of it first, so that it cannot ask
    // this group to lay out children that are being deleted.
    CChildList children;
    children.swap(m_children);
    // The old position belonged to the list that was just swapped out and must not be used with
    // this one.
    m_insertPosition = m_children.end();
    for (CChildEntry& entry : children)
    {
        // Destroy is false because the cell is still needed on the next line, to empty its own
        // subtree; an owned cell is deleted only after that.
        ReleaseChild(entry, GetUpdateCommand(), *this, false);
        entry.cell->RemoveAllCells();
        if (entry.ownership == 1)
            delete entry.cell;
    }
    Update();
}

void CGroupLayoutCell::SetAutoLayout(bool autoLayout)
{
    for (CChildEntry& entry : m_children)
        entry.cell->SetAutoLayout(autoLayout);
    CLayoutCell::SetAutoLayout(autoLayout);
}

void CGroupLayoutCell::SetSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Update();
}

void CGroupLayoutCell::SetLayoutType(ELayoutType type)
{
    if (type == m_type)
        return;
    m_type = type;
    Update();
}

bool CGroupLayoutCell::HoldsInSubtree(const ILayoutCell& cell) const
{
    // The qualifier is needed: inside this class the plain name finds the member function, not the
    // helper that searches a child list.
    return Private::HoldsInSubtree(m_children, cell);
}

void CGroupLayoutCell::ComputeContentSize(bool updateChildren)
{
    const int hm = GetHMargin(), vm = GetVMargin();
    if (m_type == eFreeLayout)
    {
        // In free layout the children do not follow one another, so each axis is as large as its
        // most demanding visible child. Without visible children the content is (0, 0), with no
        // margins.
        Core::C2DPoint content;
        for (const CChildEntry& entry : m_children)
        {
            if (!entry.cell->IsVisible())
                continue;
            const Core::C2DPoint size = CountedSize(entry, updateChildren);
            const CLayoutOptions& options = entry.options;
            content.x = std::max(content.x, ExtentWithMargins(size.x, options.IsFixedXSet(), options.GetFixedX(), hm));
            content.y = std::max(content.y, ExtentWithMargins(size.y, options.IsFixedYSet(), options.GetFixedY(), vm));
        }
        SetContentSize(content);
        return;
    }
    if (m_type != eHorizontalLayout && m_type != eVerticalLayout)
    {
        SetContentSize(Core::C2DPoint(hm, vm));
        return;
    }

    // Along the main axis the children follow one another; across it the widest one counts.
    const bool horizontal = m_type == eHorizontalLayout;
    const int mainMargin = horizontal ? hm : vm, crossMargin = horizontal ? vm : hm;
    // Holds where the next child would start, beginning after the leading margin. Margin 5,
    // spacing 3 and children of 20 and 30 give 28, then 61; the closing step makes that 61 - 3 + 5
    // = 63.
    int main = mainMargin, cross = 0;
    bool counted = false;
    for (const CChildEntry& entry : m_children)
    {
        if (!entry.cell->IsVisible())
            continue;
        const Core::C2DPoint size = CountedSize(entry, updateChildren);
        const CLayoutOptions& options = entry.options;
        const int sizeMain = horizontal ? size.x : size.y, sizeCross = horizontal ? size.y : size.x;
        const bool fixedMain = horizontal ? options.IsFixedXSet() : options.IsFixedYSet();
        const bool fixedCross = horizontal ? options.IsFixedYSet() : options.IsFixedXSet();
        const int offsetMain = horizontal ? options.GetFixedX() : options.GetFixedY();
        const int offsetCross = horizontal ? options.GetFixedY() : options.GetFixedX();
        // A fixed offset replaces the running position, and the children after it continue from
        // its end. PlaceInLine advances in the same way, so the two must be changed together.
        main = Add(Add(fixedMain ? offsetMain : main, sizeMain), m_spacing);
        cross = std::max(cross, ExtentWithMargins(sizeCross, fixedCross, offsetCross, crossMargin));
        counted = true;
    }
    // Each child added a spacing after itself, so the last one is taken back. With no visible
    // child there is none to take back, and just the two margins count.
    if (counted)
        main = Add(Subtract(main, m_spacing), mainMargin);
    else
        main = Add(mainMargin, mainMargin);
    SetContentSize(horizontal ? Core::C2DPoint(main, cross) : Core::C2DPoint(cross, main));
}

void CGroupLayoutCell::Layout(const Core::C2DPoint& position)
{
    SetPosition(position);
    // Sizes have to be final before anything is placed, since the positions depend on the
    // children's sizes and on the content size.
    SizeChildren();
    switch (m_type)
    {
    case eHorizontalLayout:
        PlaceInLine(position, true);
        break;
    case eVerticalLayout:
        PlaceInLine(position, false);
        break;
    case eFreeLayout:
        PlaceFreely(position);
        break;
    default:
        break;
    }
}

void CGroupLayoutCell::SizeChildren()
{
    const Core::C2DPoint size = GetSize();
    bool changed = false;
    float weightSum = 0.0f;
    for (CChildEntry& entry : m_children)
    {
        if (!entry.cell->IsVisible())
            continue;
        if (ApplyRelativeSize(entry, size, Core::C2DPoint(GetHMargin(), GetVMargin())))
            changed = true;
        // Only visible children count, as in ShareFreeSpace; if the two tests differed, the shares
        // would no longer add up to the free space.
        weightSum += WeightOf(entry.options);
    }
    // ShareFreeSpace and PlaceInLine read the content size, so it must include the new sizes.
    // False keeps them: a true here would make the children update themselves again and count
    // relative dimensions as 0.
    if (changed)
        ComputeContentSize(false);
    // ShareFreeSpace divides by the sum, so a sum of zero must not reach it.
    if (weightSum != 0.0f)
        ShareFreeSpace(weightSum);
}

// Works along the main axis only, so free layout has nothing to share. The space may be negative:
// if the content is larger than the group, children with positive weights shrink.
void CGroupLayoutCell::ShareFreeSpace(float weightSum)
{
    if (m_type != eHorizontalLayout && m_type != eVerticalLayout)
        return;
    const bool horizontal = m_type == eHorizontalLayout;
    const int extent = horizontal ? GetSize().x : GetSize().y;
    const int content = horizontal ? GetContentSize().x : GetContentSize().y;
    if (extent == content)
        return;
    // Each share is rounded half away from zero and its rounding error carried to the next one,
    // so that the shares add up to the free space.
    const float perWeight = static_cast<float>(static_cast<double>(extent) - static_cast<double>(content)) / weightSum;
    float carry = 0.0f;
    bool changed = false;
    for (CChildEntry& entry : m_children)
    {
        const float weight = WeightOf(entry.options);
        if (!entry.cell->IsVisible() || weight == 0.0f)
            continue;
        // With 10 to share among three weights of 1, the shares are about 3.33, 3.67 and 3, which
        // round to 3, 4 and 3 and use up the 10.
        const float share = perWeight * weight + carry;
        const int grow = share >= 0.0f ? CoreUtilities::TruncateToInt(static_cast<double>(share) + 0.5)
                                       : CoreUtilities::TruncateToInt(static_cast<double>(share) - 0.5);
        carry = share - static_cast<float>(grow);
        // The carry is already updated at this point, so a share too small to count is not lost:
        // 0.4 grows nothing, but the next child then gets 0.4 + 0.4 = 0.8 and grows by 1.
        if (grow == 0)
            continue;
        Core::C2DPoint size = entry.cell->GetSize();
        (horizontal ? size.x : size.y) = Add(horizontal ? size.x : size.y, grow);
        entry.cell->SetSize(size);
        changed = true;
    }
    // The children now fill more or less of the group, and the content alignment in PlaceInLine
    // has to start from the new extent.
    if (changed)
        ComputeContentSize(false);
}

void CGroupLayoutCell::PlaceInLine(const Core::C2DPoint& position, bool horizontal)
{
    const Core::C2DPoint size = GetSize(), content = GetContentSize();
    const int startMain = horizontal ? position.x : position.y, startCross = horizontal ? position.y : position.x;
    const int extentMain = horizontal ? size.x : size.y, extentCross = horizontal ? size.y : size.x;
    const int marginMain = horizontal ? GetHMargin() : GetVMargin();
    const int marginCross = horizontal ? GetVMargin() : GetHMargin();
    int running = Add(startMain, marginMain);
    // Shifts the whole row or column according to the content alignment; children at a fixed main
    // offset do not follow this shift.
    running = Add(running, ContentOffset(horizontal ? GetContentHAlign() : GetContentVAlign(), extentMain,
                                         horizontal ? content.x : content.y));
    for (CChildEntry& entry : m_children)
    {
        if (!entry.cell->IsVisible())
        {
            // A hidden child is still laid out, at the origin, but takes neither room nor spacing
            // in the line.
            entry.cell->Layout(Core::C2DPoint());
            continue;
        }
        const CLayoutOptions& options = entry.options;
        const Core::C2DPoint child = entry.cell->GetSize();
        const int childMain = horizontal ? child.x : child.y, childCross = horizontal ? child.y : child.x;
        const bool fixedMain = horizontal ? options.IsFixedXSet() : options.IsFixedYSet();
        const bool fixedCross = horizontal ? options.IsFixedYSet() : options.IsFixedXSet();
        // Fixed offsets count from the group's own edge, without margin. In a group at 100 with
        // margin 5, a child fixed at 10 lands at 110, whereas an unfixed first child starts at 105
        // plus any content offset.
        const int main = fixedMain ? Add(startMain, horizontal ? options.GetFixedX() : options.GetFixedY()) : running;
        const int cross = fixedCross ? Add(startCross, horizontal ? options.GetFixedY() : options.GetFixedX())
                                     : Private::Align(horizontal ? options.GetVAlign() : options.GetHAlign(), startCross,
                                                      extentCross, childCross, marginCross);
        entry.cell->Layout(horizontal ? Core::C2DPoint(main, cross) : Core::C2DPoint(cross, main));
        // Continues from where the child was really put, fixed or not: a child of 20 at 105 with
        // spacing 3 puts the next one at 128.
        running = Add(Add(main, childMain), m_spacing);
    }
}

// Children are placed independently of each other and may overlap. Unlike PlaceInLine, hidden
// children get their normal position here.
void CGroupLayoutCell::PlaceFreely(const Core::C2DPoint& position)
{
    const Core::C2DPoint size = GetSize();
    for (CChildEntry& entry : m_children)
    {
        const CLayoutOptions& options = entry.options;
        const Core::C2DPoint child = entry.cell->GetSize();
        // Each axis is decided by itself, so a child may have a fixed x and still be aligned
        // vertically.
        const int x = options.IsFixedXSet() ? Add(position.x, options.GetFixedX())
                                            : Private::Align(options.GetHAlign(), position.x, size.x, child.x, GetHMargin());
        const int y = options.IsFixedYSet() ? Add(position.y, options.GetFixedY())
                                            : Private::Align(options.GetVAlign(), position.y, size.y, child.y, GetVMargin());
        entry.cell->Layout(Core::C2DPoint(x, y));
    }
}

} // namespace Layout
} // namespace Zelvo
