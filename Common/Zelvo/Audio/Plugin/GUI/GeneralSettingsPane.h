#pragma once

// The "General" page of the settings dialog: the editor's skin file, typed or chosen with a file
// dialog, and, for the global settings, the output data refresh rate in hertz. For the current
// preset's settings it shows "Use global skin", which greys out the path and "Browse..." while it
// is on. Every edit goes straight into the caller's values; the caller applies them after Ok.
// Main (GUI) thread only.

#include "Zelvo/Audio/Plugin/GUI/SettingsPane.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/CaptureText.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/GUI/OSX/Buttons.h"
#include "Zelvo/GUI/OSX/TextEditBox.h"

#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {

typedef Core::TValue<double, Core::CEventProvider> TRefreshRateValue;

class CGeneralSettingsPane : public CSettingsPane
{
public:
    typedef DataModel::TCaptureValueWrapper<TRefreshRateValue, DataModel::Objects::IConstParamInfo,
                                            DataModel::Objects::CParamInfo, double, double, Core::IEventProvider>
        CRefreshRateParam;

    // All borrowed. useGlobalSkin: null for the global settings; refreshRate: null for a preset's.
    CGeneralSettingsPane(DataModel::CCaptureText& skinPath, TSettingSwitchValue* useGlobalSkin,
                         TRefreshRateValue* refreshRate);
    ~CGeneralSettingsPane() override;

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    GUI::Widgets::CTextEditBoxBase& GetSkinPathBox() { return m_skinPathBox; }
    GUI::Widgets::CButton& GetBrowseButton() { return m_browseButton; }
    // Null without a refresh rate.
    DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshRateBox() { return m_refreshRateBox.get(); }

    // Where Browse starts when the current path names nothing on disk (the plug-in's skins).
    void SetSkinsFolder(const char* folder) { m_skinsFolder.Assign(folder != nullptr ? folder : ""); }

    // Lets the user choose a skin file ("Skin Files (*.xml)"), starting at the current path when
    // it exists, else in its folder, else in the skins folder; a confirmed choice replaces the
    // path.
    void Browse();

private:
    void ClearContent();

    Core::TCommand<CGeneralSettingsPane> m_browseCommand;
    DataModel::CCaptureText& m_skinPath;
    GUI::Widgets::CTextEditBoxBase m_skinPathBox;
    GUI::LightWidgets::CTextLightWidget m_skinPathLabel;
    GUI::Widgets::CButton m_browseButton;
    GUI::LightWidgets::CTextLightWidget m_useGlobalLabel;
    std::unique_ptr<CRefreshRateParam> m_refreshRateParam;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> m_refreshRateBox;
    GUI::LightWidgets::CTextLightWidget m_refreshRateLabel;
    GUI::LightWidgets::CTextLightWidget m_unitLabel;
    Core::CCharString m_skinsFolder;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
