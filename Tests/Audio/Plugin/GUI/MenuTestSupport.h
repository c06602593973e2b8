#pragma once

// What the main-menu tests of the plug-in editor stand on: a plug-in instance that owns an editor
// and lists two factory presets, with file dialogs answered from a script, message boxes only
// recorded, the desktop's opener replaced by a recording program and pop-up menus answered by a
// recorder in the user's place.

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zelvo/CoreUtilities/SystemOpen.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/Menu.h"
#include "Zelvo/Serialization/UndoHistory.h"

#include "Audio/Plugin/PluginInstanceSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace MenuTest {

using Zelvo::Audio::Plugin::CAudioPluginSkinGUI;

// Two presets: "Soft" sets the first input to 2, "Loud" the second to 18 and names the program.
const char* const kFactoryBank = "<FactoryBank><PresetCount>2</PresetCount>"
                                 "<Preset0><progName>Soft</progName><inputParams><param0>2</param0></inputParams>"
                                 "</Preset0>"
                                 "<Preset1><progName>Loud</progName><inputParams><param1>18</param1></inputParams>"
                                 "</Preset1></FactoryBank>";

// A connected instance of a DSP with three inputs (defaults 0.5, 1.5, 2.5) whose editor is a
// CAudioPluginSkinGUI, described as the mono deliverable.
class CEditorInstance
{
public:
    explicit CEditorInstance(const char* factoryBank = kFactoryBank)
        : product(Zelvo::DataModel::Objects::ProductTexts::MonoName(), "1.1",
                  Zelvo::DataModel::Objects::ProductTexts::Copyright(),
                  Zelvo::DataModel::Objects::ProductTexts::WebAddress())
    {
        if (factoryBank != nullptr)
            PluginTest::WriteFile(folders.FactoryBank(), factoryBank);
        gui = new CAudioPluginSkinGUI();
        instance = std::make_unique<Zelvo::Audio::Plugin::CAudioPluginInternalsBase>(
            new PluginTest::CFakeDSP(3, 0, 0, 0), gui, &product, 50.0, &settings);
        params = std::make_unique<PluginTest::CHostParams>(instance->GetInputParamsInfo());
        instance->Connect(params.get(), nullptr);
    }

    // The whole plug-in state as a preset file holds it.
    std::string StateText() const { return PluginTest::XmlText(*instance, "Preset"); }
    float Value(int input) const { return params->GetAt(input + 1).GetValue(); }
    void SetValue(int input, float value) { params->GetAt(input + 1).SetValue(value); }
    Zelvo::Serialization::IHistoryManager& History() { return instance->GetHistory(); }
    // The number of steps Undo can take, each taken and then redone.
    int UndoSteps()
    {
        int steps = 0;
        for (; History().CanUndo(); ++steps)
            History().Undo();
        for (int i = 0; i < steps; ++i)
            History().Redo();
        return steps;
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    Zelvo::DataModel::Objects::CProductInfo product;
    CAudioPluginSkinGUI* gui = nullptr; // owned by the instance
    std::unique_ptr<Zelvo::Audio::Plugin::CAudioPluginInternalsBase> instance;
    std::unique_ptr<PluginTest::CHostParams> params;
};

// An editor connected to a record that holds only what the test filled in.
class CLooseEditor
{
public:
    explicit CLooseEditor(const Zelvo::Audio::Plugin::CGUIConnections::CEntries& entries)
    {
        connections.SetEntries(entries);
        gui.Connect(&connections);
    }
    ~CLooseEditor() { gui.Connect(nullptr); }
    CLooseEditor(const CLooseEditor&) = delete;
    CLooseEditor& operator=(const CLooseEditor&) = delete;

    Zelvo::Audio::Plugin::CGUIConnections connections;
    CAudioPluginSkinGUI gui;
};

// File dialogs answer from the queue, boxes are recorded only; both are emptied on the way in and
// out.
class CScriptedUser
{
public:
    CScriptedUser()
    {
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        Zelvo::GUI::TakeShownMessageBoxes();
    }
    ~CScriptedUser()
    {
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(false);
        Zelvo::GUI::TakeShownMessageBoxes();
    }
    CScriptedUser(const CScriptedUser&) = delete;
    CScriptedUser& operator=(const CScriptedUser&) = delete;

