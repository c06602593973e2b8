#pragma once

// The framework's only string type: an 8-bit, zero-terminated text kept in a dynamic vector of char
// whose count includes the terminating zero. A string without text (count below 2) reads as one
// shared "" and, unless it keeps an earlier buffer, owns no memory.
//
// allowShrink follows the vectors' rule: true when a definite text is set, false when a text is
// built piece by piece and the capacity reached should stay.

#include "Zelvo/Core/DynamicVector.h"

namespace Zelvo {
namespace Core {

class CCharString : public TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>
{
public:
    CCharString() = default;
    // A copy of text; null gives a string without text or buffer.
    CCharString(const char* text);
    CCharString(const CCharString& other);
    // With adopt the string takes text, which must come from new[]; otherwise it copies it.
    CCharString(char* text, bool adopt);

    CCharString& operator=(const CCharString& other);
    CCharString& operator=(const char* text);

    // Takes ownership of a new[] text (null leaves no text and no buffer).
    void Attach(char* text);
    // Hands the buffer (null when there is none) to the caller, who delete[]s it.
    char* Detach();
    // A new[] copy of the text with its zero ("" for no text); the caller delete[]s it.
    char* Duplicate() const;

    const char* GetString() const;
    int GetLength() const;
    // Character i for 0 <= i <= length (length gives the terminating zero), else null.
    const char* GetAt(int index) const;
    // strtod of the text in the classic locale; value is stored even when nothing was read.
    bool ScanDouble(double& value) const;

    bool operator==(const CCharString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const CCharString& other) const;
    bool operator!=(const char* text) const;
    bool operator<(const CCharString& other) const;

    // Searches return -1 when nothing is found; from must not be negative.
    int Find(const char* pattern, int from = 0) const;
    // Looks at the terminating zero too, so c = 0 finds the length.
    int Find(char c, int from = 0) const;
    // Searches backward from from, or from the end when from is negative or beyond the length.
    int ReverseFind(char c, int from = -1) const;
    // Non-overlapping occurrences; 0 for a null or empty pattern.
    int CountOccurrences(const char* pattern) const;

    void Assign(const char* text);
    void Assign(const CCharString& other);
    void Assign(const char* text, bool allowShrink);
    void Assign(const CCharString& other, bool allowShrink);
    // The first n characters of source (at most its length).
    void AssignLeft(const CCharString& source, int n, bool allowShrink);
    // Characters from to to of source, both included; to is clipped to its last character.
    void AssignSubString(const CCharString& source, int from, int to, bool allowShrink);
    void GetSubString(int from, int to, CCharString& out) const;

    // A null or empty text appends nothing.
    void Append(const char* text, bool allowShrink = false);
    // Exactly n bytes, then a terminating zero.
    void Append(const char* bytes, int n, bool allowShrink);
    void Append(const CCharString& other, bool allowShrink = false);
    // Inserts before character at; nothing for a null text or at outside [0, length].
    void Insert(const char* text, int at);

    // No text; the buffer is released only with allowShrink.
    void Empty(bool allowShrink = true);
    // Room for at least n characters and the zero; the text is kept.
    void Reserve(int n, bool allowShrink = false);
    // Cuts the text at character at (below 1 counts as 0) when at is below the length.
    void Truncate(int at, bool allowShrink = false);
    void ToLower();
    // Replaces every non-overlapping occurrence of pattern; returns the number of replacements.
    int Replace(const char* pattern, const char* text);
    // printf-style formatting in the classic locale that replaces the text. The buffer grows when the result does not
    // fit, so callers that reserve enough first never reallocate here.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    typedef TNCDynamicVector<char, CExpGrowthStrategy> CDiscardingVector;

    void ResizeDiscarding(int count, bool allowShrink);
    void ResizeKeeping(int count, bool allowShrink);
    void AssignCharacters(const char* text, int n, bool allowShrink);
    void Adopt(char* buffer, int count);
    // Texts taken from this string's own buffer would be freed or overwritten by the resize that
    // makes room for them, so such callers go through a copy.
    bool IsInBuffer(const char* text) const;
};

} // namespace Core
} // namespace Zelvo
