#pragma once

// Inside the stand-in only: the objects behind strings, numbers, dictionaries and URLs.

#include <CoreFoundation/CoreFoundation.h>

#include "CoreFoundation/Private/CFObject.h"

#include <string>
#include <utility>
#include <vector>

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
