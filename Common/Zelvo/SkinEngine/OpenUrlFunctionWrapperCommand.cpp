/*
 * Turns the connected string's text into something the desktop's opener may receive, or refuses it
 * with a warning. Open passes the text through Resolve, which returns an address unchanged or a
 * normalized absolute path; an empty result means refusal. The folders kept by the constructor
 * serve both as the base for relative paths and as the limit for files.
 */
#include "Zelvo/SkinEngine/OpenUrlFunctionWrapperCommand.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/SystemOpen.h"

#include <cstdio>
#include <strings.h>

namespace Zelvo {
namespace SkinEngine {

namespace {

bool HasScheme(const char* text, const char* scheme)
{
    const std::size_t length = std::char_traits<char>::length(scheme);
    return strncasecmp(text, scheme, length) == 0;
}

} // namespace

COpenUrlFunctionWrapperCommand::COpenUrlFunctionWrapperCommand(const std::vector<std::string>& allowedFolders)
{
    // Empty entries are dropped because the first folder kept becomes the base of relative paths.
    for (const std::string& folder : allowedFolders)
        if (!folder.empty())
            folders.push_back(folder);
}

std::string COpenUrlFunctionWrapperCommand::Resolve(const char* target) const
{
    if (target == nullptr || *target == 0)
        return std::string();
    if (HasScheme(target, "http://") || HasScheme(target, "https://") || HasScheme(target, "mailto:"))
        return target;
    CoreUtilities::CFilePath path(target);
    path.Normalize();
    if (!folders.empty())
        path.MakeAbsolute(folders.front().c_str());
    // Must precede the folder test: "/skin/../other/a.txt" becomes "/other/a.txt" and is judged as
    // that.
    path.RemoveDotSegments();
    // Without folders a relative path stays relative and is refused here.
    if (path.GetString()[0] != '/' || !CoreUtilities::CFilePath::Exists(path.GetString()))
        return std::string();
    for (const std::string& folder : folders)
        if (path.IsInside(folder.c_str()))
            return path.GetString();
    return std::string();
}

bool COpenUrlFunctionWrapperCommand::Open()
{
    if (text == nullptr)
        return false;
    const char* target = text->GetValue();
    const std::string resolved = Resolve(target);
    if (!resolved.empty())
        return CoreUtilities::OpenWithSystemCommand(resolved.c_str());
    const std::string message = std::string("'") + (target != nullptr ? target : "")
        + "': not opened: only http, https and mailto addresses and existing files of the skin or data folder "
          "are opened.";
    if (log != nullptr)
        log->AddMessage(Core::IMessageLog::eWarning, message.c_str(), 0);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
    return false;
}

} // namespace SkinEngine
} // namespace Zelvo
