#pragma once

// Fakes for the plug-in editor's tests: global settings that record what the editor writes, a
// history that counts snapshots, the editor with its skin-loading steps reachable, skin files in a
// private folder below the editor's data folder, and the message boxes as "title: text" lines.

#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/Serialization/UndoHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace SkinGUITest {

// The global skin, the factory default skin and what the editor stored; the MIDI defaults give
// channel 5 and number 100 + i to every setting they fill.
class CFakeDefaultSettings : public Zelvo::Audio::Plugin::IAudioPluginDefaultSettings
{
public:
    using ISettings = Zelvo::Containers::IVector<Zelvo::Audio::Plugin::IMIDICCSetting>;
    using IConstSettings = Zelvo::Containers::IConstVector<Zelvo::Audio::Plugin::IMIDICCSetting>;
    using IAutomation = Zelvo::Containers::IVector<Zelvo::Audio::Plugin::IAutomationSetting>;
    using IConstAutomation = Zelvo::Containers::IConstVector<Zelvo::Audio::Plugin::IAutomationSetting>;

    void Load() override {}
    void ReadSaved(Zelvo::Audio::Plugin::SGlobalSettings& settings) override
    {
        GetInputCCSettings(settings.inputCCSettings);
        GetOutputCCSettings(settings.outputCCSettings);
        settings.skinFile.Assign(skinFile.c_str());
        settings.outputRefreshRate = GetOutputRefreshRate();
    }
    bool SaveEdits(const Zelvo::Audio::Plugin::SGlobalSettings&, const Zelvo::Audio::Plugin::SGlobalSettings& edited,
                   std::string&) override
    {
        skinFile = edited.skinFile.GetString();
        calls.push_back("SaveEdits");
        return true;
    }
    bool SaveSkinFile(const char* path, std::string&) override
    {
        skinFile = path != nullptr ? path : "";
        calls.push_back("SaveSkinFile " + skinFile);
        return true;
    }
    void SetSkinFile(const char* path) override
    {
        skinFile = path != nullptr ? path : "";
        calls.push_back("SetSkinFile " + skinFile);
    }
    void SetInputCCSettings(const IConstSettings&) override {}
    void SetOutputCCSettings(const IConstSettings&) override {}
    void SetAutomationSettings(const IConstAutomation&) override {}
    void SetOutputRefreshRate(double) override {}
    void GetSkinFile(char*& path) override { path = Copy(skinFile); }
    void GetInputCCSettings(ISettings& destination) override { Fill(destination); }
    void GetOutputCCSettings(ISettings& destination) override { Fill(destination); }
    void GetAutomationSettings(IAutomation&) override {}
    double GetOutputRefreshRate() override { return 50.0; }
    void GetDefaultSkinFile(char*& path) override { path = Copy(defaultSkinFile); }
    void ResetInputCCSettings(ISettings&) override {}
    void ResetOutputCCSettings(ISettings&) override {}
    void ResetAutomationSettings(IAutomation&) override {}
    double GetDefaultOutputRefreshRate() override { return 50.0; }
    Zelvo::Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return changed; }
    Zelvo::Core::IEventProvider& GetOutputCCSettingsChangedEvent() override { return changed; }
    Zelvo::Core::IEventProvider& GetAutomationSettingsChangedEvent() override { return changed; }
    Zelvo::Core::IEventProvider& GetOutputRefreshRateChangedEvent() override { return changed; }

    std::string skinFile;
    std::string defaultSkinFile;
    std::vector<std::string> calls;

private:
    static char* Copy(const std::string& text)
    {
        char* copy = new char[text.size() + 1];
        text.copy(copy, text.size());
        copy[text.size()] = '\0';
        return copy;
    }
    static void Fill(ISettings& destination)
    {
        for (int i = 0; i < destination.GetCount(); ++i)
        {
            destination.GetAt(i).SetChannel(5);
            destination.GetAt(i).SetNumber(100 + i);
        }
    }

    Zelvo::Core::CEventProvider changed;
};

