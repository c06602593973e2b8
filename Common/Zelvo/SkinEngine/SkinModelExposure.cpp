#include "Zelvo/SkinEngine/SkinModelExposure.h"

#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include <algorithm>
#include <cstring>

namespace Zelvo {
namespace SkinEngine {

void CSkinModelExposure::AddReference(const char* name)
{
    if (name == nullptr)
        name = "";
    if (!CoreUtilities::HasWildcard(name))
    {
        names.insert(name);
        return;
    }
    if (std::strcmp(name, "*") == 0)
    {
        everything = true;
        return;
    }
    const bool tooLong = std::strlen(name) > static_cast<std::size_t>(SkinLimits::kMaxExposurePatternLength);
    if (tooLong || (patterns.size() >= static_cast<std::size_t>(SkinLimits::kMaxExposurePatterns) &&
                    patterns.find(name) == patterns.end()))
    {
        RefusePattern(name);
        return;
    }
    patterns.insert(name);
}

void CSkinModelExposure::RefusePattern(const char* pattern)
{
    everything = true;
    if (refusalReported || messageLog == nullptr)
        return;
    refusalReported = true;
    Core::CCharString message("'");
    message.Append(pattern, std::min(static_cast<int>(std::strlen(pattern)), SkinLimits::kMaxExposurePatternLength),
                   false);
    message.Append("' : too many or too long id patterns; every object is published.");
    messageLog->AddMessage(Core::IMessageLog::eWarning, message.GetString(), 0);
}

bool CSkinModelExposure::IsReferenced(const char* name) const
{
    if (everything)
        return true;
    if (name == nullptr)
        name = "";
    if (names.find(name) != names.end())
        return true;
    for (const std::string& pattern : patterns)
        if (CoreUtilities::WildcardMatch(name, pattern.c_str(), true, 0))
            return true;
    return false;
}

bool CSkinModelExposure::IsReferenced(const std::string& id, const char* suffix) const
{
    return IsReferenced((id + suffix).c_str());
}

int CSkinModelExposure::GetParamFlags(const char* id) const
{
    const std::string name(id != nullptr ? id : "");
    int flags = 0;
    if (IsReferenced(name, ""))
        flags |= eExposeObject;
    if (IsReferenced(name, ".info"))
        flags |= eExposeInfo;
    if (IsReferenced(name, ".default"))
        flags |= eExposeDefault;
    if (IsReferenced(name, ".min"))
        flags |= eExposeMin;
    if (IsReferenced(name, ".max"))
        flags |= eExposeMax;
    return flags;
}

int CSkinModelExposure::GetStringFlags(const char* id) const
{
    return IsReferenced(id) ? eExposeObject : 0;
}

int CSkinModelExposure::GetCurveFlags(const char* id) const
{
    const std::string name(id != nullptr ? id : "");
    int flags = IsReferenced(name, "") ? eExposeObject : 0;
    if (IsReferenced(name, ".x_info") || IsReferenced(name, ".y_info"))
        flags |= eExposeInfo;
    return flags;
}

int CSkinModelExposure::GetSurfaceFlags(const char* id) const
{
    const std::string name(id != nullptr ? id : "");
    int flags = IsReferenced(name, "") ? eExposeObject : 0;
    if (IsReferenced(name, ".x_info") || IsReferenced(name, ".y_info") || IsReferenced(name, ".z_info"))
        flags |= eExposeInfo;
    return flags;
}

} // namespace SkinEngine
} // namespace Zelvo
