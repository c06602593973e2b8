#include "Zelvo/System/Cocoa/PreferencesFolder.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"
#include "Zelvo/System/UserPreferencesFolder.h"

#import <Foundation/NSArray.h>
#import <Foundation/NSPathUtilities.h>
#import <Foundation/NSString.h>

#include <string>

namespace Zelvo {
namespace System {

namespace {

// On a fresh Linux machine GNUstep's user Library folder does not exist yet
// (on OS X it always does): create every missing level of the path.
void CreateMissingFolders(const std::string& path)
{
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        const std::string level = path.substr(0, end);
        if (!CoreUtilities::CFilePath::Exists(level.c_str()))
            CoreUtilities::CFilePath::CreateFolder(level.c_str());
        if (end == std::string::npos)
            break;
    }
}

} // namespace

void GetPreferencesFolder(char*& folder)
{
    folder = nullptr;
    CAutoreleasePool pool;
    NSArray* libraries = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, YES);
    if ([libraries count] == 0)
        return;
    const char* library = [[libraries objectAtIndex:0] UTF8String];
    if (library == nullptr)
        return;
    CoreUtilities::CFilePath path(library);
    path.Append("Preferences");
    CreateMissingFolders(path.GetString());
    folder = path.Detach();
}

namespace {

// Answers the framework core's GetUserPreferencesFolder in every program that links this library.
class CCocoaPreferencesFolderLocator : public IPreferencesFolderLocator
{
public:
    char* FindPreferencesFolder() const override
    {
        char* folder = nullptr;
        GetPreferencesFolder(folder);
        return folder;
    }
};

const CCocoaPreferencesFolderLocator locator;

// Runs at module load, before any plug-in instance asks for its settings folder.
const bool preferencesFolderRegistered = (SetPreferencesFolderLocator(&locator), true);

} // namespace

} // namespace System
} // namespace Zelvo
