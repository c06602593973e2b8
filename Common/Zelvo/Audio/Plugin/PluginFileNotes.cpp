/*
 * Writes notes about a plug-in's files to stderr, one per key and process. Both file notes end in
 * NoteFileOnce, whose set of keys is shared by all threads behind one lock; a read note uses the
 * bare path as its key, a save note a prefixed one.
 */
#include "Zelvo/Audio/Plugin/PluginFileNotes.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include <sys/stat.h>

namespace Zelvo {
namespace Audio {
namespace Plugin {

void NoteFileOnce(const std::string& key, const std::string& text)
{
    static std::mutex lock;
    static std::set<std::string> noted;
    std::lock_guard<std::mutex> guard(lock);
    // insert reports false for a key already present. The write stays under the lock, so two notes
    // follow one another.
    if (noted.insert(key).second)
        std::fputs(text.c_str(), stderr);
}

bool IsAnythingAt(const char* path)
{
    struct stat status;
    // stat follows links: a dangling one gives ENOENT, a loop gives another error and so counts as
    // present.
    return !CoreUtilities::IsEmptyText(path) && (stat(path, &status) == 0 || errno != ENOENT);
}

void NoteUnreadFile(const char* path, const char* what, const std::string& reason, const char* outcome)
{
    if (!IsAnythingAt(path))
        return;
    NoteFileOnce(path, "\"" + std::string(path) + "\": " + what + " were not read: " + reason + "; " + outcome + "\n");
}

void NoteUnsavedFile(const char* path, const char* what, const std::string& reason)
{
    if (CoreUtilities::IsEmptyText(path))
        return;
    // Apart from what was told of reading the same file: no path holds a zero byte.
    NoteFileOnce(std::string(1, '\0') + "saved " + path, "\"" + std::string(path) + "\": " + what + " were not saved: " + reason + "\n");
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
