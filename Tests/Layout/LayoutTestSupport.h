#pragma once

// Helpers of the layout tests: a leaf cell of a given size that remembers where it was laid out,
// and a description of a child's options written as one table row.

#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/LayoutOptions.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace LayoutTest {

using Zelvo::Core::C2DPoint;

// A cell with a size of its own, the leaf of the test trees. Counts its layouts and deaths.
class CBoxCell : public Zelvo::Layout::CLayoutCell
{
public:
    explicit CBoxCell(const C2DPoint& size, const char* name = "", int* deaths = nullptr)
        : name(name), m_deaths(deaths)
    {
        SetSize(size);
    }
    ~CBoxCell() override
    {
        if (m_deaths != nullptr)
            ++*m_deaths;
    }

    void RemoveAllCells() override {}
    void UpdateSize() override { ClearDirty(); }
    void Layout(const C2DPoint& position) override
    {
        SetPosition(position);
        ++layouts;
    }

    // x, y, width, height.
    std::vector<int> Rect() const { return {GetPosition().x, GetPosition().y, GetSize().x, GetSize().y}; }

    std::string name;
    int layouts = 0;

private:
    int* m_deaths;
};

const int kUnset = INT_MIN + 1; // a fixed offset not given

// One child's options as a table row; unset fields keep the defaults.
struct COptionsSpec
{
    float weight = 0.0f;
    float relativeWidth = -1.0f;
    float relativeHeight = -1.0f;
    int fixedX = kUnset;
    int fixedY = kUnset;
    int hAlign = 1;
    int vAlign = 1;

    void ApplyTo(Zelvo::Layout::ILayoutOptions& options) const
    {
        options.SetWeight(weight);
        options.SetRelativeWidth(relativeWidth);
        options.SetRelativeHeight(relativeHeight);
        if (fixedX != kUnset)
            options.SetFixedX(fixedX);
        if (fixedY != kUnset)
            options.SetFixedY(fixedY);
        options.SetHAlign(hAlign);
        options.SetVAlign(vAlign);
    }
};

// Adds a box of the size with the options to a group or table, owned by it.
inline CBoxCell* AddBox(Zelvo::Layout::IGroupLayoutCell& holder, const C2DPoint& size, const COptionsSpec& spec = COptionsSpec(),
                        const char* name = "")
{
    Zelvo::Layout::CLayoutOptions options;
    spec.ApplyTo(options);
    auto* box = new CBoxCell(size, name);
    if (holder.AddCell(box, options, 1) == nullptr)
    {
        delete box;
        return nullptr;
    }
    return box;
}

} // namespace LayoutTest
