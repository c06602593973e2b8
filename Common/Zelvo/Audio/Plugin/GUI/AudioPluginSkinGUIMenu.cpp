// The editor's main menu and what its items do: factory presets, the skin choice of the current
// preset, undo and redo, preset files, the settings dialogs, the manual, the maker's web pages,
// the legal information and the about box.

#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zelvo/Audio/Plugin/AudioPluginPresets.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/SystemOpen.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/Menu.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/UndoHistory.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <cstring>
#include <memory>
#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

const char* const kPresetRoot = "Preset";
const char* const kPresetExtension = "preset";
const char* const kPresetFileType = "Presets Files (*.preset)";
const char* const kPresetsFolderName = "Presets";
const char* const kMaker = "Halvard Audio";
// The most characters of a preset's name the menu shows: a bank within every bound of the reader
// may still name a preset with megabytes, which a native menu would lay out whole.
const std::size_t kMaxShownPresetName = 64;

const char* TextOf(const char* text)
{
    return text != nullptr ? text : "";
}

bool IsWebAddress(const char* text)
{
    return text != nullptr && (std::strncmp(text, "https://", 8) == 0 || std::strncmp(text, "http://", 7) == 0);
}

// The maker's web site, without a final "/". A deliverable's product description holds it; the
// DSP's own description, which a bare instance falls back to, does not.
std::string MakerWebSite(const DataModel::Objects::IConstProductInfo* product)
{
    const char* description = product != nullptr ? product->GetDescription() : nullptr;
    std::string site = IsWebAddress(description) ? description : DataModel::Objects::ProductTexts::WebAddress();
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site;
}

// The name presets saved here carry, and the count of DSP inputs a preset that names no product
// must hold; "" and -1 where the connections do not tell.
const char* ProductName(const IPluginGUIConnections& connections)
{
    const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo();
    return product != nullptr ? TextOf(product->GetName()) : "";
}

int DSPParamCount(const IPluginGUIConnections& connections)
{
    const IPluginInputParams* params = connections.GetInputParams();
    // The first host input is the master bypass.
    return params != nullptr ? params->GetCount() - 1 : -1;
}

void SaveHistorySnapshot(const IPluginGUIConnections& connections)
{
    if (Serialization::IHistoryManager* history = connections.GetHistory())
        history->SaveState();
}

// The documents of the data folder that the menu offers only when they are there.
bool IsPresentOnDisk(const char* path)
{
    return path != nullptr && path[0] != '\0' && CoreUtilities::CFilePath::Exists(path);
}

// The folder of the preset file that this plug-in's editors loaded or saved last: the preset
// panels open there again. GUI thread only.
Core::CCharString& LastPresetFolder()
{
    static Core::CCharString folder;
    return folder;
}

// Where the preset panels open: where the user took or put a preset last, else the "Presets"
// folder beside the user's global settings, made when missing so that presets saved and presets
// looked for meet there; "" (the home folder) when neither can be had.
Core::CCharString PresetFolder(const IAudioPluginDataPath* paths)
{
    const Core::CCharString& last = LastPresetFolder();
    if (last.GetLength() > 0 && CoreUtilities::CFilePath::Exists(last.GetString()))
        return last;
    const char* settingsFile = paths != nullptr ? paths->GetGlobalSettingsFile() : "";
    if (settingsFile[0] == '\0')
        return Core::CCharString();
    Core::CCharString folder;
    folder.Attach(CoreUtilities::CFilePath(settingsFile).GetFolder());
    CoreUtilities::CFilePath presets(folder.GetString());
    presets.Append(kPresetsFolderName);
    // The user folder itself is made by the first save into it: this may be the first.
    std::string reason;
    if (!MakeFolder(presets.GetString(), reason))
        return Core::CCharString();
    folder.Attach(presets.Detach());
    return folder;
}

// The path the user chose in the dialog, or null when it was cancelled.
std::unique_ptr<char[]> ChoosePresetFile(GUI::Dialogs::CFileDialog& dialog, const char* title, GUI::IWidget& parent,
                                         const IAudioPluginDataPath* paths)
{
    dialog.SetTitle(title);
    dialog.AddFileType(kPresetFileType, kPresetExtension);
    dialog.SetInitialFolder(PresetFolder(paths).GetString());
    char* chosen = nullptr;
    if (dialog.DoModal(&parent, &chosen))
        LastPresetFolder().Attach(CoreUtilities::CFilePath(chosen).GetFolder());
    return std::unique_ptr<char[]>(chosen);
}

