#pragma once

// The user's "Preferences" folder, where the plug-ins keep their settings. Only the platform
// knows where it is, and the framework core links no platform: the Cocoa platform library
// registers its locator while it loads. A program that links no platform library (the pure C++
// tools and tests) has no locator and so no Preferences folder, exactly as a system that reports
// no Library folder for the user; callers then create and save nothing.

namespace Zelvo {
namespace System {

class IPreferencesFolderLocator
{
public:
    // A new[] path the caller delete[]s, or null when the system reports no Library folder.
    virtual char* FindPreferencesFolder() const = 0;
    virtual ~IPreferencesFolderLocator() {}
};

// Called at load by the platform library with an object that lives as long as the module; null
// removes it again (tests). Not for use while another thread asks for the folder.
void SetPreferencesFolderLocator(const IPreferencesFolderLocator* locator);

// The registered locator's answer: a new[] path the caller delete[]s, or null.
char* GetUserPreferencesFolder();

} // namespace System
} // namespace Zelvo
