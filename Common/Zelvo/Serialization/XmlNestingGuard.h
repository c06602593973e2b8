#pragma once

#include <cstddef>

// TinyXML parses, prints and destroys element trees recursively, so a
// document nested a few ten thousand levels deep overflows the stack. Texts
// from outside (host chunks, preset files) are measured with this before
// TinyXML sees them; no document of the product comes anywhere near the limit.

namespace Zelvo {
namespace Serialization {

const int kMaxXmlNesting = 256;

// Whether no element of the text is nested deeper than maxDepth. The count
// follows TinyXML's reading of tags, comments, CDATA sections, declarations
// and quoted attribute values, and errs on the deep side.
bool IsXmlNestingWithin(const char* text, size_t length, int maxDepth);

} // namespace Serialization
} // namespace Zelvo
