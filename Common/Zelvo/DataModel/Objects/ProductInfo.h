#pragma once

// The description of a product: a name, a version, a copyright notice and a fourth text, the
// description, which holds the maker's web address in a deliverable's record and a short
// description (or nothing) in a DSP filter's. The record owns copies of its texts; a text given
// as null stays null, and the getters return it as null.
//
// The record cannot be changed through an interface, only through its own setters, each of
// which notifies the info-changed event on every call. Copying one record onto another
// notifies five times: once per text and once for the whole record.

#include "Zelvo/CoreUtilities/OwnedText.h"
#include "Zelvo/DataModel/ObjectInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class IConstProductInfo : public virtual IConstObjectInfo
{
public:
    virtual const char* GetVersion() const = 0;
    virtual const char* GetCopyright() const = 0;
};

class CProductInfo : public virtual IConstProductInfo
{
public:
    CProductInfo(const char* name, const char* version, const char* copyright, const char* description);
    // The four texts of other; notifies nothing.
    explicit CProductInfo(const IConstProductInfo& other);
    CProductInfo(const CProductInfo& other);
    // CopyFrom.
    CProductInfo& operator=(const IConstProductInfo& other);
    CProductInfo& operator=(const CProductInfo& other);

    const char* GetName() const override { return name.Get(); }
    const char* GetDescription() const override { return description.Get(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return infoChanged; }
    const char* GetVersion() const override { return version.Get(); }
    const char* GetCopyright() const override { return copyright.Get(); }

    void SetName(const char* text);
    void SetVersion(const char* text);
    void SetCopyright(const char* text);
    void SetDescription(const char* text);

    // Description, copyright, name and version, in this order, then one more notification.
    void CopyFrom(const IConstProductInfo& other);

private:
    void Replace(CoreUtilities::COwnedText& field, const char* text);

    CoreUtilities::COwnedText name;
    CoreUtilities::COwnedText version;
    CoreUtilities::COwnedText copyright;
    CoreUtilities::COwnedText description;
    Core::CEventProvider infoChanged;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
