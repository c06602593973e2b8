#pragma once

// The global default settings of a bundle, shared by all its instances in the process: the skin
// the editor uses when a preset names none, the default MIDI control-change mapping of every
// input parameter and output value, the default automation switch of every output value, and the
// output refresh rate (publications of output values per second). They live in "global.pref" in
// the user folder and are edited in the editor's "Global Settings" dialog, which saves them.
//
// The collections are empty until SetParamInfos sizes them to the plug-in's parameters (once,
// through the static settings); they never change size afterwards and are edited in place. Load
// resets every group to its defaults and then reads the file, firing none of the four group
// events; the Set operations fire their group's event, whatever changed.
//
// The file is the user's, shared by every instance of the bundle in every process the user runs
// (several hosts, or a host that keeps plug-ins apart in processes of their own): a dialog shows
// the settings as the file holds them when it opens (ReadSaved), and its Ok writes only what the
// user changed there over the file as it is then (SaveEdits), so that what another editor saved
// meanwhile stays. A save reads the file anew under a lock that every save of the user's takes,
// on "global.pref.lock" beside the file (made by the first save, never removed, never followed
// through a symbolic link, locked for reading where the user may not write it); while another
// program holds it the save waits a few seconds, then fails with "another program is saving the
// global settings" (an editor waits on a thread of its own: TrySaveEdits). The folder is made by the first save that has something to write, not
// before: a host that only reads leaves the user's folders as they were. A save replaces the file
// whole or leaves it as it was, and answers with the reason when it failed; its caller tells the
// user.
//
// Threading: four recursive locks, one per group (input CC, output CC, automation, skin file),
// never two held at once: a copy into or out of a group holds its lock throughout, and a Set
// operation notifies its group's event (a multi-thread provider) still holding it, on the
// changing thread. The refresh rates are not locked. Reading and writing the file hold none of
// them: they go through a settings object of their own.
//
// A file that is there but cannot be read leaves the defaults standing, and is told on the
// standard error stream. When it was read and holds no settings (cut, not XML, too large, a
// symbolic-link loop) it is damaged, and it is the user's: the first save that replaces it keeps
// it aside before, beside it ("global.pref.unreadable", or "-2", "-3" ... after it when that is
// taken; a link loop is moved there itself), and says so, and that the settings in use are saved
// in its place only when they were. A file kept aside before under one of these names (the same
// file, hard-linked) is not kept again. A file that could not be opened or read through (no
// permission, an input/output error, a pipe) may hold the user's settings whole: every save fails
// with that reason and leaves it as it is. Without a user folder there is no file: nothing is read
// and every save fails.
//
// Read from the file, a refresh rate outside the 1 to 500 per second that the settings dialog
// offers (a NaN included) gives the default rate: the rate divides the sample rate into the
// output period.

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/Audio/Plugin/SharedField.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/System/CriticalSection.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

// One copy of the global settings, apart from the shared ones: what the file holds, or what a
// dialog shows and edits. The collections hold one setting per parameter.
struct SGlobalSettings
{
    CMIDICCSettings inputCCSettings;
    CMIDICCSettings outputCCSettings;
    CAutomationSettings automationSettings;
    Core::CCharString skinFile;
    double outputRefreshRate = 0.0;
};

