// The user's Preferences folder for a plug-in that runs without GNUstep (the LV2 bundles): the
// folder GNUstep's Foundation reports to the editor and to the AAX bundles, computed from GNUstep's
// configuration as GNUstep reads it, so that every format of a product shares one global settings
// file. GNUstep reads its configuration file (GNUSTEP_CONFIG_FILE, else the system's), then the
// user's own (GNUSTEP_USER_CONFIG_FILE of the first, ".GNUstep.conf" by default, below the
// account's home folder), the later assignment winning; the user Library folder is
// GNUSTEP_USER_DIR_LIBRARY ("GNUstep/Library" by default), below the account's home folder unless
// it is absolute. Registered while the module loads, as the Cocoa library registers its own.

#include "Zelvo/CoreUtilities/AssignmentText.h"
#include "Zelvo/CoreUtilities/RegularFile.h"
#include "Zelvo/System/UserPreferencesFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace ZelvoExt {
namespace LV2Plugin {

namespace {

const char* const kSystemConfigurationFile = "/etc/GNUstep/GNUstep.conf";
// Larger than any configuration; a larger file is not read.
const size_t kMaxConfigurationBytes = 1 << 20;

// The value of the last "NAME=value" line for name in the file; value is left as it was when the
// file is missing or assigns nothing.
void ReadAssignment(const std::string& path, const char* name, std::string& value)
{
    Zelvo::CoreUtilities::CRegularFile file;
    std::string text;
    if (file.OpenForReading(path.c_str()) && file.ReadAll(text, kMaxConfigurationBytes) == Zelvo::CoreUtilities::CRegularFile::eRead)
        Zelvo::CoreUtilities::FindLastAssignment(text, name, value);
}

std::string AccountHome()
{
    const struct passwd* account = getpwuid(getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

class CGNUstepPreferencesFolderLocator : public Zelvo::System::IPreferencesFolderLocator
{
public:
    char* FindPreferencesFolder() const override
    {
        const std::string home = AccountHome();
        if (home.empty())
            return nullptr;
        const char* named = std::getenv("GNUSTEP_CONFIG_FILE");
        const std::string systemFile = named != nullptr && named[0] != '\0' ? named : kSystemConfigurationFile;
        std::string userFile = ".GNUstep.conf";
        std::string library = "GNUstep/Library";
        ReadAssignment(systemFile, "GNUSTEP_USER_CONFIG_FILE", userFile);
        ReadAssignment(systemFile, "GNUSTEP_USER_DIR_LIBRARY", library);
        if (!userFile.empty())
            ReadAssignment(home + "/" + userFile, "GNUSTEP_USER_DIR_LIBRARY", library);
        if (library.empty())
            return nullptr;
        const std::string folder = (library[0] == '/' ? library : home + "/" + library) + "/Preferences";
        char* copy = new char[folder.size() + 1];
        std::memcpy(copy, folder.c_str(), folder.size() + 1);
        return copy;
    }
};

const CGNUstepPreferencesFolderLocator locator;

const bool preferencesFolderRegistered = (Zelvo::System::SetPreferencesFolderLocator(&locator), true);

} // namespace

} // namespace LV2Plugin
} // namespace ZelvoExt
