#pragma once

// A light widget that shows one line of text held in its own observable text value (a skin's
// "TEXT" element, the labels of the settings panes), in the system's text colours. Setting the
// value repaints the widget.

#include "Zelvo/DataModel/CaptureText.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/TextDrawer.h"

namespace Zelvo {
namespace GUI {
namespace LightWidgets {

class CTextLightWidget : public CLightWidget
{
public:
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;

    Graphics::CTextDrawer& GetGraphics() override { return m_drawer; }
    using CLightWidget::GetGraphics;
    DataModel::CCaptureText& GetText() { return m_text; }

private:
    DataModel::CCaptureText m_text;
    Graphics::CTextDrawer m_drawer;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Zelvo
