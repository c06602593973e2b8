#pragma once

// The base of every concrete drawable: the size (never negative, (0, 0) at first) with its
// size-changed event, and the redraw event. The events do not own their listeners; each
// listener's owner removes it before it dies.
//
// Property setters of derived drawables compare the new value with the stored one and do
// nothing when they are equal; otherwise they store it and call RedrawAll.

#include "Zelvo/Graphics/GraphicsInterfaces.h"

namespace Zelvo {
namespace Graphics {

class C2DGraphicsBase : public I2DGraphics
{
public:
    C2DGraphicsBase() = default;

    Core::TArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() override;
    // Compared before clamping: an equal request does nothing; otherwise the size is stored with
    // negative parts replaced by 0 and the size-changed event fires (even when the clamped size
    // is the old one). The redraw event does not fire.
    void SetSize(const Core::C2DPoint& size) override;
    Core::C2DPoint GetSize() const override;
    Core::CEventProvider& GetSizeChangedEvent() override;

protected:
    // Fires the redraw event with (0, 0, width, height) of the current size.
    void RedrawAll();

private:
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

    Core::C2DPoint m_size;
    Core::CEventProvider m_sizeChanged;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_redraw;
};

} // namespace Graphics
} // namespace Zelvo
