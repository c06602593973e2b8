/*
 * Implements the strings, numbers, dictionaries, URLs and attributed strings behind the C calls.
 * Text is checked once, when a string is created, by walking it with DecodeUtf8; the same walk
 * later gives its length in UTF-16 units. Containers retain what they are given and release it in
 * their destructors, while lookups hand out borrowed pointers. Arguments are checked before an
 * object is built, so a refused call returns null and leaves no reference behind.
 */
#include "CoreFoundation/Private/CFValues.h"

#include <algorithm>
#include <cstring>

namespace ZelvoPlatform {

// Decodes the sequence starting at byte i and returns its size in bytes, or 0 when it is
// malformed. The caller must keep i below length, since the lead byte is read unchecked, and must
// ignore value after a 0, because it may hold a partial result.
int DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t i, std::uint32_t& value)
{
    const unsigned char lead = text[i];
    int size;
    if (lead < 0x80)
    {
        value = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        size = 2;
        value = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        size = 3;
        value = lead & 0x0Fu;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        size = 4;
        value = lead & 0x07u;
    }
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + size > length)
        return 0;
    // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82 and ends as
    // 0x20AC.
    for (int k = 1; k < size; ++k)
    {
        const unsigned char next = text[i + k];
        if ((next & 0xC0u) != 0x80u)
            return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    // Indexed by sequence size: the lowest code point that needs that many bytes. E0 80 80 decodes
    // to 0, below 0x800, so it is refused as overlong. Surrogates and values past 0x10FFFF are
    // refused too.
    static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[size] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return size;
}

} // namespace ZelvoPlatform

namespace {

// The number of UTF-16 units of a UTF-8 text, or -1 when the text is not valid UTF-8.
long CountUtf16Units(const std::string& text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    long units = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        std::uint32_t value = 0;
        const int size = ZelvoPlatform::DecodeUtf8(bytes, text.size(), i, value);
        if (size == 0)
            return -1;
        i += static_cast<std::size_t>(size);
        // Code points from 0x10000 up take a surrogate pair in UTF-16, so a four-byte sequence
        // counts as 2 units.
        units += value >= 0x10000 ? 2 : 1;
    }
    return units;
}

CFNumber trueConstant(1.0, true, true);
CFNumber falseConstant(0.0, true, true);

} // namespace

const CFBooleanRef kCFBooleanTrue = &trueConstant;
const CFBooleanRef kCFBooleanFalse = &falseConstant;
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {1};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {1};

bool CFString::IsEqual(const CCFObject& other) const
{
    // An object of another type gives null here and so compares unequal instead of being misread.
    const CFString* string = dynamic_cast<const CFString*>(&other);
    return string != nullptr && string->text == text;
}

bool CFNumber::IsEqual(const CCFObject& other) const
{
    // The boolean flag takes part in the comparison, so a boxed 1 does not equal kCFBooleanTrue
    // although both hold 1.0.
    const CFNumber* number = dynamic_cast<const CFNumber*>(&other);
    return number != nullptr && number->isBoolean == isBoolean && number->value == value;
}

CFDictionary::~CFDictionary()
{
    for (auto& entry : entries)
    {
        CFRelease(entry.first);
        CFRelease(entry.second);
    }
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    if (text == nullptr || encoding != kCFStringEncodingUTF8)
        return nullptr;
    std::string copy(text);
    // The count serves only as a validity check here; an empty text gives 0 and is accepted.
    if (CountUtf16Units(copy) < 0)
        return nullptr;
    return new CFString(std::move(copy));
}

CFIndex CFStringGetLength(CFStringRef string)
{
    return string != nullptr ? CountUtf16Units(string->text) : 0;
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    // The pointer call comes first because it also rejects a null string, which the size test
    // would otherwise dereference. A text of 3 bytes needs a buffer of at least 4, for the
    // terminating zero.
    if (CFStringGetCStringPtr(string, encoding) == nullptr || buffer == nullptr ||
        bufferSize <= static_cast<CFIndex>(string->text.size()))
        return false;
    std::memcpy(buffer, string->text.c_str(), string->text.size() + 1);
    return true;
}

