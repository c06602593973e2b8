#include "Zelvo/DataModel/Objects/ProductInfo.h"

#include <cstring>

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {
char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}
} // namespace

CProductInfo::CProductInfo(const char* name, const char* version, const char* copyright, const char* description)
    : name(CopyText(name)), version(CopyText(version)), copyright(CopyText(copyright)), description(CopyText(description))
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
