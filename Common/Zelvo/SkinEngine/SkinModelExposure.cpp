/*
 * Records the names that consumers refer to and answers which faces of an object are wanted.
 * AddReference sorts a name into the exact set, the patterns or the flag that accepts everything;
 * the flag queries append each face's suffix to an id and end in IsReferencedId. A pattern is cut
 * up once, when it is noted, and later queries reuse its pieces and tables. An answer reflects
 * only what has been noted so far, so references have to be noted before the queries that depend
 * on them.
 */
#include "Zelvo/SkinEngine/SkinModelExposure.h"

#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Zelvo {
namespace SkinEngine {

CSkinModelExposure::CPattern::CPattern(const std::string& text)
{
    // A text with n stars gives n + 1 pieces, some possibly empty: "bands[*].gain" becomes
    // "bands[" and "].gain", and "a*" becomes "a" and "". There is thus at least one piece, which
    // Matches relies on when it takes the front and the back.
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t star = text.find('*', start);
        pieces.push_back(text.substr(start, star == std::string::npos ? std::string::npos : star - start));
        if (star == std::string::npos)
            break;
        start = star + 1;
    }
    // For each piece the length of its longest proper prefix that is also a suffix of its first
    // j + 1 characters (Knuth, Morris and Pratt).
    for (const std::string& piece : pieces)
    {
        // For "abab" the table is 0, 0, 1, 2: after a mismatch behind "abab" the search goes on
        // with "ab" already matched.
        std::vector<std::size_t> fallback(piece.size(), 0);
        for (std::size_t j = 1, k = 0; j < piece.size(); ++j)
        {
            while (k > 0 && piece[j] != piece[k])
                k = fallback[k - 1];
            if (piece[j] == piece[k])
                ++k;
            fallback[j] = k;
        }
        fallbacks.push_back(std::move(fallback));
    }
}

// k counts the characters of the piece matched so far; a mismatch lowers k through the table and
// never moves j back. The piece must not be empty, and end is exclusive, so a hit lies wholly
// before it.
std::size_t CSkinModelExposure::CPattern::Find(const std::string& name, std::size_t from, std::size_t end,
                                               std::size_t i) const
{
    const std::string& piece = pieces[i];
    const std::vector<std::size_t>& fallback = fallbacks[i];
    std::size_t k = 0;
    for (std::size_t j = from; j < end; ++j)
    {
        while (k > 0 && name[j] != piece[k])
            k = fallback[k - 1];
        // j is on the last matched character: a piece of 3 characters that ends at 7 starts at 7 +
        // 1 - 3 = 5.
        if (name[j] == piece[k] && ++k == piece.size())
            return j + 1 - piece.size();
    }
    return std::string::npos;
}

bool CSkinModelExposure::CPattern::Matches(const std::string& name) const
{
    // The first piece starts the name, the last ends it, the others follow in order between;
    // taking each at its first occurrence leaves the most room for the rest.
    const std::string& first = pieces.front();
    const std::string& last = pieces.back();
    // The length test keeps the first and last piece from sharing characters: "ab*ba" refuses
    // "aba", as 3 < 4. It also keeps the subtractions here and below from wrapping.
    if (name.size() < first.size() + last.size() || name.compare(0, first.size(), first) != 0 ||
        name.compare(name.size() - last.size(), last.size(), last) != 0)
        return false;
    std::size_t position = first.size();
    const std::size_t end = name.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i)
    {
        // Two stars in a row leave an empty piece, which fits anywhere and which Find cannot
        // search for.
        if (pieces[i].empty())
            continue;
        const std::size_t found = Find(name, position, end, i);
        if (found == std::string::npos)
            return false;
        // The next piece is searched behind this one, so pieces cannot overlap.
        position = found + pieces[i].size();
    }
    return true;
}

