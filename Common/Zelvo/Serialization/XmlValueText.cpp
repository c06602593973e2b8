/*
 * Converts bools and numbers to text and back, and tells whether a text is UTF-8, an XML name or
 * base64. The number functions share two stream templates, Format and Parse, both fixed to the
 * classic locale so that text reads back the same whatever the global locale is. The Parse
 * functions report no failure: value keeps what it held, so callers set a default beforehand.
 */
#include "Zelvo/Serialization/XmlValueText.h"

#include <climits>
#include <cstring>
#include <locale>
#include <sstream>

namespace Zelvo {
namespace Serialization {
namespace XmlValueText {

namespace {

template <class T>
bool Format(const T& value, int precision, std::string& text)
{
    std::ostringstream out;
    // Another locale could write 1.5 as "1,5" or group the digits of 1000.
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << value;
    if (out.fail())
        return false;
    text = out.str();
    return true;
}

template <class T>
bool Parse(const char* text, T& value)
{
    if (text == nullptr)
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // A failed extraction may still store zero or a limit, so it goes to a local first. Characters
    // after the number are ignored: "12abc" gives 12.
    T parsed;
    in >> parsed;
    if (in.fail())
        return false;
    value = parsed;
    return true;
}

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsBase64Character(unsigned char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '/';
}

} // namespace

bool FormatBool(bool value, std::string& text)
{
    return Format(value ? 1 : 0, 5, text);
}

bool FormatInt(int value, std::string& text)
{
    return Format(value, 14, text);
}

bool FormatFloat(float value, std::string& text)
{
    // Nine significant digits are enough to restore a float; eleven write 0.1f as 0.10000000149.
    return Format(static_cast<double>(value), 11, text);
}

bool FormatDouble(double value, std::string& text)
{
    return Format(value, 20, text);
}

void ParseBool(const char* text, bool& value)
{
    int number = 0;
    if (Parse(text, number) && (number == 0 || number == 1))
        value = number == 1;
}

void ParseInt(const char* text, int& value)
{
    Parse(text, value);
}

void ParseFloat(const char* text, float& value)
{
    Parse(text, value);
}

void ParseDouble(const char* text, double& value)
{
    Parse(text, value);
}

bool IsUtf8Text(const char* text)
{
    if (text == nullptr)
        return false;
    const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
    while (*c != 0)
    {
        // The lead byte gives the sequence's length and the range of its first continuation byte,
        // which is where overlong forms (E0 80, F0 80), surrogates (ED A0) and code points above
        // U+10FFFF (F4 90) begin.
        int continuations = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads 80 to C1 and F5 to FF match no branch and are refused; C0 and C1 could only start
        // overlong forms.
        if (*c < 0x80)
            continuations = 0;
        else if (*c >= 0xC2 && *c <= 0xDF)
            continuations = 1;
        else if (*c >= 0xE0 && *c <= 0xEF)
        {
            continuations = 2;
            low = *c == 0xE0 ? 0xA0 : 0x80;
            high = *c == 0xED ? 0x9F : 0xBF;
        }
        else if (*c >= 0xF0 && *c <= 0xF4)
        {
            continuations = 3;
            low = *c == 0xF0 ? 0x90 : 0x80;
            high = *c == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        // The terminator lies below low, so a sequence cut by the end of the text fails here and
        // nothing past it is read.
        for (++c; continuations > 0; --continuations, ++c)
        {
            if (*c < low || *c > high)
                return false;
            // The narrowed range holds for the first continuation byte only.
            low = 0x80;
            high = 0xBF;
        }
    }
    return true;
}

bool IsXmlName(const char* name)
{
    if (!IsUtf8Text(name))
        return false;
    const unsigned char* c = reinterpret_cast<const unsigned char*>(name);
    // An empty name fails here, as its first byte is the terminator.
    if (!(IsAsciiLetter(*c) || *c == '_' || *c >= 0x80))
        return false;
    for (++c; *c != 0; ++c)
    {
        if (!(IsAsciiLetter(*c) || IsAsciiDigit(*c) || *c == '.' || *c == '-' || *c == '_' || *c == ':' || *c >= 0x80))
            return false;
    }
    return true;
}

bool IsBase64Text(const char* text)
{
    if (text == nullptr)
        return false;
    const size_t length = std::strlen(text);
    // Each four characters decode to at most three bytes, so this bound keeps the decoded size
    // within an int. An empty text passes.
    if (length % 4 != 0 || length / 4 > static_cast<size_t>(INT_MAX / 3))
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsBase64Character(c))
            continue;
        // Padding may fill only the last one or two places: "QQ==" passes, while "Q===" fails at
        // its first "=" and "QQ=A" at its only one.
        const bool isPadding = c == '=' && (i == length - 1 || (i == length - 2 && text[length - 1] == '='));
        if (!isPadding)
            return false;
    }
    return true;
}

} // namespace XmlValueText
} // namespace Serialization
} // namespace Zelvo
