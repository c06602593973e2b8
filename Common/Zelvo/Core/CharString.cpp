/*
 * Keeps a zero-terminated text in the buffer of an inherited dynamic vector, whose element count
 * includes the terminating zero: "abc" has count 4. A count of 0 or 1 means no text, and reads
 * then go to a shared empty constant instead of the buffer. Changes first resize, then write the
 * characters and the zero, because the resize helpers write no zero themselves. A resize may
 * invalidate the old buffer, so source texts that may lie inside it are copied first, or the
 * result is built in a new buffer.
 */
#include "Zelvo/Core/CharString.h"

#include "Zelvo/CoreUtilities/ClassicLocale.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace Zelvo {
namespace Core {

namespace {

// What every string without text reads as; never written.
const char kNoText[] = "";

int TextLength(const char* text)
{
    return static_cast<int>(std::strlen(text));
}

} // namespace

CCharString::CCharString(const char* text)
{
    Assign(text);
}

CCharString::CCharString(const CCharString& other) : TDynamicVector()
{
    Assign(other.GetString());
}

CCharString::CCharString(char* text, bool adopt)
{
    if (adopt)
        Attach(text);
    else
        Assign(text);
}

CCharString& CCharString::operator=(const CCharString& other)
{
    Assign(other);
    return *this;
}

CCharString& CCharString::operator=(const char* text)
{
    Assign(text);
    return *this;
}

// Takes ownership of text, which must come from new[] and must not be this string's current
// buffer, since that is freed before the new length is read. The capacity is set to length plus
// one, even if the allocation was larger. Null leaves the string empty.
void CCharString::Attach(char* text)
{
    delete[] m_pData;
    Adopt(text, text != nullptr ? TextLength(text) + 1 : 0);
}

// The caller must delete[] the result, which is null when the string holds no buffer. The fields
// are cleared so that this string no longer refers to the memory it gave away.
char* CCharString::Detach()
{
    char* buffer = m_pData;
    m_pData = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
    return buffer;
}

// Unlike Detach, this leaves the string as it is and returns a buffer even without text: one byte
// holding the zero. The caller must delete[] it.
char* CCharString::Duplicate() const
{
    const int size = GetLength() + 1;
    char* copy = new char[size];
    std::memcpy(copy, GetString(), static_cast<std::size_t>(size));
    return copy;
}

const char* CCharString::GetString() const
{
    // With count 1 the buffer may hold no zero yet, for example after Reserve on an empty string,
    // so it is read only from count 2 on.
    return m_nCount >= 2 ? m_pData : kNoText;
}

int CCharString::GetLength() const
{
    return m_nCount > 0 ? m_nCount - 1 : 0;
}

const char* CCharString::GetAt(int index) const
{
    // The length itself is a valid index and gives the terminating zero.
    if (index < 0 || index > GetLength())
        return nullptr;
    return GetString() + index;
}

bool CCharString::ScanDouble(double& value) const
{
    return CoreUtilities::ParseDouble(GetString(), value) > 0;
}

bool CCharString::operator==(const CCharString& other) const
{
    return std::strcmp(GetString(), other.GetString()) == 0;
}

// A null text equals an empty string.
bool CCharString::operator==(const char* text) const
{
    return std::strcmp(GetString(), text != nullptr ? text : kNoText) == 0;
}

bool CCharString::operator!=(const CCharString& other) const
{
    return !(*this == other);
}

bool CCharString::operator!=(const char* text) const
{
    return !(*this == text);
}

bool CCharString::operator<(const CCharString& other) const
{
    return std::strcmp(GetString(), other.GetString()) < 0;
}

int CCharString::Find(const char* pattern, int from) const
{
    if (from >= GetLength())
        return -1;
    const char* text = GetString();
    const char* found = std::strstr(text + from, pattern);
    return found != nullptr ? static_cast<int>(found - text) : -1;
}

int CCharString::Find(char c, int from) const
{
    const int length = GetLength();
    const char* text = GetString();
    // The terminating zero is searched too, so looking for character 0 finds the length.
    for (int i = from; i <= length; ++i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int CCharString::ReverseFind(char c, int from) const
{
    const int length = GetLength();
    const char* text = GetString();
    // The search includes position from; a value outside the text, negative ones included, starts
    // at the terminating zero. In "a/b/c", '/' from 2 is found at 1, from -1 at 3.
    for (int i = (from >= 0 && from <= length) ? from : length; i >= 0; --i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int CCharString::CountOccurrences(const char* pattern) const
{
    if (pattern == nullptr || *pattern == 0)
        return 0;
    const int patternLength = TextLength(pattern);
    int occurrences = 0;
    // Matches don't overlap: "aa" occurs once in "aaa". Replace steps the same way and sizes its
    // buffer by this count.
    for (const char* found = std::strstr(GetString(), pattern); found != nullptr;
         found = std::strstr(found + patternLength, pattern))
        ++occurrences;
    return occurrences;
}

void CCharString::Assign(const char* text)
{
    Assign(text, true);
}

void CCharString::Assign(const CCharString& other)
{
    Assign(other.GetString(), true);
}

void CCharString::Assign(const char* text, bool allowShrink)
{
    if (text == nullptr)
    {
        ResizeDiscarding(0, true);
        return;
    }
    // Resizing could destroy the text before it is read. The copy has its own buffer, so the
    // nested call doesn't come back here.
    if (IsInBuffer(text))
    {
        const CCharString copy(text);
        Assign(copy.GetString(), allowShrink);
        return;
    }
    const int size = TextLength(text) + 1;
    ResizeDiscarding(size, allowShrink);
    std::memcpy(m_pData, text, static_cast<std::size_t>(size));
}

void CCharString::Assign(const CCharString& other, bool allowShrink)
{
    Assign(other.GetString(), allowShrink);
}

void CCharString::AssignLeft(const CCharString& source, int n, bool allowShrink)
{
    // The resize would discard the very characters to be copied.
    if (&source == this)
    {
        const CCharString copy(source);
        AssignLeft(copy, n, allowShrink);
        return;
    }
    // A count beyond the source would read its terminating zero and what follows.
    if (n > source.GetLength())
        n = source.GetLength();
    if (n <= 0)
    {
        ResizeDiscarding(0, true);
        return;
    }
    AssignCharacters(source.GetString(), n, allowShrink);
}

void CCharString::AssignSubString(const CCharString& source, int from, int to, bool allowShrink)
{
    if (&source == this)
    {
        const CCharString copy(source);
        AssignSubString(copy, from, to, allowShrink);
        return;
    }
    const int length = source.GetLength();
    if (from >= length)
    {
        ResizeDiscarding(0, true);
        return;
    }
    // The terminating zero is not a character of the text.
    if (to > length - 1)
        to = length - 1;
    // Both ends are inclusive: 1 to 3 of "abcdef" gives n = 3, "bcd". An end before the start
    // leaves the string empty.
    const int n = to - from + 1;
    if (n <= 0)
    {
        ResizeKeeping(0, allowShrink);
        return;
    }
    AssignCharacters(source.GetString() + from, n, allowShrink);
}

void CCharString::GetSubString(int from, int to, CCharString& out) const
{
    out.AssignSubString(*this, from, to, true);
}

void CCharString::Append(const char* text, bool allowShrink)
{
    if (text == nullptr || *text == 0)
        return;
    Append(text, TextLength(text), allowShrink);
}

void CCharString::Append(const char* bytes, int n, bool allowShrink)
{
    // Growing may move the buffer away from under bytes, as when a string is appended to itself.
    if (IsInBuffer(bytes))
    {
        CCharString copy;
        copy.Append(bytes, n, true);
        Append(copy.GetString(), n, allowShrink);
        return;
    }
    const int length = GetLength();
    ResizeKeeping(length + n + 1, allowShrink);
    std::memcpy(m_pData + length, bytes, static_cast<std::size_t>(n));
    m_pData[length + n] = 0;
}

void CCharString::Append(const CCharString& other, bool allowShrink)
{
    Append(other.GetString(), other.GetLength(), allowShrink);
}

void CCharString::Insert(const char* text, int at)
{
    const int length = GetLength();
    if (text == nullptr || at < 0 || at > length)
        return;
    if (IsInBuffer(text))
    {
        const CCharString copy(text);
        Insert(copy.GetString(), at);
        return;
    }
    const int textLength = TextLength(text);
    ResizeKeeping(length + textLength + 1, false);
    // The tail moves before the text is written over its old place. Inserting "XY" at 1 into
    // "abcd" moves 3 bytes from 1 to 3, giving "aXYbcd" with the zero at 6.
    std::memmove(m_pData + at + textLength, m_pData + at, static_cast<std::size_t>(length - at));
    std::memcpy(m_pData + at, text, static_cast<std::size_t>(textLength));
    // Written rather than moved: the buffer of a string without text need not hold a zero.
    m_pData[length + textLength] = 0;
}

void CCharString::Empty(bool allowShrink)
{
    ResizeKeeping(0, allowShrink);
}

void CCharString::Reserve(int n, bool allowShrink)
{
    // Reserving less than the text would cut the buffer below it and lose its terminating zero.
    if (n < GetLength())
        n = GetLength();
    const int count = m_nCount;
    ResizeKeeping(n + 1, allowShrink);
    // Restores the count without shrinking, so the room stays: "abc" with n = 10 goes to count 11
    // and back to 4.
    ResizeKeeping(count > 1 ? count : 1, false);
}

void CCharString::Truncate(int at, bool allowShrink)
{
    if (at < 1)
        at = 0;
    if (at >= GetLength())
        return;
    m_pData[at] = 0;
    ResizeKeeping(at + 1, allowShrink);
}

void CCharString::ToLower()
{
    const int length = GetLength();
    // Bytes go through unsigned char because tolower is undefined for negative values other than
    // EOF.
    for (int i = 0; i < length; ++i)
        m_pData[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_pData[i])));
}

int CCharString::Replace(const char* pattern, const char* text)
{
    const int occurrences = CountOccurrences(pattern);
    if (occurrences == 0)
        return 0;
    const int patternLength = TextLength(pattern);
    const int textLength = TextLength(text);
    // Replacing "X" by "123" in "aXbX" gives 4 + 2 * (3 - 1) = 8 characters.
    const int newLength = GetLength() + occurrences * (textLength - patternLength);
    if (newLength == 0)
    {
        ResizeKeeping(0, true);
        return occurrences;
    }
    // Built in a fresh buffer: text may lie in the old one, which stays readable until the end.
    char* buffer = new char[newLength + 1];
    char* out = buffer;
    const char* rest = GetString();
    for (const char* found = std::strstr(rest, pattern); found != nullptr;
         found = std::strstr(rest, pattern))
    {
        std::memcpy(out, rest, static_cast<std::size_t>(found - rest));
        out += found - rest;
        std::memcpy(out, text, static_cast<std::size_t>(textLength));
        out += textLength;
        // Continues behind the match in the old text, so inserted text is never searched.
        rest = found + patternLength;
    }
    std::memcpy(out, rest, std::strlen(rest) + 1);
    delete[] m_pData;
    Adopt(buffer, newLength + 1);
    return occurrences;
}

void CCharString::Format(const char* format, ...)
{
    va_list args;
    va_list retry;
    va_start(args, format);
    // The first vsnprintf uses up args; a second pass needs its own copy.
    va_copy(retry, args);
    const CoreUtilities::CClassicLocaleScope classicLocale;
    const int length = std::vsnprintf(m_pData, static_cast<std::size_t>(m_nCapacity), format, args);
    if (length < 0)
    {
        Empty(false);
    }
    else
    {
        // The returned length excludes the zero, so equality is also too small: "hello" returns 5
        // and needs 6 bytes.
        if (length >= m_nCapacity)
        {
            // The text is replaced, so nothing needs keeping.
            ResizeDiscarding(length + 1, false);
            std::vsnprintf(m_pData, static_cast<std::size_t>(length) + 1, format, retry);
        }
        // vsnprintf wrote straight into the buffer, so the count must still be brought in line
        // with the text.
        ResizeKeeping(length + 1, false);
    }
    va_end(retry);
    va_end(args);
}

void CCharString::ResizeDiscarding(int count, bool allowShrink)
{
    CDiscardingVector::SetSize(count, allowShrink);
}

void CCharString::ResizeKeeping(int count, bool allowShrink)
{
    TDynamicVector::SetSize(count, allowShrink);
}

void CCharString::AssignCharacters(const char* text, int n, bool allowShrink)
{
    ResizeDiscarding(n + 1, allowShrink);
    std::memcpy(m_pData, text, static_cast<std::size_t>(n));
    m_pData[n] = 0;
}

// Doesn't free the previous buffer; callers must have done so.
void CCharString::Adopt(char* buffer, int count)
{
    m_pData = buffer;
    m_nCount = count;
    m_nCapacity = count;
}

bool CCharString::IsInBuffer(const char* text) const
{
    // std::less orders pointers into unrelated arrays consistently, which the built-in comparison
    // doesn't promise. The range covers the whole capacity, beyond the current text.
    const std::less<const char*> before;
    return m_pData != nullptr && !before(text, m_pData) && before(text, m_pData + m_nCapacity);
}

} // namespace Core
} // namespace Zelvo
