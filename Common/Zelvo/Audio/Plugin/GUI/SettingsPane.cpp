#include "Zelvo/Audio/Plugin/GUI/SettingsPane.h"

#include "Zelvo/GUI/LightWidgetLayoutCell.h"
#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Graphics/FontManager.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

const int kBaseFontHeight = 14;
const int kBoldWeight = 700;

GUI::ILightWidget* MakeBackground()
{
    Graphics::CColorDrawer* drawer =
        new Graphics::CColorDrawer(GUI::ColorOfSystemColor(GUI::GetSystemColor(GUI::eTextBackgroundColor)), true);
    return new GUI::LightWidgets::CGraphicsLightWidget(drawer, true);
}

} // namespace

Layout::CTableLayoutCell::CRowOptions FixedHeightRow(int height)
{
    Layout::CTableLayoutCell::CRowOptions options;
    options.fixedHeight = height;
    return options;
}

void DescribeSwitch(DataModel::Objects::CParamInfo& info)
{
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.0f);
    info.SetType(DataModel::Objects::eParamTypeBoolean);
}

CUseGlobalSwitch::CUseGlobalSwitch(TSettingSwitchValue* value)
{
    m_link.SetEnabled(true);
    m_link.SetReverse(true);
    if (value == nullptr)
        return;
    // The value's own change event is relayed, so that the box and the greyed widgets also follow
    // a change made elsewhere while the page is shown.
    m_parameter.reset(new CSwitchParam(value, DataModel::TOwnerGetter<TSettingSwitchValue, bool>(&TSettingSwitchValue::GetValue),
                                       DataModel::TOwnerCall<TSettingSwitchValue, bool>(&TSettingSwitchValue::SetValue),
                                       nullptr, nullptr, &value->GetValueChangedEvent(), nullptr, nullptr));
    DescribeSwitch(m_parameter->GetEditableInfo());
    m_link.AddSource(m_parameter.get());
    m_checkBox.reset(new DataModel::GUIWidgets::CGUISysParamCheckBox(*m_parameter));
}

CUseGlobalSwitch::~CUseGlobalSwitch()
{
    // The box lets go of the parameter, the link of the parameter and the wrappers, before they go.
    m_checkBox.reset();
    m_link.Disconnect();
}

void CUseGlobalSwitch::Bind(Core::IEnable& widget)
{
    if (!Exists())
        return;
    // No listener on the widget: the wrapper may go before or after it.
    CEnableWrapper* wrapper = new CEnableWrapper(&widget, DataModel::TOwnerGetter<Core::IEnable, bool>(&Core::IEnable::IsEnabled),
                                                 DataModel::TOwnerCall<Core::IEnable, bool>(&Core::IEnable::SetEnabled),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
    DescribeSwitch(wrapper->GetEditableInfo());
    m_wrappers.emplace_back(wrapper);
    // The enabled link writes its value into a new target at once.
    m_link.AddTarget(wrapper);
}

void CUseGlobalSwitch::UnbindAll()
{
    // Disconnecting forgets the source as well: it comes back for the next page build.
    m_link.Disconnect();
    m_wrappers.clear();
    if (m_parameter != nullptr)
        m_link.AddSource(m_parameter.get());
}

CSettingsPaneFonts::CSettingsPaneFonts()
    : base(Graphics::CFontManager::GetInstance(), Graphics::GetDefaultFontDescription()),
      bold(Graphics::CFontManager::GetInstance(), Graphics::GetDefaultFontDescription()),
      boldItalic(Graphics::CFontManager::GetInstance(), Graphics::GetDefaultFontDescription())
{
    base.SetHeight(kBaseFontHeight);
    bold.SetHeight(kBaseFontHeight);
    bold.SetWeight(kBoldWeight);
    boldItalic.SetHeight(kBaseFontHeight);
    boldItalic.SetWeight(kBoldWeight);
    boldItalic.SetItalic(true);
}

CSettingsPane::CSettingsPane(TSettingSwitchValue* useGlobal)
    : CWidgetEventsTarget(&CScrollablePane::GetWidgetEventsTarget()), m_host(MakeBackground(), true), m_switch(useGlobal)
{
}

CSettingsPane::~CSettingsPane()
{
    DetachHost();
    ClearCommonContent();
}

bool CSettingsPane::CreateHost()
{
    if (!m_host.CreateInNativeView(*this))
        return false;
    SetContent(&m_host, 0);
    return true;
}

void CSettingsPane::FitHost(Layout::CLayoutCell& root)
{
    root.Relayout();
    m_host.SetSize(root.GetSize());
}

void CSettingsPane::ClearCommonContent()
{
    // The clip view may outlive the pane's view (Cocoa can keep it autoreleased): it lets go of
    // the host's view now, while both exist, and does not hold it after the host destroyed it.
    DetachHost();
    m_switch.UnbindAll();
    GetBackground().RemoveAllChildren();
}

bool CSettingsPane::CreateInHost(GUI::CWidget& widget)
{
    if (!widget.CreateInNativeView(m_host))
        return false;
    widget.Invalidate();
    return true;
}

void CSettingsPane::ShowLabel(GUI::LightWidgets::CTextLightWidget& label, const char* text, bool owned)
{
    label.GetText().SetValue(text);
    GetBackground().AddChild(&label, owned);
}

GUI::LightWidgets::CTextLightWidget& CSettingsPane::AddLabel(const char* text, const Graphics::IFont* font)
{
    GUI::LightWidgets::CTextLightWidget* label = new GUI::LightWidgets::CTextLightWidget(false);
    if (font != nullptr)
        label->GetGraphics().SetFont(*font);
    ShowLabel(*label, text, true);
    return *label;
}

Layout::ILayoutCell* CSettingsPane::MakeCell(GUI::IWidget& widget)
{
    return new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::eVerticalLayout);
}

Layout::ILayoutCell* CSettingsPane::MakeCell(GUI::ILightWidget& widget)
{
    return new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::eVerticalLayout);
}

Layout::CLayoutOptions CSettingsPane::Aligned(int hAlign, int vAlign)
{
    Layout::CLayoutOptions options;
    options.SetHAlign(hAlign);
    options.SetVAlign(vAlign);
    return options;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
