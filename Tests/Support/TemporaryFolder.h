#pragma once

// A fresh folder below /tmp for a test's files, removed with everything in it when the object
// ends (a static one lives as long as the test program).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Support {

class CTemporaryFolder
{
public:
    // The folder's name is the prefix followed by a dash and six random characters.
    explicit CTemporaryFolder(const std::string& prefix = "zelvo")
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr)
            path = pattern;
    }
    ~CTemporaryFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

} // namespace Support