// Counts snapshots; undo and redo are possible as the test says.
class CFakeHistory : public Zelvo::Serialization::IHistoryManager
{
public:
    bool CanRedo() const override { return canRedo; }
    bool CanUndo() const override
    {
        ++undoQuestions;
        return canUndo;
    }
    void Redo() override { ++redos; }
    void Undo() override { ++undos; }
    void SaveState() override { ++saves; }
    void UpdateState() override { ++updates; }
    void Clear() override {}
    Zelvo::Core::IEventProvider& GetRedoChangedEvent() override { return redoChanged; }
    Zelvo::Core::IEventProvider& GetUndoChangedEvent() override { return undoChanged; }

    bool canUndo = false;
    bool canRedo = false;
    mutable int undoQuestions = 0;
    int undos = 0;
    int redos = 0;
    int saves = 0;
    int updates = 0;
    Zelvo::Core::CEventProvider undoChanged;
    Zelvo::Core::CEventProvider redoChanged;
};

// The editor with its skin loading reachable from the tests.
class CTestGUI : public Zelvo::Audio::Plugin::CAudioPluginSkinGUI
{
public:
    using CAudioPluginSkinGUI::ClearMIDIInputDefault;
    using CAudioPluginSkinGUI::ClearMIDIOutputDefault;
    using CAudioPluginSkinGUI::LoadSkin;
    using CAudioPluginSkinGUI::LoadSkinWithFallback;
    using CAudioPluginSkinGUI::ResetPresetMIDISettings;
};

// A folder of the test's own inside the editor's data folder (created when missing), removed with
// its content at the end; the data folder itself is left as it was found.
class CDataSubfolder
{
public:
    explicit CDataSubfolder(const std::string& dataFolder)
        : dataFolder(dataFolder), name("test-skins-" + std::to_string(getpid()))
    {
        std::error_code error;
        createdData = std::filesystem::create_directories(dataFolder, error);
        std::filesystem::create_directories(Path(), error);
    }
    ~CDataSubfolder()
    {
        // Only this process's own folder: test programs run side by side and share the data folder,
        // which goes too when this one created it and no other has anything left in it.
        std::error_code ignored;
        std::filesystem::remove_all(Path(), ignored);
        if (createdData)
            std::filesystem::remove(dataFolder, ignored);
    }
    CDataSubfolder(const CDataSubfolder&) = delete;
    CDataSubfolder& operator=(const CDataSubfolder&) = delete;

    // Relative to the data folder.
    const std::string& Name() const { return name; }
    std::string Path() const { return dataFolder + "/" + name; }
    std::string Write(const std::string& file, const std::string& text) const
    {
        const std::string path = Path() + "/" + file;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string dataFolder;
    std::string name;
    bool createdData = false;
};

// A skin of the given size whose background is one colour.
inline std::string PlainSkin(int width, int height, const std::string& extra = "")
{
    return "<SKIN width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" background_color=\"#336699\" name=\"Plain\">" + extra + "</SKIN>";
}

// The fallback chain's boxes as TakeBoxes gives them.
const char* const kCouldNotLoad = "Error: Could not load skin. Please choose a valid skin file.";
const char* const kLoadingGlobal = "Information: Loading global skin.";
const char* const kGlobalFailed = "Error: Could not load global skin. Loading factory default skin instead.";
const char* const kDefaultFailed = "Error: Could not load factory default skin. Please reinstall the software.";

// Every box shown since the last call, as "title: text".
inline std::vector<std::string> TakeBoxes()
{
    std::vector<std::string> boxes;
    for (const Zelvo::GUI::CShownMessageBox& box : Zelvo::GUI::TakeShownMessageBoxes())
        boxes.push_back(std::string(box.title.GetString()) + ": " + box.text.GetString());
    return boxes;
}

} // namespace SkinGUITest
