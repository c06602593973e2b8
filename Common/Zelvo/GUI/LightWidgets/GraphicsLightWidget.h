#pragma once

// A light widget that shows any drawing given to it (a skin's root, a settings pane's background).
// The drawing is deleted with the widget when owned.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace GUI {
namespace LightWidgets {

class CGraphicsLightWidget : public CLightWidget
{
public:
    // The drawing must not be null.
    CGraphicsLightWidget(Graphics::I2DGraphics* graphics, bool owned) : m_graphics(graphics, owned ? 1 : 0)
    {
        ConnectGraphics();
    }
    ~CGraphicsLightWidget() override { DisconnectGraphics(); }

    Graphics::I2DGraphics& GetGraphics() override { return *m_graphics; }
    using CLightWidget::GetGraphics;

private:
    Core::TOwnership<Graphics::I2DGraphics> m_graphics;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Zelvo
