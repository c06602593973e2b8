#pragma once

// The text that display delegates fill and the host reads: a fixed buffer of AAX_kMaxTextLength
// bytes, so that a text crosses between the host and a bundle without either allocating for the
// other. A longer text is cut, never in the middle of a UTF-8 sequence.

#include "AAX/AAX.h"

#include <cstring>

class AAX_CString
{
public:
    AAX_CString() { text[0] = '\0'; }
    explicit AAX_CString(const char* initial) { Set(initial); }

    // Null gives the empty text.
    void Set(const char* value)
    {
        size_t count = value != nullptr ? strnlen(value, AAX_kMaxTextLength + 1) : 0;
        if (count > AAX_kMaxTextLength)
        {
            count = AAX_kMaxTextLength;
            // Drop the lead and continuation bytes of a sequence the cut would split.
            while (count > 0 && (static_cast<unsigned char>(value[count]) & 0xC0) == 0x80)
                --count;
        }
        if (count > 0)
            std::memcpy(text, value, count);
        text[count] = '\0';
        length = static_cast<int32_t>(count);
    }

    void Clear() { Set(nullptr); }
    const char* Get() const { return text; }
    int32_t Length() const { return length; }

private:
    char text[AAX_kMaxTextLength + 1];
    int32_t length = 0;
};
