#pragma once

// How a group places one child: alignment across the group's main axis, fixed offsets from the
// group's edges, sizes relative to the group's inner size and a share (weight) of the free space
// along its main axis. A group keeps its own copy of the options given with a child and lays the
// child out again whenever that copy changes. Values come from skins as they are: alignments
// other than 0, 1, 2 and any float are stored.

#include "Zelvo/Core/Align.h"
#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace Layout {

class ILayoutOptions
{
public:
    // 0 top, 1 centre, 2 bottom.
    virtual void SetVAlign(int align) = 0;
    // 0 left, 1 centre, 2 right.
    virtual void SetHAlign(int align) = 0;
    // Offsets from the group's left and top edges; once set, x or y stays fixed.
    virtual void SetFixedX(int x) = 0;
    virtual void SetFixedY(int y) = 0;
    // Fractions of the group's inner width and height; below 0 (or not a number) unused.
    virtual void SetRelativeWidth(float fraction) = 0;
    virtual void SetRelativeHeight(float fraction) = 0;
    // Share of the group's free space along its main axis; 0 takes none.
    virtual void SetWeight(float weight) = 0;
    virtual int GetVAlign() const = 0;
    virtual int GetHAlign() const = 0;
    virtual int GetFixedX() const = 0;
    virtual int GetFixedY() const = 0;
    virtual bool IsFixedXSet() const = 0;
    virtual bool IsFixedYSet() const = 0;
    virtual float GetRelativeWidth() const = 0;
    virtual float GetRelativeHeight() const = 0;
    virtual float GetWeight() const = 0;
    // Fired by every setter that changes a value.
    virtual Core::CEventProvider& GetChangedEvent() = 0;
    virtual ~ILayoutOptions() {}
};

// Centred on both axes, nothing fixed, no relative size, no weight.
class CLayoutOptions : public ILayoutOptions
{
public:
    CLayoutOptions() = default;
    // Copy every value (not the listeners).
    explicit CLayoutOptions(const ILayoutOptions& other);
    CLayoutOptions(const CLayoutOptions& other) : CLayoutOptions(static_cast<const ILayoutOptions&>(other)) {}
    CLayoutOptions& operator=(const CLayoutOptions&) = delete;

    void SetVAlign(int align) override;
    void SetHAlign(int align) override;
    void SetFixedX(int x) override;
    void SetFixedY(int y) override;
    void SetRelativeWidth(float fraction) override;
    void SetRelativeHeight(float fraction) override;
    void SetWeight(float weight) override;
    int GetVAlign() const override { return m_vAlign; }
    int GetHAlign() const override { return m_hAlign; }
    int GetFixedX() const override { return m_fixedX; }
    int GetFixedY() const override { return m_fixedY; }
    bool IsFixedXSet() const override { return m_fixedXSet; }
    bool IsFixedYSet() const override { return m_fixedYSet; }
    float GetRelativeWidth() const override { return m_relativeWidth; }
    float GetRelativeHeight() const override { return m_relativeHeight; }
    float GetWeight() const override { return m_weight; }
    Core::CEventProvider& GetChangedEvent() override { return m_changed; }

private:
    int m_hAlign = Core::Align::eHCentre;
    int m_vAlign = Core::Align::eVCentre;
    int m_fixedX = 0;
    int m_fixedY = 0;
    bool m_fixedXSet = false;
    bool m_fixedYSet = false;
    float m_relativeWidth = -1.0f;
    float m_relativeHeight = -1.0f;
    float m_weight = 0.0f;
    Core::CEventProvider m_changed;
};

} // namespace Layout
} // namespace Zelvo
