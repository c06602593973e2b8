/*
 * Stores four texts and tells listeners when one is written. The constructors all end in the one
 * that takes four texts and notify nothing, while later writes pass through Replace, which stores
 * and then notifies.
 */
#include "Zelvo/DataModel/Objects/ProductInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CProductInfo::CProductInfo(const char* name, const char* version, const char* copyright, const char* description)
    : name(name), version(version), copyright(copyright), description(description)
{
}

CProductInfo::CProductInfo(const IConstProductInfo& other)
    : CProductInfo(other.GetName(), other.GetVersion(), other.GetCopyright(), other.GetDescription())
{
}

// The cast selects the interface overload; without it this constructor would delegate to itself.
// The event is not copied, so the new record starts without listeners.
CProductInfo::CProductInfo(const CProductInfo& other)
    : CProductInfo(static_cast<const IConstProductInfo&>(other))
{
}

CProductInfo& CProductInfo::operator=(const IConstProductInfo& other)
{
    CopyFrom(other);
    return *this;
}

CProductInfo& CProductInfo::operator=(const CProductInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CProductInfo::SetName(const char* text)
{
    Replace(name, text);
}

void CProductInfo::SetVersion(const char* text)
{
    Replace(version, text);
}

void CProductInfo::SetCopyright(const char* text)
{
    Replace(copyright, text);
}

void CProductInfo::SetDescription(const char* text)
{
    Replace(description, text);
}

// Listeners called by the first three setters can read new texts beside old ones; the record is
// complete from SetVersion on.
void CProductInfo::CopyFrom(const IConstProductInfo& other)
{
    SetDescription(other.GetDescription());
    SetCopyright(other.GetCopyright());
    SetName(other.GetName());
    SetVersion(other.GetVersion());
    infoChanged.Notify();
}

void CProductInfo::Replace(CoreUtilities::COwnedText& field, const char* text)
{
    // Stored before notifying, so that a listener calling the getter reads the new text.
    field.Set(text);
    infoChanged.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