    // A null path cancels.
    void Answer(const char* path) { Zelvo::GUI::Dialogs::QueueFileDialogAnswer(path); }
    // "title|text" per box, with its style's word in front: "error: ...".
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> boxes;
        AppendBoxes(boxes);
        return boxes;
    }
    // The boxes shown from now on, once there are count of them (a minute at most): for the
    // boxes that come from other threads.
    static std::vector<std::string> Boxes(size_t count)
    {
        std::vector<std::string> boxes;
        for (int waitedMs = 0; waitedMs < 60000 && boxes.size() < count; waitedMs += 5)
            if (AppendBoxes(boxes) == 0)
                poll(nullptr, 0, 5);
        return boxes;
    }
    static size_t AppendBoxes(std::vector<std::string>& boxes)
    {
        size_t added = 0;
        for (const Zelvo::GUI::CShownMessageBox& box : Zelvo::GUI::TakeShownMessageBoxes())
        {
            ++added;
            const char* style = box.style == Zelvo::GUI::eErrorBoxStyle  ? "error: "
                                : box.style == Zelvo::GUI::eInfoBoxStyle ? "info: "
                                                                         : "warning: ";
            boxes.push_back(style + std::string(box.title.GetString()) + "|" + box.text.GetString());
        }
        return added;
    }
    // The titles of the dialogs run since the last call.
    static std::vector<std::string> DialogTitles()
    {
        std::vector<std::string> titles;
        for (const Zelvo::GUI::Dialogs::CFileDialogRun& run : Zelvo::GUI::Dialogs::TakeFileDialogRuns())
            titles.push_back(run.title.GetString());
        return titles;
    }
};

// Stands in for the desktop's opener: a program that writes each target it is given on a line of
// its own and exits with the status chosen.
class CRecordingOpener
{
public:
    explicit CRecordingOpener(int exitStatus = 0)
    {
        record = folder / "opened";
        program = folder / "opener";
        PluginTest::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\nexit "
                                           + std::to_string(exitStatus) + "\n");
        chmod(program.c_str(), 0700);
        Zelvo::CoreUtilities::SetSystemOpener(program.c_str());
    }
    ~CRecordingOpener() { Zelvo::CoreUtilities::SetSystemOpener(nullptr); }
    CRecordingOpener(const CRecordingOpener&) = delete;
    CRecordingOpener& operator=(const CRecordingOpener&) = delete;

    // What was opened since the last call, one target a line, once that many targets have come (a
    // minute at most): the editor does not wait for its openers.
    std::string Take(size_t count)
    {
        for (int waitedMs = 0; waitedMs < 60000 && Lines() < count; waitedMs += 5)
            poll(nullptr, 0, 5);
        const std::string opened = PluginTest::ReadFile(record);
        std::remove(record.c_str());
        return opened;
    }

    const std::string& Program() const { return program; }

private:
    size_t Lines() const
    {
        const std::string opened = PluginTest::ReadFile(record);
        return static_cast<size_t>(std::count(opened.begin(), opened.end(), '\n'));
    }

    PluginTest::CTemporaryFolder folder;
    std::string record;
    std::string program;
};

// Answers every pop-up menu with the path it holds (empty: dismissed) and keeps what it was shown.
class CMenuRecorder : public Zelvo::GUI::IPopupMenuObserver
{
public:
    CMenuRecorder() { Zelvo::GUI::SetPopupMenuObserver(this); }
    ~CMenuRecorder() override { Zelvo::GUI::SetPopupMenuObserver(nullptr); }
    CMenuRecorder(const CMenuRecorder&) = delete;
    CMenuRecorder& operator=(const CMenuRecorder&) = delete;

    bool OnTrackPopup(const std::vector<Zelvo::GUI::CMenuItemRecord>& items, const Zelvo::Core::C2DPoint&,
                      std::vector<int>& path) override
    {
        shown.push_back(items);
        path = answer;
        return true;
    }

    // The last menu shown, one line per item: its text ("-" for a separator, sub-menu items
    // indented after their sub-menu), "(off)" when disabled and "(checked)" when checked.
    std::vector<std::string> LastMenu() const
    {
        std::vector<std::string> lines;
        if (!shown.empty())
            Describe(shown.back(), "", lines);
        return lines;
    }

    std::vector<int> answer;
    std::vector<std::vector<Zelvo::GUI::CMenuItemRecord>> shown;

private:
    static void Describe(const std::vector<Zelvo::GUI::CMenuItemRecord>& items, const std::string& indent,
                         std::vector<std::string>& lines)
    {
        for (const Zelvo::GUI::CMenuItemRecord& item : items)
        {
            if (item.kind == Zelvo::GUI::CMenuItemRecord::eSeparatorItem)
            {
                lines.push_back(indent + "-");
                continue;
            }
            lines.push_back(indent + item.text + (item.enabled ? "" : " (off)") + (item.checked ? " (checked)" : ""));
            Describe(item.subItems, indent + "  ", lines);
        }
    }
};

} // namespace MenuTest
