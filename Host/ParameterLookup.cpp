#include "Host/ParameterLookup.h"

#include "Host/Texts.h"

#include "Zelvo/CoreUtilities/TypedNumber.h"

#include <algorithm>

namespace TesselHost {

namespace {

// Suggestions for an unknown name: at most this many, no further than this many edits away (or a
// third of the name's length, when that is more).
const size_t MaxSuggestions = 3;
const size_t SuggestionDistance = 2;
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

// The edits (insertions, deletions, substitutions) that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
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
    std::vector<std::pair<size_t, const AAX_IParameter*>> near;
    const std::string lower = Lower(text);
    const size_t reach = std::max(SuggestionDistance, text.size() / 3);
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter == nullptr)
            continue;
        if (text == parameter->GetName())
            exact.push_back(parameter);
        else if (lower == Lower(parameter->GetName()) || lower == Lower(parameter->GetIdentifier()))
            caseless.push_back(parameter);
        const size_t distance = std::min(EditDistance(lower, Lower(parameter->GetName())), EditDistance(lower, Lower(parameter->GetIdentifier())));
        if (distance <= reach && !IsOutputParameter(*parameter))
            near.emplace_back(distance, parameter);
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
    std::stable_sort(near.begin(), near.end(),
                     [](const std::pair<size_t, const AAX_IParameter*>& a, const std::pair<size_t, const AAX_IParameter*>& b) { return a.first < b.first; });
    for (size_t i = 0; i < near.size() && i < MaxSuggestions; ++i)
        error += (i == 0 ? "; the closest: " : ", ") + Label(*near[i].second);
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
    if (bare)
    {
        if (!WithinRange(parameter, real))
            return refuse(" is outside the range of ");
        normalized = parameter.GetNormalizedFromReal(real);
        return true;
    }
    // A number in units: the plug-in knows its units. Its number is out of range as written.
    const int length = HasStepTexts(parameter) ? 0 : Zelvo::CoreUtilities::ReadTypedNumber(text, real);
    if (length == 0)
        return refuse(" is neither a number nor a text of ");
    if (parameter.GetNormalizedFromString(text, &normalized))
        return WithinRange(parameter, real) || refuse(" is outside the range of ");
    // Refused: for its range when the plug-in takes the same unit after a number within it.
    const double middle = (parameter.GetRealValue(0.0) + parameter.GetRealValue(1.0)) / 2.0;
    double ignored = 0.0;
    const bool unitRead = parameter.GetNormalizedFromString((FormatNumber(middle) + (text + length)).c_str(), &ignored);
    return refuse(unitRead && !WithinRange(parameter, real) ? " is outside the range of " : " is neither a number nor a text of ");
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
