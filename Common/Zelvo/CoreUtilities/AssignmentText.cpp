/*
 * Scans the text line by line, overwriting the result at each match so that the last assignment
 * wins.
 */
#include "Zelvo/CoreUtilities/AssignmentText.h"

namespace Zelvo {
namespace CoreUtilities {

bool FindLastAssignment(const std::string& text, const std::string& name, std::string& value)
{
    const std::string prefix = name + "=";
    bool found = false;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Moves on before the tests below can skip the line; after the last line it passes the
        // size and ends the loop.
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, prefix.size(), prefix) != 0)
            continue;
        value = line.substr(first + prefix.size());
        const size_t last = value.find_last_not_of(" \t\r");
        value.erase(last == std::string::npos ? 0 : last + 1);
        // Trailing blanks are already gone, so a closing quote is last; the size test keeps a lone
        // quote from matching itself.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        found = true;
    }
    return found;
}

} // namespace CoreUtilities
} // namespace Zelvo
