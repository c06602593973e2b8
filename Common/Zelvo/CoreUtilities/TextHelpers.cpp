/*
 * Measures, compares, hashes, searches, parses and re-encodes 8-bit text in free functions that
 * share no changing state; the one shared object is the Base64 decoding table, built on first use
 * and then only read. Positions are byte indexes, and -1 stands for no result. The UTF-8 functions
 * all rest on one routine that measures the sequence at a position: repairing a text and
 * shortening it both step from sequence to sequence by its answer. Base64 decoding runs over the
 * text twice, first to validate and size it, then to write, so both passes must read padding
 * alike.
 */
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/ClassicLocale.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Zelvo {
namespace CoreUtilities {

int SafeStrLen(const char* text)
{
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

bool StringsEqual(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// Has no null check, unlike StringsEqual, so a null key must not reach a map that uses it.
bool CCharEquals::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) == 0;
}

// The cast through signed char gives the same hash whether or not plain char is signed on the
// platform: "ab" gives 5 * 97 + 98 = 583, and a byte 0xFF adds -1, not 255. Overflow simply wraps
// in the unsigned arithmetic.
std::uint64_t HashText(const char* bytes, std::size_t count)
{
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < count; ++i)
        h = 5 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(bytes[i])));
    return h;
}

std::size_t CCharStringHash::operator()(const Core::CCharString& text) const
{
    return static_cast<std::size_t>(HashText(text.GetString(), static_cast<std::size_t>(text.GetLength())));
}

bool CCharStringEquals::operator()(const Core::CCharString& a, const Core::CCharString& b) const
{
    return a == b;
}

int FindChar(const char* text, char c, int from)
{
    const int length = SafeStrLen(text);
    // A null text has length 0, so from = 0 would pass the range check; null needs its own test
    // before text[i] is read.
    if (text == nullptr || from < 0 || from > length)
        return -1;
    for (int i = from; i <= length; ++i)
        if (text[i] == c)
            return i;
    return -1;
}

int ReverseFindChar(const char* text, char c, int from)
{
    if (text == nullptr)
        return -1;
    const int length = SafeStrLen(text);
    // In "a/b/c", looking for '/' from 2 starts at 2 and finds index 1, while from 0 starts at the
    // terminator, index 5, and finds 3.
    const int start = from > 0 && from < length ? from : length;
    for (int i = start; i >= 0; --i)
        if (text[i] == c)
            return i;
    return -1;
}

int SpanExcluding(const char* text, const char* chars, int from)
{
    // Also turns away null and empty texts, whose length of 0 no from can be below, so text + from
    // is never formed on null.
    if (from < 0 || from >= SafeStrLen(text))
        return -1;
    return static_cast<int>(std::strcspn(text + from, chars != nullptr ? chars : ""));
}

bool HasWildcard(const char* text)
{
    return text != nullptr && std::strchr(text, '*') != nullptr;
}

namespace {

char FoldAsciiCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Greedy matching with one point to return to: star and mark remember only the latest "*", since
// an earlier one never needs to be reconsidered once the part after it has matched. Memory use is
// constant, at the price of rereading parts of the text.
bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char terminator)
{
    const auto ends = [terminator](char c) { return c == 0 || c == terminator; };
    const auto same = [caseSensitive](char a, char b) { return caseSensitive ? a == b : FoldAsciiCase(a) == FoldAsciiCase(b); };

    int t = 0;
    int p = 0;
    int star = -1; // pattern position just after the last "*" passed
    int mark = -1; // text position at which that "*" began to match
    for (;;)
    {
        if (!ends(text[t]))
        {
            if (!ends(pattern[p]) && same(text[t], pattern[p]))
            {
                ++t;
                ++p;
            }
            else if (pattern[p] == '*')
            {
                ++p;
                // A "*" that closes the pattern takes whatever text is left, so the rest need not
                // be read.
                if (ends(pattern[p]))
                    return true;
                star = p;
                mark = t;
            }
            else if (star < 0)
                return false;
            else if (p == star)
                ++t;
            else
            {
                // The mismatching character may itself begin the part after the star. With "aab"
                // against "*ab", the second 'a' fails against 'b' but matches the 'a' after the
                // star, so matching goes on with 'b'.
                p = same(text[t], pattern[star]) ? star + 1 : star;
                ++t;
            }
            continue;
        }

        // The text has ended: only stars may be left in the pattern, unless
        // the last star can swallow one more character and try again.
        while (pattern[p] == '*')
            ++p;
        if (ends(pattern[p]))
            return true;
        // Skipping ahead on a mismatch can miss an overlapping match, so the starts are tried
        // again one by one from mark. "aaab" against "*aab" fails on the first pass and again from
        // 0, then matches from 1. The search ends because mark moves forward on each retry until
        // it reaches the text's end.
        if (mark < 0 || ends(text[mark]))
            return false;
        t = mark;
        p = star;
        ++mark;
    }
}

