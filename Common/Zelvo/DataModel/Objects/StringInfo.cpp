/*
 * Adds a default text to the name and description kept by the base class, and announces changes
 * through the base's event.
 */
#include "Zelvo/DataModel/Objects/StringInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CStringInfo::CStringInfo(const char* name, const char* description, const char* defaultText)
    : CObjectInfo(name, description), defaultText(defaultText)
{
}

CStringInfo::CStringInfo(const CStringInfo& other)
    : IConstObjectInfo(), IObjectInfo(), IConstStringInfo(), CObjectInfo(other), defaultText(other.defaultText)
{
}

CStringInfo& CStringInfo::operator=(const CStringInfo& other)
{
    // Both CopyFrom overloads accept other; the IConstStringInfo one is chosen as the nearer base,
    // so the default text is copied too.
    CopyFrom(other);
    return *this;
}

CStringInfo& CStringInfo::operator=(const IConstStringInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CStringInfo::SetDefault(const char* text)
{
    defaultText.Assign(text);
    NotifyInfoChanged();
}

void CStringInfo::CopyFrom(const IConstStringInfo& other)
{
    CopyTexts(other);
    defaultText.Assign(other.GetDefault());
    // Comes last, so listeners find all three texts already replaced.
    NotifyInfoChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
