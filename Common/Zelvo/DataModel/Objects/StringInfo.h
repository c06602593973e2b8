#pragma once

// The description of a string object: name, description text and the default text the object
// starts with. Collections keep string descriptions by value, so they construct, copy and
// assign; every copy has its own event without listeners.

#include "Zelvo/DataModel/ObjectInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class IConstStringInfo : public virtual IConstObjectInfo
{
public:
    // "" when none was set.
    virtual const char* GetDefault() const = 0;
};

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo
{
public:
    explicit CStringInfo(const char* name = nullptr, const char* description = nullptr,
                         const char* defaultText = nullptr);
    CStringInfo(const CStringInfo& other);
    CStringInfo& operator=(const CStringInfo& other);
    CStringInfo& operator=(const IConstStringInfo& other);

    const char* GetDefault() const override { return defaultText.GetString(); }
    // Notifies on every call.
    void SetDefault(const char* text);

    // Name, description and default text of other, then exactly one notification. The inherited
    // CopyFrom of an IConstObjectInfo copies name and description only.
    using CObjectInfo::CopyFrom;
    void CopyFrom(const IConstStringInfo& other);

private:
    Core::CCharString defaultText;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