int ParseDouble(const char* text, double& value)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    // Has to be in force before strtod, which takes its decimal mark from the locale: where that
    // is a comma, "1.5" would be read as 1 with one character consumed.
    const CClassicLocaleScope classicLocale;
    value = std::strtod(text, &end);
    return static_cast<int>(end - text);
}

int ParseInteger(const char* text, int& value, int base)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    // Text without a number still sets value to 0 while the result is 0, so callers must test the
    // count. The count includes leading blanks and, with base 16, a "0x" prefix.
    value = static_cast<int>(std::strtol(text, &end, base));
    return static_cast<int>(end - text);
}

void IntToString(const int& value, Core::CCharString& out, bool allowShrink)
{
    // printf never groups digits without the "'" flag, whatever the locale says.
    char digits[16];
    // The longest result, "-2147483648", takes 12 bytes with its terminator.
    std::snprintf(digits, sizeof(digits), "%d", value);
    out.Assign(digits, allowShrink);
}

namespace {

// How far the UTF-8 sequence that starts text goes: the bytes that are well-formed so far, and
// the length its first byte calls for (0 for a byte that begins no sequence: a continuation byte,
// 0xC0, 0xC1 or 0xF5 and above).
struct SUtf8Reach
{
    std::size_t wellFormed;
    std::size_t needed;
};

// Reads text[0] unconditionally, so left must be at least 1. The sequence is complete when both
// members are equal and not 0.
SUtf8Reach MeasureUtf8Sequence(const unsigned char* text, std::size_t left)
{
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return {1, 1};
    // The range of the second byte depends on the lead: it rules out overlong forms, surrogates
    // and code points above U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        // 0xE0 0x9F 0xBF would spell U+07FF, which fits in two bytes, and 0xED 0xA0 0x80 would
        // spell U+D800, the first surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        // 0xF0 0x8F 0xBF 0xBF would spell U+FFFF, which fits in three bytes, and 0xF4 0x90 0x80
        // 0x80 would spell U+110000.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0)
        return {0, 0};
    if (left < 2 || text[1] < low || text[1] > high)
        return {1, length};
    std::size_t wellFormed = 2;
    // Only the second byte has a narrowed range; the later ones may be any continuation byte.
    while (wellFormed < length && wellFormed < left && (text[wellFormed] & 0xC0) == 0x80)
        ++wellFormed;
    return {wellFormed, length};
}

} // namespace

std::size_t Utf8SequenceLength(const unsigned char* text, std::size_t left)
{
    if (left == 0)
        return 0;
    const SUtf8Reach reach = MeasureUtf8Sequence(text, left);
    return reach.needed != 0 && reach.wellFormed == reach.needed ? reach.needed : 0;
}

bool ReplaceIllFormedUtf8(std::string& text)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::string repaired;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < size;)
    {
        const SUtf8Reach reach = MeasureUtf8Sequence(bytes + at, size - at);
        // The test for 0 is essential: a byte that begins no sequence measures 0 of 0, which would
        // otherwise pass as complete and leave at standing still forever.
        if (reach.needed != 0 && reach.wellFormed == reach.needed)
        {
            at += reach.needed;
            continue;
        }
        // Only a text that needs it is copied.
        if (repaired.empty())
            repaired.reserve(size + 16);
        // Everything before copied is already in repaired, and the bytes from copied to at are
        // well-formed and still to be taken over. For "a\xE2\x82" "b" this adds "a", then one
        // replacement for the two bytes, and copied moves to 3; "b" follows after the loop.
        repaired.append(text, copied, at - copied);
        repaired.append(kReplacement);
        at += reach.wellFormed != 0 ? reach.wellFormed : 1;
        copied = at;
    }
    // Each replacement moves copied past at least one byte, so 0 means that nothing was replaced.
    if (copied == 0)
        return false;
    repaired.append(text, copied, size - copied);
    text.swap(repaired);
    return true;
}

Core::CCharString ShortenedText(const char* text, std::size_t maxCharacters)
{
    static const char kEllipsis[] = "\xE2\x80\xA6";
    if (text == nullptr || maxCharacters == 0)
        return Core::CCharString("");
    // Where the last character that stays when the text is cut ends, and where the text's
    // character after the bound would begin; nothing beyond that is looked at.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t cut = 0;
    std::size_t end = 0;
    for (std::size_t count = 0; bytes[end] != 0; ++count)
    {
        // Reached only if another character follows the permitted ones. With a bound of 3, "abc"
        // ends the loop first and is returned whole, while "abcd" arrives here with cut at 2 and
        // gives "ab" and the ellipsis.
        if (count == maxCharacters)
        {
            Core::CCharString shortened;
            shortened.Append(text, static_cast<int>(cut), false);
            shortened.Append(kEllipsis);
            return shortened;
        }
        if (count + 1 == maxCharacters)
            cut = end;
        // A byte that does not begin a well-formed sequence counts as one character; no sequence
        // reaches past the terminator, which is not a continuation byte.
        const std::size_t length = Utf8SequenceLength(bytes + end, 4);
        end += length != 0 ? length : 1;
    }
    return Core::CCharString(text);
}

