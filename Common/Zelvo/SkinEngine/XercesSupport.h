#pragma once

// What the skin engine needs around the Xerces-C library: one initialisation for the whole process
// (the library's own initialisation is not safe to run from two threads, and skins and model files
// are parsed on two), and texts converted to and from UTF-8 explicitly, never through the process
// code page, so that "µs", "°" and non-ASCII paths survive.

#include "Zelvo/Core/CharString.h"

#include <xercesc/util/XercesDefs.hpp>

#include <memory>

namespace Zelvo {
namespace SkinEngine {
namespace XercesSupport {

// Initialises the library on the first call from any thread; it is terminated when the module
// unloads. False when the initialisation failed (every later call says so too).
bool Initialize();

// The UTF-8 form of an XML library text; "" for null or for a text that cannot be converted.
void ToUtf8(const XMLCh* text, Core::CCharString& out);
void ToUtf8(const XMLCh* text, std::size_t length, Core::CCharString& out);

// The XML library form of a UTF-8 text; "" for null or invalid UTF-8.
std::unique_ptr<XMLCh[]> FromUtf8(const char* text);

} // namespace XercesSupport
} // namespace SkinEngine
} // namespace Zelvo
