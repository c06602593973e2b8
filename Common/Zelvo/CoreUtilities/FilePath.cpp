/*
 * Path editing here is text work on a single string; the file system is asked only by CreateFolder
 * and Exists. Normalize gives the form with single "/" separators that the prefix comparisons in
 * IsInside and MakeRelative need. RemoveDotSegments splits at "/" alone, so Normalize has to run
 * first where backslashes may occur. IsInside works on copies, while the two Make methods change
 * the path itself.
 */
#include "Zelvo/CoreUtilities/FilePath.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Zelvo {
namespace CoreUtilities {

namespace {

// A new[] copy of the first length characters of text.
char* NewCopy(const char* text, int length)
{
    Core::CCharString part;
    part.Append(text, length, true);
    return part.Duplicate();
}

// Whether a segment of the path is "." or ".." (a run of "/" counting as one separator).
bool HasDotSegment(const char* text)
{
    for (const char* c = text; *c != 0; ++c)
    {
        // A dot counts only at the start of a segment, so "a.b" and "name.." are passed over.
        if (*c != '.' || (c != text && c[-1] != '/'))
            continue;
        // Steps over a second dot if there is one; the segment must end right there, which rules
        // out ".hidden" and "...".
        const char* after = c[1] == '.' ? c + 2 : c + 1;
        if (*after == 0 || *after == '/')
            return true;
    }
    return false;
}

} // namespace

CFilePath::CFilePath(const char* path) : path(path)
{
}

void CFilePath::Append(const char* component)
{
    if (component == nullptr)
        return;
    const int length = path.GetLength();
    // An empty component still adds the missing "/", which IsInside uses to close its base folder.
    // A "/" that opens the component is kept too: "a" and "/b" join to "a//b".
    if (length > 0 && path.GetString()[length - 1] != '/')
        path.Append("/", true);
    path.Append(component, true);
}

void CFilePath::Normalize()
{
    path.Replace("\\", "/");
    const char* text = path.GetString();
    if (path.Find("//") < 0)
        return;
    std::string collapsed;
    collapsed.reserve(static_cast<std::size_t>(path.GetLength()));
    // back() is undefined on an empty string, hence the test for empty before it. "//a///b"
    // becomes "/a/b".
    for (const char* c = text; *c != 0; ++c)
        if (*c != '/' || collapsed.empty() || collapsed.back() != '/')
            collapsed += *c;
    path.Assign(collapsed.c_str());
}

void CFilePath::RemoveDotSegments()
{
    const char* text = path.GetString();
    // Without dot segments or doubled separators the rebuild below would give the same text.
    if (!HasDotSegment(text) && path.Find("//") < 0)
        return;
    const bool absolute = text[0] == '/';
    std::vector<std::string> kept;
    bool endsWithFolder = false;
    // kept acts as a stack of the segments that survive. For "a/../../b/.", "a" is pushed and
    // popped, the second ".." finds the stack empty and stays, "b" is pushed and "." skipped,
    // giving "../b/". In "/../x" the ".." is dropped, giving "/x".
    for (const char* start = text; *start != 0;)
    {
        const char* end = std::strchr(start, '/');
        const std::string segment(start, end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start));
        // Set anew for each segment, so the last one decides whether the result ends with "/".
        endsWithFolder = end != nullptr || segment == "." || segment == "..";
        if (segment == "..")
        {
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!absolute)
                kept.push_back(segment);
        }
        else if (!segment.empty() && segment != ".")
            kept.push_back(segment);
        start = end != nullptr ? end + 1 : start + segment.size();
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        result += kept[i];
        if (i + 1 < kept.size() || endsWithFolder)
            result += '/';
    }
    path.Assign(result.c_str());
}

bool CFilePath::IsInside(const char* folder) const
{
    CFilePath candidate(path.GetString());
    candidate.Normalize();
    candidate.RemoveDotSegments();
    CFilePath base(folder);
    base.Normalize();
    base.RemoveDotSegments();
    const char* text = candidate.GetString();
    // Reached for "" and also for ".", which folds to "". A candidate of ".." has become "../" by
    // now, so one prefix test catches every climb, while a name such as "..x" still counts as
    // inside.
    if (base.path.GetLength() == 0)
        return text[0] != '/' && std::strncmp(text, "../", 3) != 0;
    // With its final "/", so that "/skins" does not hold "/skins-other".
    base.Append("");
    return std::strncmp(text, base.GetString(), static_cast<std::size_t>(base.path.GetLength())) == 0;
}

bool CFilePath::MakeAbsolute(const char* baseFolder)
{
    if (path.GetString()[0] == '/')
        return false;
    CFilePath absolute(baseFolder);
    absolute.Normalize();
    absolute.Append(path.GetString());
    path.Assign(absolute.path);
    return true;
}

bool CFilePath::MakeRelative(const char* baseFolder)
{
    Normalize();
    CFilePath base(baseFolder);
    // Normalize turns this backslash into "/" and merges it with one already there, so the base
    // ends with exactly one "/" and "/a/b" cannot match "/a/bc".
    base.path.Append("\\", true);
    base.Normalize();

    Core::CCharString compared(path);
#if defined(__APPLE__)
    // The default file systems of OS X ignore case; elsewhere "Data" and "data" are two folders.
    compared.ToLower();
    base.path.ToLower();
#endif
    const int baseLength = base.path.GetLength();
    if (std::strncmp(compared.GetString(), base.GetString(), static_cast<std::size_t>(baseLength)) != 0)
        return false;
    // The remainder is copied first because it points into the buffer that Assign replaces. It is
    // cut from path, not from compared, so the letters keep their case.
    Core::CCharString relative(path.GetString() + baseLength);
    path.Assign(relative);
    return true;
}

char* CFilePath::GetFileName() const
{
    const char* text = path.GetString();
    const int start = ReverseFindChar(text, '/', 0) + 1;
    return NewCopy(text + start, path.GetLength() - start);
}

char* CFilePath::GetFolder() const
{
    const char* text = path.GetString();
    return NewCopy(text, ReverseFindChar(text, '/', 0) + 1);
}

char* CFilePath::GetExtension() const
{
    const char* text = path.GetString();
    const int dot = ReverseFindChar(text, '.', 0);
    return dot < 0 ? NewCopy("", 0) : NewCopy(text + dot, path.GetLength() - dot);
}

char* CFilePath::GetBaseName() const
{
    const char* text = path.GetString();
    const char* name = text + ReverseFindChar(text, '/', 0) + 1;
    // Searching the name alone keeps a dot in a folder from cutting it: "/a.b/c" gives "c".
    const int dot = ReverseFindChar(name, '.', 0);
    return NewCopy(name, dot < 0 ? SafeStrLen(name) : dot);
}

void CFilePath::InsertBeforeExtension(const char* text)
{
    const int dot = ReverseFindChar(path.GetString(), '.', 0);
    if (dot >= 0)
        path.Insert(text, dot);
}

bool CFilePath::CreateFolder(const char* path)
{
    if (path == nullptr)
        return false;
    // Creating first and asking afterwards leaves no gap in which another process could make the
    // folder between a check and the call.
    if (mkdir(path, S_IRWXU) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // The name may be taken by something that is not a folder.
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool CFilePath::Exists(const char* path)
{
    // True for a folder as well as a file; a symbolic link to nothing gives false.
    return path != nullptr && access(path, F_OK) == 0;
}

} // namespace CoreUtilities
} // namespace Zelvo
