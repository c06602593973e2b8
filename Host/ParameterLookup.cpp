#include "Host/ParameterLookup.h"

#include "Host/Texts.h"

#include "Zelvo/CoreUtilities/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace TesselHost {

namespace {

// Suggestions for an unknown name: at most this many are named, the others counted.
const size_t MaxSuggestions = 3;
// A word is near another within one edit per this many letters (at least one edit).
const size_t LettersPerEdit = 4;
// The fewest letters of a word that may stand for a longer one it begins ("freq", "frequency").
const size_t MinPrefixLength = 3;
// Discrete parameters with more steps than this are not searched text by text.
const int32_t MaxMatchedSteps = 256;

std::string Lower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const size_t NotNear = static_cast<size_t>(-1);

// The edits (insertions, deletions, substitutions, swaps of neighbours) that turn a into b, or
// NotNear when they are more than limit.
size_t EditDistance(const std::string& a, const std::string& b, size_t limit)
{
    // Each missing letter takes an edit: texts of lengths further apart are not compared.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit)
        return NotNear;
    std::vector<size_t> beforeLast(b.size() + 1);
    std::vector<size_t> last(b.size() + 1);
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        last[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], beforeLast[j - 2] + 1);
        }
        beforeLast.swap(last);
        last.swap(row);
    }
    return last[b.size()] <= limit ? last[b.size()] : NotNear;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    for (size_t start = text.find_first_not_of(' '); start != std::string::npos; start = text.find_first_not_of(' ', start))
    {
        const size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

size_t Reach(const std::string& text)
{
    return std::max<size_t>(1, text.size() / LettersPerEdit);
}

bool HasDigit(const std::string& text)
{
    return text.find_first_of("0123456789") != std::string::npos;
}

// How far a typed word is from a word of a name: 0 for the same word, 1 for one that begins the
// other, the edits when they are few for its length; NotNear otherwise. Words that hold a digit
// are the same or not near at all ("B1" is not near "B2"), and so are short ones.
size_t WordDistance(const std::string& typed, const std::string& word)
{
    if (typed == word)
        return 0;
    if (HasDigit(typed) || HasDigit(word))
        return NotNear;
    const std::string& shorter = typed.size() < word.size() ? typed : word;
    const std::string& longer = typed.size() < word.size() ? word : typed;
    if (shorter.size() >= MinPrefixLength && longer.compare(0, shorter.size(), shorter) == 0)
        return 1;
    return typed.size() >= MinPrefixLength ? EditDistance(typed, word, Reach(typed)) : NotNear;
}

// How well a parameter's name answers a name nobody has: the typed words it lacks, the words it
// has beyond them, the edits between the words it matched; a name near the whole typed text
// lacks nothing. Compared in that order, the parameters' own order last.
struct SSuggestion
{
    size_t missing = 0;
    size_t extra = 0;
    size_t edits = 0;
    int32_t order = 0;
    const AAX_IParameter* parameter = nullptr;

    bool operator<(const SSuggestion& other) const
    {
        return std::tie(missing, extra, edits, order) < std::tie(other.missing, other.extra, other.edits, other.order);
    }
};

// False when the name neither holds one of the typed words nor comes near the whole text.
bool RateName(const std::string& typed, const std::vector<std::string>& typedWords, const std::string& name, SSuggestion& rating)
{
    std::vector<std::string> words = Words(name);
    const size_t nameWords = words.size();
    size_t matched = 0;
    size_t edits = 0;
    for (const std::string& typedWord : typedWords)
    {
        size_t best = NotNear;
        std::vector<std::string>::iterator bestWord = words.end();
        for (std::vector<std::string>::iterator word = words.begin(); word != words.end(); ++word)
        {
            const size_t distance = WordDistance(typedWord, *word);
            if (distance < best)
            {
                best = distance;
                bestWord = word;
            }
        }
        if (bestWord == words.end())
            continue;
        // Each word of the name answers one typed word.
        words.erase(bestWord);
        ++matched;
        edits += best;
    }
    bool rated = false;
    if (matched > 0)
    {
        rating.missing = typedWords.size() - matched;
        rating.extra = nameWords - matched;
        rating.edits = edits;
        rated = true;
    }
    const size_t whole = EditDistance(typed, name, Reach(typed));
    if (whole != NotNear && (!rated || rating.missing > 0 || rating.extra > 0 || rating.edits > whole))
    {
        rating.missing = 0;
        rating.extra = 0;
        rating.edits = whole;
        rated = true;
    }
    return rated;
}

// The parameters whose names hold the typed words or come near them, the best first: those that
// hold every typed word when there are any, else those that hold the most. Not the outputs, and
// not the identifiers ("Pan" is not a misspelt "P1").
std::vector<SSuggestion> Suggest(AAX_IEffectParameters& effect, const std::string& text)
{
    const std::string typed = Lower(Trimmed(text));
    const std::vector<std::string> typedWords = Words(typed);
    std::vector<SSuggestion> suggestions;
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        SSuggestion rating;
        if (parameter == nullptr || IsOutputParameter(*parameter) || !RateName(typed, typedWords, Lower(parameter->GetName()), rating))
            continue;
        rating.order = i;
        rating.parameter = parameter;
        suggestions.push_back(rating);
    }
    std::sort(suggestions.begin(), suggestions.end());
    if (!suggestions.empty())
    {
        const size_t fewestMissing = suggestions.front().missing;
        suggestions.erase(std::find_if(suggestions.begin(), suggestions.end(),
                                       [fewestMissing](const SSuggestion& s) { return s.missing > fewestMissing; }),
                          suggestions.end());
    }
    return suggestions;
}

