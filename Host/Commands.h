#pragma once

// The host's subcommands, each given the arguments after its name and returning the exit status
// (Session.h), and the reader of their arguments.

#include "Host/Events.h"

#include <cstdio>
#include <string>
#include <vector>

namespace TesselHost {

int RunDescribe(const std::vector<std::string>& arguments);
int RunRender(const std::vector<std::string>& arguments);
int RunState(const std::vector<std::string>& arguments);
int RunValidate(const std::vector<std::string>& arguments);
int RunSignal(const std::vector<std::string>& arguments);
int RunEditor(const std::vector<std::string>& arguments);
void PrintUsage(std::FILE* stream);

// Reports a usage error with a pointer to --help; returns the usage exit status.
int UsageError(const std::string& error);

// Walks a command's arguments: options, with their values, and positional arguments. A value
// follows its option as the next argument, or after '=' in the long form ("--block=256").
class CArgumentReader
{
public:
    explicit CArgumentReader(const std::vector<std::string>& arguments) : arguments(arguments) {}

    bool AtEnd() const { return position >= arguments.size(); }
    const std::string& Current() const { return arguments[position]; }

    // Takes the current argument when it is this flag.
    bool TakeFlag(const char* longName, const char* shortName = nullptr);
    // Takes the current argument and its value when it is this option; false with an error when
    // the value is missing.
    bool TakeOption(const char* longName, const char* shortName, std::string& value, std::string& error);
    // Takes the current argument when it is no option ("-" alone counts as positional).
    bool TakePositional(std::string& value);

    // Takes a --param (-p) or --param-normalized (-n) option into changes. True when the current
    // argument was one of them, with an error when its value does not read.
    bool TakeParameterChange(std::vector<SParameterChange>& changes, std::string& error);

private:
    const std::vector<std::string>& arguments;
    size_t position = 0;
};

} // namespace TesselHost
