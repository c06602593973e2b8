#pragma once

// A plug-in made of plain objects for the tests of the editor's settings flows: global settings
// that log what the flows write (every mapping on channel 5, every automation output off), a MIDI
// controller, parameters, the use-global values and a counting history, connected to an editor
// (CPlainPlugin holds them, for a test that frees them as a host frees an instance).
// Answer sets how the next dialogs are answered: its modal-start hook edits the dialog's
// temporaries as the pages would, then presses Ok or Cancel.

#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zelvo/Audio/Plugin/GUI/PluginSettingsDialog.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/ProductInfo.h"
#include "Zelvo/GUI/MessageBoxes.h"

#include "Support/CountingHistory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace SettingsFlowsTest {

using namespace Zelvo::Audio::Plugin;
using Zelvo::Containers::IConstVector;
using Zelvo::Containers::IVector;

typedef std::vector<std::string> CLog;

inline char* Copy(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

// The global settings: every mapping on channel 5, every automation output off, and a log of
// what the flows write.
class CRecordingDefaults : public IAudioPluginDefaultSettings
{
public:
    void Load() override {}
    // As many rows as the plain plug-in has parameters.
    void ReadSaved(SGlobalSettings& settings) override
    {
        settings.inputCCSettings.GetStorage().SetSize(3, true);
        settings.outputCCSettings.GetStorage().SetSize(2, true);
        settings.automationSettings.GetStorage().SetSize(2, true);
        GetInputCCSettings(settings.inputCCSettings);
        GetOutputCCSettings(settings.outputCCSettings);
        GetAutomationSettings(settings.automationSettings);
        settings.skinFile.Assign(SkinFile().c_str());
        settings.outputRefreshRate = GetOutputRefreshRate();
    }
    // Logs the settings the dialog left, and fails with saveFailure when that is set.
    bool SaveEdits(const SGlobalSettings&, const SGlobalSettings& edited, std::string& reason) override
    {
        std::string automation;
        for (int i = 0; i < edited.automationSettings.GetCount(); ++i)
            automation += edited.automationSettings.GetAt(i).IsEnabled() ? "1" : "0";
        log.push_back("SaveEdits input " + Channels(edited.inputCCSettings) + " output " +
                      Channels(edited.outputCCSettings) + " automation " + automation + " skin " +
                      edited.skinFile.GetString() + " rate " + std::to_string(int(edited.outputRefreshRate)));
        reason = saveFailure;
        if (!saveFailure.empty())
            return false;
        SetSkin(edited.skinFile.GetString());
        return true;
    }
    bool SaveSkinFile(const char* path, std::string&) override
    {
        log.push_back(std::string("SaveSkinFile ") + path);
        SetSkin(path);
        return true;
    }
    void SetSkinFile(const char* path) override { log.push_back(std::string("SetSkinFile ") + path); }
    void SetInputCCSettings(const IConstVector<IMIDICCSetting>& source) override
    {
        log.push_back("SetInputCCSettings " + Channels(source));
    }
    void SetOutputCCSettings(const IConstVector<IMIDICCSetting>& source) override
    {
        log.push_back("SetOutputCCSettings " + Channels(source));
    }
    void SetAutomationSettings(const IConstVector<IAutomationSetting>& source) override
    {
        std::string states;
        for (int i = 0; i < source.GetCount(); ++i)
            states += source.GetAt(i).IsEnabled() ? "1" : "0";
        log.push_back("SetAutomationSettings " + states);
    }
    void SetOutputRefreshRate(double rate) override { log.push_back("SetOutputRefreshRate " + std::to_string(int(rate))); }
    void GetSkinFile(char*& path) override { path = Copy(SkinFile().c_str()); }
    void GetInputCCSettings(IVector<IMIDICCSetting>& destination) override { Fill(destination); }
    void GetOutputCCSettings(IVector<IMIDICCSetting>& destination) override { Fill(destination); }
    void GetAutomationSettings(IVector<IAutomationSetting>& destination) override
    {
        for (int i = 0; i < destination.GetCount(); ++i)
            destination.GetAt(i).SetEnabled(false);
    }
    double GetOutputRefreshRate() override { return 20.0; }
    void GetDefaultSkinFile(char*& path) override { path = Copy(defaultSkinFile.c_str()); }
    void ResetInputCCSettings(IVector<IMIDICCSetting>&) override {}
    void ResetOutputCCSettings(IVector<IMIDICCSetting>&) override {}
    void ResetAutomationSettings(IVector<IAutomationSetting>&) override {}
    double GetDefaultOutputRefreshRate() override { return 20.0; }
    Zelvo::Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return changed; }
    Zelvo::Core::IEventProvider& GetOutputCCSettingsChangedEvent() override { return changed; }
    Zelvo::Core::IEventProvider& GetAutomationSettingsChangedEvent() override { return changed; }
    Zelvo::Core::IEventProvider& GetOutputRefreshRateChangedEvent() override { return changed; }

    static std::string Channels(const IConstVector<IMIDICCSetting>& settings)
    {
        std::string channels;
        for (int i = 0; i < settings.GetCount(); ++i)
            channels += std::to_string(settings.GetAt(i).GetChannel());
        return channels;
    }

    CLog log;
    // Set by the test before the editor runs; a host thread reads it while the editor saves.
    std::string skinFile = "/skins/Global.xml";
    std::string defaultSkinFile = "/skins/Default.xml";
    std::string saveFailure;

private:
    std::string SkinFile()
    {
        const std::lock_guard<std::mutex> guard(skinLock);
        return skinFile;
    }
    void SetSkin(const std::string& path)
    {
        const std::lock_guard<std::mutex> guard(skinLock);
        skinFile = path;
    }

    static void Fill(IVector<IMIDICCSetting>& destination)
    {
        for (int i = 0; i < destination.GetCount(); ++i)
            destination.GetAt(i).SetChannel(5);
    }

    Zelvo::Core::CEventProvider changed;
    std::mutex skinLock;
};

