#pragma once

// Which MIDI control change a parameter follows during a render, set through the plug-in's own
// MIDI settings. A plug-in of our framework keeps its control-change mapping in its state: the
// "Preset" document of its state chunk holds "MIDIInputDefault" (1 while the instance follows the
// global defaults) and, once that is 0, "MIDIInputSettings" with an entry "setting<N>" ("enabled",
// "channel", "number", "curve", "min", "max") for each input parameter, N its index among the host
// parameters, the master bypass first. The host saves the state, turns the instance to a mapping
// of its own, sets "enabled", "channel" and "number" of each parameter asked for (its range and
// curve stay the plug-in's) and restores the state, so that the plug-in reads and applies the
// mapping as it does any preset. Other parameters keep what they had.

#include "Host/Events.h"
#include "Host/HostInstance.h"

#include <string>
#include <vector>

namespace TesselHost {

struct SResolvedMapping
{
    std::string identifier;
    int index = 0;
    int channel = 1;
    int number = 0;
};

// Finds the parameter of every mapping (ParameterLookup.h); false with the first mistake, which is
// a usage error.
bool ResolveControlMappings(CHostInstance& instance, const std::vector<SControlMapping>& mappings, std::vector<SResolvedMapping>& resolved,
                            std::string& error);
// False with the reason when the plug-in keeps no such settings or does not take them back.
bool MapControlChanges(CHostInstance& instance, const std::vector<SResolvedMapping>& mappings, std::string& error);

// A parameter that follows a control change, as the plug-in's MIDI settings say.
struct SControlFollower
{
    int32_t index = 0; // among the host parameters
    int channel = 0;   // 1 to 16, or 0 for any channel
    int number = 0;
};

// The parameters that follow control changes, read from the plug-in's own MIDI settings (an
// instance that follows the global defaults is turned to a copy of them, which it follows alike).
// A follower that a control change sets to the value it holds changes nothing the host could see
// otherwise. False with the reason when the plug-in keeps no such settings.
bool ReadControlFollowers(CHostInstance& instance, std::vector<SControlFollower>& followers, std::string& error);
bool FollowsControlChange(const SControlFollower& follower, int channel, int number);

} // namespace TesselHost
