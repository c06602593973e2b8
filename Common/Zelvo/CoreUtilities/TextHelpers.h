#pragma once

// Helpers on plain zero-terminated 8-bit texts: lengths and searches that
// accept null, the wildcard match of names, number parsing, the decimal text
// of integers used to number entry names, UTF-8 sequences, and the Base64 form
// in which byte blocks are stored in XML documents.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zelvo {
namespace Core {
class CCharString;
}

namespace CoreUtilities {

// strlen, 0 for null.
int SafeStrLen(const char* text);

// strcmp equality; two nulls are equal, a null and a text are not.
bool StringsEqual(const char* a, const char* b);

// Null, or a text without a character.
inline bool IsEmptyText(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

// A copy of text in a new array (array-new, freed by the caller with
// delete[]); null for null.
char* DuplicateText(const char* text);

// Key equality of hash maps keyed by zero-terminated texts (both valid).
struct CCharEquals
{
    bool operator()(const char* a, const char* b) const;
};

// The hash of the framework's text-keyed hash maps: h = 5h + b over the
// bytes taken as signed, in 64-bit unsigned arithmetic; 0 for no bytes.
std::uint64_t HashText(const char* bytes, std::size_t count);

// Hash and key equality of hash maps keyed by CCharString: HashText of the
// text, and equal texts.
struct CCharStringHash
{
    std::size_t operator()(const Core::CCharString& text) const;
};

struct CCharStringEquals
{
    bool operator()(const Core::CCharString& a, const Core::CCharString& b) const;
};

// First index at or after from holding c, looking up to and including the
// terminating zero (c = 0 finds the length); -1 when none, when from is
// negative or beyond the length, or for a null text.
int FindChar(const char* text, char c, int from);

// Last index at or before the start holding c, -1 when none. The start is
// from when from > 0 (lowered to the length), otherwise the length: a from
// of 0 searches from the end.
int ReverseFindChar(const char* text, char c, int from);

// Number of characters from index from up to the first one that occurs in
// chars (strcspn); -1 when from is not below the length or is negative.
int SpanExcluding(const char* text, const char* chars, int from);

// text is not null and contains "*".
bool HasWildcard(const char* text);

// Matches text against pattern, in which "*" stands for any run of
// characters. A character ends either string when it is 0 or terminator.
// Without caseSensitive only ASCII letters fold. A "*" in the text facing a
// "*" in the pattern is taken literally.
bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char terminator);

// strtod (in the classic locale) / strtol: the number of characters consumed,
// 0 for null (value untouched).
int ParseDouble(const char* text, double& value);
int ParseInteger(const char* text, int& value, int base);

// out = the decimal text of value, never grouped by the locale ("-5",
// "1000000").
void IntToString(const int& value, Core::CCharString& out, bool allowShrink);

// The length of the well-formed UTF-8 sequence that starts text (1 to 4 bytes, within the count
// of bytes left), or 0 when the bytes there are not UTF-8: a stray continuation byte, an overlong
// form, a surrogate, a code point above U+10FFFF or a sequence cut short.
std::size_t Utf8SequenceLength(const unsigned char* text, std::size_t left);

// Replaces each part of the text that is not well-formed UTF-8 by U+FFFD ("\xEF\xBF\xBD"), one
// for each maximal part, as Unicode recommends for decoders: a byte that begins no sequence, or a
// sequence cut short as far as it went well-formed ("\xE2\x82" before an ASCII byte is one
// replacement, "\xFF\xFE" two). Well-formed text, zero bytes included, stays as it is. True when
// anything was replaced.
bool ReplaceIllFormedUtf8(std::string& text);

// The text as it stands when it holds at most maxCharacters characters; otherwise its first
// maxCharacters - 1 characters followed by an ellipsis ("\xE2\x80\xA6", U+2026), cut between two
// UTF-8 sequences. A byte that does not begin a well-formed sequence counts as a character of its
// own. However long the text, no more than its first maxCharacters + 1 characters are looked at.
Core::CCharString ShortenedText(const char* text, std::size_t maxCharacters);

// Standard Base64 (A-Z, a-z, 0-9, "+", "/", padded with "="), no line
// breaks. The result is a new[] array the caller frees with delete[].
char* Base64Encode(const void* bytes, std::uint64_t count);

// Null, with size untouched, for a null text, a length that is not a
// multiple of 4, or a character outside the alphabet and "=". An empty text
// gives a zero-length array and size 0. The result is a new[] array the
// caller frees with delete[].
unsigned char* Base64Decode(const char* text, int& size);

} // namespace CoreUtilities
} // namespace Zelvo
