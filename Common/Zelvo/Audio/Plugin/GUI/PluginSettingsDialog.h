#pragma once

// The modal window in which the user edits one set of plug-in settings: "General" (skin file,
// output data refresh rate), "MIDI Input", "MIDI Output" and "Automation Output", one page each
// in a tab widget, with "Ok" and "Cancel". The dialog edits nothing itself: each page edits the
// caller's objects in place, so the caller hands in temporary copies and copies them back only
// when DoModal answers true (Ok). The MIDI pages are left out when their control-change settings
// are empty (the automation page goes with the MIDI output page).
//
// The dialog's state ("v", then "tab", the selected page counted over the pages present) is
// written and read through Serialize and Deserialize; the caller keeps it between runs.
//
// Calling order: construct; create the native window (the creation builds the pages and the
// buttons); set the title, centre; Deserialize; show; DoModal; Serialize; destroy. Ok (once its
// check, if any, agrees) and Cancel close the window; the close button and Escape close it without
// touching the Ok flag.
//
// Main (GUI) thread only. Everything given to the constructor is borrowed and outlives the dialog.

#include "Zelvo/Audio/Plugin/AutomationSetting.h"
#include "Zelvo/Audio/Plugin/GUI/AutomationSettingsPane.h"
#include "Zelvo/Audio/Plugin/GUI/GeneralSettingsPane.h"
#include "Zelvo/Audio/Plugin/GUI/MIDICCSettingsPane.h"
#include "Zelvo/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Zelvo/Audio/Plugin/MIDICCSetting.h"
#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/Buttons.h"
#include "Zelvo/GUI/OSX/TabWidget.h"
#include "Zelvo/GUI/OSX/Window.h"
#include "Zelvo/GUI/WidgetEventsTarget.h"
#include "Zelvo/Serialization/DataStreams.h"

#include <functional>
#include <utility>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class CPluginSettingsDialog : public virtual Serialization::ISerializable,
                              public GUI::CWindow,
                              public GUI::CWidgetEventsTarget
{
public:
    // Null switches and a null refresh rate leave their rows out: the global settings pass the
    // refresh rate and no switches, a preset's settings the switches and no refresh rate.
    CPluginSettingsDialog(CConstMIDICCMessageTimerProxy& lastMessage, DataModel::CCaptureText& skinPath,
                          IPluginOutputParams& inputParams, Containers::IVector<IMIDICCSetting>& inputCCSettings,
                          IPluginOutputParams& outputParams, Containers::IVector<IMIDICCSetting>& outputCCSettings,
                          Containers::IVector<IAutomationSetting>& automationSettings,
                          TRefreshRateValue* refreshRate, TSettingSwitchValue* useGlobalSkin,
                          TSettingSwitchValue* useGlobalInput, TSettingSwitchValue* useGlobalOutput,
                          TSettingSwitchValue* useGlobalAutomation);
    ~CPluginSettingsDialog() override;

    // Runs the window modally; true when Ok closed it. At once without a native window.
    virtual bool DoModal();
    // "v" = 0, "tab" = the selected page; true when both were written.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Selects the page "tab" names when "v" and "tab" were both read; true then.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Builds the pages and the buttons in the new window; false without a content view.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    // The pages leave the tab widget before their views go.
    void OnDestroy(const GUI::IEvent& event) override;
    GUI::IWidgetEventsTarget& GetWidgetEventsTarget() override { return *this; }

    // Ok asks the check first, when there is one: false keeps the window open with everything
    // typed in it (the check has told the user why), true closes it as Ok. For a caller that
    // takes the settings only when it can keep them.
    void SetOkCheck(std::function<bool()> check) { m_okCheck = std::move(check); }

    void OnOk();
    void OnCancel();

    GUI::Widgets::CTabWidget& GetTabWidget() { return m_tabWidget; }
    CGeneralSettingsPane& GetGeneralPane() { return m_generalPane; }
    CMIDICCSettingsPane& GetMIDIInputPane() { return m_midiInputPane; }
    CMIDICCSettingsPane& GetMIDIOutputPane() { return m_midiOutputPane; }
    CAutomationSettingsPane& GetAutomationPane() { return m_automationPane; }
    GUI::Widgets::CButton& GetOkButton() { return m_okButton; }
    GUI::Widgets::CButton& GetCancelButton() { return m_cancelButton; }
    // The labels of the pages present, in order (empty before the window exists).
    const std::vector<const char*>& GetPageLabels() const { return m_pageLabels; }

    // For tests: runs at the start of every DoModal, before the modal run, with the dialog (it
    // may click Ok or Cancel); an empty function removes it.
    static void SetModalStartHook(std::function<void(CPluginSettingsDialog&)> hook);

protected:
    bool DoCreateWindow(void* parentWindow) override { return CreateTitledWindow(parentWindow); }

private:
    void AddPage(CSettingsPane& pane, const char* label);

    Core::TCommand<CPluginSettingsDialog>* m_okCommand = nullptr;
    Core::TCommand<CPluginSettingsDialog>* m_cancelCommand = nullptr;
    GUI::Widgets::CTabWidget m_tabWidget;
    CGeneralSettingsPane m_generalPane;
    CMIDICCSettingsPane m_midiInputPane;
    CMIDICCSettingsPane m_midiOutputPane;
    CAutomationSettingsPane m_automationPane;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    bool m_ok = false;
    std::function<bool()> m_okCheck;
    Containers::IVector<IMIDICCSetting>& m_inputCCSettings;
    Containers::IVector<IMIDICCSetting>& m_outputCCSettings;
    std::vector<const char*> m_pageLabels;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
