#pragma once

// Inside the stand-in only: the objects behind strings, numbers, dictionaries and URLs.

#include <CoreFoundation/CoreFoundation.h>

#include "CoreFoundation/Private/CFObject.h"

#include <string>
#include <utility>
#include <vector>

namespace ZelvoPlatform {

// Decodes the UTF-8 sequence at text[i] into value; returns its length in bytes, or 0 when it is
// not valid (overlong forms, surrogates and values above U+10FFFF included).
int DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t i, std::uint32_t& value);

} // namespace ZelvoPlatform

struct CFString : public ZelvoPlatform::CCFObject
{
    explicit CFString(std::string text, bool constant = false)
        : CCFObject(constant), text(std::move(text))
    {
    }
    bool IsEqual(const CCFObject& other) const override;

    const std::string text; // UTF-8
};

struct CFNumber : public ZelvoPlatform::CCFObject
{
    CFNumber(double value, bool isBoolean, bool constant = false)
        : CCFObject(constant), value(value), isBoolean(isBoolean)
    {
    }
    bool IsEqual(const CCFObject& other) const override;

    const double value;
    const bool isBoolean;
};

struct CFDictionary : public ZelvoPlatform::CCFObject
{
    ~CFDictionary() override;

    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries; // retained
};

struct CFURL : public ZelvoPlatform::CCFObject
{
    explicit CFURL(std::string path) : path(std::move(path)) {}

    const std::string path;
};

struct CFAttributedString : public ZelvoPlatform::CCFObject
{
    ~CFAttributedString() override;

    CFStringRef string = nullptr;         // retained
    CFDictionaryRef attributes = nullptr; // retained, may be null
};
