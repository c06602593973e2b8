// The two settings flows of the plug-in editor: the current preset's settings and the global
// settings. Each copies the live settings into temporaries, lets the settings dialog edit the
// copies, and only after Ok copies them back, so Cancel (or closing the window) leaves everything
// as it was. The dialog's selected page is remembered per flow for the editor's life.

#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zelvo/Audio/Plugin/GUI/PluginSettingsDialog.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/Containers/VectorViews.h"
#include "Zelvo/Core/Lock.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/Serialization/UndoHistory.h"

#include <memory>
#include <string>
#include <type_traits>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

typedef Containers::TVectorAdapter<IPluginInputParam, IPluginOutputParam> CInputParamsView;

// Makes settings an independent copy of source: its count and each element's values, without
// notifying (the temporaries have no listeners yet).
template <class Settings, class Source>
void CopyFrom(Settings& settings, const Source& source)
{
    typedef typename std::remove_reference<decltype(settings.GetStorage()[0])>::type CSetting;
    settings.GetStorage().SetSize(source.GetCount(), true);
    for (int i = 0; i < source.GetCount(); ++i)
        settings.GetStorage()[i] = CSetting(source.GetAt(i));
}

bool ValueOf(const Core::TIValue<bool>* value)
{
    return value != nullptr && value->GetValue();
}

void Store(Core::TIValue<bool>* destination, bool value)
{
    if (destination != nullptr)
        destination->SetValue(value);
}

// Shows the dialog over the editor's window with the flow's title and remembered page, runs it
// and remembers its page again, whatever closed it. True when Ok closed it. Browse... starts in
// the folder of the factory default skin when the path shown names nothing.
bool RunDialog(CPluginSettingsDialog& dialog, void* parentWindow, const DataModel::Objects::IConstProductInfo* product,
               const char* title, Serialization::CMemDataObject& state, const Core::CCharString& defaultSkinFile)
{
    Core::CCharString skinsFolder;
    skinsFolder.Attach(CoreUtilities::CFilePath(defaultSkinFile.GetString()).GetFolder());
    dialog.GetGeneralPane().SetSkinsFolder(skinsFolder.GetString());
    std::string fullTitle = title;
    if (product != nullptr && product->GetName() != nullptr && product->GetName()[0] != '\0')
        fullTitle = std::string(product->GetName()) + " " + title;
    dialog.SetVisible(false);
    // Creation takes the title held before it.
    dialog.SetTitle(fullTitle.c_str());
    dialog.CreateWindow(parentWindow);
    GUI::CWindow::Center(dialog);
    dialog.DeSerialize(state);
    dialog.SetVisible(true);
    const bool ok = dialog.DoModal();
    state.Clear();
    dialog.Serialize(state);
    return ok;
}

} // namespace

