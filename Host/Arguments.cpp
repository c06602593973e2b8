/*
 * Reads a command's arguments from left to right through one shared position, which a Take method
 * moves only past what it took, so a command can try one method after another on the same
 * argument.
 */
#include "Host/Commands.h"

#include "Host/Session.h"

namespace TesselHost {

int UsageError(const std::string& error)
{
    std::fprintf(stderr, "tessel-host: %s (see tessel-host --help)\n", error.c_str());
    return ExitUsage;
}

bool CArgumentReader::TakeFlag(const char* longName, const char* shortName)
{
    if (AtEnd() || (Current() != longName && (shortName == nullptr || Current() != shortName)))
        return false;
    ++position;
    return true;
}

bool CArgumentReader::TakeOption(const char* longName, const char* shortName, std::string& value, std::string& error)
{
    if (AtEnd())
        return false;
    const std::string& argument = Current();
    // The '=' belongs to the compared prefix: "--block=256" gives "256" and "--block=" an empty
    // value, while a longer option name that starts alike does not match.
    const std::string withValue = std::string(longName) + "=";
    if (argument.compare(0, withValue.size(), withValue) == 0)
    {
        value = argument.substr(withValue.size());
        ++position;
        return true;
    }
    if (argument != longName && (shortName == nullptr || argument != shortName))
        return false;
    if (position + 1 >= arguments.size())
    {
        // The position stays here, so after false a caller must look at error before it tries
        // anything else on this argument.
        error = argument + " needs a value";
        return false;
    }
    value = arguments[position + 1];
    position += 2;
    return true;
}

bool CArgumentReader::TakeParameterChange(std::vector<SParameterChange>& changes, std::string& error)
{
    std::string value;
    bool normalized = false;
    // Needs error empty on entry: text in it means that --param lacked its value, and the second
    // option is then not tried.
    if (TakeOption("--param", "-p", value, error))
        normalized = false;
    else if (error.empty() && TakeOption("--param-normalized", "-n", value, error))
        normalized = true;
    else
        return !error.empty(); // an option without its value was taken, with its error
    SParameterChange change;
    if (ParseParameterChange(value, normalized, change, error))
        changes.push_back(change);
    return true;
}

bool CArgumentReader::TakePositional(std::string& value)
{
    if (AtEnd() || (Current().size() > 1 && Current()[0] == '-'))
        return false;
    value = Current();
    ++position;
    return true;
}

} // namespace TesselHost
