/*
 * Does the work on single children that their holders have in common: releasing, measuring,
 * relative sizing and searching. The functions keep no state; the holder passes in its entries,
 * its listener and itself. CountedSize and ApplyRelativeSize belong together: the first leaves
 * relative dimensions out of the content size, the second fills them in once the holder's extent
 * is known.
 */
#include "Zelvo/Layout/LayoutChildren.h"

#include "Zelvo/Layout/GroupLayoutCell.h"

namespace Zelvo {
namespace Layout {
namespace Private {

void ReleaseChild(CChildEntry& entry, Core::ICommand& listener, const IGroupLayoutCell& holder, bool destroy)
{
    entry.options.GetChangedEvent().RemoveListener(&listener);
    // The parent is compared before it is cleared, so a cell that has since been given another
    // holder keeps that one.
    if (destroy && entry.ownership == 1)
        delete entry.cell;
    else if (entry.cell->GetParent() == &holder)
        entry.cell->SetParent(nullptr); // it would otherwise update a holder that no longer holds it
}

Core::C2DPoint CountedSize(const CChildEntry& entry, bool updateChildren)
{
    if (!updateChildren)
        return entry.cell->GetSize();
    entry.cell->UpdateSize();
    Core::C2DPoint size = entry.cell->GetSize();
    if (entry.options.GetRelativeWidth() >= 0.0f)
        size.x = 0;
    if (entry.options.GetRelativeHeight() >= 0.0f)
        size.y = 0;
    return size;
}

bool ApplyRelativeSize(const CChildEntry& entry, const Core::C2DPoint& extent, const Core::C2DPoint& margins)
{
    const Core::C2DPoint current = entry.cell->GetSize();
    Core::C2DPoint wanted = current;
    // An extent of 200, a margin of 10 and a fraction of 0.5 give (200 - 20) * 0.5 = 90; an axis
    // without a fraction keeps its current value.
    if (entry.options.GetRelativeWidth() >= 0.0f)
        wanted.x = Fraction(extent.x, margins.x, entry.options.GetRelativeWidth());
    if (entry.options.GetRelativeHeight() >= 0.0f)
        wanted.y = Fraction(extent.y, margins.y, entry.options.GetRelativeHeight());
    if (wanted == current)
        return false;
    entry.cell->SetSize(wanted);
    return true;
}

CChildList::iterator FindChild(CChildList& children, const ILayoutCell* cell)
{
    for (auto it = children.begin(); it != children.end(); ++it)
        if (it->cell == cell)
            return it;
    return children.end();
}

bool HoldsInSubtree(const CChildList& children, const ILayoutCell& cell)
{
    for (const CChildEntry& entry : children)
    {
        if (entry.cell == &cell)
            return true;
        // The cast gives null for a cell that is not a group, which ends the descent there.
        const auto* group = dynamic_cast<const CBaseGroupLayoutCell*>(entry.cell);
        if (group != nullptr && group->HoldsInSubtree(cell))
            return true;
    }
    return false;
}

} // namespace Private
} // namespace Layout
} // namespace Zelvo