// "Could not open the web site (https://...): no program to open it was found (...)."
std::string OpenFailureText(const char* what, const std::string& target, const std::string& reason)
{
    return std::string("Could not open ") + what + " (" + target + "): " + reason + ".";
}

} // namespace

void CAudioPluginSkinGUI::OpenMenu()
{
    // Not while a host call waits for the GUI thread: the editor is about to let go.
    if (!MayAskUser())
        return;
    const bool globalSkin = UsesGlobalSkin();
    // Items only borrow the local actions and the sub-menu, so these are declared first and die
    // after the pop-up.
    CAction setPresetSkinAction(this, &CAudioPluginSkinGUI::SetPresetSkin);
    CAction useGlobalSkinAction(this, &CAudioPluginSkinGUI::UseGlobalSkin);
    CAction presetSettingsAction(this, &CAudioPluginSkinGUI::EditPresetSettings);
    CAction globalSettingsAction(this, &CAudioPluginSkinGUI::EditGlobalSettings);
    CAction skinsPageAction(this, &CAudioPluginSkinGUI::OpenSkinsPage);
    setPresetSkinAction.GetActionInfo().SetName("Set Preset Skin...");
    useGlobalSkinAction.GetActionInfo().SetName("Use Global Skin");
    presetSettingsAction.GetActionInfo().SetName("Preset Settings...");
    globalSettingsAction.GetActionInfo().SetName("Global Settings...");
    skinsPageAction.GetActionInfo().SetName("Get More Skins");
    useGlobalSkinAction.SetEnabled(!globalSkin);
    // The menu borrows none of the actions a reconnection replaces: its undo and redo items run
    // whatever history is connected when they are chosen, and show its state as the menu opens.
    CAction undoItem(this, &CAudioPluginSkinGUI::UndoFromMenu, &CAudioPluginSkinGUI::CanUndoFromMenu);
    CAction redoItem(this, &CAudioPluginSkinGUI::RedoFromMenu, &CAudioPluginSkinGUI::CanRedoFromMenu);
    undoItem.GetActionInfo().SetName("Undo");
    redoItem.GetActionInfo().SetName("Redo");
    // Nor any of the editor's own actions: a host may destroy the editor while the menu is up,
    // and the menu unregisters from every item's action when it goes.
    const auto itemFor = [](DataModel::Objects::IConstAction& action) {
        std::unique_ptr<DataModel::Objects::CAction> item(new DataModel::Objects::CAction(&action, 0));
        item->GetActionInfo().SetName(action.GetInfo().GetName());
        item->SetEnabled(action.IsEnabled());
        return item;
    };
    const auto loadPresetItem = itemFor(loadPresetAction);
    const auto savePresetItem = itemFor(savePresetAction);
    const auto manualItem = itemFor(openManualAction);
    const auto websiteItem = itemFor(openWebsiteAction);
    const auto legalItem = itemFor(legalInformationAction);
    const auto aboutItem = itemFor(displayAboutAction);

    std::unique_ptr<GUI::CMenu> factoryMenu;
    GUI::CPopupMenu menu;

    Containers::IVector<IPreset>* presets = connections.GetPresets();
    const bool withFactoryPresets = presets != nullptr && presets->GetCount() > 0;
    if (withFactoryPresets)
    {
        typedef Core::TArgCommand<CAudioPluginSkinGUI, int> CPresetCommand;
        factoryMenu.reset(new GUI::CMenu("Factory Presets"));
        for (int index = 0; index < presets->GetCount(); ++index)
        {
            DataModel::Objects::CAction* item = new DataModel::Objects::CAction(
                new Core::TArgCommandWrapper<CPresetCommand>(
                    CPresetCommand(this, &CAudioPluginSkinGUI::LoadFactoryPreset), index),
                1);
            item->GetActionInfo().SetName(
                CoreUtilities::ShortenedText(presets->GetAt(index).GetName(), kMaxShownPresetName).GetString());
            factoryMenu->AddActionItem(item, 1);
        }
        menu.AddSubMenu(factoryMenu.get(), 0);
        menu.AddSeparator();
    }

    menu.AddActionItem(&setPresetSkinAction, 0);
    menu.AddActionItem(&useGlobalSkinAction, 0);
    menu.AddSeparator();

    if (undoAction)
        menu.AddActionItem(&undoItem, 0);
    if (redoAction)
        menu.AddActionItem(&redoItem, 0);
    menu.AddSeparator();

    if (connections.GetPluginState() != nullptr)
    {
        menu.AddActionItem(loadPresetItem.get(), 0);
        menu.AddActionItem(savePresetItem.get(), 0);
    }
    menu.AddActionItem(&presetSettingsAction, 0);
    menu.AddActionItem(&globalSettingsAction, 0);
    menu.AddSeparator();

    const IAudioPluginDataPath* paths = connections.GetDataPath();
    if (paths != nullptr && IsPresentOnDisk(paths->GetManualFile()))
        menu.AddActionItem(manualItem.get(), 0);
    menu.AddActionItem(websiteItem.get(), 0);
    menu.AddActionItem(&skinsPageAction, 0);
    menu.AddSeparator();

    if (paths != nullptr && IsPresentOnDisk(paths->GetLegalFolder()))
        menu.AddActionItem(legalItem.get(), 0);
    menu.AddActionItem(aboutItem.get(), 0);

    menu.CheckItem(withFactoryPresets ? 3 : 1, globalSkin);

    // The menu opens where the pointer is, which is inside the skin window that asked for it. The
    // chosen item may run a loop of its own (a dialog, a panel) in which the editor may go: after
    // this nothing of it is touched.
    menu.TrackPopup(skinWindow, GUI::GetMouseScreenPosition());
}

