#include "Host/GNUstepConfiguration.h"

#include "Host/Texts.h"
#include "Zelvo/CoreUtilities/AssignmentText.h"
#include "Zelvo/CoreUtilities/RegularFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace TesselHost {

namespace {

// Larger than any configuration; a file beyond it is not looked at.
const size_t MaxConfigurationBytes = 1 << 20;

// Reads a configuration file; false with the problem when it holds bytes that are not UTF-8.
// text is left empty for a file that is not there or not read.
bool CheckFile(const std::string& path, const char* what, std::string& text, std::string& problem)
{
    text.clear();
    Zelvo::CoreUtilities::CRegularFile file;
    if (!file.OpenForReading(path.c_str()) || file.ReadAll(text, MaxConfigurationBytes) != Zelvo::CoreUtilities::CRegularFile::eRead)
    {
        text.clear();
        return true;
    }
    int line = 1;
    for (size_t start = 0; start < text.size(); ++line)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (!IsUtf8(text.substr(start, end - start)))
        {
            problem = std::string(what) + " " + Quote(path.c_str()) + " holds bytes that are not UTF-8 (line " + std::to_string(line)
                    + "): GNUstep ends any program that reads it; write the file in UTF-8";
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

bool CheckGNUstepConfiguration(const char* namedFile, const std::string& systemFile, const std::string& home, std::string& problem)
{
    std::string file = systemFile;
    if (namedFile != nullptr && namedFile[0] != '\0')
    {
        file = namedFile;
        if (!IsUtf8(file))
        {
            problem = "GNUSTEP_CONFIG_FILE names " + Quote(namedFile)
                    + ", whose name is not UTF-8: GNUstep would pass it over and keep the settings in the account's own folders"
                      " (~/GNUstep); name a file whose path is UTF-8";
            return false;
        }
    }
    std::string text;
    if (!CheckFile(file, "the GNUstep configuration", text, problem))
        return false;
    std::string userFile = ".GNUstep.conf";
    Zelvo::CoreUtilities::FindLastAssignment(text, "GNUSTEP_USER_CONFIG_FILE", userFile);
    // GNUstep reads it below the home folder, also when its name starts with a slash.
    if (userFile.empty() || home.empty())
        return true;
    return CheckFile(home + (userFile[0] == '/' ? "" : "/") + userFile, "the user's GNUstep configuration", text, problem);
}

bool CheckGNUstepConfiguration(std::string& problem)
{
    // GNUstep takes the home folder from the account, whatever HOME says.
    const passwd* account = getpwuid(getuid());
    const std::string home = account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
    return CheckGNUstepConfiguration(std::getenv("GNUSTEP_CONFIG_FILE"), TESSEL_GNUSTEP_CONFIG_FILE, home, problem);
}

} // namespace TesselHost
