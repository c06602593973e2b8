#include "Host/Texts.h"

#include "AAX/AAX.h"

#include <charconv>

namespace TesselHost {

bool ParseNumber(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    double read = 0.0;
    const std::from_chars_result result = std::from_chars(begin, end, read);
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        return false;
    value = read;
    return true;
}

bool ParseInteger(const std::string& text, long long& value)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    long long read = 0;
    const std::from_chars_result result = std::from_chars(begin, end, read);
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        return false;
    value = read;
    return true;
}

bool ParseUnsigned(const std::string& text, unsigned long long& value)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    unsigned long long read = 0;
    const std::from_chars_result result = std::from_chars(begin, end, read);
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        return false;
    value = read;
    return true;
}

bool ParseSampleRate(const std::string& text, double& rate)
{
    double read = 0.0;
    if (!ParseNumber(text, read) || !(read >= MinSampleRate && read <= MaxSampleRate))
        return false;
    rate = read;
    return true;
}

std::string FormatNumber(double value)
{
    char text[64];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

std::string FormatHex(uint32_t value, int digits)
{
    char text[16];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, 16);
    std::string hex(text, result.ptr);
    for (char& c : hex)
        c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    const size_t width = digits > 0 ? static_cast<size_t>(digits) : 0;
    return "0x" + std::string(hex.size() < width ? width - hex.size() : 0, '0') + hex;
}

std::string FormatFourCharCode(uint32_t code)
{
    char characters[5];
    AAX_FourCharText(code, characters);
    return "'" + std::string(characters) + "' (" + FormatHex(code) + ")";
}

std::string CountOf(long long count, const char* noun, const char* plural)
{
    if (count == 1)
        return "1 " + std::string(noun);
    return std::to_string(count) + " " + (plural != nullptr ? std::string(plural) : std::string(noun) + "s");
}

std::string Quote(const char* text)
{
    if (text == nullptr)
        return "(null)";
    static const char digits[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char* c = text; *c != '\0'; ++c)
    {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\')
            quoted.append(1, '\\').append(1, *c);
        else if (byte < 0x20 || byte == 0x7F)
            quoted.append("\\x").append(1, digits[byte >> 4]).append(1, digits[byte & 0xF]);
        else
            quoted.append(1, *c);
    }
    return quoted + "\"";
}

std::string NameFile(const std::string& path)
{
    return path.empty() ? "\"\" (no file name)" : path;
}

} // namespace TesselHost
