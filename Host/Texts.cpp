/*
 * Reads numbers from text and formats numbers and foreign text for messages. The parsers run on a
 * begin and end pointer and fill a local first, so the caller's value changes only on success.
 * ReadNumber takes a number off the front of a text and answers its length; ParseNumber demands
 * that this length is the whole text, and ParseSampleRate adds a range. On the output side, Quote
 * and IsUtf8 step through a text by Utf8SequenceLength, taking 0 as a byte that begins no
 * well-formed sequence, and QuoteGiven shortens a long text before it quotes it.
 */
#include "Host/Texts.h"

#include "AAX/AAX.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace TesselHost {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a number from_chars found beyond double's range: an infinity of its sign, or a zero
// of its sign when it is too small instead (its first significant digit, raised by its exponent,
// lies below the units).
double BeyondRange(const char* begin, const char* end)
{
    // from_chars has already accepted this text, so it is not empty, and a minus is the only sign
    // it can begin with.
    const bool negative = *begin == '-';
    const char* digit = negative ? begin + 1 : begin;
    long long magnitude = 0; // the power of ten of the first significant digit, before the exponent
    long long fractionZeros = 0;
    bool point = false;
    bool significant = false;
    // Only the sign of the final sum matters, as the number is known to be out of range.
    // "1000e306" has magnitude 3 and gives 309, an infinity; "0.001e-400" has magnitude -3 and
    // gives -403, a zero.
    for (; digit != end && (IsDigit(*digit) || *digit == '.'); ++digit)
    {
        if (*digit == '.')
            point = true;
        else if (significant)
            magnitude += point ? 0 : 1;
        else if (*digit != '0')
        {
            significant = true;
            magnitude = point ? -(fractionZeros + 1) : 0;
        }
        else if (point)
            ++fractionZeros;
    }
    long long exponent = 0;
    if (digit != end && (*digit == 'e' || *digit == 'E'))
    {
        ++digit;
        const bool down = digit != end && *digit == '-';
        if (digit != end && (*digit == '-' || *digit == '+'))
            ++digit;
        // The cap keeps a long row of exponent digits from overflowing long long, and is still far
        // beyond any exponent a double has.
        for (; digit != end && IsDigit(*digit); ++digit)
            exponent = std::min(exponent * 10 + (*digit - '0'), 1000000000LL);
        exponent = down ? -exponent : exponent;
    }
    const double infinity = std::numeric_limits<double>::infinity();
    return magnitude + exponent > 0 ? (negative ? -infinity : infinity) : (negative ? -0.0 : 0.0);
}

// from_chars on [begin, end): the bytes read (0 for none), out-of-range numbers as BeyondRange says.
size_t ReadPlainNumber(const char* begin, const char* end, double& value)
{
    // For a number out of range from_chars leaves value alone but still sets ptr behind the whole
    // number, which gives BeyondRange its end.
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range)
        value = BeyondRange(begin, result.ptr);
    else if (result.ec != std::errc())
        return 0;
    return static_cast<size_t>(result.ptr - begin);
}

} // namespace

// The length counts from the start of text, a leading '+' included: "+2,5x" gives 2.5 and 4. When
// the answer is 0, value is untouched.
size_t ReadNumber(const std::string& text, double& value)
{
    const char* start = text.c_str();
    const char* end = start + text.size();
    // A '+' is a sign from_chars does not take; one sign only.
    const char* begin = start;
    if (begin != end && *begin == '+')
    {
        ++begin;
        // Without this, "+-5" would pass as -5, since from_chars takes the minus itself.
        if (begin == end || *begin == '+' || *begin == '-')
            return 0;
    }
    double read = 0.0;
    const size_t length = ReadPlainNumber(begin, end, read);
    if (length == 0)
        return 0;
    const char* stop = begin + length;
    if (stop != end && *stop == ',')
    {
        // Only a plain whole number goes on after a comma.
        const char* whole = *begin == '-' ? begin + 1 : begin;
        const char* fraction = stop + 1;
        const char* fractionEnd = fraction;
        while (fractionEnd != end && IsDigit(*fractionEnd))
            ++fractionEnd;
        const std::ptrdiff_t wholeDigits = stop - whole;
        const std::ptrdiff_t fractionDigits = fractionEnd - fraction;
        // Keeps the comma out of numbers that already have a point, an exponent or letters:
        // "1.5,2" reads as 1.5 and ends before the comma.
        const bool plainWhole = wholeDigits > 0 && std::all_of(whole, stop, IsDigit);
        // Three digits after one to three others could be a thousands group, so "1,000" reads as
        // 1. "0,125" and "1234,567" cannot be groups and read as decimals.
        const bool mayGroup = fractionDigits == 3 && wholeDigits <= 3 && *whole != '0';
        // A further mark after the digits, as in "1,23,456", means the first comma is no decimal
        // mark either.
        const bool groupGoesOn = fractionEnd != end && (*fractionEnd == ',' || *fractionEnd == '.');
        if (plainWhole && fractionDigits > 0 && !mayGroup && !groupGoesOn)
        {
            // Reading the number again with a point lets from_chars round it as a whole, which
            // adding a separate fraction would not ensure.
            const std::string dotted = std::string(begin, stop) + "." + std::string(fraction, fractionEnd);
            double decimal = 0.0;
            if (ReadPlainNumber(dotted.c_str(), dotted.c_str() + dotted.size(), decimal) == dotted.size())
            {
                value = decimal;
                return static_cast<size_t>(fractionEnd - start);
            }
        }
    }
    value = read;
    return static_cast<size_t>(stop - start);
}

