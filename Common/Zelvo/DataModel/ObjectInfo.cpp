#include "Zelvo/DataModel/ObjectInfo.h"

namespace Zelvo {
namespace DataModel {

CObjectInfo::CObjectInfo(const char* name, const char* description)
    : name(name), description(description)
{
}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), name(other.name), description(other.description)
{
}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other)
{
    CopyFrom(other);
    return *this;
}

CObjectInfo& CObjectInfo::operator=(const IConstObjectInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CObjectInfo::SetName(const char* text)
{
    name.Assign(text);
    infoChanged.Notify();
}

void CObjectInfo::SetDescription(const char* text)
{
    description.Assign(text);
    infoChanged.Notify();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other)
{
    CopyTexts(other);
    infoChanged.Notify();
}

void CObjectInfo::CopyTexts(const IConstObjectInfo& other)
{
    // CCharString copies a text taken from its own buffer before it reallocates, so copying a
    // description onto itself is safe.
    name.Assign(other.GetName());
    description.Assign(other.GetDescription());
}

} // namespace DataModel
} // namespace Zelvo
