// The skin choice in the saved state, skin loading with its fallbacks, and the actions that exist
// only for skins.

#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zelvo/Audio/Plugin/AudioPluginModel.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Audio/Plugin/PluginFileNotes.h"
#include "Zelvo/Audio/Plugin/PluginModelObjects.h"
#include "Zelvo/Core/Lock.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/Serialization/UndoHistory.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

const char* const kCouldNotLoadSkin = "Could not load skin. Please choose a valid skin file.";
const char* const kCouldNotLoadFactorySkin = "Could not load factory default skin. Please reinstall the software.";

Core::CCharString Take(char* text)
{
    Core::CCharString taken;
    taken.Attach(text);
    return taken;
}

bool IsEmpty(const Core::CCharString& text)
{
    return text.GetLength() == 0;
}

// A path shown on a line of the message view: its last characters, where the file's name is.
Core::CCharString PathTail(const Core::CCharString& path)
{
    const int kShown = 80;
    if (path.GetLength() <= kShown)
        return path;
    const char* tail = path.GetString() + path.GetLength() - kShown;
    // Not inside a UTF-8 sequence.
    while ((static_cast<unsigned char>(*tail) & 0xC0) == 0x80)
        ++tail;
    Core::CCharString shown("...");
    shown.Append(tail);
    return shown;
}

} // namespace

// The editor keeps absolute paths only, so that a relative one can stand for an entry it refuses.
// A plug-in loaded by a relative path has a relative data folder: it is taken from the folder the
// process runs in.
Core::CCharString CAudioPluginSkinGUI::MakeAbsolute(const char* path)
{
    CoreUtilities::CFilePath absolute(path);
    if (path != nullptr && *path != '\0' && *path != '/')
    {
        char folder[PATH_MAX];
        if (getcwd(folder, sizeof folder) != nullptr)
            absolute.MakeAbsolute(folder);
    }
    absolute.Normalize();
    absolute.RemoveDotSegments();
    return Take(absolute.Detach());
}

namespace {

// A "skinFile" entry as the skin file to try: dot segments removed, a relative path taken from the
// data folder. A relative path that climbs out of the data folder stays relative, and so does any
// relative path without a data folder: LoadSkin refuses it.
Core::CCharString ResolveSkinFile(const char* entry, const Core::CCharString& dataFolder)
{
    CoreUtilities::CFilePath path(entry);
    path.Normalize();
    path.RemoveDotSegments();
    const bool absolute = path.GetString()[0] == '/';
    if (!absolute && path.IsInside("") && !IsEmpty(dataFolder))
        path.MakeAbsolute(dataFolder.GetString());
    return Take(path.Detach());
}

// Skin files come from presets and host projects: only a file named "*.xml", given by an absolute
// path, is handed to the parser, which reads nothing but a regular file and says why it refuses
// anything else there (a named pipe, a device, a folder, a symbolic-link loop). Where nothing is,
// nothing is said.
bool IsLoadableSkinFile(const Core::CCharString& path)
{
    const char* text = path.GetString();
    const int length = path.GetLength();
    if (length < 5 || text[0] != '/' || strcasecmp(text + length - 4, ".xml") != 0)
        return false;
    struct stat status;
    return lstat(text, &status) == 0;
}

} // namespace

Core::CCharString CAudioPluginSkinGUI::GetGlobalSkinFile() const
{
    IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings();
    if (settings == nullptr)
        return Core::CCharString();
    char* path = nullptr;
    settings->GetSkinFile(path);
    return MakeAbsolute(Take(path).GetString());
}

Core::CCharString CAudioPluginSkinGUI::GetFactoryDefaultSkinFile() const
{
    IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings();
    if (settings == nullptr)
        return Core::CCharString();
    char* path = nullptr;
    settings->GetDefaultSkinFile(path);
    return MakeAbsolute(Take(path).GetString());
}

