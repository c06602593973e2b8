#pragma once

#include <string>

// The texts of values in XML documents: numbers in the classic locale with a
// precision per kind (5 for booleans, 14 for integers, 11 for floats, 20 for
// doubles, general notation), entry names usable as element or attribute
// names, and the check that a text is well-formed Base64.
//
// Number reading is lenient as stored documents rely on it: leading blanks
// are skipped and reading stops at the first character that cannot continue
// the number ("12abc" reads 12). No number, or one outside the kind's range,
// leaves the destination unchanged.

namespace Zelvo {
namespace Serialization {
namespace XmlValueText {

// False when the string stream fails.
bool FormatBool(bool value, std::string& text);
bool FormatInt(int value, std::string& text);
bool FormatFloat(float value, std::string& text);
bool FormatDouble(double value, std::string& text);

// Booleans are the integers 0 and 1; any other number is ignored.
void ParseBool(const char* text, bool& value);
void ParseInt(const char* text, int& value);
void ParseFloat(const char* text, float& value);
void ParseDouble(const char* text, double& value);

// Well-formed UTF-8: every character in its shortest form, none a surrogate
// (U+D800 to U+DFFF) or above U+10FFFF. Documents declare UTF-8, and TinyXML
// reads a character by the length its lead byte announces: a cut sequence
// swallows the markup after it and the document no longer parses.
bool IsUtf8Text(const char* text);

// A letter, "_" or a byte of 0x80 and above, followed by letters, digits,
// ".", "-", "_", ":" or bytes of 0x80 and above, in UTF-8: the names TinyXML
// reads back.
bool IsXmlName(const char* name);

// Groups of four characters of the standard alphabet, "=" only as the
// padding of the last group, and a decoded size that fits an int.
bool IsBase64Text(const char* text);

} // namespace XmlValueText
} // namespace Serialization
} // namespace Zelvo
