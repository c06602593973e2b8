#include "Zelvo/DataModel/Objects/ProductInfo.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

using CoreUtilities::DuplicateText;

CProductInfo::CProductInfo(const char* name, const char* version, const char* copyright, const char* description)
    : name(DuplicateText(name)), version(DuplicateText(version)), copyright(DuplicateText(copyright)), description(DuplicateText(description))
{
}

CProductInfo::~CProductInfo()
{
    delete[] name;
    delete[] version;
    delete[] copyright;
    delete[] description;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
