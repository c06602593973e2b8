#include "Zelvo/System/Cocoa/PreferencesFolder.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"
#include "Zelvo/System/UserPreferencesFolder.h"

#import <Foundation/NSArray.h>
#import <Foundation/NSPathUtilities.h>
#import <Foundation/NSString.h>

namespace Zelvo {
namespace System {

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
