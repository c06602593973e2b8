#include "Zelvo/Serialization/XmlNestingGuard.h"

#include <cstring>

namespace Zelvo {
namespace Serialization {

namespace {

class CNestingScanner
{
public:
    CNestingScanner(const char* text, size_t length)
        : position(text)
        , end(text + length)
    {
    }

    bool IsWithin(int maxDepth)
    {
        int depth = 0;
        while (SkipTo('<'))
        {
            if (StartsWith("<!--"))
            {
                if (!SkipPast("-->"))
                    break;
            }
            else if (StartsWith("<![CDATA["))
            {
                if (!SkipPast("]]>"))
                    break;
            }
            else if (StartsWith("</"))
            {
                if (depth > 0)
                    --depth;
                if (!SkipPast(">"))
                    break;
            }
            else if (StartsWith("<!") || StartsWith("<?"))
            {
                // Declarations and unknown nodes end at their first ">" at the
                // latest; reading on from there can only count more.
                if (!SkipPast(">"))
                    break;
            }
            else
            {
                bool opened = false;
                if (!ReadStartTag(opened))
                    break;
                if (opened && ++depth > maxDepth)
                    return false;
            }
        }
        return true;
    }

private:
    bool StartsWith(const char* prefix) const
    {
        const size_t n = std::strlen(prefix);
        return static_cast<size_t>(end - position) >= n && std::memcmp(position, prefix, n) == 0;
    }

    bool SkipTo(char c)
    {
        const void* found = std::memchr(position, c, end - position);
        position = found != nullptr ? static_cast<const char*>(found) : end;
        return found != nullptr;
    }

    bool SkipPast(const char* marker)
    {
        const size_t n = std::strlen(marker);
        for (; static_cast<size_t>(end - position) >= n; ++position)
        {
            if (std::memcmp(position, marker, n) == 0)
            {
                position += n;
                return true;
            }
        }
        position = end;
        return false;
    }

    // A start tag from its "<": opened tells whether it opens an element
    // ("<a ...>") rather than closing itself ("<a .../>"). A quote counts only
    // right after "=", where TinyXML reads a quoted attribute value, which may
    // hold ">" and "/>".
    bool ReadStartTag(bool& opened)
    {
        bool afterEquals = false;
        for (++position; position < end; ++position)
        {
            const char c = *position;
            if (c == '>')
            {
                ++position;
                opened = true;
                return true;
            }
            if (c == '/' && position + 1 < end && position[1] == '>')
            {
                position += 2;
                opened = false;
                return true;
            }
            if (afterEquals && (c == '"' || c == '\''))
            {
                const void* close = std::memchr(position + 1, c, end - position - 1);
                if (close == nullptr)
                    return false;
                position = static_cast<const char*>(close);
                afterEquals = false;
            }
            else if (c == '=')
                afterEquals = true;
            else if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r'))
                afterEquals = false;
        }
        return false;
    }

    const char* position;
    const char* end;
};

} // namespace

bool IsXmlNestingWithin(const char* text, size_t length, int maxDepth)
{
    if (text == nullptr)
        return true;
    return CNestingScanner(text, length).IsWithin(maxDepth);
}

} // namespace Serialization
} // namespace Zelvo
