// File attributes: paths relative to the root file's folder, with variants named by suffixes
// inserted before the extension (an image per state, its masks), falling back from specific
// attribute names to general ones and from explicit attributes to derived file names.

#include "Zelvo/SkinEngine/SkinParser.h"

#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/CoreUtilities/FilePath.h"

namespace Zelvo {
namespace SkinEngine {

// Every lookup here builds an attribute name from parts, has ResolveFileAttribute join its value
// to rootFolder and check it with IsPathAllowed, and falls back to a less specific name when that
// gives nothing. A refused path looks like an absent attribute to the lookups, but RefusePath also
// clears success. An attribute present under its full name is returned without asking the file
// system, while paths from FindExistingFileVariant must exist. CFilePath holds each path until
// Detach hands it to the caller.
void JoinTokens(const CNameParts& parts, int first, int last, Core::CCharString& out)
{
    // With three parts, a last of 1 ends before index 2, while -1 or 3 ends after the third part.
    const int end = last < 0 || last >= parts.GetCount() ? parts.GetCount() : last + 1;
    out.Empty(false);
    for (int i = first < 0 ? 0 : first; i < end; ++i)
        out.Append(parts[i]);
}

void ConcatStrings(const char* a, const char* b, Core::CCharString& out)
{
    out.Assign(a);
    out.Append(b);
}

bool CSkinParser::ResolveFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                       CoreUtilities::CFilePath& path)
{
    char* joined = Containers::GetPathAttribute(attributes, name, rootFolder.GetString());
    if (joined == nullptr)
        return false;
    path.Attach(joined);
    if (IsPathAllowed(path.GetString()))
        return true;
    RefusePath(path.GetString());
    return false;
}

void CSkinParser::RefusePath(const char* path)
{
    // Cleared on each refusal, also when the message below was already logged for this path.
    success = false;
    // Lookups try one attribute several times; one message is enough.
    if (refusedPaths.insert(Core::CCharString(path)).second)
    {
        Core::CCharString message(path);
        message.Append(": file lies outside the skin folder and is not used");
        Log(Core::IMessageLog::eError, message);
    }
}

char* CSkinParser::GetFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts)
{
    Core::CCharString name;
    JoinTokens(parts, 0, -1, name);
    CoreUtilities::CFilePath path;
    return ResolveFileAttribute(attributes, name.GetString(), path) ? path.Detach() : nullptr;
}

char* CSkinParser::FindExistingFileVariant(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts)
{
    return FindExistingFileVariant(attributes, parts, parts.GetCount());
}

char* CSkinParser::FindExistingFileVariant(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts,
                                           int count)
{
    Core::CCharString name;
    Core::CCharString rest;
    // For the parts "image", "Hover", "Mask", k = 2 tries imageHoverMask as it stands. Then k = 1
    // takes imageHover="a.png" and looks for aMask.png, and k = 0 takes image="a.png" and looks
    // for aHoverMask.png.
    for (int k = count - 1; k >= 0; --k)
    {
        JoinTokens(parts, 0, k, name);
        CoreUtilities::CFilePath path;
        if (!ResolveFileAttribute(attributes, name.GetString(), path))
            continue;
        JoinTokens(parts, k + 1, count - 1, rest);
        if (rest.GetLength() > 0)
            path.InsertBeforeExtension(rest.GetString());
        // Checked again because the inserted text changed the path after ResolveFileAttribute
        // approved it. A failure here just moves on to a shorter name, with no message.
        if (IsPathAllowed(path.GetString()) && FileExists(path.GetString()))
            return path.Detach();
    }
    return nullptr;
}

char* CSkinParser::FindFileAttribute(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts)
{
    Core::CCharString name;
    JoinTokens(parts, 0, -1, name);
    CoreUtilities::CFilePath path;
    if (ResolveFileAttribute(attributes, name.GetString(), path))
        return path.Detach();
    // Each round drops one more trailing part: after image, Hover, Mask it searches as though only
    // image and Hover had been asked for.
    for (int count = parts.GetCount(); count >= 1; --count)
        if (char* found = FindExistingFileVariant(attributes, parts, count))
            return found;
    return nullptr;
}

char* CSkinParser::FindFileAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes,
                                               const CNameParts& parts, const CNameParts& suffixParts)
{
    Core::CCharString name;
    Core::CCharString suffix;
    JoinTokens(parts, 0, -1, name);
    JoinTokens(suffixParts, 0, -1, suffix);
    name.Append(suffix);
    CoreUtilities::CFilePath path;
    if (ResolveFileAttribute(attributes, name.GetString(), path))
        return path.Detach();
    const int suffixCount = suffixParts.GetCount();
    // For parts A, B and suffix parts S, T the order is ABST, ABT, AST, AT. The last suffix part
    // is never dropped, so with no suffix parts nothing is tried and the result is null.
    for (int leading = parts.GetCount(); leading >= 1; --leading)
        for (int firstSuffix = 0; firstSuffix < suffixCount; ++firstSuffix)
        {
            CNameParts candidate(leading + suffixCount - firstSuffix);
            for (int i = 0; i < leading; ++i)
                candidate[i] = parts[i];
            // With leading = 2 and firstSuffix = 1 of two suffix parts, the array has three places
            // and suffix part 1 lands at index 2.
            for (int j = firstSuffix; j < suffixCount; ++j)
                candidate[leading + j - firstSuffix] = suffixParts[j];
            if (char* found = FindExistingFileVariant(attributes, candidate))
                return found;
        }
    return nullptr;
}

char* CSkinParser::GetFilePathAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes, const char* name,
                                                  const char* suffix, const char* fileSuffix)
{
    Core::CCharString suffixed;
    ConcatStrings(name, suffix, suffixed);
    CoreUtilities::CFilePath path;
    if (ResolveFileAttribute(attributes, suffixed.GetString(), path))
        return path.Detach();
    // The file suffix applies only on this fallback; a path named by the suffixed attribute is
    // returned unchanged.
    if (!ResolveFileAttribute(attributes, name, path))
        return nullptr;
    if (fileSuffix != nullptr)
        path.InsertBeforeExtension(fileSuffix);
    return path.Detach();
}

} // namespace SkinEngine
} // namespace Zelvo
