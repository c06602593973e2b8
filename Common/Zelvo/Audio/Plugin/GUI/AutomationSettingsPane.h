#pragma once

// The "Automation Output" page of the settings dialog: one row per output parameter, by name,
// with a check box that says whether the plug-in publishes it as host automation, and an
// "All Parameters " box that switches every row at once (it does not follow the rows: it starts
// cleared at every build and shows what the user last gave it). For the current preset's settings
// it shows "Use global setting", which greys out every box while it is on. The boxes write straight
// into the caller's settings; the caller applies them after Ok. Main (GUI) thread only.

#include "Zelvo/Audio/Plugin/AutomationSetting.h"
#include "Zelvo/Audio/Plugin/GUI/SettingsPane.h"
#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class CAutomationSettingsPane : public CSettingsPane
{
public:
    // All borrowed. useGlobal: null for the global settings.
    CAutomationSettingsPane(IPluginOutputParams& outputParams, Containers::IVector<IAutomationSetting>& settings,
                            TSettingSwitchValue* useGlobal);
    ~CAutomationSettingsPane() override;

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // The caller's settings the page edits.
    Containers::IVector<IAutomationSetting>& GetSettings() { return m_settings; }
    // While the page is built: the "All Parameters " box and the box of row i (null outside).
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetMasterBox() const { return m_masterBox; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetRowBox(int row) const;
    int GetRowCount() const { return static_cast<int>(m_rowBoxes.size()); }

private:
    void ClearContent();

    IPluginOutputParams& m_outputParams;
    Containers::IVector<IAutomationSetting>& m_settings;
    std::vector<std::unique_ptr<GUI::CWidget>> m_widgets;
    std::vector<std::unique_ptr<DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>>> m_parameters;
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_masterLink;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_masterBox = nullptr;
    std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*> m_rowBoxes;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
