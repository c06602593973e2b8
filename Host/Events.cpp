/*
 * Reads the command line's timed changes and control mappings into structs, and turns their times
 * into frames. The two parsers of changes first have SplitTime take off the time, then cut the
 * rest at its separators and check the ranges; a mapping has no time and is cut directly. Each
 * parser fills a local struct and copies it out only when the whole text is good, so on failure
 * the caller's struct keeps its contents and error says why.
 */
#include "Host/Events.h"

#include "Host/Texts.h"

#include <cmath>

namespace TesselHost {

namespace {

// Splits "WHAT@SECONDS" at the last '@' that follows the last '=' (a name may hold an '@', a value
// may not); without one the time is 0 and the whole text is what. A time that does not read is a
// mistake in the time, said as such, rather than part of the value.
bool SplitTime(const std::string& text, std::string& what, double& seconds, std::string& error)
{
    what = text;
    seconds = 0.0;
    const size_t at = text.find_last_of('@');
    const size_t equals = text.find_last_of('=');
    // "A@B=1" ends here: its '@' comes before the '=', so it belongs to the name and the time
    // stays 0. "P3=0.5@2s" goes on and gives what "P3=0.5" and 2 seconds.
    if (at == std::string::npos || equals == std::string::npos || at < equals)
        return true;
    const std::string given = text.substr(at + 1);
    std::string time = given;
    if (!time.empty() && time.back() == 's')
        time.pop_back();
    double value = 0.0;
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too.
    if (!ParseNumber(time, value) || !(value >= 0.0 && value <= 1e7))
    {
        error = "the time " + QuoteGiven(given) + " in " + QuoteGiven(text) + " is not a number of seconds from 0 to 10000000";
        return false;
    }
    what = text.substr(0, at);
    seconds = value;
    return true;
}

// The bounds are checked on the long long, before the cast, so a number too large for an int is
// refused rather than cut down. value is left as it was on failure.
bool ParseBoundedInteger(const std::string& text, long long low, long long high, const char* what, int& value, std::string& error)
{
    long long read = 0;
    if (!ParseInteger(text, read) || read < low || read > high)
    {
        error = std::string("the ") + what + " " + QuoteGiven(text) + " is not a whole number from " + std::to_string(low) + " to "
              + std::to_string(high);
        return false;
    }
    value = static_cast<int>(read);
    return true;
}

} // namespace

bool ParseParameterChange(const std::string& text, bool normalized, SParameterChange& change, std::string& error)
{
    if (!IsUtf8(text))
    {
        error = QuoteGiven(text) + " is not UTF-8 text: parameter names and values are";
        return false;
    }
    std::string assignment;
    SParameterChange parsed;
    if (!SplitTime(text, assignment, parsed.seconds, error))
        return false;
    // The last '=' divides, so a name may hold one: "A=B=1" sets "A=B" to "1". An '=' at position
    // 0 would leave no name and is refused.
    const size_t equals = assignment.find_last_of('=');
    if (equals == std::string::npos || equals == 0)
    {
        error = QuoteGiven(text) + " is not NAME=VALUE[@SECONDS]";
        return false;
    }
    parsed.parameter = assignment.substr(0, equals);
    parsed.value = assignment.substr(equals + 1);
    double number = 0.0;
    if (parsed.value.empty())
    {
        error = "the value in " + QuoteGiven(text) + " is missing";
        return false;
    }
    if (normalized && (!ParseNumber(parsed.value, number) || !(number >= 0.0 && number <= 1.0)))
    {
        error = "the normalized value in " + QuoteGiven(text) + " is not a number from 0 to 1";
        return false;
    }
    // Stays 0 for a value in the parameter's own units or texts, which is kept as text in value;
    // identifier is left empty here as well.
    parsed.normalizedValue = number;
    parsed.normalized = normalized;
    change = parsed;
    return true;
}

bool ParseControlChange(const std::string& text, SControlChange& change, std::string& error)
{
    std::string assignment;
    SControlChange parsed;
    if (!SplitTime(text, assignment, parsed.seconds, error))
        return false;
    const size_t colon = assignment.find(':');
    const size_t equals = assignment.find('=');
    // "1=7:100" is refused here, which also keeps the length equals - colon - 1 below from going
    // under zero.
    if (colon == std::string::npos || equals == std::string::npos || equals < colon)
    {
        error = QuoteGiven(text) + " is not CHANNEL:NUMBER=VALUE[@SECONDS]";
        return false;
    }
    // Read from left to right and stopped at the first mistake, so error names one part.
    // "1:7=100@2" gives channel 1, number 7, value 100 at 2 seconds.
    if (!ParseBoundedInteger(assignment.substr(0, colon), 1, 16, "channel", parsed.channel, error)
        || !ParseBoundedInteger(assignment.substr(colon + 1, equals - colon - 1), 0, 127, "controller number", parsed.number, error)
        || !ParseBoundedInteger(assignment.substr(equals + 1), 0, 127, "controller value", parsed.value, error))
        return false;
    change = parsed;
    return true;
}

bool ParseControlMapping(const std::string& text, SControlMapping& mapping, std::string& error)
{
    if (!IsUtf8(text))
    {
        error = QuoteGiven(text) + " is not UTF-8 text: parameter names are";
        return false;
    }
    const size_t equals = text.find_last_of('=');
    // Looked for only after the '=', since a name may hold a colon: "Gain: L=1:7" maps "Gain: L"
    // to channel 1, number 7.
    const size_t colon = equals == std::string::npos ? std::string::npos : text.find(':', equals);
    if (equals == std::string::npos || equals == 0 || colon == std::string::npos)
    {
        error = QuoteGiven(text) + " is not NAME=CHANNEL:NUMBER";
        return false;
    }
    SControlMapping parsed;
    parsed.parameter = text.substr(0, equals);
    if (!ParseBoundedInteger(text.substr(equals + 1, colon - equals - 1), 1, 16, "channel", parsed.channel, error)
        || !ParseBoundedInteger(text.substr(colon + 1), 0, 127, "controller number", parsed.number, error))
        return false;
    mapping = parsed;
    return true;
}

// Half a frame goes up: 1.5 frames give 2. The latest time SplitTime takes, 10000000 s, gives
// 7.68e12 frames at 768 kHz, well within a long long.
long long SecondsToFrame(double seconds, double sampleRate)
{
    return std::llround(seconds * sampleRate);
}

} // namespace TesselHost
