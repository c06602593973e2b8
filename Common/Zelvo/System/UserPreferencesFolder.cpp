#include "Zelvo/System/UserPreferencesFolder.h"

namespace Zelvo {
namespace System {

namespace {

// A function-local static, so that a platform library registering from its own static
// initialiser finds it constructed whatever the order of initialisation.
const IPreferencesFolderLocator*& RegisteredLocator()
{
    static const IPreferencesFolderLocator* locator = nullptr;
    return locator;
}

} // namespace

void SetPreferencesFolderLocator(const IPreferencesFolderLocator* locator)
{
    RegisteredLocator() = locator;
}

char* GetUserPreferencesFolder()
{
    const IPreferencesFolderLocator* locator = RegisteredLocator();
    return locator != nullptr ? locator->FindPreferencesFolder() : nullptr;
}

} // namespace System
} // namespace Zelvo
