#pragma once

// What groups and table rows share: the entries of their children and the arithmetic of
// placing them. Sizes, margins, spacings and offsets come from skins and may be huge or negative,
// so sums saturate at the int range and float results are truncated with saturation.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/Layout/LayoutCell.h"
#include "Zelvo/Layout/LayoutOptions.h"

#include <list>

namespace Zelvo {
namespace Layout {
namespace Private {

inline int Add(int a, int b)
{
    return CoreUtilities::TruncateToInt(static_cast<double>(a) + static_cast<double>(b));
}

inline int Subtract(int a, int b)
{
    return CoreUtilities::TruncateToInt(static_cast<double>(a) - static_cast<double>(b));
}

// The part of an extent less two margins that a fraction gives, computed in float and truncated.
inline int Fraction(int extent, int margin, float fraction)
{
    const float inner = static_cast<float>(static_cast<double>(extent) - 2.0 * static_cast<double>(margin));
    return CoreUtilities::TruncateToInt(inner * fraction);
}

// Where a box of the size starts in a space of the extent from start, by alignment: 0 at the
// start plus the margin, 1 centred, 2 at the end less the margin; any other value gives 0.
inline int Align(int align, int start, int extent, int size, int margin)
{
    switch (align)
    {
    case 0:
        return Add(start, margin);
    case 1:
        return Add(start, Subtract(extent, size) / 2);
    case 2:
        return Subtract(Add(start, Subtract(extent, size)), margin);
    default:
        return 0;
    }
}

// How far the content alignment moves content of one extent inside another: centre by half the
// difference, end by all of it.
inline int ContentOffset(int align, int extent, int content)
{
    if (extent == content)
        return 0;
    switch (align)
    {
    case 1:
        return Subtract(extent, content) / 2;
    case 2:
        return Subtract(extent, content);
    default:
        return 0;
    }
}

// A child of a group or row, with the holder's own copy of its options.
struct CChildEntry
{
    CChildEntry(ILayoutCell* cell, const ILayoutOptions& options, int ownership)
        : cell(cell), options(options), ownership(ownership)
    {
    }

    ILayoutCell* cell;
    CLayoutOptions options;
    int ownership; // 1: the holder deletes the cell
};

typedef std::list<CChildEntry> CChildList;

// Takes the holder's listener off the entry's options, then lets the child go: deleted when
// owned and destroy is set, otherwise no longer pointing at the holder as its parent.
void ReleaseChild(CChildEntry& entry, Core::ICommand& listener, const IGroupLayoutCell& holder, bool destroy);

// The size a child counts with in its holder's content size. With updateChildren the child
// first updates its own size, and a dimension its options make relative counts as 0.
Core::C2DPoint CountedSize(const CChildEntry& entry, bool updateChildren);

// Sizes a child whose options ask for a fraction of the extent (less two margins) on an axis;
// tells whether its size changed.
bool ApplyRelativeSize(const CChildEntry& entry, const Core::C2DPoint& extent, const Core::C2DPoint& margins);

// The first entry of the cell, or the end.
CChildList::iterator FindChild(CChildList& children, const ILayoutCell* cell);

// Whether the cell is one of the children or lies below one of them.
bool HoldsInSubtree(const CChildList& children, const ILayoutCell& cell);

} // namespace Private
} // namespace Layout
} // namespace Zelvo