class IAudioPluginDefaultSettings
{
public:
    virtual void Load() = 0;
    // The settings as the file holds them now, read as a start reads them (the defaults for what
    // it lacks, or when it is missing or cannot be read); the settings in use when there is no
    // file (no user folder). The collections are sized to the parameters.
    virtual void ReadSaved(SGlobalSettings& settings) = 0;
    // What differs between opened (as ReadSaved gave it) and edited, field by field and row by
    // row, written over the file as it is now; the result then is the settings in use (each
    // group's event fires). Nothing is written when nothing was edited. True when that is done;
    // false with the reason when the file could not be written, and nothing changed.
    virtual bool SaveEdits(const SGlobalSettings& opened, const SGlobalSettings& edited, std::string& reason) = 0;
    // SaveEdits for a thread that must not wait (an editor's, a host's interface thread): while
    // another program is saving the file it writes nothing and answers false at once, with busy
    // set and the reason a save gives once its patience is spent; the caller waits in
    // WaitForOtherSave on a thread of its own and then tries again. Otherwise as SaveEdits, busy
    // cleared.
    virtual bool TrySaveEdits(const SGlobalSettings& opened, const SGlobalSettings& edited, std::string& reason,
                              bool& busy)
    {
        busy = false;
        return SaveEdits(opened, edited, reason);
    }
    // Returns once no other program is saving the file, at the deadline, or soon after stop is
    // set, whichever comes first. Any thread.
    virtual void WaitForOtherSave(std::chrono::steady_clock::time_point, const std::atomic<bool>&) {}
    // How long a save waits for another program's save before it fails.
    virtual std::chrono::milliseconds GetSaveLockPatience() const { return std::chrono::milliseconds(5000); }
    // The global skin: in use at once, and written over the file as it is now when the file
    // names another. False with the reason when the file could not be written.
    virtual bool SaveSkinFile(const char* path, std::string& reason) = 0;
    virtual void SetSkinFile(const char* path) = 0;
    virtual void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) = 0;
    virtual void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) = 0;
    virtual void SetAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source) = 0;
    // Notifies only a real change (a NaN counts as none).
    virtual void SetOutputRefreshRate(double rate) = 0;
    // A new[] copy the caller delete[]s.
    virtual void GetSkinFile(char*& path) = 0;
    virtual void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) = 0;
    virtual void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) = 0;
    virtual void GetAutomationSettings(Containers::IVector<IAutomationSetting>& destination) = 0;
    virtual double GetOutputRefreshRate() = 0;
    // A new[] copy of the factory default skin's path.
    virtual void GetDefaultSkinFile(char*& path) = 0;
    // The default mappings of the first n settings, n the smaller of their count and the number
    // of parameters; the curves stay. Take no lock.
    virtual void ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) = 0;
    virtual void ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) = 0;
    // Every automation output off.
    virtual void ResetAutomationSettings(Containers::IVector<IAutomationSetting>& settings) = 0;
    virtual double GetDefaultOutputRefreshRate() = 0;
    virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetAutomationSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() = 0;
    virtual ~IAudioPluginDefaultSettings() {}
};