const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding)
{
    if (string == nullptr)
        return nullptr;
    // UTF-8 is how the text is kept; ASCII is the same bytes when no byte is above 0x7F.
    if (encoding == kCFStringEncodingUTF8 ||
        (encoding == kCFStringEncodingASCII &&
         std::all_of(string->text.begin(), string->text.end(), [](char c) { return (c & 0x80) == 0; })))
        return string->text.c_str();
    return nullptr;
}

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value)
{
    if (value == nullptr)
        return nullptr;
    if (type == kCFNumberSInt32Type)
    {
        // Copied bytewise, so the caller's pointer need not be aligned. The value is then kept as
        // a double, which holds every 32-bit integer exactly.
        std::int32_t integer;
        std::memcpy(&integer, value, sizeof integer);
        return new CFNumber(integer, false);
    }
    if (type == kCFNumberDoubleType)
    {
        double real;
        std::memcpy(&real, value, sizeof real);
        return new CFNumber(real, false);
    }
    return nullptr;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value)
{
    if (number == nullptr || value == nullptr)
        return false;
    if (type == kCFNumberDoubleType)
    {
        std::memcpy(value, &number->value, sizeof number->value);
        return true;
    }
    if (type != kCFNumberSInt32Type)
        return false;
    // The range is tested before the cast, because converting an out-of-range double to an integer
    // is undefined; NaN fails the test as well.
    const bool representable = number->value >= -2147483648.0 && number->value <= 2147483647.0;
    const std::int32_t integer = representable ? static_cast<std::int32_t>(number->value) : 0;
    // The output is written even when the result is false: 2.5 stores 2, and 3000000000.0 stores
    // 0.
    std::memcpy(value, &integer, sizeof integer);
    return representable && integer == number->value;
}

Boolean CFBooleanGetValue(CFBooleanRef boolean)
{
    return boolean != nullptr && boolean->value != 0.0;
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks*, const CFDictionaryValueCallBacks*)
{
    if (count < 0 || (count > 0 && (keys == nullptr || values == nullptr)))
        return nullptr;
    // All entries are checked before any is retained, so a refusal has nothing to undo.
    for (CFIndex i = 0; i < count; ++i)
        if (keys[i] == nullptr || values[i] == nullptr)
            return nullptr;
    CFDictionary* dictionary = new CFDictionary;
    dictionary->entries.reserve(static_cast<std::size_t>(count));
    // Duplicate keys are not merged: every pair is kept, and a lookup finds the earliest one.
    for (CFIndex i = 0; i < count; ++i)
        dictionary->entries.emplace_back(CFRetain(keys[i]), CFRetain(values[i]));
    return dictionary;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary)
{
    return dictionary != nullptr ? static_cast<CFIndex>(dictionary->entries.size()) : 0;
}

const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key)
{
    if (dictionary == nullptr || key == nullptr)
        return nullptr;
    for (const auto& entry : dictionary->entries)
        if (CFEqual(entry.first, key))
            return entry.second;
    return nullptr;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style, Boolean)
{
    if (path == nullptr || style != kCFURLPOSIXPathStyle)
        return nullptr;
    return new CFURL(path->text);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, unsigned char* buffer, CFIndex bufferSize)
{
    if (url == nullptr || buffer == nullptr || bufferSize <= static_cast<CFIndex>(url->path.size()))
        return false;
    // The size test above guarantees room for the extra byte, the terminating zero.
    std::memcpy(buffer, url->path.c_str(), url->path.size() + 1);
    return true;
}

CFAttributedString::~CFAttributedString()
{
    CFRelease(string);
    // May be null when the string was made without attributes; CFRelease accepts that.
    CFRelease(attributes);
}

CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef, CFStringRef string, CFDictionaryRef attributes)
{
    if (string == nullptr)
        return nullptr;
    CFAttributedString* attributed = new CFAttributedString;
    attributed->string = static_cast<CFStringRef>(CFRetain(string));
    attributed->attributes = static_cast<CFDictionaryRef>(CFRetain(attributes));
    return attributed;
}
