#include "Zelvo/CoreUtilities/TypedNumber.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <cstddef>
#include <string>

namespace Zelvo {
namespace CoreUtilities {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

const char* SkipDigits(const char* text)
{
    while (IsDigit(*text))
        ++text;
    return text;
}

} // namespace

int ReadTypedNumber(const char* text, double& value)
{
    if (text == nullptr)
        return 0;
    const char* read = text;
    while (IsBlank(*read))
        ++read;
    // The number as strtod reads it in the classic locale: a point for the decimal mark.
    std::string number;
    if (*read == '+' || *read == '-')
    {
        if (*read == '-')
            number += '-';
        ++read;
    }
    const char* whole = read;
    read = SkipDigits(read);
    const std::ptrdiff_t wholeDigits = read - whole;
    number.append(whole, read);
    std::ptrdiff_t fractionDigits = 0;
    if (*read == '.' || (*read == ',' && wholeDigits > 0))
    {
        const char* fraction = read + 1;
        const char* fractionEnd = SkipDigits(fraction);
        bool decimal = true;
        if (*read == ',')
        {
            // "2," says no number; "1,000" and "12,500" may group thousands, and "1,234,567" and
            // "1,234.5" do: none of them is taken for a value it may not mean.
            const bool mayGroup = fractionEnd - fraction == 3 && wholeDigits <= 3 && *whole != '0';
            const bool groupGoesOn = *fractionEnd == ',' || *fractionEnd == '.';
            decimal = fractionEnd > fraction && !mayGroup && !groupGoesOn;
        }
        if (decimal && wholeDigits + (fractionEnd - fraction) > 0)
        {
            fractionDigits = fractionEnd - fraction;
            number.append(".").append(fraction, fractionEnd);
            read = fractionEnd;
        }
    }
    // A sign or a decimal mark alone is no number ("5." and ".5" are).
    if (wholeDigits == 0 && fractionDigits == 0)
        return 0;
    if (*read == 'e' || *read == 'E')
    {
        const char* exponent = read + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        const char* exponentEnd = SkipDigits(exponent);
        if (exponentEnd > exponent)
        {
            number.append(read, exponentEnd);
            read = exponentEnd;
        }
    }
    double parsed = 0.0;
    // strtod gives an infinity of the number's sign beyond double's range and a zero below it.
    if (ParseDouble(number.c_str(), parsed) != static_cast<int>(number.size()))
        return 0;
    value = parsed;
    return static_cast<int>(read - text);
}

bool ParseTypedNumber(const char* text, const char* unit, double& value)
{
    double number = 0.0;
    const int count = ReadTypedNumber(text, number);
    if (count == 0)
        return false;
    const char* rest = text + count;
    while (IsBlank(*rest))
        ++rest;
    if (*rest != '\0' && !IsEmptyText(unit))
    {
        const char* expected = unit;
        while (*expected != '\0' && Lower(*rest) == Lower(*expected))
        {
            ++rest;
            ++expected;
        }
        if (*expected != '\0')
            return false;
        while (IsBlank(*rest))
            ++rest;
    }
    if (*rest != '\0')
        return false;
    value = number;
    return true;
}

} // namespace CoreUtilities
} // namespace Zelvo
