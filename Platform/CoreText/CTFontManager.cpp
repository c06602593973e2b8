/*
 * Adds and removes an application's font files in the process's font registry. Both calls pass
 * through FilePath, and the registry is reached only when that yields a path.
 */
#include <CoreText/CTFontManager.h>

#include "CoreText/Private/FontFace.h"

#include <climits>
#include <string>

namespace {

bool FilePath(CFURLRef url, CTFontManagerScope scope, CFErrorRef* error, std::string& path)
{
    // Cleared before the checks, so the caller finds null here after a failure as well as a
    // success.
    if (error != nullptr)
        *error = nullptr;
    unsigned char buffer[PATH_MAX];
    if (url == nullptr || scope != kCTFontManagerScopeProcess ||
        !CFURLGetFileSystemRepresentation(url, true, buffer, sizeof(buffer)))
        return false;
    path = reinterpret_cast<const char*>(buffer);
    return true;
}

} // namespace

bool CTFontManagerRegisterFontsForURL(CFURLRef fontURL, CTFontManagerScope scope, CFErrorRef* error)
{
    std::string path;
    return FilePath(fontURL, scope, error, path) && ZelvoPlatform::AddFontFile(path);
}

bool CTFontManagerUnregisterFontsForURL(CFURLRef fontURL, CTFontManagerScope scope, CFErrorRef* error)
{
    std::string path;
    return FilePath(fontURL, scope, error, path) && ZelvoPlatform::RemoveFontFile(path);
}
