#pragma once

// The "MIDI Input" and "MIDI Output" pages of the settings dialog: the MIDI control-change mapping
// of a list of parameters as a table, one row per parameter (the first n of both lists, n the
// smaller count): channel, controller number, enabled, a "Learn" button, response curve, and the
// part of the parameter's range the controller sweeps (min and max, in the parameter's own units
// and texts). Every edit goes straight into the caller's settings; the caller copies them back
// after Ok.
//
// - The "All Parameters " row writes a new channel, enabled flag or response into every row at
//   once. It never reads the rows: each build starts it at the lowest channel, off and "Linear",
//   and building writes nothing.
// - Learn takes the channel and the controller number of the last control change the plug-in
//   received, at once and again at every new one, until that row's Learn is switched off, another
//   row's is switched on, or the page goes. Before the plug-in has received any, Learn leaves the
//   row as it is and waits for the first. One row learns at a time; each build starts with none.
// - Input flavour (the default): channels 0 to 16, 0 standing for any channel; output flavour:
//   1 to 16. A channel or controller number typed outside the row's range is refused: the setting
//   keeps its value and the field shows it again.
// - For the current preset's settings "Use global setting" greys out every editing widget of the
//   table, the "All Parameters " row included, without touching a setting or a running learn.
//
// Main (GUI) thread only. The message, the parameters, the settings and the switch value are the
// caller's and outlive the pane; the message is read only for its channel, number and change event.

#include "Zelvo/Audio/Plugin/GUI/SettingsPane.h"
#include "Zelvo/Audio/Plugin/MIDICCMessage.h"
#include "Zelvo/Audio/Plugin/MIDICCSetting.h"
#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/CaptureParamLink.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {
class CGUIParamTextControl;
class CGUISysParamTextEditBox;
} // namespace GUIWidgets
} // namespace DataModel

namespace Audio {
namespace Plugin {

class CMIDICCSettingsPane : public CSettingsPane
{
public:
    typedef DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo> TIConstParam;
    typedef Containers::IVector<TIConstParam> TParams;
    typedef Containers::IVector<IMIDICCSetting> TSettings;

    // The editing widgets of one row, while the page is built. The "All Parameters " row has only
    // channel, enabled and response.
    struct CRowWidgets
    {
        DataModel::GUIWidgets::CGUISysParamTextEditBox* channel = nullptr;
        DataModel::GUIWidgets::CGUISysParamTextEditBox* number = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* enabled = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* learn = nullptr;
        DataModel::GUIWidgets::CGUISysParamDropDownList* response = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* min = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* max = nullptr;
    };

    // All borrowed. Only the descriptions of the parameters are read. useGlobal: null when the
    // dialog edits the global settings.
    CMIDICCSettingsPane(IConstMIDICCMessage& lastMessage, TParams& params, TSettings& settings,
                        TSettingSwitchValue* useGlobal);
    ~CMIDICCSettingsPane() override;

    // Before the native view is created.
    void SetOutput(bool output) { m_output = output; }
    bool IsOutput() const { return m_output; }

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // The settings the page edits.
    TSettings& GetSettings() { return m_settings; }
    const CRowWidgets& GetMasterRow() const { return m_master; }
    // Empty widgets outside the rows.
    CRowWidgets GetRow(int row) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

private:
    class CBuilder;

    void ClearContent();

    IConstMIDICCMessage& m_lastMessage;
    TParams& m_params;
    TSettings& m_settings;
    bool m_output = false;
    // What a build makes and the teardown frees: the links first, then the widgets, then the
    // values they show.
    std::vector<std::unique_ptr<GUI::CWidget>> m_widgets;
    std::vector<std::unique_ptr<TIConstParam>> m_values;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> m_learnLinks;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_links;
    CRowWidgets m_master;
    std::vector<CRowWidgets> m_rows;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
