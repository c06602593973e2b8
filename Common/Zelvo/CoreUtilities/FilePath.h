#pragma once

// A file path being assembled: joining, normalising, making relative or
// absolute, and taking names apart. Paths are 8-bit texts with "/" as the
// separator. Every returned char* is a new[] array the caller delete[]s.

#include "Zelvo/Core/CharString.h"

namespace Zelvo {
namespace CoreUtilities {

class CFilePath
{
public:
    explicit CFilePath(const char* path = nullptr);

    const char* GetString() const { return path.GetString(); }
    char* Detach() { return path.Detach(); }
    void Attach(char* text) { path.Attach(text); }

    // Appends "/" unless the path is empty or already ends with one, then the
    // component.
    void Append(const char* component);

    // Backslashes become "/" and every run of separators one "/"; "." and
    // ".." are left as they are.
    void Normalize();

    // Drops "." segments and folds every "name/.." pair, on the text alone
    // (links are not followed). A ".." that climbs above the start stays at
    // the front of a relative path and is dropped from an absolute one. A
    // path that ends with a folder keeps or gains its final "/"; one that
    // folds away entirely becomes "" (relative) or "/" (absolute).
    void RemoveDotSegments();

    // Whether the path, with dot segments removed, lies in folder or below
    // it, folder also taken with dot segments removed. An empty folder is the
    // current folder: it holds the relative paths that do not climb out of
    // it. Letter case counts; nothing on disk is looked at.
    bool IsInside(const char* folder) const;

    // False, and the path unchanged, for a path beginning with "/"; otherwise
    // the path becomes the normalised base folder joined with it.
    bool MakeAbsolute(const char* baseFolder);

    // When the path lies under baseFolder, keeps the part after it and returns
    // true; otherwise returns false. The path is normalised either way. Case
    // counts where the file system's does: not on OS X, on Linux it does.
    bool MakeRelative(const char* baseFolder);

    // Text after the last "/" (the whole path without one).
    char* GetFileName() const;
    // Text up to and including the last "/" ("" without one).
    char* GetFolder() const;
    // From the last "." of the whole path on, dot included ("" without one).
    char* GetExtension() const;
    // The file name up to its last "." ("" for a name whose only dot is first).
    char* GetBaseName() const;

    // Inserts text before the last "." of the path; nothing without one.
    void InsertBeforeExtension(const char* text);

    // Creates one folder, readable only by its owner. True when it was
    // created or a folder of that name already exists; a regular file of that
    // name or a missing parent gives false.
    static bool CreateFolder(const char* path);
    static bool Exists(const char* path);

private:
    Core::CCharString path;
};

} // namespace CoreUtilities
} // namespace Zelvo
