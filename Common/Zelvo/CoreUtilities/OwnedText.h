#pragma once

// A text kept as an owned heap copy that tells "no text" (null) apart from the empty text.
// Set copies the new text before it frees the old one, so a text read from the holder itself,
// or from the object that embeds it, can be set again safely.

#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace CoreUtilities {

class COwnedText
{
public:
    explicit COwnedText(const char* text = nullptr) : text(DuplicateText(text)) {}
    COwnedText(const COwnedText& other) : text(DuplicateText(other.text)) {}
    COwnedText& operator=(const COwnedText& other)
    {
        Set(other.text);
        return *this;
    }
    ~COwnedText() { delete[] text; }

    void Set(const char* newText)
    {
        char* copy = DuplicateText(newText);
        delete[] text;
        text = copy;
    }

    // Null when no text was given.
    const char* Get() const { return text; }

private:
    char* text;
};

} // namespace CoreUtilities
} // namespace Zelvo
