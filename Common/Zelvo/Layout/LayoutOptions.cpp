/*
 * Stores the placement values of one child and fires the changed event when a setter really alters
 * something. Values are stored before the event, so a listener such as the table's update command
 * already reads the new ones, and setting the same value again causes no new layout.
 */
#include "Zelvo/Layout/LayoutOptions.h"

namespace Zelvo {
namespace Layout {

namespace {

// Stores a new value and tells whether it changed.
bool Change(int& field, int value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// A NaN set again is no change either.
bool Change(float& field, float value)
{
    if (field == value || (field != field && value != value))
        return false;
    field = value;
    return true;
}

} // namespace

// The fixed flags are copied as they are; going through SetFixedX and SetFixedY would mark both
// axes as fixed.
CLayoutOptions::CLayoutOptions(const ILayoutOptions& other)
    : m_hAlign(other.GetHAlign()), m_vAlign(other.GetVAlign()), m_fixedX(other.GetFixedX()),
      m_fixedY(other.GetFixedY()), m_fixedXSet(other.IsFixedXSet()), m_fixedYSet(other.IsFixedYSet()),
      m_relativeWidth(other.GetRelativeWidth()), m_relativeHeight(other.GetRelativeHeight()),
      m_weight(other.GetWeight())
{
}

void CLayoutOptions::SetVAlign(int align)
{
    if (Change(m_vAlign, align))
        m_changed.Notify();
}

void CLayoutOptions::SetHAlign(int align)
{
    if (Change(m_hAlign, align))
        m_changed.Notify();
}

void CLayoutOptions::SetFixedX(int x)
{
    const bool wasSet = m_fixedXSet;
    m_fixedXSet = true;
    // Change stands on the left so that it runs on every call. The first SetFixedX(0) leaves the
    // number at 0 but still notifies, because the axis becomes fixed.
    if (Change(m_fixedX, x) || !wasSet)
        m_changed.Notify();
}

void CLayoutOptions::SetFixedY(int y)
{
    const bool wasSet = m_fixedYSet;
    m_fixedYSet = true;
    if (Change(m_fixedY, y) || !wasSet)
        m_changed.Notify();
}

void CLayoutOptions::SetRelativeWidth(float fraction)
{
    if (Change(m_relativeWidth, fraction))
        m_changed.Notify();
}

void CLayoutOptions::SetRelativeHeight(float fraction)
{
    if (Change(m_relativeHeight, fraction))
        m_changed.Notify();
}

void CLayoutOptions::SetWeight(float weight)
{
    if (Change(m_weight, weight))
        m_changed.Notify();
}

} // namespace Layout
} // namespace Zelvo
