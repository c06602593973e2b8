#pragma once

// Changes given on the command line, each at a time in the file: parameter values as
// "NAME=VALUE[@SECONDS]" (NAME an identifier such as "P3" or a parameter's name, VALUE a number in
// the parameter's units or one of its texts, or normalized 0..1 for the normalized form) and MIDI
// control changes as "CHANNEL:NUMBER=VALUE[@SECONDS]" (channel 1..16, number and value 0..127).
// Without a time a change applies from the start. The time is what follows the last '@' after the
// '=', and must read as seconds (it may end in "s"): a value holds no '@'. What a name and a value
// mean for a parameter is read once the instance exists (ParameterLookup.h).

#include <string>

namespace TesselHost {

struct SParameterChange
{
    std::string parameter;
    std::string value;
    bool normalized = false;
    double seconds = 0.0;
    // Filled in for the instance: the parameter's identifier and the value as it takes it.
    std::string identifier;
    double normalizedValue = 0.0;
};

struct SControlChange
{
    int channel = 1;
    int number = 0;
    int value = 0;
    double seconds = 0.0;
};

// A parameter to follow a MIDI control change during a render: "NAME=CHANNEL:NUMBER" (channel 1..16,
// number 0..127).
struct SControlMapping
{
    std::string parameter;
    int channel = 1;
    int number = 0;
};

bool ParseParameterChange(const std::string& text, bool normalized, SParameterChange& change, std::string& error);
bool ParseControlMapping(const std::string& text, SControlMapping& mapping, std::string& error);
bool ParseControlChange(const std::string& text, SControlChange& change, std::string& error);

// The frame at which a time falls (rounded to the nearest frame).
long long SecondsToFrame(double seconds, double sampleRate);

} // namespace TesselHost
