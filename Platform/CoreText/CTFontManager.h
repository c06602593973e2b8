#pragma once

// Fonts of files the application brings: registering a file makes its families available by name
// to the fonts created afterwards, for this process only. Fonts created before keep their faces.

#include <CoreFoundation/CFURL.h>

#include <cstdint>

typedef const struct CFError* CFErrorRef;

typedef std::uint32_t CTFontManagerScope;
const CTFontManagerScope kCTFontManagerScopeProcess = 1;

// False when the URL is not a file holding a font (or, to unregister, was not registered); this
// stand-in accepts only the process scope and reports no error object (*error is set to null).
bool CTFontManagerRegisterFontsForURL(CFURLRef fontURL, CTFontManagerScope scope, CFErrorRef* error);
bool CTFontManagerUnregisterFontsForURL(CFURLRef fontURL, CTFontManagerScope scope, CFErrorRef* error);
