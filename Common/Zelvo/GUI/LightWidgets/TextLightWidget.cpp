/*
 * Sets up a text widget whose drawer reads the widget's own text value.
 */
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"

#include "Zelvo/GUI/PlatformOperations.h"

namespace Zelvo {
namespace GUI {
namespace LightWidgets {

CTextLightWidget::CTextLightWidget(bool transparent) : m_drawer(&m_text)
{
    m_drawer.SetTransparent(transparent);
    m_drawer.SetBackgroundColor(ColorOfSystemColor(GetSystemColor(eTextBackgroundColor)));
    m_drawer.SetColor(ColorOfSystemColor(GetSystemColor(eTextColor)));
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
    // Must happen here, while the drawer still exists: members are destroyed after this body.
    DisconnectGraphics();
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Zelvo
