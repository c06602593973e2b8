#pragma once

// What the pages of the settings dialog share: a scroll pane whose content is one light-widget
// host on a plain background in the system's text-background colour, built by the page when the
// pane's native view is created (OnCreate) and torn down when it is destroyed (OnDestroy), and the
// use-global switch.
//
// The use-global switch: when the dialog edits the current preset's settings, each page gets a
// boolean value saying whether the preset follows the global settings for that group. The page
// shows it as a check box and greys out every editing widget bound to the switch while it is on.
// The switch only enables and disables widgets; the caller applies what the value means after Ok.
// Without a value (the global settings) there is no check box and nothing is greyed out.
//
// Main (GUI) thread only. The values are the caller's and outlive the pane.

#include "Zelvo/Core/Value.h"
#include "Zelvo/DataModel/CaptureValueWrapper.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysParamControls.h"
#include "Zelvo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/OSX/ScrollablePane.h"
#include "Zelvo/GUI/WidgetEventsTarget.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace GUI {
namespace LightWidgets {
class CTextLightWidget;
}
} // namespace GUI

namespace Audio {
namespace Plugin {

// The spacing the pages lay their content out with, in pixels.
const int kPaneRootSpacing = 15;
const int kPaneColumnSpacing = 10;
const int kPaneRowSpacing = 5;
const int kPaneSpacerRowHeight = 5;

// A table row of a fixed height.
Layout::CTableLayoutCell::CRowOptions FixedHeightRow(int height);

typedef Core::TValue<bool, Core::CEventProvider> TSettingSwitchValue;

// Minimum 0, maximum 1, default 0, boolean: the description of every check box and enable
// wrapper of the pages.
void DescribeSwitch(DataModel::Objects::CParamInfo& info);

// The use-global switch of one page. The switch parameter and its check box live as long as the
// page; the widgets bound to it are unbound when the page's content goes.
class CUseGlobalSwitch
{
public:
    typedef DataModel::TCaptureValueWrapper<TSettingSwitchValue, DataModel::Objects::IConstParamInfo,
                                            DataModel::Objects::CParamInfo, bool, bool, Core::IEventProvider>
        CSwitchParam;
    typedef DataModel::TCaptureValueWrapper<Core::IEnable, DataModel::Objects::IConstParamInfo,
                                            DataModel::Objects::CParamInfo, bool, bool, Core::IEventProvider>
        CEnableWrapper;

    // value: null when the dialog edits the global settings.
    explicit CUseGlobalSwitch(TSettingSwitchValue* value);
    ~CUseGlobalSwitch();
    CUseGlobalSwitch(const CUseGlobalSwitch&) = delete;
    CUseGlobalSwitch& operator=(const CUseGlobalSwitch&) = delete;

    bool Exists() const { return m_parameter != nullptr; }
    // Null without a value.
    CSwitchParam* GetParameter() const { return m_parameter.get(); }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetCheckBox() const { return m_checkBox.get(); }
    DataModel::Objects::CMultipleCaptureParamLink& GetLink() { return m_link; }

    // Greys the widget out at once while the switch is on, and from then on follows it. Without
    // a switch the widget is left alone (enabled).
    void Bind(Core::IEnable& widget);
    // Forgets every bound widget (their enabled states stay as they are).
    void UnbindAll();
    int GetBoundCount() const { return static_cast<int>(m_wrappers.size()); }

private:
    std::unique_ptr<CSwitchParam> m_parameter;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_checkBox;
    DataModel::Objects::CMultipleCaptureParamLink m_link;
    std::vector<std::unique_ptr<CEnableWrapper>> m_wrappers;
};

// The base and bold fonts of a page's tables: the default label font at 14 pixels, and the same
// in bold, and bold italic.
struct CSettingsPaneFonts
{
    CSettingsPaneFonts();

    Graphics::CSharedFont base;
    Graphics::CSharedFont bold;
    Graphics::CSharedFont boldItalic;
};

class CSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
    ~CSettingsPane() override;

    GUI::IWidgetEventsTarget& GetWidgetEventsTarget() override { return *this; }
    // The page's content, built anew for every native view and freed with it.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override = 0;
    void OnDestroy(const GUI::IEvent& event) override = 0;

    CUseGlobalSwitch& GetSwitch() { return m_switch; }
    GUI::CLightWidgetAdapter& GetHost() { return m_host; }
    GUI::ILightWidget& GetBackground() { return m_host.GetRootWidget(); }

protected:
    // The root column's margins, shared by the pages, and the scroll steps of the tables.
    static const int kPageHMargin = 15;
    static const int kPageVMargin = 5;
    static const int kHorizontalLineScroll = 5;
    static const int kVerticalLineScroll = 20;

    // useGlobal: null when the dialog edits the global settings.
    explicit CSettingsPane(TSettingSwitchValue* useGlobal);

    // Makes the host the scrolled content inside the pane's view; false when it could not be
    // created.
    bool CreateHost();
    // Lays the root out and gives the host its size, so that the pane scrolls over it.
    void FitHost(Layout::CLayoutCell& root);
    // What every page's teardown does: the host leaves the scroll view, the bound widgets are
    // forgotten and the labels leave the background (owned ones are deleted).
    void ClearCommonContent();
    // For the destructors of the pages, before they free their content.
    void DetachHost() { SetContent(nullptr, 0); }

    // A native widget created in the host and refreshed; false when it could not be created.
    bool CreateInHost(GUI::CWidget& widget);
    // A label given its text and shown on the background.
    void ShowLabel(GUI::LightWidgets::CTextLightWidget& label, const char* text, bool owned);
    // A new owned label on the background.
    GUI::LightWidgets::CTextLightWidget& AddLabel(const char* text, const Graphics::IFont* font = nullptr);

    // Layout cells for a native widget or a light widget (no margins, no spacing, vertical).
    static Layout::ILayoutCell* MakeCell(GUI::IWidget& widget);
    static Layout::ILayoutCell* MakeCell(GUI::ILightWidget& widget);
    // Default options aligned as given (0 start, 1 centre, 2 end).
    static Layout::CLayoutOptions Aligned(int hAlign, int vAlign);

private:
    GUI::CLightWidgetAdapter m_host;
    // After the host: its check box goes before the host's view.
    CUseGlobalSwitch m_switch;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
