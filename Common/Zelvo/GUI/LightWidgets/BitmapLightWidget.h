#pragma once

// A light widget that shows one image (a skin's "IMAGE" element); the image is set through its
// image graphics.

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/ImageGraphics.h"

namespace Zelvo {
namespace GUI {
namespace LightWidgets {

class CBitmapLightWidget : public CLightWidget
{
public:
    CBitmapLightWidget() { ConnectGraphics(); }
    ~CBitmapLightWidget() override { DisconnectGraphics(); }

    Graphics::CImageGraphics& GetGraphics() override { return m_graphics; }
    using CLightWidget::GetGraphics;

private:
    Graphics::CImageGraphics m_graphics;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Zelvo
