#pragma once

// Number texts of the framework never follow the process's locale: a host may set one whose
// decimal separator is a comma. CClassicLocaleScope makes the calling thread use the classic "C"
// locale for the C library's number formatting and parsing while it lives, and gives the thread
// back the locale it had. Other threads are not affected.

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
    locale_t previous;
};

} // namespace CoreUtilities
} // namespace Zelvo
