#pragma once

// Folders and file locations for the plug-in settings tests: a private temporary folder removed
// with everything in it, and file paths filled from folders of the test's choosing instead of
// from where the test binary lies.

#include "Support/TemporaryFolder.h"
#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/MIDICCSetting.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace PluginTest {

// A temporary folder named for the plug-in tests.
class CTemporaryFolder : public Support::CTemporaryFolder
{
public:
    CTemporaryFolder() : Support::CTemporaryFolder("zelvo-plugin") {}
};

// The test's own data and user folders; either may be empty.
class CTestFilePaths : public Zelvo::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    CTestFilePaths(const std::string& dataFolder, const std::string& userFolder)
    {
        SetFolders(dataFolder.c_str(), userFolder.c_str());
    }
};

inline bool IsPrivateFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777u) == 0700u;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// "channel number on|off curve min max".
inline std::string Describe(const Zelvo::Audio::Plugin::IMIDICCSetting& setting)
{
    return std::to_string(setting.GetChannel()) + " " + std::to_string(setting.GetNumber()) + " "
        + (setting.IsEnabled() ? "on " : "off ") + std::to_string(setting.GetCurve()) + " "
        + std::to_string(setting.GetMin()) + " " + std::to_string(setting.GetMax());
}

// The whole document an object writes under the root, on one line.
inline std::string XmlText(const Zelvo::Serialization::ISerialize& object, const char* root)
{
    Zelvo::Serialization::CXmlDataObject document(root, Zelvo::Serialization::kXmlElements);
    EXPECT_TRUE(object.Serialize(document));
    char* text = nullptr;
    document.GetText(text);
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? text : "";
}

} // namespace PluginTest
