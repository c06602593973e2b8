#pragma once

// A mouse event seen from another widget: the source event's position moved by an offset (from
// the host view's coordinates into a windowless widget's own, say); everything else is the
// source's. Lives no longer than the source event.

#include "Zelvo/GUI/EventInterfaces.h"

namespace Zelvo {
namespace GUI {
namespace Private {

class CTranslatedMouseEvent : public IMouseEvent
{
public:
    explicit CTranslatedMouseEvent(const IMouseEvent& source) : m_source(source) {}

    void SetOffset(const Core::C2DPoint& offset) { m_offset = offset; }
    const Core::C2DPoint& GetOffset() const { return m_offset; }

    const INativeEvent& GetNativeEvent() const override { return m_source.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override
    {
        Core::C2DPoint position = m_source.GetPosition();
        position += m_offset;
        return position;
    }
    bool IsModifierDown(int modifier) const override { return m_source.IsModifierDown(modifier); }
    bool IsButtonDown(int button) const override { return m_source.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_source.IsAnyButtonDown(); }

private:
    Core::C2DPoint m_offset;
    const IMouseEvent& m_source;
};

} // namespace Private
} // namespace GUI
} // namespace Zelvo