template <class I>
class CParams : public IVector<I>
{
public:
    explicit CParams(int count)
    {
        for (int i = 0; i < count; ++i)
            params.emplace_back(new Zelvo::DataModel::Objects::CCaptureParam());
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const I& GetAt(int index) const override { return *params[index]; }
    I& GetAt(int index) override { return *params[index]; }

private:
    std::vector<std::unique_ptr<Zelvo::DataModel::Objects::CCaptureParam>> params;
};

class CCounter : public Zelvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// The plug-in's objects an editor connects to, with the connections that name them all.
struct CPlainPlugin
{
    CPlainPlugin() { connections.SetEntries(Entries()); }
    CPlainPlugin(const CPlainPlugin&) = delete;
    CPlainPlugin& operator=(const CPlainPlugin&) = delete;

    // What connections holds: the objects below.
    CGUIConnections::CEntries Entries()
    {
        CGUIConnections::CEntries entries;
        entries.productInfo = &product;
        entries.inputParams = &inputParams;
        entries.outputParams = &outputParams;
        entries.history = &history;
        entries.midiController = &controller;
        entries.defaultSettings = &defaults;
        entries.midiInputDefault = &inputDefault;
        entries.midiOutputDefault = &outputDefault;
        entries.automationOutputDefault = &automationDefault;
        return entries;
    }

    Zelvo::DataModel::Objects::CProductInfo product{"Tessel Mixer", "1.0", "", ""};
    // Inputs count the master bypass.
    CParams<IPluginInputParam> inputParams{3};
    CParams<IPluginOutputParam> outputParams{2};
    CMIDIController controller{3, 2};
    CRecordingDefaults defaults;
    CCountingHistory history;
    Zelvo::Core::TValue<bool> inputDefault{false};
    Zelvo::Core::TValue<bool> outputDefault{false};
    Zelvo::Core::TValue<bool> automationDefault{false};
    CGUIConnections connections;
};

// A skin of one menu field, on input 1, and that input described as the mixer's "Bands" (1 to 7):
// a click on the field opens its value menu.
const char* const kMenuFieldSkin = "<SKIN name=\"Menu\" width=\"200\" height=\"120\" background_color=\"#336699\">"
                                   "<INVISIBLE_PARAM_MENU_BUTTON param_id=\"dsp.input1\" width=\"80\" height=\"30\"/>"
                                   "</SKIN>";
inline Zelvo::DataModel::Objects::CCaptureParam& MakeBands(CPlainPlugin& plugin)
{
    auto& bands = dynamic_cast<Zelvo::DataModel::Objects::CCaptureParam&>(plugin.inputParams.GetAt(1));
    bands.GetParamInfo().SetType(Zelvo::DataModel::Objects::eParamTypeInteger);
    bands.GetParamInfo().SetMin(1.0f);
    bands.GetParamInfo().SetMax(7.0f);
    return bands;
}

class CSettingsFlowsFixture : public ::testing::Test, protected CPlainPlugin
{
protected:
    void SetUp() override
    {
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        gui.Connect(&connections);
        gui.GetStateChangedEvent().AddListener(&stateChanges);
        for (int i = 0; i < controller.GetInputCCSettings().GetCount(); ++i)
            controller.GetInputCCSettings().GetAt(i).SetChannel(1);
        for (int i = 0; i < controller.GetOutputCCSettings().GetCount(); ++i)
            controller.GetOutputCCSettings().GetAt(i).SetChannel(2);
        defaults.log.clear();
    }

    void TearDown() override
    {
        CPluginSettingsDialog::SetModalStartHook(nullptr);
        gui.GetStateChangedEvent().RemoveListener(&stateChanges);
        gui.Connect(nullptr);
        Zelvo::GUI::TakeShownMessageBoxes();
    }

    // The next dialogs are answered by edit, then Ok (true) or Cancel.
    void Answer(std::function<void(CPluginSettingsDialog&)> edit, bool ok)
    {
        // The init-capture first: GCC's Objective-C++ parser takes a list that starts with a plain
        // capture for the receiver of a message and warns of its commas.
        CPluginSettingsDialog::SetModalStartHook([edit = std::move(edit), ok](CPluginSettingsDialog& dialog) {
            if (edit)
                edit(dialog);
            if (ok)
                dialog.OnOk();
            else
                dialog.OnCancel();
        });
    }

    std::string Automation()
    {
        std::string states;
        for (int i = 0; i < controller.GetAutomationSettings().GetCount(); ++i)
            states += controller.GetAutomationSettings().GetAt(i).IsEnabled() ? "1" : "0";
        return states;
    }

    CAudioPluginSkinGUI gui;
    CCounter stateChanges;
};

} // namespace SettingsFlowsTest
