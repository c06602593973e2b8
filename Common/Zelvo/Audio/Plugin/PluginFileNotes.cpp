#include "Zelvo/Audio/Plugin/PluginFileNotes.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace Zelvo {
namespace Audio {
namespace Plugin {

void NoteFileOnce(const std::string& path, const std::string& text)
{
    static std::mutex lock;
    static std::set<std::string> noted;
    std::lock_guard<std::mutex> guard(lock);
    if (noted.insert(path).second)
        std::fputs(text.c_str(), stderr);
}

void NoteUnreadFile(const char* path, const char* what, const std::string& reason, const char* outcome)
{
    if (CoreUtilities::IsEmptyText(path) || !CoreUtilities::CFilePath::Exists(path))
        return;
    NoteFileOnce(path, "\"" + std::string(path) + "\": " + what + " were not read: " + reason + "; " + outcome + "\n");
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