CAudioPluginSkinGUI::CSkinChoice CAudioPluginSkinGUI::GetSkinChoice() const
{
    const Core::CAutoLock guard(&lock);
    CSkinChoice choice;
    choice.global = useGlobalSkin;
    choice.file = skinFile;
    return choice;
}

bool CAudioPluginSkinGUI::UsesGlobalSkin() const
{
    const Core::CAutoLock guard(&lock);
    return useGlobalSkin;
}

bool CAudioPluginSkinGUI::ChooseAndLoad(const CSkinChoice& choice)
{
    bool loaded;
    {
        const Core::CAutoLock guard(&lock);
        useGlobalSkin = choice.global;
        skinFile = choice.file;
        loaded = LoadSkinFile();
    }
    ShowReports();
    return loaded;
}

void CAudioPluginSkinGUI::ShowReports()
{
    const auto quiet = QuietWhileLeaving();
    skinWindow.ShowKeptReports();
}

bool CAudioPluginSkinGUI::SerializeSkinChoice(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteBool("useDefault", useGlobalSkin);
    if (!useGlobalSkin)
    {
        CoreUtilities::CFilePath path(skinFile.GetString());
        // Relative to no folder would be relative to wherever the host runs.
        if (!IsEmpty(dataFolder))
            path.MakeRelative(dataFolder.GetString());
        result = stream.WriteString("skinFile", path.GetString()) && result;
    }
    if (restorePending)
    {
        // What the last restore brought, not yet handed to the skin window.
        result = stream.WriteInt("version", 2) && result;
        return stream.WriteObject("state", pendingWindowState) && result;
    }
    return skinWindow.Serialize(stream) && result;
}

bool CAudioPluginSkinGUI::DeserializeSkinChoice(const Serialization::IReadDataStream& stream)
{
    const Core::CCharString previousFile(skinFile);
    const bool previousFlag = useGlobalSkin;
    bool flag = useGlobalSkin;
    if (stream.ReadBool("useDefault", flag))
    {
        useGlobalSkin = flag;
        char* entry = nullptr;
        if (!flag && stream.ReadString("skinFile", entry))
        {
            const Core::CCharString read = Take(entry);
            skinFile = ResolveSkinFile(read.GetString(), dataFolder);
        }
    }
    if (useGlobalSkin && connections.GetDefaultSettings() != nullptr)
        skinFile = GetGlobalSkinFile();
    const bool choiceChanged = useGlobalSkin != previousFlag || skinFile != previousFile;

    if (!editorOpen)
        return skinWindow.DeSerialize(stream);
    // The open skin's model lives on the GUI thread, and the host may restore from any thread:
    // keep what was read and let the GUI thread reload and apply it, at the top level. (While the
    // editor opens, the fallback chain gives way to the choice restored.)
    const bool result = SkinEngine::CGUISkinWindow::ReadStateRecord(stream, pendingWindowState);
    reloadPending = reloadPending || choiceChanged;
    if (!restorePending)
    {
        restorePending = true;
        guiThread.InvokeAsync(&restoreCommand, false);
    }
    return result;
}

void CAudioPluginSkinGUI::ApplyPendingRestore()
{
    // Not under a menu or a dialog that may use the skin: once they have unwound.
    if (IsInNestedLoop())
        return;
    {
        const Core::CAutoLock guard(&lock);
        // Views cut loose wait for their close, which hands the restore to the skin window.
        if (!restorePending || skinCut)
            return;
        // A restored skin that is gone or does not load leaves the editor saying so, not blank.
        if (reloadPending && editorOpen)
        {
            reloadPending = false;
            if (!LoadSkinFile())
                ShowLoadFailure(kCouldNotLoadSkin, {skinFile});
        }
        FlushPendingWindowState();
    }
    ShowReports();
}

