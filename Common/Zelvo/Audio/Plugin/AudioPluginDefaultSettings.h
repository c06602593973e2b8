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
// Threading: four recursive locks, one per group (input CC, output CC, automation, skin file),
// never two held at once: a copy into or out of a group holds its lock throughout, and a Set
// operation notifies its group's event (a multi-thread provider) still holding it, on the
// changing thread. The refresh rates are not locked. A fifth lock keeps saves apart while they
// deal with the file, and guards what Load leaves them to keep aside; it is never held with
// another.
//
// A file that is there but cannot be read (cut, not XML, too large, a symbolic-link loop) leaves
// the defaults standing, and is told on the standard error stream. It is the user's: the first
// save after it keeps it aside, beside it ("global.pref.unreadable", or "-2", "-3" ... after it
// when that is taken; a link loop is moved there itself), says so, and only then writes the
// settings in its place.
//
// Read from the file, a refresh rate outside the 1 to 500 per second that the settings dialog
// offers (a NaN included) gives the default rate: the rate divides the sample rate into the
// output period.

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/Audio/Plugin/SharedField.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/System/CriticalSection.h"

#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IAudioPluginDefaultSettings
{
public:
    virtual void Load() = 0;
    // Replaces the file whole or leaves it as it was; a failure is told on the standard error
    // stream (once per process) and leaves the settings in memory as they are.
    virtual void Save() = 0;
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
    void Save() override;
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
    // Keeps the file Load could not read under a name of its own before a save replaces it; false
    // (told) when it cannot be kept, and the save must not go on.
    bool KeepUnreadFileAside(const char* path);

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
    // Held by Load and Save around the file and the name below, never with a group lock.
    System::CCriticalSection fileLock;
    // What Load could not read and Save has yet to keep aside (a link's target, or a link loop
    // itself); empty when nothing is.
    std::string unreadFile;
    Core::CCharString dataFolder;
    TSharedField<double> outputRefreshRate;
    TSharedField<double> defaultOutputRefreshRate;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
