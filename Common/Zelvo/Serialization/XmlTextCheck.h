#pragma once

// TinyXML reads more than XML: it takes any text in an XML declaration, raw control characters,
// bytes that are no UTF-8, a "&" that starts no reference, and markup it does not know ("<=x>",
// "<?8ml?>") as a node of its own. A document that must be taken whole or refused (the host's
// state chunk) is first checked for what TinyXML lets through, as XML and this framework's own
// writer (XmlDataObject.h) define it:
//   - UTF-8 as IsUtf8Text takes it, the form every written text has;
//   - no control characters but tab, line feed and carriage return (the writer escapes them), and
//     neither U+FFFE nor U+FFFF;
//   - every "&" starts one of the five predefined entities or a character reference to a character
//     XML allows (none of the above, no surrogate, nothing above U+10FFFF);
//   - a text that starts with "<?xml" (in any case, after a byte-order mark if there is one)
//     starts with an XML declaration of XML's form:
//     version "1." and digits, an encoding naming UTF-8 when given, standalone "yes" or "no" when
//     given, in that order, each value quoted.
// The elements themselves (tags, nesting, attributes) are left to TinyXML's parse.

#include <cstddef>
#include <string>

namespace Zelvo {
namespace Serialization {

// False with the reason (for a person, naming the byte offset) when the length bytes of text are
// not such a text; zero bytes count as control characters.
bool CheckXmlText(const char* text, std::size_t length, std::string& problem);

} // namespace Serialization
} // namespace Zelvo
