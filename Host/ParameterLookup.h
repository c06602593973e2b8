#pragma once

// Parameters as a user names them on the command line, and the values given for them.
//
// A name is a parameter's identifier ("P3") or its name ("B1 Gain"), matched exactly first and then
// without regard to case; an unknown one is answered with the names that hold its words or come
// near them ("Gain" finds "Gain Ch1", "Gian" finds "Gain"), never by identifier. The outputs the
// plug-in publishes (names beginning "OUT:") are not set by the host. A value is read whole, as
// the editor's value dialog reads what is typed: a number in the parameter's units as
// Zelvo/CoreUtilities/TypedNumber.h reads one ("-6", "2,5"; no hexadecimal, "inf" or "nan"), bare or
// followed by a unit the plug-in reads as its own (through the host parameter's reading of a typed
// value: the framework's plug-ins take the unit their editor shows, "-6 dB" for a gain shown as
// "-6.0 dB"), refused outside the parameter's range however many digits it has ("30 dB" for a gain
// up to "+24.0 dB"; at the range's ends as the parameter's reading of the text decides), or one of the parameter's own texts, in any case ("On", "48 dB/oct"): for a
// discrete parameter the text of one of its steps, for any other a text it reads and shows again
// as it is. Anything else after a number ("7abc", "3 4", "12 %" for a gain) names no value. Every
// failure here is a mistake on the command line.

#include "Host/Events.h"
#include "Host/HostInstance.h"

#include <string>
#include <vector>

namespace TesselHost {

// The parameters whose names begin "OUT:" are values the plug-in reports.
bool IsOutputParameter(const AAX_IParameter& parameter);

// Null with the reason (the closest names, when there are any) when no parameter answers to text.
const AAX_IParameter* FindParameterByName(AAX_IEffectParameters& effect, const std::string& text, std::string& error);

// The normalized value a change gives its parameter; false with the reason (the parameter's range
// or texts) when the value is not one the parameter takes.
bool ReadParameterValue(const AAX_IParameter& parameter, const SParameterChange& change, double& normalized, std::string& error);

// Finds the parameter of every change and reads its value, filling in identifier and
// normalizedValue; false with the first mistake.
bool ResolveParameterChanges(CHostInstance& instance, std::vector<SParameterChange>& changes, std::string& error);

} // namespace TesselHost
