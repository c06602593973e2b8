/*
 * Checks raw bytes for what XML forbids below the level of tags. CheckXmlText walks the bytes once
 * for control characters, stray ampersands and non-characters, then lets XmlValueText::IsUtf8Text
 * judge the encoding, and last gives a leading declaration to CheckDeclaration, which reads it
 * front to back through a CDeclarationReader. The first failed check ends the work and puts its
 * reason in problem; a text that passes leaves problem untouched. The byte pass has to come first,
 * because the UTF-8 check reads up to a zero byte and would miss whatever follows one.
 */
#include "Zelvo/Serialization/XmlTextCheck.h"

#include "Zelvo/Serialization/XmlValueText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Zelvo {
namespace Serialization {

namespace {

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only text is folded to lower case, so expected must be given in lower case: a capital in it
// would never match.
bool EqualsIgnoringCase(const std::string& text, const char* expected)
{
    if (text.size() != std::strlen(expected))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i])
            return false;
    }
    return true;
}

// Whether a character reference may name the code point: XML's characters are tab, line feed,
// carriage return and U+0020 to U+10FFFF without the surrogates, U+FFFE and U+FFFF.
bool IsXmlCharacter(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Whether the "&" at text starts "&name;" of a predefined entity, or "&#digits;" / "&#xhex;" naming
// a character XML allows.
bool StartsReference(const char* text, const char* end)
{
    for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
    {
        const std::size_t length = std::strlen(entity);
        // The length is compared first so that memcmp stays inside the text when it ends in a cut
        // entity such as "&am".
        if (static_cast<std::size_t>(end - text) >= length && std::memcmp(text, entity, length) == 0)
            return true;
    }
    const char* c = text + 1;
    if (c == end || *c++ != '#')
        return false;
    // Only a small x marks hex: in "&#X41;" the X is no decimal digit, so the digit run is empty
    // and the reference is refused.
    const bool hex = c != end && *c == 'x';
    if (hex)
        ++c;
    const char* digits = c;
    unsigned long code = 0;
    // Without the cap a long run of digits could wrap round to an allowed value. At the cap,
    // 0x110000 * 16 + 15 still fits 32 bits. "&#x41;" gives 4, then 4 * 16 + 1 = 65.
    for (; c != end && (hex ? IsHexDigit(*c) : IsDigit(*c)); ++c)
    {
        // Setting bit 0x20 turns 'F' (0x46) into 'f' (0x66), so both cases give 15.
        const unsigned long digit = IsDigit(*c) ? *c - '0' : (*c | 0x20) - 'a' + 10;
        // Past the largest code point the value only needs to stay too large.
        code = std::min(code * (hex ? 16 : 10) + digit, 0x110000ul);
    }
    return c != digits && c != end && *c == ';' && IsXmlCharacter(code);
}

// U+FFFE and U+FFFF are well-formed UTF-8 (EF BF BE, EF BF BF) but no characters of XML.
bool StartsNonCharacter(const char* text, const char* end)
{
    // With fewer than three bytes left this says no; a sequence cut there is refused by the UTF-8
    // check.
    return end - text >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBF
           && (static_cast<unsigned char>(text[2]) == 0xBE || static_cast<unsigned char>(text[2]) == 0xBF);
}

// The pieces of an XML declaration, read front to back.
class CDeclarationReader
{
public:
    // Holds pointers into the caller's text, which must outlive the reader.
    CDeclarationReader(const char* text, std::size_t length) : position(text), end(text + length) {}

    // Tells whether any space was taken; callers that ignore the result treat the space as
    // optional.
    bool Space()
    {
        const char* start = position;
        while (position != end && IsXmlSpace(*position))
            ++position;
        return position != start;
    }
    // A mismatch leaves the position where it was, so another reading can be tried from there.
    bool Literal(const char* literal)
    {
        const std::size_t length = std::strlen(literal);
        if (static_cast<std::size_t>(end - position) < length || std::memcmp(position, literal, length) != 0)
            return false;
        position += length;
        return true;
    }
    // name S? "=" S? and a value in matching quotes.
    bool Pseudoattribute(const char* name, std::string& value)
    {
        if (!Literal(name))
            return false;
        Space();
        if (!Literal("="))
            return false;
        Space();
        if (position == end || (*position != '"' && *position != '\''))
            return false;
        const char quote = *position++;
        const char* start = position;
        // The search is bounded by the text, not by the declaration, so a missing closing quote
        // may be matched by a later one in the document. The value then holds characters such as
        // "?>", which the callers' value checks refuse.
        while (position != end && *position != quote)
            ++position;
        if (position == end)
            return false;
        value.assign(start, position);
        ++position;
        return true;
    }
    // Space followed by name: the space is taken only when name follows.
    bool Next(const char* name)
    {
        const char* start = position;
        if (Space() && static_cast<std::size_t>(end - position) >= std::strlen(name)
            && std::memcmp(position, name, std::strlen(name)) == 0)
            return true;
        // Going back lets the next call find the space again: after version="1.0"
        // standalone="yes", Next("encoding") fails, and Next("standalone") needs that same space.
        position = start;
        return false;
    }

private:
    const char* position;
    const char* end;
};

bool IsVersionNumber(const std::string& version)
{
    // At least one digit must follow the point: "1.0" and "1.10" pass, "1." and "2.0" do not.
    if (version.size() < 3 || version.compare(0, 2, "1.") != 0)
        return false;
    for (std::size_t i = 2; i < version.size(); ++i)
        if (!IsDigit(version[i]))
            return false;
    return true;
}

bool IsEncodingName(const std::string& name)
{
    if (name.empty() || !IsAsciiLetter(name[0]))
        return false;
    for (char c : name)
        if (!(IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

bool CheckDeclaration(const char* text, std::size_t length, std::string& problem)
{
    CDeclarationReader reader(text, length);
    std::string version;
    if (!reader.Literal("<?xml") || !reader.Space() || !reader.Pseudoattribute("version", version)
        || !IsVersionNumber(version))
    {
        problem = "the XML declaration gives no version of XML 1";
        return false;
    }
    std::string value;
    if (reader.Next("encoding"))
    {
        if (!reader.Pseudoattribute("encoding", value) || !IsEncodingName(value))
        {
            problem = "the XML declaration gives no encoding name";
            return false;
        }
        if (!EqualsIgnoringCase(value, "utf-8") && !EqualsIgnoringCase(value, "utf8"))
        {
            problem = "the XML declaration names the encoding \"" + value + "\", not UTF-8";
            return false;
        }
    }
    // Standalone is looked for only after encoding. If the two are swapped, encoding is still
    // unread when "?>" is expected, and the declaration is refused there.
    if (reader.Next("standalone") && (!reader.Pseudoattribute("standalone", value) || (value != "yes" && value != "no")))
    {
        problem = "the XML declaration's standalone is neither \"yes\" nor \"no\"";
        return false;
    }
    reader.Space();
    if (!reader.Literal("?>"))
    {
        problem = "the XML declaration does not end after its version, encoding and standalone";
        return false;
    }
    return true;
}

} // namespace

bool CheckXmlText(const char* text, std::size_t length, std::string& problem)
{
    const char* const end = text + length;
    for (const char* c = text; c != end; ++c)
    {
        // Where char is signed, a byte such as 0xEF would be negative and count as a control
        // character without this cast.
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 && !IsXmlSpace(*c))
        {
            problem = "byte " + std::to_string(c - text) + " is a control character";
            return false;
        }
        // The loop knows no markup, so a bare "&" is refused inside comments and CDATA sections
        // too.
        if (*c == '&' && !StartsReference(c, end))
        {
            problem = "the \"&\" at byte " + std::to_string(c - text) + " starts no reference to a character XML allows";
            return false;
        }
        if (StartsNonCharacter(c, end))
        {
            problem = "byte " + std::to_string(c - text) + " starts U+FFFE or U+FFFF, which XML does not allow";
            return false;
        }
    }
    // No zero byte is left in the text, so it reads as a C string of its own length.
    if (!XmlValueText::IsUtf8Text(std::string(text, length).c_str()))
    {
        problem = "the text is not UTF-8: a byte sequence is cut, overlong, a surrogate or above U+10FFFF";
        return false;
    }
    // A byte-order mark may come before the declaration.
    const std::size_t start = length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    // The match ignores case but CheckDeclaration wants "<?xml" in lower case and a space after
    // it, so "<?XML" and "<?xml-stylesheet" at the start are refused, not passed over.
    if (length - start >= 5 && std::memcmp(text + start, "<?", 2) == 0
        && EqualsIgnoringCase(std::string(text + start + 2, 3), "xml"))
        return CheckDeclaration(text + start, length - start, problem);
    return true;
}

} // namespace Serialization
} // namespace Zelvo
