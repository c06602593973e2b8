#pragma once

// A fontconfig configuration of a test's own while the object lives: FONTCONFIG_FILE names the
// test's file and fontconfig loads it at once, so the fonts chosen afterwards come from it
// whatever the process asked for before; the configuration the process had is loaded again when
// the object goes, for the tests that follow in the same process.

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <string>

namespace Support {

class CPrivateFontConfiguration
{
public:
    explicit CPrivateFontConfiguration(const std::string& file)
    {
        const char* inherited = std::getenv(Variable);
        hadInherited = inherited != nullptr;
        if (hadInherited)
            inheritedFile = inherited;
        loaded = setenv(Variable, file.c_str(), 1) == 0 && FcInitReinitialize() == FcTrue;
    }
    ~CPrivateFontConfiguration()
    {
        if (hadInherited)
            setenv(Variable, inheritedFile.c_str(), 1);
        else
            unsetenv(Variable);
        FcInitReinitialize();
    }
    CPrivateFontConfiguration(const CPrivateFontConfiguration&) = delete;
    CPrivateFontConfiguration& operator=(const CPrivateFontConfiguration&) = delete;

    // False when fontconfig could not load the file (it then keeps the configuration it had).
    bool IsLoaded() const { return loaded; }

private:
    static constexpr const char* Variable = "FONTCONFIG_FILE";

    bool hadInherited = false;
    std::string inheritedFile;
    bool loaded = false;
};

} // namespace Support
