#include "Zelvo/CoreUtilities/ClassicLocale.h"

namespace Zelvo {
namespace CoreUtilities {

namespace {

// Made once and kept for the life of the module.
locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

} // namespace

CClassicLocaleScope::CClassicLocaleScope()
    : previous(ClassicLocale() != static_cast<locale_t>(0) ? uselocale(ClassicLocale()) : static_cast<locale_t>(0))
{
}

CClassicLocaleScope::~CClassicLocaleScope()
{
    if (previous != static_cast<locale_t>(0))
        uselocale(previous);
}

} // namespace CoreUtilities
} // namespace Zelvo