std::string Label(const AAX_IParameter& parameter)
{
    return std::string(parameter.GetIdentifier()) + " " + Quote(parameter.GetName());
}

std::string Shown(const AAX_IParameter& parameter, double normalized)
{
    AAX_CString text;
    return parameter.GetValueString(normalized, 0, &text) ? std::string(text.Get()) : std::string();
}

// "from -24 to 24 ("-24.0 dB" to "+24.0 dB")", the lower end first.
std::string RangeText(const AAX_IParameter& parameter)
{
    double low = 0.0;
    double high = 1.0;
    if (parameter.GetRealValue(low) > parameter.GetRealValue(high))
        std::swap(low, high);
    std::string text = "from " + FormatNumber(parameter.GetRealValue(low)) + " to " + FormatNumber(parameter.GetRealValue(high));
    const std::string lowText = Shown(parameter, low);
    const std::string highText = Shown(parameter, high);
    if (!lowText.empty() && !highText.empty())
        text += " (" + Quote(lowText.c_str()) + " to " + Quote(highText.c_str()) + ")";
    return text;
}

// A discrete parameter of few enough steps has the texts of its steps and no others.
bool HasStepTexts(const AAX_IParameter& parameter)
{
    const int32_t steps = parameter.GetNumberOfSteps();
    return parameter.GetType() == AAX_eParameterType_Discrete && steps >= 2 && steps <= MaxMatchedSteps;
}

bool MatchStepText(const AAX_IParameter& parameter, const std::string& text, double& normalized)
{
    const int32_t steps = parameter.GetNumberOfSteps();
    const std::string wanted = Lower(Trimmed(text));
    for (int32_t step = 0; step < steps; ++step)
    {
        const double value = static_cast<double>(step) / (steps - 1);
        if (Lower(Trimmed(Shown(parameter, value))) == wanted)
        {
            normalized = value;
            return true;
        }
    }
    return false;
}

// One of the parameter's own texts: one it reads, whose value it shows as that text (in any case).
bool ReadOwnText(const AAX_IParameter& parameter, const std::string& text, double& normalized)
{
    double value = 0.0;
    if (!parameter.GetNormalizedFromString(text.c_str(), &value) || !(value >= 0.0 && value <= 1.0))
        return false;
    if (Lower(Trimmed(Shown(parameter, value))) != Lower(Trimmed(text)))
        return false;
    normalized = value;
    return true;
}

// Whether real lies within the parameter's range, its ends as the parameter computes them (in its
// own precision).
bool WithinRange(const AAX_IParameter& parameter, double real)
{
    const double low = std::min(parameter.GetRealValue(0.0), parameter.GetRealValue(1.0));
    const double high = std::max(parameter.GetRealValue(0.0), parameter.GetRealValue(1.0));
    const double slack = (high - low) * 1e-6;
    return real >= low - slack && real <= high + slack;
}

} // namespace

bool IsOutputParameter(const AAX_IParameter& parameter)
{
    return std::string(parameter.GetName()).compare(0, 4, "OUT:") == 0;
}

