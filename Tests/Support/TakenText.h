#pragma once

// The framework hands some texts over to its caller, allocated with new[]: Taken reads such a
// text and frees it, "<null>" for none (a value no test expects of a real text).

#include <memory>
#include <string>

namespace Support {

inline std::string Taken(char* text)
{
    const std::unique_ptr<char[]> owned(text);
    return owned != nullptr ? std::string(owned.get()) : std::string("<null>");
}

} // namespace Support
