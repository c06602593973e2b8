#pragma once

// Makes the calling thread read and write numbers in the classic "C" locale (a decimal point,
// never a comma, and no digit grouping) for as long as the object lives, then gives the thread
// back the locale it had. Only the calling thread is affected: the process locale is left alone,
// so a thread that reads a file this way does not change how any other thread formats numbers.
// Scopes nest.

#include <locale.h>

namespace Zelvo {
namespace CoreUtilities {

class CClassicLocaleScope
{
public:
    CClassicLocaleScope();
    ~CClassicLocaleScope();
    CClassicLocaleScope(const CClassicLocaleScope&) = delete;
    CClassicLocaleScope& operator=(const CClassicLocaleScope&) = delete;

private:
    // Null when the classic locale could not be made; the thread then keeps its own.
    locale_t classic;
    locale_t previous;
};

} // namespace CoreUtilities
} // namespace Zelvo
