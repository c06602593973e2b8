#pragma once

// What the host's commands share: loading a bundle and making an instance of its effect, applying
// parameter changes given by name or identifier, showing parameters, and moving states between
// instances and state files.

#include "Host/Events.h"
#include "Host/HostInstance.h"
#include "Host/LoadedBundle.h"
#include "Host/StateFile.h"

#include <cstdio>
#include <memory>
#include <string>

namespace TesselHost {

enum EExitStatus
{
    ExitSuccess = 0,
    ExitFailure = 1,
    ExitUsage = 2,
};

// The first effect of a loaded bundle, or null with the reason.
const SEffectDescription* FirstEffect(const CLoadedBundle& bundle, std::string& error);

// A new instance of the effect initialised at the rate, or null with the reason.
std::unique_ptr<CHostInstance> CreateInstance(const SEffectDescription& effect, double sampleRate, std::string& error);

// A bundle loaded and a new instance of its first effect, as the commands that run one instance
// open them. The instance goes before the bundle that holds its code.
struct SOpenedEffect
{
    CLoadedBundle bundle;
    const SEffectDescription* effect = nullptr;
    std::unique_ptr<CHostInstance> instance;

    // Loads the bundle and makes the instance at the rate; false with the reason.
    bool Open(const std::string& bundlePath, double sampleRate, std::string& error);
};

// Delivers a change resolved for the instance (ResolveParameterChanges) to its parameter; false with
// the reason when the plug-in refuses it.
bool ApplyParameterChange(CHostInstance& instance, const SParameterChange& change, std::string& error);

// P3 "Gain" = 6 ("+6.0 dB")
std::string DescribeValue(const AAX_IParameter& parameter);

// Writes the instance's chunks to a state file marked with the effect's codes; readFiles as
// COutputFile takes them.
bool SaveState(CHostInstance& instance, const SEffectDescription& effect, const std::string& path, const std::vector<SReadFile>& readFiles,
               std::string& error);
// Restores a state file made for the same manufacturer and product into the instance, and checks
// that the instance finds its state equal to every restored chunk. A file that holds no chunk the
// plug-in offers restores nothing and is refused.
bool RestoreState(CHostInstance& instance, const SEffectDescription& effect, const std::string& path, std::string& error);
// "right after restoring, the plug-in finds its state different from chunk 'hvrd' (0x68767264):
// "<what the plug-in said>"", naming every chunk that differs with what the plug-in said of it:
// the plug-in's own chunks first, then the library's parameter chunk, which only mirrors the
// parameters' values and so differs whenever they do. reasons as CHostInstance::CompareChunks
// gives them.
std::string DescribeDifferingChunks(const std::vector<AAX_CTypeID>& differing, const std::vector<std::string>& reasons);

// Print an error, a warning or a note of a command to the standard error stream.
void ReportError(const std::string& error);
void ReportWarning(const std::string& warning);
void ReportNote(const std::string& note);

} // namespace TesselHost