class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable,
                                    public virtual IAudioPluginDefaultSettings
{
public:
    static const char* ClassID() { return "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}"; }

    // The paths are borrowed. dataFolder is the folder relative skin paths are relative to; null
    // takes the plug-in binary's data folder. The skin file starts as the factory default skin.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPath, const char* dataFolder = nullptr);
    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;
    // Does not save.
    ~CAudioPluginDefaultSettings() override;

    const char* GetTypeID() const { return ClassID(); }

    void Load() override;
    // Writes the settings in use, all of them, over the file, under the same lock and rules as
    // SaveEdits. True when the file holds them; false with the reason when it was left as it
    // was. Not for an editor, which writes only what its user changed (SaveEdits, SaveSkinFile)
    // so as not to undo what another editor saved: for a program that sets up the file whole
    // (tests, tools).
    bool Save(std::string& reason);
    void ReadSaved(SGlobalSettings& settings) override;
    bool SaveEdits(const SGlobalSettings& opened, const SGlobalSettings& edited, std::string& reason) override;
    bool TrySaveEdits(const SGlobalSettings& opened, const SGlobalSettings& edited, std::string& reason,
                      bool& busy) override;
    void WaitForOtherSave(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>& stop) override;
    std::chrono::milliseconds GetSaveLockPatience() const override
    {
        return std::chrono::milliseconds(saveLockPatience.load());
    }
    bool SaveSkinFile(const char* path, std::string& reason) override;
    void SetSkinFile(const char* path) override;
    void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) override;
    void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) override;
    void SetAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source) override;
    void SetOutputRefreshRate(double rate) override;
    void GetSkinFile(char*& path) override;
    void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) override;
    void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) override;
    void GetAutomationSettings(Containers::IVector<IAutomationSetting>& destination) override;
    double GetOutputRefreshRate() override { return outputRefreshRate.Get(); }
    void GetDefaultSkinFile(char*& path) override;
    // Up to 128 inputs: any channel, controller i. Beyond: channel 1 with controllers 0 to 127,
    // then channel 2 and so on, wrapping after 16.
    void ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) override;
    // Channel 1 from controller 1 on, then the next channel from controller 0, wrapping after 16.
    void ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) override;
    void ResetAutomationSettings(Containers::IVector<IAutomationSetting>& settings) override;
    double GetDefaultOutputRefreshRate() override { return defaultOutputRefreshRate.Get(); }
    Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return inputCCChanged; }
    Core::IEventProvider& GetOutputCCSettingsChangedEvent() override { return outputCCChanged; }
    Core::IEventProvider& GetAutomationSettingsChangedEvent() override { return automationChanged; }
    Core::IEventProvider& GetOutputRefreshRateChangedEvent() override { return outputRefreshRateChanged; }

    // The rate Load starts from; the first plug-in instance sets the product's before the
    // defaults are loaded.
    void SetDefaultOutputRefreshRate(double rate) { defaultOutputRefreshRate.Set(rate); }

    // How long a save waits for another program's save of the file to end before it fails with
    // "another program is saving the global settings"; 5 seconds unless set.
    void SetSaveLockPatience(std::chrono::milliseconds patience) { saveLockPatience.store(patience.count()); }

    // Sizes the three collections to the parameters and resets them to their defaults.
    void SetParamInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                       const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);

    // The content of "global.pref": "version" 3, "skinFile" (relative to the data folder when it
    // lies inside it), "inputCCSettings", "outputCCSettings", "outputAutomationSettings" (lists of
    // "item<i>" after "itemCount") and "outputRefreshRate".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the items the collections have room for into the existing settings; older versions
    // leave the automation switches off (before 2) and the rate at its default (before 3).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
        CParamInfos;

    static void CopyParamInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source,
                               CParamInfos& destination);
    // The stored rate when it is one the settings dialog offers, else the default rate.
    double ValidRefreshRate(double rate) const;
    // Every group at its default, the rate at the default rate.
    void ResetToDefaults();
    // What reading the file came to: read, or nothing there, when both are empty.
    struct SFileRead
    {
        // The file that was read and holds no settings, which a save keeps aside before it
        // replaces it (a link's target, or a link loop itself).
        std::string damaged;
        // Why a file that is there could not be read (opened, or read through): a save fails.
        std::string failure;
    };
    // Reads the file over the settings (told when it is there and cannot be read).
    SFileRead ReadFile(const char* path);
    // A settings object of its own over the same files and parameters, at its defaults.
    std::unique_ptr<CAudioPluginDefaultSettings> MakeScratch() const;
    // The settings in use into a copy; a copy into use.
    void CopyInto(SGlobalSettings& settings);
    void TakeFrom(const SGlobalSettings& settings);
    // Reads the file as it is now into stored, lets edit change it, and when edit answers that it
    // did, writes the result in the file's place, after reading and editing again under the
    // folder's lock. stored then holds what the file holds. False, with the reason, when the file
    // was left as it was.
    // With busy given, the save does not wait for another program's: it answers false at once,
    // busy set, while another program holds the lock.
    bool Update(const std::function<bool(SGlobalSettings&)>& edit, SGlobalSettings& stored, std::string& reason,
                bool* busy = nullptr);
    // SaveEdits, waiting for another program's save unless busy is given.
    bool SaveEditsOver(const SGlobalSettings& opened, const SGlobalSettings& edited, std::string& reason,
                       bool* busy);

    CMIDICCSettings inputCCSettings;
    CMIDICCSettings outputCCSettings;
    CAutomationSettings automationSettings;
    Core::CCharString skinFile;
    const IAudioPluginDataPath* dataPath;
    System::CMTEventProvider inputCCChanged;
    System::CMTEventProvider outputCCChanged;
    System::CMTEventProvider automationChanged;
    System::CMTEventProvider outputRefreshRateChanged;
    CParamInfos inputInfos;
    CParamInfos outputInfos;
    // Serialize is const for its callers but takes the group locks.
    mutable System::CCriticalSection inputLock;
    mutable System::CCriticalSection outputLock;
    mutable System::CCriticalSection automationLock;
    mutable System::CCriticalSection skinLock;
    Core::CCharString dataFolder;
    TSharedField<double> outputRefreshRate;
    TSharedField<double> defaultOutputRefreshRate;
    std::atomic<std::chrono::milliseconds::rep> saveLockPatience{5000};
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