void CAudioPluginSkinGUI::UndoFromMenu()
{
    if (undoAction)
        undoAction->Execute();
}

void CAudioPluginSkinGUI::RedoFromMenu()
{
    if (redoAction)
        redoAction->Execute();
}

bool CAudioPluginSkinGUI::CanUndoFromMenu() const
{
    return undoAction && undoAction->IsEnabled();
}

bool CAudioPluginSkinGUI::CanRedoFromMenu() const
{
    return redoAction && redoAction->IsEnabled();
}

void CAudioPluginSkinGUI::SetPresetSkin()
{
    const CSessionMark started = MarkSession();
    const CSkinChoice kept = GetSkinChoice();
    const Core::C2DPoint position = skinWindow.GetPosition();

    CSkinChoice left;
    const bool chosen = ChooseSkin(false, left);
    if (started.Changed())
        return;
    if (chosen)
    {
        skinWindow.SetPosition(position);
        SaveHistorySnapshot(connections);
        return;
    }
    if (left == kept)
        return;
    // The chooser left the last file that failed as the choice: the previous skin shows again,
    // unless a restore chose another skin meanwhile.
    bool loaded = false;
    {
        const Core::CAutoLock guard(&lock);
        if (useGlobalSkin != left.global || skinFile != left.file)
            return;
        useGlobalSkin = kept.global;
        skinFile = kept.file;
        loaded = LoadSkinFile();
    }
    ShowReports();
    if (loaded && !started.Changed())
    {
        skinWindow.SetPosition(position);
        SaveHistorySnapshot(connections);
    }
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
    const CSessionMark started = MarkSession();
    bool load;
    {
        // The flag, the file and the load in one step: a state save sees the one choice or the
        // other.
        const Core::CAutoLock guard(&lock);
        if (useGlobalSkin)
            return;
        const Core::CCharString keptFile = skinFile;
        useGlobalSkin = true;
        if (connections.GetDefaultSettings() != nullptr)
            skinFile = GetGlobalSkinFile();
        load = skinFile != keptFile;
        if (load)
            LoadSkinFile();
    }
    if (load)
        ShowReports();
    if (started.Changed())
        return;
    // The choice is part of the preset even when the file stays the same; the history keeps no
    // snapshot equal to the previous one.
    SaveHistorySnapshot(connections);
}

void CAudioPluginSkinGUI::LoadFactoryPreset(int index)
{
    Containers::IVector<IPreset>* presets = connections.GetPresets();
    if (presets == nullptr || index < 0 || index >= presets->GetCount())
        return;
    IPreset& preset = presets->GetAt(index);
    std::string reason;
    if (!preset.IsOfThisProduct(reason))
    {
        const std::string text = "Could not load the factory preset \""
                                 + std::string(CoreUtilities::ShortenedText(preset.GetName(), kMaxShownPresetName).GetString())
                                 + "\": " + reason + ".";
        const auto quiet = QuietWhileLeaving();
        GUI::ShowErrorBox(skinWindow.GetNativeHandle(), text.c_str(), "Load Preset Error");
        return;
    }
    preset.Apply();
    SaveHistorySnapshot(connections);
}