namespace {

const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet; "=" counts as 0 (its place decides the
// output size); Invalid marks every byte outside the alphabet.
const unsigned char Invalid = 0xFF;

struct CBase64Table
{
    unsigned char values[256];

    CBase64Table()
    {
        std::memset(values, Invalid, sizeof(values));
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(Base64Alphabet[i])] = static_cast<unsigned char>(i);
        values[static_cast<unsigned char>('=')] = 0;
    }
};

const CBase64Table& DecodingTable()
{
    static const CBase64Table table;
    return table;
}

} // namespace

char* Base64Encode(const void* bytes, std::uint64_t count)
{
    // Rounds up without adding to count first, which could overflow: 4 bytes make 1 + 1 = 2
    // groups, 8 characters and the terminator. A count of 0 gives an empty text and reads nothing
    // from bytes.
    const std::uint64_t groups = count / 3 + (count % 3 != 0 ? 1 : 0);
    char* text = new char[groups * 4 + 1];
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    char* out = text;
    std::uint64_t i = 0;
    for (; i + 3 <= count; i += 3)
    {
        // Three bytes become one 24-bit number, cut into four 6-bit indexes: "Man" is 19, 22, 5,
        // 46, hence "TWFu".
        const unsigned bits = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
        *out++ = Base64Alphabet[(bits >> 18) & 63];
        *out++ = Base64Alphabet[(bits >> 12) & 63];
        *out++ = Base64Alphabet[(bits >> 6) & 63];
        *out++ = Base64Alphabet[bits & 63];
    }
    const std::uint64_t rest = count - i;
    if (rest != 0)
    {
        // Absent bytes count as zero bits: "M" gives 19 and 16, then two pads, "TQ==".
        const unsigned bits = (unsigned(in[i]) << 16) | (rest == 2 ? unsigned(in[i + 1]) << 8 : 0u);
        *out++ = Base64Alphabet[(bits >> 18) & 63];
        *out++ = Base64Alphabet[(bits >> 12) & 63];
        *out++ = rest == 2 ? Base64Alphabet[(bits >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = 0;
    return text;
}

unsigned char* Base64Decode(const char* text, int& size)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text);
    // The bound on groups keeps decodedSize, at 3 bytes a group, within int.
    if (length % 4 != 0 || length / 4 > static_cast<std::size_t>(INT_MAX / 3))
        return nullptr;

    const unsigned char* values = DecodingTable().values;
    int decodedSize = 0;
    for (std::size_t g = 0; g < length; g += 4)
    {
        // The whole text is checked before anything is allocated, so a refusal has nothing to
        // free.
        for (std::size_t k = 0; k < 4; ++k)
            if (values[static_cast<unsigned char>(text[g + k])] == Invalid)
                return nullptr;
        decodedSize += 3;
        // "=" in the third place shortens the group only if the fourth is "=" too; otherwise it
        // decodes as zero bits. "TQ==" counts 3 - 2 = 1 byte.
        if (text[g + 3] == '=')
            decodedSize -= text[g + 2] == '=' ? 2 : 1;
    }

    unsigned char* bytes = new unsigned char[decodedSize];
    unsigned char* out = bytes;
    for (std::size_t g = 0; g < length; g += 4)
    {
        const unsigned a = values[static_cast<unsigned char>(text[g])];
        const unsigned b = values[static_cast<unsigned char>(text[g + 1])];
        const unsigned c = values[static_cast<unsigned char>(text[g + 2])];
        const unsigned d = values[static_cast<unsigned char>(text[g + 3])];
        *out++ = static_cast<unsigned char>((a << 2) | ((b >> 4) & 3));
        // These two tests must agree with the size count above for every group, not just the last,
        // or the writes would run past the array.
        if (text[g + 3] == '=' && text[g + 2] == '=')
            continue;
        *out++ = static_cast<unsigned char>((b << 4) | ((c >> 2) & 15));
        if (text[g + 3] == '=')
            continue;
        *out++ = static_cast<unsigned char>((c << 6) | (d & 63));
    }
    size = decodedSize;
    return bytes;
}

} // namespace CoreUtilities
} // namespace Zelvo
