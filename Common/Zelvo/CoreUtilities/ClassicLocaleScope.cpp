/*
 * Gives each scope its own "C" locale, which the calling thread uses until the scope ends.
 */
#include "Zelvo/CoreUtilities/ClassicLocaleScope.h"

namespace Zelvo {
namespace CoreUtilities {

CClassicLocaleScope::CClassicLocaleScope()
    : classic(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)))
    , previous(static_cast<locale_t>(0))
{
    if (classic != static_cast<locale_t>(0))
        previous = uselocale(classic);
}

CClassicLocaleScope::~CClassicLocaleScope()
{
    if (classic == static_cast<locale_t>(0))
        return;
    // Switching back comes first, because a locale still in use must not be freed.
    uselocale(previous);
    freelocale(classic);
}

} // namespace CoreUtilities
} // namespace Zelvo