void CAudioPluginSkinGUI::SavePresetFile()
{
    Serialization::ISerializable* state = connections.GetPluginState();
    if (state == nullptr)
        return;
    if (!MayAskUser())
        return;
    const CSessionMark started = MarkSession();
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetDefaultExtension(kPresetExtension);
    const std::unique_ptr<char[]> path = ChoosePresetFile(dialog, "Save Preset As", skinWindow, connections.GetDataPath());
    // The plug-in state is borrowed from the connections, which a reconnection may have replaced.
    if (!path || started.Changed())
        return;

    // The file is replaced whole or left as it was; the box says why it was not saved.
    Serialization::CXmlDataObject document(kPresetRoot, Serialization::kXmlElements);
    // The product's name first, so that another product's editor can tell the preset is not for
    // it. A name that cannot be written leaves the preset as those saved before names were.
    const char* productName = ProductName(connections);
    if (productName[0] != '\0')
        document.WriteString(kPresetProductEntry, productName);
    std::string reason;
    bool saved = state->Serialize(document);
    if (!saved)
        reason = "the plug-in's state could not be written into a preset";
    else
        saved = document.Save(path.get(), reason);
    if (!saved)
    {
        std::string text = "Could not save preset file.";
        if (!reason.empty())
            text += std::string("\n\n\"") + path.get() + "\": " + reason + ".";
        const auto quiet = QuietWhileLeaving();
        GUI::ShowErrorBox(skinWindow.GetNativeHandle(), text.c_str(), "Save Preset Error");
    }
}

void CAudioPluginSkinGUI::LoadPresetFile()
{
    Serialization::ISerializable* state = connections.GetPluginState();
    if (state == nullptr)
        return;
    if (!MayAskUser())
        return;
    const CSessionMark started = MarkSession();
    GUI::Dialogs::CFileOpenDialog dialog;
    const std::unique_ptr<char[]> path = ChoosePresetFile(dialog, "Load Preset", skinWindow, connections.GetDataPath());
    if (!path || started.Changed())
        return;

    // The whole file is read and checked before anything of the instance changes: a file that
    // is not a preset leaves the state as it was and adds nothing to the history.
    Serialization::CXmlDataObject document(kPresetRoot, Serialization::kXmlElements);
    bool loaded = document.Load(path.get());
    // Why the file was refused, for the user: what the reader found ("the file is a named pipe,
    // not a regular file", "line 3, column 7: ...") or what the file holds instead of a preset.
    std::string reason = document.GetParseError();
    if (loaded && std::strcmp(document.GetRootName(), kPresetRoot) != 0)
    {
        loaded = false;
        reason = std::string("the file holds a \"") + document.GetRootName() + "\" document, not a preset";
    }
    // Another product's values would land on this one's parameters by position. Such a preset is
    // sound: the box gives the reason alone, not that the file is invalid.
    bool othersPreset = false;
    if (loaded && !IsPresetOfThisProduct(document, ProductName(connections), DSPParamCount(connections), reason))
    {
        loaded = false;
        othersPreset = true;
    }
    if (loaded)
    {
        Serialization::CMemDataObject previous;
        state->Serialize(previous);
        loaded = state->DeSerialize(document);
        // A reader that gave up half-way has changed some of the state: put it back.
        if (!loaded)
            state->DeSerialize(previous);
    }
    if (!loaded)
    {
        std::string text = othersPreset ? "Could not load preset file." : "Could not load preset file. Invalid preset file.";
        if (!reason.empty())
            text += std::string("\n\n\"") + path.get() + "\": " + reason + ".";
        const auto quiet = QuietWhileLeaving();
        GUI::ShowErrorBox(skinWindow.GetNativeHandle(), text.c_str(), "Load Preset Error");
        return;
    }
    SaveHistorySnapshot(connections);
}

void CAudioPluginSkinGUI::BuildAboutText()
{
    const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo();
    const std::string name = product != nullptr ? TextOf(product->GetName()) : "This Plug-in";
    const std::string title = "About " + name;

    std::string text = name;
    if (product != nullptr)
        text += std::string(" (v") + TextOf(product->GetVersion()) + ")";
    text += std::string("\nby ") + kMaker + " (" + MakerWebSite(product) + ")\n";
    if (skinWindow.GetName()[0] != '\0')
        text += std::string("\nSkin: ") + skinWindow.GetName();
    if (skinWindow.GetAuthor()[0] != '\0')
        text += std::string("\nSkin design: ") + skinWindow.GetAuthor();
    if (skinWindow.GetComment()[0] != '\0')
        text += std::string("\nSkin comment: ") + skinWindow.GetComment();
    text += std::string("\nSkinning engine version: ") + skinWindow.GetEngineVersion();
    if (product != nullptr)
    {
        // A notice that names itself is not prefixed a second time.
        const char* copyright = TextOf(product->GetCopyright());
        text += std::strncmp(copyright, "Copyright ", 10) == 0 ? "\n\n" : "\n\nCopyright ";
        text += copyright;
    }

    const auto quiet = QuietWhileLeaving();
    GUI::ShowInfoBox(skinWindow.GetNativeHandle(), text.c_str(), title.c_str());
}