void CAudioPluginSkinGUI::EditPresetSettings()
{
    IMIDIController* controller = connections.GetMIDIController();
    IPluginInputParams* inputParams = connections.GetInputParams();
    IPluginOutputParams* outputParams = connections.GetOutputParams();
    if (controller == nullptr || inputParams == nullptr || outputParams == nullptr || !MayAskUser())
        return;
    const unsigned started = GetSession();
    const CSkinChoice choice = GetSkinChoice();

    CMIDICCSettings inputSettings;
    CMIDICCSettings outputSettings;
    CAutomationSettings automationSettings;
    CopyFrom(inputSettings, controller->GetInputCCSettings());
    CopyFrom(outputSettings, controller->GetOutputCCSettings());
    CopyFrom(automationSettings, controller->GetAutomationSettings());
    TSettingSwitchValue inputDefault(ValueOf(connections.GetMIDIInputDefault()));
    TSettingSwitchValue outputDefault(ValueOf(connections.GetMIDIOutputDefault()));
    TSettingSwitchValue automationDefault(ValueOf(connections.GetAutomationOutputDefault()));
    TSettingSwitchValue globalSkin(choice.global);
    DataModel::CCaptureText skinPath;
    skinPath.SetValue(choice.file.GetString());
    CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastMessage(), &skinWindow.GetTimerProvider());
    CInputParamsView inputView(inputParams);

    bool ok;
    {
        CPluginSettingsDialog dialog(lastMessage, skinPath, inputView, inputSettings, *outputParams, outputSettings,
                                     automationSettings, nullptr, &globalSkin, &inputDefault, &outputDefault,
                                     &automationDefault);
        ok = RunDialog(dialog, skinWindow.GetNativeWindow(), connections.GetProductInfo(), "Current Preset Settings",
                       presetSettingsDialogState, GetFactoryDefaultSkinFile());
    }
    // The settings are borrowed from the connections, which a reconnection may have replaced
    // while the dialog was up.
    if (!ok || GetSession() != started)
        return;

    IAudioPluginDefaultSettings* defaults = connections.GetDefaultSettings();
    if (inputDefault.GetValue() && defaults != nullptr)
        defaults->GetInputCCSettings(controller->GetInputCCSettings());
    else
        CopyMIDICCSettings(inputSettings, controller->GetInputCCSettings());
    if (outputDefault.GetValue() && defaults != nullptr)
        defaults->GetOutputCCSettings(controller->GetOutputCCSettings());
    else
        CopyMIDICCSettings(outputSettings, controller->GetOutputCCSettings());
    if (automationDefault.GetValue() && defaults != nullptr)
        defaults->GetAutomationSettings(controller->GetAutomationSettings());
    else
        CopyAutomationSettings(automationSettings, controller->GetAutomationSettings());
    Store(connections.GetMIDIInputDefault(), inputDefault.GetValue());
    Store(connections.GetMIDIOutputDefault(), outputDefault.GetValue());
    Store(connections.GetAutomationOutputDefault(), automationDefault.GetValue());

    bool reload;
    {
        // The flag and the file in one step: a state save sees the one choice or the other. Kept
        // also while the editor is closed: the next opening loads it.
        const Core::CAutoLock guard(&lock);
        useGlobalSkin = globalSkin.GetValue();
        const Core::CCharString newSkinFile =
            useGlobalSkin ? GetGlobalSkinFile() : Core::CCharString(skinPath.GetValue());
        reload = newSkinFile != skinFile;
        skinFile = newSkinFile;
        reload = reload && skinWindow.HasNative();
    }
    if (reload)
        LoadSkinWithFallback();
    if (Serialization::IHistoryManager* history = connections.GetHistory())
        history->SaveState();
    stateChanged.Notify();
}

void CAudioPluginSkinGUI::EditGlobalSettings()
{
    IAudioPluginDefaultSettings* defaults = connections.GetDefaultSettings();
    IMIDIController* controller = connections.GetMIDIController();
    IPluginInputParams* inputParams = connections.GetInputParams();
    IPluginOutputParams* outputParams = connections.GetOutputParams();
    if (defaults == nullptr || controller == nullptr || inputParams == nullptr || outputParams == nullptr ||
        !MayAskUser())
        return;
    const unsigned started = GetSession();

    CMIDICCSettings inputSettings(inputParams->GetCount());
    CMIDICCSettings outputSettings(outputParams->GetCount());
    CAutomationSettings automationSettings(outputParams->GetCount());
    defaults->GetInputCCSettings(inputSettings);
    defaults->GetOutputCCSettings(outputSettings);
    defaults->GetAutomationSettings(automationSettings);
    TRefreshRateValue refreshRate(defaults->GetOutputRefreshRate());
    char* globalSkinFile = nullptr;
    defaults->GetSkinFile(globalSkinFile);
    DataModel::CCaptureText skinPath;
    skinPath.SetValue(globalSkinFile);
    delete[] globalSkinFile;
    CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastMessage(), &skinWindow.GetTimerProvider());
    CInputParamsView inputView(inputParams);

    bool ok;
    {
        CPluginSettingsDialog dialog(lastMessage, skinPath, inputView, inputSettings, *outputParams, outputSettings,
                                     automationSettings, &refreshRate, nullptr, nullptr, nullptr, nullptr);
        ok = RunDialog(dialog, skinWindow.GetNativeWindow(), connections.GetProductInfo(), "Global Settings",
                       globalSettingsDialogState, GetFactoryDefaultSkinFile());
    }
    if (!ok || GetSession() != started)
        return;

    defaults->SetInputCCSettings(inputSettings);
    defaults->SetOutputCCSettings(outputSettings);
    defaults->SetAutomationSettings(automationSettings);
    defaults->SetSkinFile(skinPath.GetValue());
    defaults->SetOutputRefreshRate(refreshRate.GetValue());
    defaults->Save();
    // The editor follows a new global skin only while it shows the global skin; closed, it
    // loads it when it opens.
    bool reload = false;
    {
        const Core::CAutoLock guard(&lock);
        if (useGlobalSkin && skinFile != skinPath.GetValue())
        {
            skinFile = skinPath.GetValue();
            reload = skinWindow.HasNative();
        }
    }
    if (reload)
    {
        LoadSkinWithFallback();
        if (Serialization::IHistoryManager* history = connections.GetHistory())
            history->SaveState();
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