void CAudioPluginSkinGUI::ReloadSkinForPluginModel()
{
    modelReloadPending = IsInNestedLoop();
    if (modelReloadPending)
        return;
    const CSessionMark started = MarkSession();
    {
        const Core::CAutoLock guard(&lock);
        if (!container.HasNative() || skinCut)
            return;
    }
    // The proxies of the old model's objects were withdrawn, and the widgets bound to them went
    // quiet: the skin binds anew to what the new model offers, keeping its own state. (A skin
    // that did not open over the last model is tried again over this one.) The parse report is
    // modal: LoadSkin shows it without the lock.
    if (LoadSkin() || started.Changed())
        return;
    const Core::CAutoLock guard(&lock);
    ShowLoadFailure(kCouldNotLoadSkin, {skinFile});
}

void CAudioPluginSkinGUI::FlushPendingWindowState()
{
    if (!restorePending)
        return;
    restorePending = false;
    reloadPending = false;
    Serialization::CMemDataObject entries;
    entries.WriteInt("version", 2);
    entries.WriteObject("state", pendingWindowState);
    pendingWindowState.Clear();
    skinWindow.DeSerialize(entries);
}

bool CAudioPluginSkinGUI::LoadSkin()
{
    bool loaded;
    {
        const Core::CAutoLock guard(&lock);
        loaded = LoadSkinFile();
    }
    // The parse report is modal: a host thread that needs the lock meanwhile gets it.
    ShowReports();
    return loaded;
}

bool CAudioPluginSkinGUI::LoadSkinFile()
{
    skinWindow.DestroyNative();
    if (!IsLoadableSkinFile(skinFile))
        return false;
    ExposePluginModelConstants(connections, skinWindow.GetVariables());
    SkinEngine::ISkinModelExposure* exposure = skinWindow.PreParse(skinFile.GetString());
    if (exposure == nullptr)
        return false;

    const bool hasHistory = undoAction != nullptr && redoAction != nullptr;
    const bool hasState = connections.GetPluginState() != nullptr;
    const struct
    {
        const char* id;
        DataModel::Objects::IConstAction* action;
        bool offered;
    } candidates[] = {
        {"OpenMenu", &openMenuAction, true},
        {"DisplayAbout", &displayAboutAction, true},
        {"OpenManual", &openManualAction, true},
        {"OpenWebsite", &openWebsiteAction, true},
        {"Undo", undoAction.get(), hasHistory},
        {"Redo", redoAction.get(), hasHistory},
        {"LoadPreset", &loadPresetAction, hasState},
        {"SavePreset", &savePresetAction, hasState},
        {"ResetPresetMIDISettings", &resetPresetMIDISettingsAction, true},
    };
    std::vector<CNamedAction> actions;
    for (const auto& candidate : candidates)
        if (candidate.offered && exposure->IsReferenced(candidate.id))
            actions.emplace_back(candidate.id, candidate.action);

    ExposePluginToSkin(skinWindow.GetSkinData().GetSkinModel(), connections, *exposure, actions,
                       skinWindow.skinStateCommand, skinWindow.editedCommand, inputDefaultClearer,
                       outputDefaultClearer);
    return skinWindow.Open(container, skinFile.GetString(), true);
}

void CAudioPluginSkinGUI::ExposePluginToSkin(SkinEngine::ISkinModel& skinModel,
                                             const IPluginGUIConnections& pluginConnections,
                                             const SkinEngine::ISkinModelExposure& exposure,
                                             const std::vector<CNamedAction>& actions,
                                             Core::ICommand& skinStateCommand, Core::ICommand& editedCommand,
                                             Core::ICommand& inputDefaultClearer, Core::ICommand& outputDefaultClearer)
{
    ExposePluginModelObjects(pluginConnections, skinModel, &exposure, &skinStateCommand, &editedCommand,
                             &inputDefaultClearer, &outputDefaultClearer);
    for (const CNamedAction& action : actions)
        skinModel.RegisterAction(action.first, action.second, 0);
    // The plug-in model lives on its own thread: its objects come through proxies, never lent.
    if (IAudioPluginModel* pluginModel = pluginConnections.GetPluginModel())
        pluginModel->PublishModels(skinModel, &exposure);
}

