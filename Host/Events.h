#pragma once

// Changes given on the command line, each at a time in the file: parameter values as
// "NAME=VALUE[@SECONDS]" (NAME an identifier such as "P3" or a parameter's name, VALUE in the
// parameter's units, or normalized 0..1 for the normalized form) and MIDI control changes as
// "CHANNEL:NUMBER=VALUE[@SECONDS]" (channel 1..16, number and value 0..127). Without a time a change
// applies from the start. A time may end in "s".

#include <string>

namespace TesselHost {

struct SParameterChange
{
    std::string parameter;
    double value = 0.0;
    bool normalized = false;
    double seconds = 0.0;
};

struct SControlChange
{
    int channel = 1;
    int number = 0;
    int value = 0;
    double seconds = 0.0;
};

bool ParseParameterChange(const std::string& text, bool normalized, SParameterChange& change, std::string& error);
bool ParseControlChange(const std::string& text, SControlChange& change, std::string& error);

// The frame at which a time falls (rounded to the nearest frame).
long long SecondsToFrame(double seconds, double sampleRate);

} // namespace TesselHost
