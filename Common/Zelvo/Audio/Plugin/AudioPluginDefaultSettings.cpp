#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"

#include "Zelvo/Audio/Plugin/PluginFileNotes.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/RegularFile.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/CoreUtilities/WholeFileWriter.h"
#include "Zelvo/Serialization/Serializers.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

using Core::CAutoLock;
using Serialization::TVectorDeSerializer;
using Serialization::TVectorSerializer;

const int kFileVersion = 3;
const char* const kRootElement = "GlobalSettings";
const char* const kItemName = "item";
const char* const kWhat = "the global settings";
// Added to the name of a file that could not be read when it is kept aside.
const char* const kUnreadableSuffix = ".unreadable";
// Beside the file, the file every save locks.
const char* const kLockSuffix = ".lock";
const char* const kSaveUnderWay = "another program is saving the global settings";
const char* const kNoUserFolder = "there is no user folder to keep them in";
// The file holds what XML can: a skin path that is not UTF-8 text cannot be written.
const char* const kNotSerialized = "they hold text the file cannot hold (a skin path that is not UTF-8 text)";

// The rates the settings dialog offers, per second.
const double kMinRefreshRate = 1.0;
const double kMaxRefreshRate = 500.0;

const int kControllerCount = 128;
const int kChannelCount = 16;

// The next controller number; after the last one of a channel, the next channel from
// controller 0, channel 16 wrapping back to 1.
void AdvanceController(int& channel, int& number)
{
    if (++number < kControllerCount)
        return;
    number = 0;
    channel = channel < kChannelCount ? channel + 1 : 1;
}

template <class C>
int CommonCount(const C& settings, const Containers::IConstCount& infos)
{
    return settings.GetCount() < infos.GetCount() ? settings.GetCount() : infos.GetCount();
}

// Assigns the mappings channel by channel from the given controller number on, with the limits
// of each parameter.
void AssignControllers(Containers::IVector<IMIDICCSetting>& settings,
                       const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos, int count,
                       int channel, int number)
{
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting& setting = settings.GetAt(i);
        const DataModel::Objects::IConstParamInfo& info = infos.GetAt(i);
        setting.SetChannel(channel);
        setting.SetEnabled(false);
        setting.SetNumber(number);
        setting.SetMin(info.GetMin());
        setting.SetMax(info.GetMax());
        AdvanceController(channel, number);
    }
}