void CSkinModelExposure::AddReference(const char* name)
{
    if (name == nullptr)
        name = "";
    if (!CoreUtilities::HasWildcard(name))
    {
        names.insert(name);
        return;
    }
    // The lone star is kept as a flag and takes none of the bounded pattern places.
    if (std::strcmp(name, "*") == 0)
    {
        everything = true;
        return;
    }
    const bool tooLong = std::strlen(name) > static_cast<std::size_t>(SkinLimits::kMaxExposurePatternLength);
    // With the places used up, a pattern that is already noted is still accepted, since it needs
    // no new one.
    if (tooLong || (patterns.size() >= static_cast<std::size_t>(SkinLimits::kMaxExposurePatterns) &&
                    patterns.find(name) == patterns.end()))
    {
        RefusePattern(name);
        return;
    }
    patterns.emplace(name, CPattern(name));
}

void CSkinModelExposure::RefusePattern(const char* pattern)
{
    // Set before the early return, so a refusal takes effect even when nothing is logged. Without
    // a log refusalReported stays false, and a later refusal can still be reported once a log is
    // set.
    everything = true;
    if (refusalReported || messageLog == nullptr)
        return;
    refusalReported = true;
    Core::CCharString message("'");
    // Quotes at most the permitted pattern length, so an overlong pattern cannot blow up the
    // message.
    message.Append(pattern, std::min(static_cast<int>(std::strlen(pattern)), SkinLimits::kMaxExposurePatternLength),
                   false);
    message.Append("' : too many or too long id patterns; every object is published.");
    messageLog->AddMessage(Core::IMessageLog::eWarning, message.GetString(), 0);
}

bool CSkinModelExposure::IsReferenced(const char* name) const
{
    return IsReferencedId(name != nullptr ? name : "");
}

bool CSkinModelExposure::IsReferencedId(const std::string& id) const
{
    if (everything)
        return true;
    if (names.find(id) != names.end())
        return true;
    if (id.size() > static_cast<std::size_t>(SkinLimits::kMaxPatternMatchedIdLength))
        return false;
    // A "*" in an id faces the patterns as the framework's wildcard match takes it.
    const bool literalStar = id.find('*') != std::string::npos;
    // Matches expects a name without stars, hence the other matcher for an id that holds one. The
    // first pattern that fits ends the walk.
    for (const auto& pattern : patterns)
        if (literalStar ? CoreUtilities::WildcardMatch(id.c_str(), pattern.first.c_str(), true, 0)
                        : pattern.second.Matches(id))
            return true;
    return false;
}

bool CSkinModelExposure::IsReferenced(const std::string& id, const char* suffix) const
{
    return IsReferencedId(id + suffix);
}

// Each face is asked for separately: with "gain" and "gain.min" noted, "gain" gives 1 + 8 = 9,
// while the pattern "gain*" gives 31.
int CSkinModelExposure::GetParamFlags(const char* id) const
{
    const std::string name(id != nullptr ? id : "");
    int flags = 0;
    if (IsReferenced(name, ""))
        flags |= eExposeObject;
    if (IsReferenced(name, ".info"))
        flags |= eExposeInfo;
    if (IsReferenced(name, ".default"))
        flags |= eExposeDefault;
    if (IsReferenced(name, ".min"))
        flags |= eExposeMin;
    if (IsReferenced(name, ".max"))
        flags |= eExposeMax;
    return flags;
}

int CSkinModelExposure::GetStringFlags(const char* id) const
{
    return IsReferenced(id) ? eExposeObject : 0;
}

int CSkinModelExposure::GetCurveFlags(const char* id) const
{
    const std::string name(id != nullptr ? id : "");
    int flags = IsReferenced(name, "") ? eExposeObject : 0;
    // Both axes share one bit: with "c" and "c.y_info" noted the result for "c" is 1 + 2 = 3.
    if (IsReferenced(name, ".x_info") || IsReferenced(name, ".y_info"))
        flags |= eExposeInfo;
    return flags;
}

int CSkinModelExposure::GetSurfaceFlags(const char* id) const
{
    const std::string name(id != nullptr ? id : "");
    int flags = IsReferenced(name, "") ? eExposeObject : 0;
    if (IsReferenced(name, ".x_info") || IsReferenced(name, ".y_info") || IsReferenced(name, ".z_info"))
        flags |= eExposeInfo;
    return flags;
}

} // namespace SkinEngine
} // namespace Zelvo
