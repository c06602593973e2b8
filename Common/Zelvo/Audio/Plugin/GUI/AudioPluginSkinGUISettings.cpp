// The two settings flows of the plug-in editor: the current preset's settings and the global
// settings. Each copies the settings into temporaries, lets the settings dialog edit the copies,
// and only after Ok copies back what the user changed there, so Cancel (or closing the window)
// leaves everything as it was. The global flow shows the settings as the user's file holds them
// and saves the changes over the file as it is at Ok. The dialog's selected page is remembered per
// flow for the editor's life.

#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zelvo/Audio/Plugin/GUI/PluginSettingsDialog.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/Containers/VectorViews.h"
#include "Zelvo/Core/Lock.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/Serialization/UndoHistory.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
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

// "\"file\": reason." for a box, or the reason alone for no file.
std::string NamedReason(const char* file, std::string reason)
{
    if (file == nullptr || file[0] == '\0')
    {
        if (!reason.empty())
            reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        return reason + ".";
    }
    return "\"" + std::string(file) + "\": " + reason + ".";
}

// Shows the dialog over the editor's window with the flow's title and remembered page, runs it
// and remembers its page again, whatever closed it. True when Ok closed it. Browse... starts in
// the folder of the factory default skin when the path shown names nothing. The editor may be
// destroyed while the dialog runs (gone then answers true): its state is then left alone.
template <class Gone>
bool RunDialog(CPluginSettingsDialog& dialog, void* parentWindow, const DataModel::Objects::IConstProductInfo* product,
               const char* title, Serialization::CMemDataObject& state, const Core::CCharString& defaultSkinFile,
               const Gone& gone)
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
    // Over its own editor: two editors' dialogs would otherwise open at one place, the second
    // hiding the first.
    GUI::CWindow::CenterOver(dialog, parentWindow);
    dialog.DeSerialize(state);
    dialog.SetVisible(true);
    const bool ok = dialog.DoModal();
    if (gone())
        return false;
    state.Clear();
    dialog.Serialize(state);
    return ok;
}

// The wait of an Ok whose save found another program saving the global settings. The editor's
// thread (a host's interface thread) must go on drawing and answering meanwhile, so the wait runs
// on a thread of its own, and its end presses Ok again on the dialog's thread (a post, which runs
// inside the dialog's modal run): that saves, or waits on, until the save's patience, counted
// from the first press, is spent. Ok is dimmed while the wait lasts. Made after the dialog and
// gone before it: the thread is stopped and joined, so that nothing is posted to a dialog that is
// gone, and an end posted after the dialog closed (Cancel, its window's close, the editor's
// close) presses nothing.
class CSaveWait
{
public:
    CSaveWait(CPluginSettingsDialog& dialog, IAudioPluginDefaultSettings& defaults)
        : dialog(dialog), defaults(defaults), ended(this, &CSaveWait::Ended)
    {
    }
    ~CSaveWait() { Join(); }
    CSaveWait(const CSaveWait&) = delete;
    CSaveWait& operator=(const CSaveWait&) = delete;

    bool IsUnderWay() const { return thread.joinable(); }

    // Starts the wait; false when the patience is spent already.
    bool Start()
    {
        const auto now = std::chrono::steady_clock::now();
        if (!counting)
        {
            deadline = now + defaults.GetSaveLockPatience();
            counting = true;
        }
        if (now >= deadline)
            return false;
        dialog.GetOkButton().SetEnabled(false);
        stop = false;
        thread = std::thread([this] {
            defaults.WaitForOtherSave(deadline, stop);
            if (!stop.load())
                dialog.GetThreadInvoker().InvokeAsync(&ended, false);
        });
        return true;
    }

    // The next press counts its patience anew.
    void Reset() { counting = false; }

private:
    void Join()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    void Ended()
    {
        Join();
        if (dialog.GetNativeHandle() == nullptr)
            return;
        dialog.GetOkButton().SetEnabled(true);
        dialog.OnOk();
    }

    CPluginSettingsDialog& dialog;
    IAudioPluginDefaultSettings& defaults;
    Core::TCommand<CSaveWait> ended;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::chrono::steady_clock::time_point deadline;
    bool counting = false;
};

} // namespace