// The file a save keeps aside before it replaces what is at path, which was read and holds no
// settings: the regular file there, or a link's target. Empty for nothing at all.
std::string FileToKeep(const char* path)
{
    struct stat status;
    if (lstat(path, &status) != 0)
        return std::string();
    if (!S_ISLNK(status.st_mode))
        return path;
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// Whether path is a symbolic link that leads nowhere but round: no read ever gets past it, so it
// is as damaged as a file that holds no settings.
bool IsLinkLoop(const char* path)
{
    struct stat status;
    if (lstat(path, &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    char* resolved = realpath(path, nullptr);
    if (resolved != nullptr)
    {
        std::free(resolved);
        return false;
    }
    return errno == ELOOP;
}

// An exclusive lock that every save of the settings file takes, on a file of its own beside it
// ("global.pref.lock"): the saves of all the user's processes follow one another, so that none
// replaces the file with what it read before another's save. The lock file is made once and never
// removed nor replaced, so that every process locks the same file (a lock on what a save
// replaces would be a lock on a file nobody else opens any more). A lock held by another program
// is waited for, up to the patience given, with the editor's Ok pending, then the save fails. Where
// the file system has no such locks (some network file systems), saves go on without one, and
// that is told once.
class CSaveLock
{
public:
    CSaveLock() = default;
    ~CSaveLock()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    CSaveLock(const CSaveLock&) = delete;
    CSaveLock& operator=(const CSaveLock&) = delete;

    // False with the reason when the lock is not held and the save must not go on; busy then
    // tells whether another program held it throughout the patience.
    bool Take(const std::string& lockFile, std::chrono::milliseconds patience, std::string& reason, bool& busy)
    {
        busy = false;
        if (!Open(lockFile, reason))
            return false;
        // A lock that cannot be waited for without a thread of its own: tried again and again,
        // briefly apart, until it is free or the patience is spent.
        const auto deadline = std::chrono::steady_clock::now() + patience;
        const std::chrono::milliseconds kRetry(10);
        for (;;)
        {
            if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
                return true;
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error == ENOLCK || error == EOPNOTSUPP)
            {
                NoteFileOnce(std::string(1, '\0') + "unlocked " + lockFile,
                             "\"" + lockFile + "\": saves of " + kWhat + " go on without a lock: "
                                 + std::strerror(error) + "\n");
                return true;
            }
            if (error != EWOULDBLOCK)
            {
                reason = "the lock file \"" + lockFile + "\" cannot be locked: " + std::strerror(error);
                return false;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
            {
                reason = kSaveUnderWay;
                busy = true;
                return false;
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kRetry, deadline - now));
        }
    }

private:
    // A symbolic link in its place is not followed: a save would make or lock a file wherever it
    // points. A lock needs no writing: a lock file the user may only read is locked through a
    // descriptor for reading.
    bool Open(const std::string& lockFile, std::string& reason)
    {
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
        descriptor = open(lockFile.c_str(), O_RDWR | O_CREAT | flags, S_IRUSR | S_IWUSR);
        const int error = errno;
        if (descriptor < 0 && (error == EACCES || error == EPERM || error == EROFS))
            descriptor = open(lockFile.c_str(), O_RDONLY | flags);
        const std::string named = "the lock file \"" + lockFile + "\" ";
        if (descriptor < 0)
        {
            struct stat status;
            if (error == ELOOP && lstat(lockFile.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
                reason = named + "is a symbolic link, which a save does not follow";
            else
                reason = named + "cannot be opened: " + std::strerror(error);
            return false;
        }
        struct stat status;
        if (fstat(descriptor, &status) == 0 && !S_ISREG(status.st_mode))
        {
            reason = named + "cannot be used: " + CoreUtilities::NotARegularFileReason(status.st_mode);
            return false;
        }
        return true;
    }

    int descriptor = -1;
};

// What was edited in the dialog (from opened to edited), written over what the file holds
// (stored); true when anything was.
bool TakeEdits(const SGlobalSettings& opened, const SGlobalSettings& edited, SGlobalSettings& stored)
{
    bool any = CopyEditedMIDICCSettings(opened.inputCCSettings, edited.inputCCSettings, stored.inputCCSettings);
    any = CopyEditedMIDICCSettings(opened.outputCCSettings, edited.outputCCSettings, stored.outputCCSettings) || any;
    any = CopyEditedAutomationSettings(opened.automationSettings, edited.automationSettings,
                                       stored.automationSettings) ||
          any;
    if (edited.skinFile != opened.skinFile)
    {
        stored.skinFile = edited.skinFile;
        any = true;
    }
    if (edited.outputRefreshRate != opened.outputRefreshRate)
    {
        stored.outputRefreshRate = edited.outputRefreshRate;
        any = true;
    }
    return any;
}

} // namespace

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPath,
                                                         const char* dataFolder)
    : dataPath(dataPath)
    , outputRefreshRate(50.0)
    , defaultOutputRefreshRate(50.0)
{
    skinFile.Assign(dataPath->GetDefaultSkinFile());
    if (dataFolder != nullptr)
        this->dataFolder.Assign(dataFolder);
    else
        this->dataFolder.Attach(GetPluginDataFolder());
}

CAudioPluginDefaultSettings::~CAudioPluginDefaultSettings()
{
}

void CAudioPluginDefaultSettings::Load()
{
    ResetToDefaults();
    // Without a user folder there is no file: the defaults stand, as with a missing file.
    const char* path = dataPath->GetGlobalSettingsFile();
    if (!CoreUtilities::IsEmptyText(path))
        ReadFile(path);
}

void CAudioPluginDefaultSettings::ResetToDefaults()
{
    {
        CAutoLock guard(&skinLock);
        skinFile.Assign(dataPath->GetDefaultSkinFile());
    }
    {
        CAutoLock guard(&inputLock);
        ResetInputCCSettings(inputCCSettings);
    }
    {
        CAutoLock guard(&outputLock);
        ResetOutputCCSettings(outputCCSettings);
    }
    {
        CAutoLock guard(&automationLock);
        ResetAutomationSettings(automationSettings);
    }
    outputRefreshRate.Set(defaultOutputRefreshRate.Get());
}

CAudioPluginDefaultSettings::SFileRead CAudioPluginDefaultSettings::ReadFile(const char* path)
{
    SFileRead read;
    Serialization::CXmlDataObject document(kRootElement, Serialization::kXmlElements);
    if (document.Load(path))
    {
        DeSerialize(document);
        return read;
    }
    NoteUnreadFile(path, kWhat, document.GetParseError(), "the defaults stand");
    // Only what was read and holds no settings is damaged. A file that could not be opened or read
    // (no permission, an input/output error, a pipe) may hold the user's settings whole: a save
    // must neither keep it aside nor write defaults over it.
    if (document.HasReadTheFile())
        read.damaged = FileToKeep(path);
    else if (IsLinkLoop(path))
        read.damaged = path;
    // Nothing there, as the read itself found it (a look of its own afterwards may find the file
    // another program has just made): a save writes a new file, or says why it cannot.
    else if (!document.FoundNoFile())
        read.failure = document.GetParseError();
    return read;
}

bool CAudioPluginDefaultSettings::Save(std::string& reason)
{
    SGlobalSettings stored;
    return Update(
        [this](SGlobalSettings& settings) {
            CopyInto(settings);
            return true;
        },
        stored, reason);
}

void CAudioPluginDefaultSettings::ReadSaved(SGlobalSettings& settings)
{
    const char* path = dataPath->GetGlobalSettingsFile();
    if (CoreUtilities::IsEmptyText(path))
    {
        CopyInto(settings);
        return;
    }
    std::unique_ptr<CAudioPluginDefaultSettings> stored = MakeScratch();
    // What cannot be read shows as the defaults; Ok then says why it cannot be saved.
    stored->ReadFile(path);
    stored->CopyInto(settings);
}

bool CAudioPluginDefaultSettings::SaveEdits(const SGlobalSettings& opened, const SGlobalSettings& edited,
                                            std::string& reason)
{
    return SaveEditsOver(opened, edited, reason, nullptr);
}

bool CAudioPluginDefaultSettings::TrySaveEdits(const SGlobalSettings& opened, const SGlobalSettings& edited,
                                               std::string& reason, bool& busy)
{
    return SaveEditsOver(opened, edited, reason, &busy);
}

bool CAudioPluginDefaultSettings::SaveEditsOver(const SGlobalSettings& opened, const SGlobalSettings& edited,
                                                std::string& reason, bool* busy)
{
    SGlobalSettings stored;
    if (!Update([&](SGlobalSettings& settings) { return TakeEdits(opened, edited, settings); }, stored, reason,
                busy))
        return false;
    TakeFrom(stored);
    return true;
}

void CAudioPluginDefaultSettings::WaitForOtherSave(std::chrono::steady_clock::time_point deadline,
                                                   const std::atomic<bool>& stop)
{
    const char* path = dataPath->GetGlobalSettingsFile();
    if (CoreUtilities::IsEmptyText(path))
        return;
    // A lock of its own, let go at once: the save that follows takes the lock itself, on the
    // thread that saves. A lock file that cannot be opened or locked is the save's to tell.
    const std::string lockFile = std::string(path) + kLockSuffix;
    const int descriptor = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return;
    const std::chrono::milliseconds kRetry(10);
    while (!stop.load())
    {
        if (flock(descriptor, LOCK_SH | LOCK_NB) == 0)
        {
            flock(descriptor, LOCK_UN);
            break;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kRetry, deadline - now));
    }
    close(descriptor);
}

bool CAudioPluginDefaultSettings::SaveSkinFile(const char* path, std::string& reason)
{
    SetSkinFile(path);
    SGlobalSettings stored;
    return Update(
        [path](SGlobalSettings& settings) {
            if (settings.skinFile == path)
                return false;
            settings.skinFile.Assign(path);
            return true;
        },
        stored, reason);
}

bool CAudioPluginDefaultSettings::Update(const std::function<bool(SGlobalSettings&)>& edit, SGlobalSettings& stored,
                                         std::string& reason, bool* busy)
{
    reason.clear();
    if (busy != nullptr)
        *busy = false;
    const char* path = dataPath->GetGlobalSettingsFile();
    if (CoreUtilities::IsEmptyText(path))
    {
        reason = kNoUserFolder;
        return false;
    }
    std::unique_ptr<CAudioPluginDefaultSettings> file = MakeScratch();
    SFileRead read = file->ReadFile(path);
    if (!read.failure.empty())
    {
        reason = read.failure;
        return false;
    }
    file->CopyInto(stored);
    if (!edit(stored))
        return true;

    // Something to write: into the user's folder, made now when it is not there yet, over the
    // file as it is once no other save of the user's is under way.
    CoreUtilities::CFilePath folder;
    folder.Attach(CoreUtilities::CFilePath(path).GetFolder());
    if (!MakeFolder(folder.GetString(), reason))
        return false;
    CSaveLock lock;
    const std::chrono::milliseconds patience(busy != nullptr ? 0 : saveLockPatience.load());
    bool held = false;
    if (!lock.Take(std::string(path) + kLockSuffix, patience, reason, held))
    {
        if (busy != nullptr)
            *busy = held;
        return false;
    }
    file = MakeScratch();
    read = file->ReadFile(path);
    if (!read.failure.empty())
    {
        reason = read.failure;
        return false;
    }
    file->CopyInto(stored);
    edit(stored);
    file->TakeFrom(stored);
    Serialization::CXmlDataObject document(kRootElement, Serialization::kXmlElements);
    if (!file->Serialize(document))
    {
        reason = kNotSerialized;
        return false;
    }
    const std::string& unread = read.damaged;

    std::string kept;
    if (!unread.empty() && !CoreUtilities::IsKeptAside(unread.c_str(), kUnreadableSuffix))
    {
        std::string why;
        if (!CoreUtilities::KeepFileAside(unread.c_str(), kUnreadableSuffix, kept, why))
        {
            reason = "the file that could not be read cannot be kept aside: " + why;
            return false;
        }
    }
    const bool saved = document.Save(path, reason);
    if (!kept.empty())
        NoteFileOnce(std::string(1, '\0') + "kept " + kept,
                     "\"" + unread + "\": " + kWhat + " that could not be read are kept as \"" + kept + "\""
                         + (saved ? "; the settings in use are saved in their place\n" : "\n"));
    return saved;
}

std::unique_ptr<CAudioPluginDefaultSettings> CAudioPluginDefaultSettings::MakeScratch() const
{
    auto scratch = std::make_unique<CAudioPluginDefaultSettings>(dataPath, dataFolder.GetString());
    scratch->SetDefaultOutputRefreshRate(defaultOutputRefreshRate.Get());
    CParamInfos inputs;
    CParamInfos outputs;
    {
        CAutoLock guard(&inputLock);
        CopyParamInfos(inputInfos, inputs);
    }
    {
        CAutoLock guard(&outputLock);
        CopyParamInfos(outputInfos, outputs);
    }
    scratch->SetParamInfos(inputs, outputs);
    scratch->ResetToDefaults();
    return scratch;
}

void CAudioPluginDefaultSettings::CopyInto(SGlobalSettings& settings)
{
    {
        CAutoLock guard(&inputLock);
        settings.inputCCSettings.GetStorage().SetSize(inputCCSettings.GetCount(), true);
        CopyMIDICCSettings(inputCCSettings, settings.inputCCSettings);
    }
    {
        CAutoLock guard(&outputLock);
        settings.outputCCSettings.GetStorage().SetSize(outputCCSettings.GetCount(), true);
        CopyMIDICCSettings(outputCCSettings, settings.outputCCSettings);
    }
    {
        CAutoLock guard(&automationLock);
        settings.automationSettings.GetStorage().SetSize(automationSettings.GetCount(), true);
        CopyAutomationSettings(automationSettings, settings.automationSettings);
    }
    {
        CAutoLock guard(&skinLock);
        settings.skinFile = skinFile;
    }
    settings.outputRefreshRate = outputRefreshRate.Get();
}

void CAudioPluginDefaultSettings::TakeFrom(const SGlobalSettings& settings)
{
    SetInputCCSettings(settings.inputCCSettings);
    SetOutputCCSettings(settings.outputCCSettings);
    SetAutomationSettings(settings.automationSettings);
    SetSkinFile(settings.skinFile.GetString());
    SetOutputRefreshRate(settings.outputRefreshRate);
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path)
{
    CAutoLock guard(&skinLock);
    skinFile.Assign(path);
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source)
{
    CAutoLock guard(&inputLock);
    CopyMIDICCSettings(source, inputCCSettings);
    inputCCChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source)
{
    CAutoLock guard(&outputLock);
    CopyMIDICCSettings(source, outputCCSettings);
    outputCCChanged.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source)
{
    CAutoLock guard(&automationLock);
    CopyAutomationSettings(source, automationSettings);
    automationChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate)
{
    const double current = outputRefreshRate.Get();
    if (!(rate < current || rate > current))
        return;
    outputRefreshRate.Set(rate);
    outputRefreshRateChanged.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& path)
{
    CAutoLock guard(&skinLock);
    path = skinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination)
{
    CAutoLock guard(&inputLock);
    CopyMIDICCSettings(inputCCSettings, destination);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination)
{
    CAutoLock guard(&outputLock);
    CopyMIDICCSettings(outputCCSettings, destination);
}

void CAudioPluginDefaultSettings::GetAutomationSettings(Containers::IVector<IAutomationSetting>& destination)
{
    CAutoLock guard(&automationLock);
    CopyAutomationSettings(automationSettings, destination);
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path)
{
    path = CoreUtilities::DuplicateText(dataPath->GetDefaultSkinFile());
}

void CAudioPluginDefaultSettings::ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings)
{
    const int count = CommonCount(settings, inputInfos);
    // Every input fits on one channel: let it react on any.
    const int firstChannel = count <= kControllerCount ? 0 : 1;
    AssignControllers(settings, inputInfos, count, firstChannel, 0);
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings)
{
    AssignControllers(settings, outputInfos, CommonCount(settings, outputInfos), 1, 1);
}