bool ParseNumber(const std::string& text, double& value)
{
    double read = 0.0;
    // The test for empty text is needed because ReadNumber answers 0 there, which equals the size.
    // "1,000" fails as only one of its five bytes is taken.
    if (text.empty() || ReadNumber(text, read) != text.size())
        return false;
    value = read;
    return true;
}

// Unlike ReadNumber, a value out of range is refused, not replaced: 9223372036854775808, one above
// the largest long long, gives false.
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

// from_chars takes no minus for an unsigned type, so "-1" is refused instead of wrapping to a huge
// number.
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
    // Written as a negated range so that "nan", which ParseNumber accepts, fails as well: its
    // comparisons are all false.
    if (!ParseNumber(text, read) || !(read >= MinSampleRate && read <= MaxSampleRate))
        return false;
    rate = read;
    return true;
}

std::string FormatNumber(double value)
{
    char text[64];
    // Six significant digits with sign and exponent stay far below 64 characters, so the result
    // needs no error check. 1234567 becomes "1.23457e+06".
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
    // A negative digits would turn into a huge size_t, so it counts as 0. The width only pads and
    // never cuts: 0x1A with 8 digits gives "0x0000001A".
    const size_t width = digits > 0 ? static_cast<size_t>(digits) : 0;
    return "0x" + std::string(hex.size() < width ? width - hex.size() : 0, '0') + hex;
}

std::string FormatFourCharCode(uint32_t code)
{
    char characters[5];
    AAX_FourCharText(code, characters);
    return "'" + std::string(characters) + "' (" + FormatHex(code) + ")";
}

// Zero and negative counts take the plural too, as in "0 frames".
std::string CountOf(long long count, const char* noun, const char* plural)
{
    if (count == 1)
        return "1 " + std::string(noun);
    return std::to_string(count) + " " + (plural != nullptr ? std::string(plural) : std::string(noun) + "s");
}

namespace {

// The most of a given text a message repeats.
const size_t GivenShown = 64;

} // namespace

std::string Quote(const char* text)
{
    if (text == nullptr)
        return "(null)";
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t size = std::strlen(text);
    std::string quoted = "\"";
    // No step in the loop header: a well-formed sequence advances by its length, an escaped byte
    // by one.
    for (size_t at = 0; at < size;)
    {
        const unsigned char byte = bytes[at];
        const size_t length = Zelvo::CoreUtilities::Utf8SequenceLength(bytes + at, size - at);
        // Quote marks and backslashes come first because they are well-formed characters that the
        // last branch would copy unescaped. A stray 0xE9 goes out as "\xE9", its upper half 14
        // giving E and its lower half 9.
        if (byte == '"' || byte == '\\')
            quoted.append(1, '\\').append(1, static_cast<char>(byte));
        else if (byte < 0x20 || byte == 0x7F || length == 0)
            quoted.append("\\x").append(1, digits[byte >> 4]).append(1, digits[byte & 0xF]);
        else
        {
            quoted.append(text + at, length);
            at += length;
            continue;
        }
        ++at;
    }
    return quoted + "\"";
}

std::string QuoteGiven(const std::string& text)
{
    if (text.size() <= GivenShown)
        return Quote(text.c_str());
    // Cut where no UTF-8 sequence is split.
    size_t cut = GivenShown;
    // text[cut] is the first byte left out. While it is a continuation byte (binary 10xxxxxx) the
    // cut lies inside a character, so it moves back: a two-byte character at 63 and 64 moves it to
    // 63, leaving that character out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return Quote(text.substr(0, cut).c_str()) + "... (" + CountOf(static_cast<long long>(text.size()), "byte") + ")";
}

bool IsUtf8(const std::string& text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // An empty text passes. A length of 0 returns at once, so each round moves forward.
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = Zelvo::CoreUtilities::Utf8SequenceLength(bytes + at, text.size() - at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string NameFile(const std::string& path)
{
    return path.empty() ? "\"\" (no file name)" : path;
}

} // namespace TesselHost
