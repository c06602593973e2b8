#pragma once

#include "Zelvo/Core/EventProvider.h"

// The description of a product: a name, a version, a copyright notice and a
// fourth text, which holds the maker's web address in a deliverable's record
// and a short description (or nothing) in a DSP filter's. The record owns
// copies of its texts; a text given as null stays null.

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CProductInfo
{
public:
    CProductInfo(const char* name, const char* version, const char* copyright, const char* description);
    ~CProductInfo();

    CProductInfo(const CProductInfo&) = delete;
    CProductInfo& operator=(const CProductInfo&) = delete;

    const char* GetName() const { return name; }
    const char* GetVersion() const { return version; }
    const char* GetCopyright() const { return copyright; }
    const char* GetDescription() const { return description; }

    // Fires after any change of the record.
    Core::IEventProvider& GetInfoChangedEvent() { return infoChanged; }

private:
    char* name;
    char* version;
    char* copyright;
    char* description;
    Core::CEventProvider infoChanged;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