void CAudioPluginSkinGUI::OpenWebsite()
{
    OpenOrReport(MakerWebSite(connections.GetProductInfo()) + "/?plugin", "the web site", "Check for Updates");
}

void CAudioPluginSkinGUI::OpenSkinsPage()
{
    OpenOrReport(MakerWebSite(connections.GetProductInfo()) + "/Skins/?plugin", "the web site", "Get More Skins");
}

void CAudioPluginSkinGUI::OpenManual()
{
    const IAudioPluginDataPath* paths = connections.GetDataPath();
    OpenOrReport(paths != nullptr ? paths->GetManualFile() : "", "the user manual", "User Manual");
}

void CAudioPluginSkinGUI::OpenLegalInformation()
{
    const IAudioPluginDataPath* paths = connections.GetDataPath();
    OpenOrReport(paths != nullptr ? paths->GetLegalFolder() : "", "the legal information", "Legal Information");
}

void CAudioPluginSkinGUI::OpenOrReport(const std::string& target, const char* what, const char* menuEntry)
{
    // Titled as the other boxes are, by what failed: the menu entry that asked.
    const std::string title = std::string(menuEntry) + " Error";
    std::string text;
    if (target.empty())
        text = std::string("Could not open ") + what + ".";
    else
    {
        // The opener may take seconds to give up, and some only return once the browser they
        // started has ended: the editor goes on at once, and hears of a failure later.
        const std::shared_ptr<COpenFailureReports> reports = openFailures;
        const unsigned askedInSession = GetSession();
        const std::string name(what);
        const auto finished = [reports, askedInSession, name, target, title](const CoreUtilities::COpenOutcome& outcome) {
            if (!outcome.opened)
                reports->Report(title, OpenFailureText(name.c_str(), target, outcome.reason), askedInSession);
        };
        std::string reason;
        if (CoreUtilities::StartOpeningWithSystemCommand(target.c_str(), finished, reason))
            return;
        text = OpenFailureText(what, target, reason);
    }
    const auto quiet = QuietWhileLeaving();
    GUI::ShowErrorBox(skinWindow.GetNativeHandle(), text.c_str(), title.c_str());
}

void CAudioPluginSkinGUI::ShowOpenFailure(const std::string& title, const std::string& text, unsigned askedInSession)
{
    // The editor that asked has closed since: nobody is there to tell.
    std::unique_ptr<GUI::CUnpresentedMessageBoxes> quiet =
        askedInSession != GetSession() ? std::make_unique<GUI::CUnpresentedMessageBoxes>() : QuietWhileLeaving();
    GUI::ShowErrorBox(skinWindow.GetNativeHandle(), text.c_str(), title.c_str());
}

namespace {

// A failure on its way to the editor's GUI thread.
class COpenFailureBox : public Core::ICommand
{
public:
    COpenFailureBox(CAudioPluginSkinGUI& gui, const std::string& title, const std::string& text, unsigned askedInSession,
                    void (CAudioPluginSkinGUI::*show)(const std::string&, const std::string&, unsigned))
        : gui(gui), title(title), text(text), askedInSession(askedInSession), show(show)
    {
    }
    void Execute() override { (gui.*show)(title, text, askedInSession); }

private:
    CAudioPluginSkinGUI& gui;
    const std::string title;
    const std::string text;
    const unsigned askedInSession;
    void (CAudioPluginSkinGUI::*const show)(const std::string&, const std::string&, unsigned);
};

} // namespace

void CAudioPluginSkinGUI::COpenFailureReports::Report(const std::string& title, const std::string& text, unsigned askedInSession)
{
    {
        // Under the lock, so that the editor cannot go between the look and the post; its
        // invoker drops the posts it has not run when it goes.
        const std::lock_guard<std::mutex> guard(lock);
        if (gui != nullptr
            && gui->guiThread.InvokeAsync(
                new COpenFailureBox(*gui, title, text, askedInSession, &CAudioPluginSkinGUI::ShowOpenFailure), true))
            return;
    }
    const GUI::CUnpresentedMessageBoxes quiet;
    GUI::ShowErrorBox(nullptr, text.c_str(), title.c_str());
}

void CAudioPluginSkinGUI::COpenFailureReports::Detach()
{
    const std::lock_guard<std::mutex> guard(lock);
    gui = nullptr;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