bool CAudioPluginSkinGUI::ChooseSkin(bool global, CSkinChoice& left)
{
    const CSessionMark started = MarkSession();
    left = GetSkinChoice();
    const Core::CCharString initialPath(left.file);
    const Core::CCharString skinsFolder = Take(CoreUtilities::CFilePath(GetFactoryDefaultSkinFile().GetString()).GetFolder());
    for (;;)
    {
        if (!MayAskUser())
            return false;
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(global ? "Choose global skin" : "Choose skin for current preset");
        dialog.AddFileType("Skin Files (*.xml)", "xml");
        dialog.StartAt(initialPath.GetString(), skinsFolder.GetString());
        char* chosen = nullptr;
        const bool picked = dialog.DoModal(&container, &chosen);
        const Core::CCharString path = Take(chosen);
        // A reconnection or a close while the user chose leaves nothing to choose for.
        if (!picked || started.Changed())
            return false;
        CSkinChoice pick;
        pick.global = global;
        pick.file = MakeAbsolute(path.GetString());
        // The parse report of a failed pick is a box: the editor may be gone when it returns.
        const bool loaded = ChooseAndLoad(pick);
        if (started.Changed())
            return false;
        if (loaded)
            return true;
        left = pick;
        {
            const auto quiet = QuietWhileLeaving();
            GUI::ShowErrorBox(container.GetNativeHandle(), kCouldNotLoadSkin, "Error");
        }
        if (started.Changed())
            return false;
    }
}

// The boxes and the chooser are modal: the lock is held around each step only, never while a
// user is asked, so that a host thread saving the state meanwhile does not wait for a click. Each
// step sets the choice and loads it in one hold of the lock. A choice that differs from the one
// this run made last, once the user was asked, came from a state restore, which supersedes the
// skin this run falls back from (the restore loads its choice itself): the run gives way. A host
// call that closes or reconnects the editor meanwhile ends the run where it is.
bool CAudioPluginSkinGUI::LoadSkinWithFallback()
{
    IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings();
    void* parent = container.GetNativeHandle();
    const CSessionMark started = MarkSession();
    // The files refused in this run: each is parsed once, and so reported once.
    std::vector<Core::CCharString> refused;
    CSkinChoice expected;
    // Changes the choice as change says (the files only with global settings), then loads it.
    const auto step = [&](const std::function<void(CSkinChoice&)>& change) {
        bool loaded = false;
        {
            const Core::CAutoLock guard(&lock);
            CSkinChoice choice;
            choice.global = useGlobalSkin;
            choice.file = skinFile;
            change(choice);
            useGlobalSkin = choice.global;
            skinFile = choice.file;
            expected = choice;
            if (std::find(refused.begin(), refused.end(), skinFile) == refused.end())
            {
                loaded = LoadSkinFile();
                if (!loaded)
                    refused.push_back(skinFile);
            }
        }
        ShowReports();
        return loaded;
    };
    // Once the user was asked: a host call that waits for the editor to let go stops the run too,
    // before it loads anything more or changes the global skin without the user.
    const auto stillOurs = [&] { return !started.Changed() && !IsLeaving() && GetSkinChoice() == expected; };
    const auto tell = [&](void (*show)(void*, const char*, const char*), const char* text, const char* title) {
        {
            const auto quiet = QuietWhileLeaving();
            show(parent, text, title);
        }
        return stillOurs();
    };
    // After a reconnection or a close nothing is left to load; a restore's choice loads now, as a
    // restore does (without fallbacks).
    const auto giveWay = [&] {
        if (started.Changed() || IsLeaving())
            return false;
        ApplyPendingRestore();
        return skinWindow.IsLoaded();
    };

    bool loaded = step([&](CSkinChoice& choice) {
        if (IsEmpty(choice.file) || choice.global)
        {
            if (settings != nullptr)
                choice.file = GetGlobalSkinFile();
            choice.global = true;
        }
    });
    if (!stillOurs())
        return giveWay();
    if (!loaded)
    {
        if (!tell(GUI::ShowErrorBox, kCouldNotLoadSkin, "Error"))
            return giveWay();
        CSkinChoice left;
        loaded = ChooseSkin(expected.global, left);
        if (started.Changed() || (!loaded && GetSkinChoice() != left))
            return giveWay();
        expected = GetSkinChoice();
    }
    if (!loaded && !expected.global)
    {
        // The preset's own skin failed: its global skin comes next.
        if (!tell(GUI::ShowInfoBox, "Loading global skin.", "Information"))
            return giveWay();
        loaded = step([&](CSkinChoice& choice) {
            choice.global = true;
            if (settings != nullptr)
                choice.file = GetGlobalSkinFile();
        });
        if (!stillOurs())
            return giveWay();
        if (!loaded &&
            !tell(GUI::ShowErrorBox, "Could not load global skin. Loading factory default skin instead.", "Error"))
            return giveWay();
    }
    if (!loaded)
    {
        // The factory default skin becomes the global skin, unless it already was.
        loaded = step([&](CSkinChoice& choice) {
            if (settings != nullptr)
                choice.file = GetFactoryDefaultSkinFile();
            choice.global = choice.file != GetGlobalSkinFile();
        });
        if (!stillOurs())
            return giveWay();
        if (!loaded)
        {
            if (!tell(GUI::ShowErrorBox, kCouldNotLoadFactorySkin, "Error"))
                return giveWay();
            ShowLoadFailure(kCouldNotLoadFactorySkin, refused);
            return false;
        }
    }
    // A global skin that took another's place (chosen, or the factory default skin after a
    // fallback) is saved, and only the skin: the rest of the file may hold what another editor
    // saved since this one read it.
    const Core::CCharString globalSkin = GetGlobalSkinFile();
    Core::CCharString newGlobalSkin;
    {
        const Core::CAutoLock guard(&lock);
        if (useGlobalSkin && settings != nullptr && skinFile != globalSkin)
            newGlobalSkin = skinFile;
    }
    std::string reason;
    if (newGlobalSkin.GetLength() > 0 && !settings->SaveSkinFile(newGlobalSkin.GetString(), reason))
    {
        const IAudioPluginDataPath* paths = connections.GetDataPath();
        NoteUnsavedFile(paths != nullptr ? paths->GetGlobalSettingsFile() : "", "the global settings", reason);
    }
    return true;
}

