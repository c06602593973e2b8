#pragma once

// TinyXML parses, prints and destroys element trees recursively, so a
// document nested a few ten thousand levels deep overflows the stack. Texts
// from outside (host chunks, preset files) are measured with this before
// TinyXML sees them; no document of the product comes anywhere near the limit.

namespace Zelvo {
namespace Serialization {

const int kMaxXmlNesting = 256;

// Whether no element of the text is nested deeper than maxDepth, as TinyXML's
// document parser would nest it. The text is zero-terminated and followed by
// the same padding TinyXML's parser is given: its readers may step a few
// bytes past the terminator.
bool IsXmlNestingWithin(const char* text, int maxDepth);

} // namespace Serialization
} // namespace Zelvo
