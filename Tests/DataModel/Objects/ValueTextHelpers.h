#pragma once

// The display text a formatter gives for a value, as a string that frees the formatter's array.

#include "Zelvo/DataModel/Objects/ParamValueToText.h"

#include <memory>
#include <string>

inline std::string TextOf(const Zelvo::DataModel::Objects::IParamValueToText& formatter, float value)
{
    // Not null beforehand, so that a formatter leaving the pointer untouched shows.
    char* text = reinterpret_cast<char*>(&text);
    formatter.ValueToText(text, value);
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? std::string(text) : std::string("(null)");
}