const AAX_IParameter* FindParameterByName(AAX_IEffectParameters& effect, const std::string& text, std::string& error)
{
    if (const AAX_IParameter* byIdentifier = effect.FindParameter(text.c_str()))
        return byIdentifier;
    std::vector<const AAX_IParameter*> exact;
    std::vector<const AAX_IParameter*> caseless;
    const std::string lower = Lower(text);
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter == nullptr)
            continue;
        if (text == parameter->GetName())
            exact.push_back(parameter);
        else if (lower == Lower(parameter->GetName()) || lower == Lower(parameter->GetIdentifier()))
            caseless.push_back(parameter);
    }
    const std::vector<const AAX_IParameter*>& named = exact.empty() ? caseless : exact;
    if (named.size() == 1)
        return named.front();
    if (!named.empty())
    {
        error = "the name " + QuoteGiven(text) + " is shared by";
        for (const AAX_IParameter* parameter : named)
            error += " " + Label(*parameter);
        error += ": give the identifier";
        return nullptr;
    }
    error = "no parameter is named or identified as " + QuoteGiven(text);
    const std::vector<SSuggestion> suggestions = Suggest(effect, text);
    for (size_t i = 0; i < suggestions.size() && i < MaxSuggestions; ++i)
        error += (i == 0 ? "; the closest: " : ", ") + Label(*suggestions[i].parameter);
    if (suggestions.size() > MaxSuggestions)
        error += " and " + std::to_string(suggestions.size() - MaxSuggestions) + " more";
    error += " (tessel-host describe BUNDLE lists them all)";
    return nullptr;
}

bool ReadParameterValue(const AAX_IParameter& parameter, const SParameterChange& change, double& normalized, std::string& error)
{
    if (change.normalized)
    {
        normalized = change.normalizedValue;
        return true;
    }
    const auto refuse = [&](const char* what) {
        error = "the value " + QuoteGiven(change.value) + what + Label(parameter) + ", " + RangeText(parameter);
        return false;
    };
    // The text is read whole, as the editor's value dialog reads what is typed: a number, bare or
    // in the unit the plug-in reads after it (its own reading of a typed value), or one of its texts.
    const char* text = change.value.c_str();
    double real = 0.0;
    const bool bare = Zelvo::CoreUtilities::ParseTypedNumber(text, nullptr, real);
    if (!bare && (HasStepTexts(parameter) ? MatchStepText(parameter, change.value, normalized) : ReadOwnText(parameter, change.value, normalized)))
        return true;
    const int length = bare || !HasStepTexts(parameter) ? Zelvo::CoreUtilities::ReadTypedNumber(text, real) : 0;
    if (length == 0)
        return refuse(" is neither a number nor a text of ");
    // The parameter's own reading decides, at the ends of the range too, as it does in the value
    // dialog; the range check here is for a plug-in whose reading does not check it.
    if (parameter.GetNormalizedFromString(text, &normalized))
        return WithinRange(parameter, real) || refuse(" is outside the range of ");
    // Refused: for its number when the plug-in reads the same text with a number within the
    // range in its place. What follows the number must then not join a number put before it: after
    // "30,000" or "1.2.3" the rest would make another number of the one in its place.
    const char* rest = text + length;
    const bool restStandsApart = std::strchr(",.0123456789eE", *rest) == nullptr || *rest == '\0';
    const double middle = (parameter.GetRealValue(0.0) + parameter.GetRealValue(1.0)) / 2.0;
    double ignored = 0.0;
    if (restStandsApart && parameter.GetNormalizedFromString((FormatNumber(middle) + rest).c_str(), &ignored))
        return refuse(" is outside the range of ");
    if (!bare)
        return refuse(" is neither a number nor a text of ");
    // A plug-in that reads none of its numbers, only texts of its own, takes a bare one by value.
    if (!WithinRange(parameter, real))
        return refuse(" is outside the range of ");
    normalized = parameter.GetNormalizedFromReal(real);
    return true;
}

bool ResolveParameterChanges(CHostInstance& instance, std::vector<SParameterChange>& changes, std::string& error)
{
    for (SParameterChange& change : changes)
    {
        const AAX_IParameter* parameter = FindParameterByName(instance.Effect(), change.parameter, error);
        if (parameter == nullptr)
            return false;
        if (IsOutputParameter(*parameter))
        {
            error = Label(*parameter) + " is a value the plug-in reports; the host does not set it";
            return false;
        }
        if (!ReadParameterValue(*parameter, change, change.normalizedValue, error))
            return false;
        change.identifier = parameter->GetIdentifier();
    }
    return true;
}

} // namespace TesselHost