void CAudioPluginDefaultSettings::ResetAutomationSettings(Containers::IVector<IAutomationSetting>& settings)
{
    const int count = CommonCount(settings, outputInfos);
    for (int i = 0; i < count; ++i)
        settings.GetAt(i).SetEnabled(false);
}

void CAudioPluginDefaultSettings::SetParamInfos(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs)
{
    {
        CAutoLock guard(&inputLock);
        CopyParamInfos(inputs, inputInfos);
        inputCCSettings.GetStorage().SetSize(inputs.GetCount(), true);
        ResetInputCCSettings(inputCCSettings);
    }
    {
        CAutoLock guard(&outputLock);
        CopyParamInfos(outputs, outputInfos);
        outputCCSettings.GetStorage().SetSize(outputs.GetCount(), true);
        ResetOutputCCSettings(outputCCSettings);
    }
    {
        CAutoLock guard(&automationLock);
        automationSettings.GetStorage().SetSize(outputs.GetCount(), true);
        ResetAutomationSettings(automationSettings);
    }
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kFileVersion);
    {
        CAutoLock guard(&skinLock);
        CoreUtilities::CFilePath path(skinFile.GetString());
        // Relative to an unknown folder would be relative to wherever the host runs.
        if (!CoreUtilities::IsEmptyText(dataFolder.GetString()))
            path.MakeRelative(dataFolder.GetString());
        result = stream.WriteString("skinFile", path.GetString()) && result;
    }
    {
        CAutoLock guard(&inputLock);
        const TVectorSerializer<CMIDICCSettings::Storage> items(inputCCSettings.GetStorage(), kItemName);
        result = stream.WriteObject("inputCCSettings", items) && result;
    }
    {
        CAutoLock guard(&outputLock);
        const TVectorSerializer<CMIDICCSettings::Storage> items(outputCCSettings.GetStorage(), kItemName);
        result = stream.WriteObject("outputCCSettings", items) && result;
    }
    {
        CAutoLock guard(&automationLock);
        const TVectorSerializer<CAutomationSettings::Storage> items(automationSettings.GetStorage(), kItemName);
        result = stream.WriteObject("outputAutomationSettings", items) && result;
    }
    return stream.WriteDouble("outputRefreshRate", outputRefreshRate.Get()) && result;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    bool result = stream.ReadInt("version", version);

    char* storedSkin = nullptr;
    if (stream.ReadString("skinFile", storedSkin))
    {
        CoreUtilities::CFilePath path;
        path.Attach(storedSkin);
        if (!CoreUtilities::IsEmptyText(dataFolder.GetString()))
            path.MakeAbsolute(dataFolder.GetString());
        CAutoLock guard(&skinLock);
        skinFile.Assign(path.GetString());
    }
    else
        result = false;

    {
        CAutoLock guard(&inputLock);
        TVectorDeSerializer<CMIDICCSettings::Storage> items(inputCCSettings.GetStorage(), kItemName);
        result = stream.ReadObject("inputCCSettings", items) && result;
    }
    {
        CAutoLock guard(&outputLock);
        TVectorDeSerializer<CMIDICCSettings::Storage> items(outputCCSettings.GetStorage(), kItemName);
        result = stream.ReadObject("outputCCSettings", items) && result;
    }
    {
        CAutoLock guard(&automationLock);
        if (version >= 2)
        {
            TVectorDeSerializer<CAutomationSettings::Storage> items(automationSettings.GetStorage(), kItemName);
            result = stream.ReadObject("outputAutomationSettings", items) && result;
        }
        else
            ResetAutomationSettings(automationSettings);
    }

    if (version >= 3)
    {
        double rate = outputRefreshRate.Get();
        result = stream.ReadDouble("outputRefreshRate", rate) && result;
        outputRefreshRate.Set(ValidRefreshRate(rate));
    }
    else
        outputRefreshRate.Set(defaultOutputRefreshRate.Get());
    return result;
}

void CAudioPluginDefaultSettings::CopyParamInfos(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source, CParamInfos& destination)
{
    const int count = source.GetCount();
    destination.GetStorage().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        destination.GetStorage()[i].CopyFrom(source.GetAt(i));
}

double CAudioPluginDefaultSettings::ValidRefreshRate(double rate) const
{
    return rate >= kMinRefreshRate && rate <= kMaxRefreshRate ? rate : defaultOutputRefreshRate.Get();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
