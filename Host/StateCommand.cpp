// tessel-host state save BUNDLE FILE [-p NAME=VALUE]... [-n NAME=VALUE]... [--rate HZ]
// tessel-host state restore BUNDLE FILE [--rate HZ]
// Saves the state chunks of a new instance (after the given values) to a file, or restores a file
// into a new instance and shows the parameters it then holds.

#include "Host/Commands.h"
#include "Host/ParameterLookup.h"
#include "Host/Session.h"
#include "Host/Texts.h"

#include <algorithm>

namespace TesselHost {

namespace {

// The frames of the block a new instance runs before its state is saved, so that it has taken the
// values given to it, as it would have in a session.
const int32_t SettlingFrames = 64;

// The changes hold what the command line gave; they are matched to real parameters only in Save,
// once an instance exists.
struct SStateOptions
{
    bool save = false;
    std::string bundlePath;
    std::string statePath;
    std::vector<SParameterChange> changes;
    double rate = 48000.0;
};

int ParseStateOptions(const std::vector<std::string>& arguments, SStateOptions& options)
{
    CArgumentReader reader(arguments);
    std::vector<std::string> positional;
    while (!reader.AtEnd())
    {
        std::string value;
        std::string error;
        // A malformed change is reported with a true result and an error text, whereas TakeOption
        // returns false and leaves its error for the test further down. Both places are needed.
        if (reader.TakeParameterChange(options.changes, error))
        {
            if (!error.empty())
                return UsageError(error);
        }
        else if (reader.TakeOption("--rate", "-r", value, error))
        {
            if (!ParseSampleRate(value, options.rate))
                return UsageError("the sample rate " + QuoteGiven(value) + " is not a number from 1 to 768000 Hz");
        }
        else if (!error.empty())
            return UsageError(error);
        else if (reader.TakePositional(value))
            positional.push_back(value);
        else
            return UsageError("state does not know the option " + QuoteGiven(reader.Current()));
    }
    // The count is tested first, so that positional[0] exists when it is compared.
    if (positional.size() != 3 || (positional[0] != "save" && positional[0] != "restore"))
        return UsageError("state needs save or restore, a bundle and a state file");
    options.save = positional[0] == "save";
    options.bundlePath = positional[1];
    options.statePath = positional[2];
    // Tested after the loop because options may come before the word restore.
    if (!options.save && !options.changes.empty())
        return UsageError("state restore takes no parameter values");
    return ExitSuccess;
}

// Applies the changes, runs one block and writes the state, in that order. A change that cannot be
// resolved counts as a usage error, while a refused value or a failed write is a failure.
int Save(CHostInstance& instance, const SEffectDescription& effect, const CLoadedBundle& bundle, SStateOptions& options)
{
    std::string error;
    // All changes are resolved before the first is applied, so a wrong name in the last one stops
    // the command with the instance still unchanged.
    if (!ResolveParameterChanges(instance, options.changes, error))
    {
        ReportError(error);
        return ExitUsage;
    }
    for (const SParameterChange& change : options.changes)
        if (!ApplyParameterChange(instance, change, error))
        {
            ReportError(error);
            return ExitFailure;
        }
    // The inputs are filled with silence so that the block below does not process whatever the
    // buffers held.
    for (int32_t c = 0; c < instance.InputChannelCount(); ++c)
        std::fill(instance.InputChannel(c), instance.InputChannel(c) + SettlingFrames, 0.0f);
    CHostInstance* instances[] = {&instance};
    // This has to stay between the changes and SaveState, or the state could be saved before the
    // plug-in has taken the new values.
    RenderBlock(instances, 1, SettlingFrames);
    // The bundle's binary is named as a file being read, so that the output can be refused if its
    // path is that same file.
    if (!SaveState(instance, effect, options.statePath, {SReadFile{bundle.BinaryPath(), "the bundle's binary"}}, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    std::printf("Saved the state to %s\n", options.statePath.c_str());
    return ExitSuccess;
}

// RestoreState compares the chunks itself, so the message about equal state is printed only after
// that check has passed. The values listed are read back from the instance, not from the file.
int Restore(CHostInstance& instance, const SEffectDescription& effect, const SStateOptions& options)
{
    std::string error;
    if (!RestoreState(instance, effect, options.statePath, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    std::printf("Restored %s; the plug-in finds its state equal to every chunk\n", options.statePath.c_str());
    AAX_IEffectParameters& parameters = instance.Effect();
    // An index for which the plug-in returns no parameter is skipped.
    for (int32_t i = 0; i < parameters.GetNumberOfParameters(); ++i)
        if (const AAX_IParameter* parameter = parameters.GetParameter(i))
            std::printf("  %s\n", DescribeValue(*parameter).c_str());
    return ExitSuccess;
}

} // namespace

// The arguments are parsed completely before the bundle is opened, so a usage error loads no
// plug-in code.
int RunState(const std::vector<std::string>& arguments)
{
    SStateOptions options;
    const int parsed = ParseStateOptions(arguments, options);
    if (parsed != ExitSuccess)
        return parsed;
    std::string error;
    SOpenedEffect opened;
    if (!opened.Open(options.bundlePath, options.rate, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    // The reference is valid only as long as opened, which owns the instance, so both last to the
    // end of this function.
    CHostInstance& instance = *opened.instance;
    const int status = options.save ? Save(instance, *opened.effect, opened.bundle, options) : Restore(instance, *opened.effect, options);
    // Problems noted for the plug-in are shown whether the command succeeded or failed, as
    // warnings that leave the exit status as it is.
    for (const std::string& problem : instance.Problems().Kept())
        ReportWarning("the plug-in " + problem);
    return status;
}

} // namespace TesselHost