void CAudioPluginSkinGUI::EditPresetSettings()
{
    IMIDIController* controller = connections.GetMIDIController();
    IPluginInputParams* inputParams = connections.GetInputParams();
    IPluginOutputParams* outputParams = connections.GetOutputParams();
    if (controller == nullptr || inputParams == nullptr || outputParams == nullptr || !MayAskUser())
        return;
    const CSessionMark started = MarkSession();
    const CSkinChoice choice = GetSkinChoice();

    // The settings as the dialog opens on them, kept to tell what the user changed.
    CMIDICCSettings inputOpened;
    CMIDICCSettings outputOpened;
    CAutomationSettings automationOpened;
    CopyFrom(inputOpened, controller->GetInputCCSettings());
    CopyFrom(outputOpened, controller->GetOutputCCSettings());
    CopyFrom(automationOpened, controller->GetAutomationSettings());
    const bool inputDefaultOpened = ValueOf(connections.GetMIDIInputDefault());
    const bool outputDefaultOpened = ValueOf(connections.GetMIDIOutputDefault());
    const bool automationDefaultOpened = ValueOf(connections.GetAutomationOutputDefault());

    CMIDICCSettings inputSettings;
    CMIDICCSettings outputSettings;
    CAutomationSettings automationSettings;
    CopyFrom(inputSettings, inputOpened);
    CopyFrom(outputSettings, outputOpened);
    CopyFrom(automationSettings, automationOpened);
    TSettingSwitchValue inputDefault(inputDefaultOpened);
    TSettingSwitchValue outputDefault(outputDefaultOpened);
    TSettingSwitchValue automationDefault(automationDefaultOpened);
    TSettingSwitchValue globalSkin(choice.global);
    DataModel::CCaptureText skinPath;
    skinPath.SetValue(choice.file.GetString());
    CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastMessage(), &skinWindow.GetTimerProvider());
    // A host may reconnect or destroy the editor from inside the dialog and then the plug-in's
    // objects: the dialog's view of the last control change lets go of them at once.
    Core::TCommand<CConstMIDICCMessageTimerProxy> letGo(&lastMessage, &CConstMIDICCMessageTimerProxy::Detach);
    const CPluginHold hold(*this, letGo);
    CInputParamsView inputView(inputParams);

    bool ok;
    {
        CPluginSettingsDialog dialog(lastMessage, skinPath, inputView, inputSettings, *outputParams, outputSettings,
                                     automationSettings, nullptr, &globalSkin, &inputDefault, &outputDefault,
                                     &automationDefault);
        ok = RunDialog(dialog, skinWindow.GetNativeWindow(), connections.GetProductInfo(), "Current Preset Settings",
                       presetSettingsDialogState, GetFactoryDefaultSkinFile(), [&started] { return started.Gone(); });
    }
    // The settings are borrowed from the connections, which a reconnection may have replaced
    // while the dialog was up.
    if (!ok || started.Changed())
        return;

    // A host may have restored a state while the dialog was up: what the user left as it was
    // keeps what was restored, and what the user changed wins, setting by setting. In each group
    // the use-global switch the user saw governs the mappings they edited: a group the user
    // touched takes the user's switch, the others keep the plug-in's.
    IAudioPluginDefaultSettings* defaults = connections.GetDefaultSettings();
    const bool inputEdited =
        inputDefault.GetValue() != inputDefaultOpened || AnyMIDICCSettingEdited(inputOpened, inputSettings);
    const bool outputEdited =
        outputDefault.GetValue() != outputDefaultOpened || AnyMIDICCSettingEdited(outputOpened, outputSettings);
    const bool automationEdited = automationDefault.GetValue() != automationDefaultOpened ||
                                  AnyAutomationSettingEdited(automationOpened, automationSettings);
    const bool inputFollows = inputEdited ? inputDefault.GetValue() : ValueOf(connections.GetMIDIInputDefault());
    const bool outputFollows = outputEdited ? outputDefault.GetValue() : ValueOf(connections.GetMIDIOutputDefault());
    const bool automationFollows =
        automationEdited ? automationDefault.GetValue() : ValueOf(connections.GetAutomationOutputDefault());
    if (inputFollows && defaults != nullptr)
        defaults->GetInputCCSettings(controller->GetInputCCSettings());
    else
        CopyEditedMIDICCSettings(inputOpened, inputSettings, controller->GetInputCCSettings());
    if (outputFollows && defaults != nullptr)
        defaults->GetOutputCCSettings(controller->GetOutputCCSettings());
    else
        CopyEditedMIDICCSettings(outputOpened, outputSettings, controller->GetOutputCCSettings());
    if (automationFollows && defaults != nullptr)
        defaults->GetAutomationSettings(controller->GetAutomationSettings());
    else
        CopyEditedAutomationSettings(automationOpened, automationSettings, controller->GetAutomationSettings());
    if (inputEdited)
        Store(connections.GetMIDIInputDefault(), inputDefault.GetValue());
    if (outputEdited)
        Store(connections.GetMIDIOutputDefault(), outputDefault.GetValue());
    if (automationEdited)
        Store(connections.GetAutomationOutputDefault(), automationDefault.GetValue());

    // The skin choice is one setting: the flag with its file.
    const bool skinEdited = globalSkin.GetValue() != choice.global ||
                            (!globalSkin.GetValue() && Core::CCharString(skinPath.GetValue()) != choice.file);
    bool reload = false;
    if (skinEdited)
    {
        // The flag and the file in one step: a state save sees the one choice or the other. Kept
        // also while the editor is closed: the next opening loads it.
        const Core::CAutoLock guard(&lock);
        useGlobalSkin = globalSkin.GetValue();
        const Core::CCharString newSkinFile =
            useGlobalSkin ? GetGlobalSkinFile() : Core::CCharString(skinPath.GetValue());
        reload = newSkinFile != skinFile && skinWindow.HasNative();
        skinFile = newSkinFile;
    }
    if (reload)
        LoadSkinWithFallback();
    // The chain's boxes wait for the user: the editor may have changed meanwhile.
    if (started.Changed())
        return;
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
    const CSessionMark started = MarkSession();

    // Other editors of the bundle, in this process or in others, may have saved the settings
    // since this one read them: the dialog shows the file as it is, and Ok writes back only what
    // the user changed here.
    SGlobalSettings opened;
    defaults->ReadSaved(opened);
    // One row per parameter the dialog lists.
    opened.inputCCSettings.GetStorage().SetSize(inputParams->GetCount(), true);
    opened.outputCCSettings.GetStorage().SetSize(outputParams->GetCount(), true);
    opened.automationSettings.GetStorage().SetSize(outputParams->GetCount(), true);
    SGlobalSettings edited(opened);
    TRefreshRateValue refreshRate(opened.outputRefreshRate);
    DataModel::CCaptureText skinPath;
    skinPath.SetValue(opened.skinFile.GetString());
    CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastMessage(), &skinWindow.GetTimerProvider());
    Core::TCommand<CConstMIDICCMessageTimerProxy> letGo(&lastMessage, &CConstMIDICCMessageTimerProxy::Detach);
    const CPluginHold hold(*this, letGo);
    CInputParamsView inputView(inputParams);

    bool ok;
    {
        CPluginSettingsDialog dialog(lastMessage, skinPath, inputView, edited.inputCCSettings, *outputParams,
                                     edited.outputCCSettings, edited.automationSettings, &refreshRate, nullptr,
                                     nullptr, nullptr, nullptr);
        CSaveWait wait(dialog, *defaults);
        // Ok closes the dialog once the settings are saved; a save that fails is told in a box
        // each time, over the dialog, which stays open with what the user typed. While another
        // program saves them, the save waits without holding up the editor's thread.
        dialog.SetOkCheck([&] {
            if (started.Changed())
                return true;
            if (wait.IsUnderWay())
                return false;
            edited.skinFile.Assign(skinPath.GetValue());
            edited.outputRefreshRate = refreshRate.GetValue();
            std::string reason;
            bool busy = false;
            if (defaults->TrySaveEdits(opened, edited, reason, busy))
                return true;
            if (busy && wait.Start())
                return false;
            wait.Reset();
            const IAudioPluginDataPath* paths = connections.GetDataPath();
            const std::string text = "Could not save the global settings.\n\n" +
                                     NamedReason(paths != nullptr ? paths->GetGlobalSettingsFile() : "", reason);
            const auto quiet = QuietWhileLeaving();
            GUI::ShowErrorBox(dialog.GetNativeHandle(), text.c_str(), "Global Settings Error");
            return false;
        });
        ok = RunDialog(dialog, skinWindow.GetNativeWindow(), connections.GetProductInfo(), "Global Settings",
                       globalSettingsDialogState, GetFactoryDefaultSkinFile(), [&started] { return started.Gone(); });
    }
    if (!ok || started.Changed())
        return;

    // The editor follows a new global skin only while it shows the global skin; closed, it
    // loads it when it opens.
    const Core::CCharString globalSkin = GetGlobalSkinFile();
    bool reload = false;
    {
        const Core::CAutoLock guard(&lock);
        if (useGlobalSkin && skinFile != globalSkin)
        {
            skinFile = globalSkin;
            reload = skinWindow.HasNative();
        }
    }
    if (reload)
    {
        LoadSkinWithFallback();
        if (started.Changed())
            return;
        if (Serialization::IHistoryManager* history = connections.GetHistory())
            history->SaveState();
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