void CAudioPluginSkinGUI::ShowLoadFailure(const char* reason, const std::vector<Core::CCharString>& refused)
{
    std::vector<Core::CCharString> lines = {Core::CCharString(reason)};
    if (!refused.empty())
        lines.push_back(Core::CCharString(refused.size() == 1 ? "The skin tried:" : "The skins tried:"));
    for (const Core::CCharString& file : refused)
        lines.push_back(PathTail(file));
    const Core::CAutoLock guard(&lock);
    if (container.HasNative())
        skinWindow.OpenMessage(container, "The editor could not load a skin.", lines);
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
    IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings();
    IMIDIController* controller = connections.GetMIDIController();
    if (settings == nullptr || controller == nullptr)
        return;
    settings->GetInputCCSettings(controller->GetInputCCSettings());
    settings->GetOutputCCSettings(controller->GetOutputCCSettings());
    if (Core::TIValue<bool>* inputDefault = connections.GetMIDIInputDefault())
        inputDefault->SetValue(true);
    if (Core::TIValue<bool>* outputDefault = connections.GetMIDIOutputDefault())
        outputDefault->SetValue(true);
    if (Serialization::IHistoryManager* history = connections.GetHistory())
        history->SaveState();
}

void CAudioPluginSkinGUI::ClearMIDIInputDefault()
{
    if (Core::TIValue<bool>* inputDefault = connections.GetMIDIInputDefault())
        inputDefault->SetValue(false);
}

void CAudioPluginSkinGUI::ClearMIDIOutputDefault()
{
    if (Core::TIValue<bool>* outputDefault = connections.GetMIDIOutputDefault())
        outputDefault->SetValue(false);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
