// tessel-host render BUNDLE IN.wav OUT.wav [options]: renders a WAV file through the first effect of
// a bundle, block by block, with parameter and MIDI changes at their exact frames (a block is cut
// where a change falls, so that the change takes effect at that sample).

#include "Host/Commands.h"
#include "Host/MIDIMapping.h"
#include "Host/ParameterLookup.h"
#include "Host/ProgressBar.h"
#include "Host/Session.h"
#include "Host/SoundFile.h"
#include "Host/Texts.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace TesselHost {

namespace {

const int DefaultBlock = 512;
// Renders longer than this show a progress bar when the standard error stream is a terminal.
const double ProgressSeconds = 10.0;

// What the command line asks for. The schedule and the control reports point into parameterChanges
// and controlChanges, so neither vector may grow or be replaced once Schedule has run.
struct SRenderOptions
{
    std::string bundlePath;
    std::string inputPath;
    std::string outputPath;
    // Given with --state, even as an empty name (which is then refused as a file of no name).
    bool stateGiven = false;
    std::string statePath;
    std::vector<SParameterChange> parameterChanges;
    std::vector<SControlChange> controlChanges;
    std::vector<SControlMapping> controlMappings;
    int block = DefaultBlock;
    int progress = -1; // -1: decided by the length and the terminal
};

// A change at its frame; the changes of one frame apply in the order they were given, parameter
// changes first.
struct SScheduledChange
{
    long long frame;
    // One of the two pointers is set and the other is null; ApplyChange tells the kind of change
    // by looking at this one. Both point into the options.
    const SParameterChange* parameter;
    const SControlChange* control;
};

// Tries the argument at hand as each known option in turn and fills in options on the way. Returns
// ExitSuccess, or what UsageError returns for the first mistake; options may then be half filled.
int ParseRenderOptions(const std::vector<std::string>& arguments, SRenderOptions& options)
{
    CArgumentReader reader(arguments);
    std::vector<std::string> positional;
    while (!reader.AtEnd())
    {
        std::string value;
        // Declared anew for each argument, so that a text in it can only come from the readers
        // tried in this round.
        std::string error;
        SControlChange controlChange;
        long long number = 0;
        // A true result means that the argument was a parameter change, not that it was a good
        // one: the mistake is told by error alone.
        if (reader.TakeParameterChange(options.parameterChanges, error))
        {
            if (!error.empty())
                return UsageError(error);
        }
        else if (reader.TakeOption("--cc", "-c", value, error))
        {
            if (!ParseControlChange(value, controlChange, error))
                return UsageError(error);
            options.controlChanges.push_back(controlChange);
        }
        else if (reader.TakeOption("--map-cc", "-m", value, error))
        {
            SControlMapping mapping;
            if (!ParseControlMapping(value, mapping, error))
                return UsageError(error);
            options.controlMappings.push_back(mapping);
        }
        else if (reader.TakeOption("--block", "-b", value, error))
        {
            // The range is checked while the number is still a long long, so the narrowing below
            // cannot change it. The limit is also the longest stretch the render loop hands to
            // RenderBlock.
            if (!ParseInteger(value, number) || number < 1 || number > AAX_kMaxBlockLength)
                return UsageError("the block size " + QuoteGiven(value) + " is not from 1 to " + std::to_string(AAX_kMaxBlockLength));
            options.block = static_cast<int>(number);
        }
        else if (reader.TakeOption("--state", "-s", value, error))
        {
            options.stateGiven = true;
            options.statePath = value;
        }
        else if (reader.TakeFlag("--progress"))
            options.progress = 1;
        else if (reader.TakeFlag("--no-progress"))
            options.progress = 0;
        else if (!error.empty())
            return UsageError(error);
        else if (reader.TakePositional(value))
            positional.push_back(value);
        else
            return UsageError("render does not know the option " + QuoteGiven(reader.Current()));
    }
    if (positional.size() != 3)
        return UsageError("render needs a bundle, an input file and an output file");
    options.bundlePath = positional[0];
    options.inputPath = positional[1];
    options.outputPath = positional[2];
    return ExitSuccess;
}

// Turns the times in seconds into frames and merges both kinds of change into one list in order of
// time. The entries hold pointers to the changes, so options must outlive the list and stay as it
// is.
std::vector<SScheduledChange> Schedule(const SRenderOptions& options, double sampleRate)
{
    std::vector<SScheduledChange> changes;
    for (const SParameterChange& change : options.parameterChanges)
        changes.push_back(SScheduledChange{SecondsToFrame(change.seconds, sampleRate), &change, nullptr});
    for (const SControlChange& change : options.controlChanges)
        changes.push_back(SScheduledChange{SecondsToFrame(change.seconds, sampleRate), nullptr, &change});
    // The sort has to be stable: parameter changes were pushed first, and changes of one frame
    // must keep that order. Parameter changes at frames 480 and 0 with a control change at 480
    // come out as 0, 480 (parameter), 480 (control).
    std::stable_sort(changes.begin(), changes.end(), [](const SScheduledChange& a, const SScheduledChange& b) { return a.frame < b.frame; });
    return changes;
}

// Sets a parameter at once through ApplyParameterChange, or queues a control change for the block
// rendered next. So it has to be called before the RenderBlock whose first sample the change
// belongs to.
bool ApplyChange(CHostInstance& instance, const SScheduledChange& change, std::string& error)
{
    if (change.parameter != nullptr)
        return ApplyParameterChange(instance, *change.parameter, error);
    AAX_CMidiPacket packet = {};
    packet.length = 3;
    // Channels count from 1 in the options and from 0 in the status byte: channel 1 gives 0xB0 and
    // channel 10 gives 0xB9. RunRender adds the 1 back when it reads the packets the plug-in sent.
    packet.data[0] = static_cast<unsigned char>(0xB0 + change.control->channel - 1);
    packet.data[1] = static_cast<unsigned char>(change.control->number);
    packet.data[2] = static_cast<unsigned char>(change.control->value);
    if (instance.QueueMIDI(packet))
        return true;
    error = "too many MIDI messages at one time";
    return false;
}

// A parameter that changed in the block after a frame's control changes, or that follows one of
// them and already held the value it set (which a look at the values alone would miss).
struct SReachedParameter
{
    int32_t index = 0;
    std::string name;
    // The whole line from DescribeValue, taken right after the block: the reports are printed
    // after the render, when the parameter may hold another value.
    std::string text;
};

// What the control changes of one frame reached.
struct SControlReport
{
    long long frame = 0;
    // In the order they were applied, which decides who set a parameter that follows several of
    // them. The pointers lead into the options' controlChanges.
    std::vector<const SControlChange*> changes;
    std::vector<SReachedParameter> reached;
};

// The parameters that follow control changes, when the plug-in's MIDI settings tell.
struct SFollowers
{
    // Tells two empty lists apart: with true, no parameter follows a control change; with false,
    // nothing is known about any of them.
    bool known = false;
    std::vector<SControlFollower> list;

    bool Follows(int32_t index, const SControlChange& change) const
    {
        for (const SControlFollower& follower : list)
            if (follower.index == index && FollowsControlChange(follower, change.channel, change.number))
                return true;
        return false;
    }
    bool Follows(int32_t index, const std::vector<const SControlChange*>& changes) const
    {
        for (const SControlChange* change : changes)
            if (Follows(index, *change))
                return true;
        return false;
    }
    // Of the changes of one frame, the last that the parameter follows: the one whose value it
    // took. -1 when it follows none of them.
    int Deciding(int32_t index, const std::vector<const SControlChange*>& changes) const
    {
        // The test comes before the decrement, so index 0 is still visited and the unsigned
        // counter never wraps inside the loop. For a parameter that follows CC 7, the changes CC 7
        // = 10, CC 1 = 5, CC 7 = 90 give 2.
        for (size_t k = changes.size(); k-- > 0;)
            if (Follows(index, *changes[k]))
                return static_cast<int>(k);
        return -1;
    }
};

// The values of the parameters the host sets, to see which ones a block changed.
std::vector<double> SettableValues(CHostInstance& instance)
{
    AAX_IEffectParameters& effect = instance.Effect();
    // Entries are found by parameter index, so a null parameter keeps its place with 0.0. Output
    // parameters are read along with the rest, and NoteReached passes over them.
    std::vector<double> values(static_cast<size_t>(std::max(0, effect.GetNumberOfParameters())), 0.0);
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
        if (const AAX_IParameter* parameter = effect.GetParameter(i))
            values[static_cast<size_t>(i)] = parameter->GetNormalizedValue();
    return values;
}

// Compares the parameters with the values taken before the block and adds to the report those that
// moved or that follow one of its changes. It must run after the block that received the changes
// and before the next change is applied.
void NoteReached(CHostInstance& instance, const std::vector<double>& before, const SFollowers& followers, SControlReport& report)
{
    AAX_IEffectParameters& effect = instance.Effect();
    // The second bound keeps the index inside before, should the plug-in have more parameters now
    // than when the values were taken.
    for (int32_t i = 0; i < effect.GetNumberOfParameters() && static_cast<size_t>(i) < before.size(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter == nullptr || IsOutputParameter(*parameter))
            continue;
        const std::string name = std::string(parameter->GetIdentifier()) + " " + Quote(parameter->GetName());
        // An exact comparison, with no tolerance: the smallest movement counts, whatever caused
        // it. Whether a control change accounts for it is sorted out later, by WhatOneReached and
        // AlsoChanged.
        if (parameter->GetNormalizedValue() != before[static_cast<size_t>(i)])
            report.reached.push_back({i, name, DescribeValue(*parameter)});
        else if (followers.Follows(i, report.changes))
            report.reached.push_back({i, name, DescribeValue(*parameter) + ", the value it held"});
    }
}

std::string ControlChangeText(const SControlChange& change)
{
    return "channel " + std::to_string(change.channel) + " CC " + std::to_string(change.number) + " = " + std::to_string(change.value);
}

std::string JoinedTexts(const std::vector<const SReachedParameter*>& parameters)
{
    std::string joined;
    for (const SReachedParameter* parameter : parameters)
        joined += (joined.empty() ? "" : "; ") + parameter->text;
    return joined;
}

// What the change at position k of its frame reached. A change alone at its frame is given all
// that changed after it. Where several share the frame, a parameter that follows some of them is
// set by the last of those, and one that changed and follows none of them is told apart
// (AlsoChanged); without the plug-in's MIDI settings nothing tells which of them reached what.
std::string WhatOneReached(const SControlReport& report, size_t k, const SFollowers& followers)
{
    // Either there is only one change to credit, or nothing tells the changes apart. In both cases
    // the whole list of reached parameters is used, and only the wording differs.
    if (report.changes.size() == 1 || !followers.known)
    {
        std::vector<const SReachedParameter*> all;
        for (const SReachedParameter& parameter : report.reached)
            all.push_back(&parameter);
        if (!all.empty() && report.changes.size() == 1)
            return "set " + JoinedTexts(all);
        // Each change of the frame gets this same sentence, since any of them may be the one that
        // set the values.
        if (!all.empty())
            return "it or another control change at this time set " + JoinedTexts(all)
                 + " (the plug-in does not tell which ones follow which)";
        if (followers.known)
            return "reached no parameter (none follows it)";
        return "changed no parameter (the plug-in does not tell which ones follow it)";
    }
    std::vector<const SReachedParameter*> set;
    std::vector<const SReachedParameter*> setAgain;
    for (const SReachedParameter& parameter : report.reached)
    {
        // With CC 7 = 10 at position 0 and CC 7 = 90 at position 1, a parameter that follows CC 7
        // has 1 as its deciding change. It is listed as set for position 1 and as set again later
        // for position 0. A result of -1 falls through both tests and is left to AlsoChanged.
        const int deciding = followers.Deciding(parameter.index, report.changes);
        if (deciding == static_cast<int>(k))
            set.push_back(&parameter);
        else if (deciding > static_cast<int>(k) && followers.Follows(parameter.index, *report.changes[k]))
            setAgain.push_back(&parameter);
    }
    std::string text;
    if (!set.empty())
        text = "set " + JoinedTexts(set);
    // Only the first part of the line goes without a semicolon, as in: set A; reached B, which a
    // later control change at this time set.
    for (const SReachedParameter* parameter : setAgain)
        text += (text.empty() ? "reached " : "; reached ") + parameter->name + ", which a later control change at this time set";
    return text.empty() ? "reached no parameter (none follows it)" : text;
}

// The parameters that changed after several control changes of a frame and follow none of them.
std::vector<const SReachedParameter*> AlsoChanged(const SControlReport& report, const SFollowers& followers)
{
    // Stays empty for a single change or when the followers are unknown: WhatOneReached has then
    // listed every reached parameter already, and the values would be printed twice.
    std::vector<const SReachedParameter*> others;
    if (report.changes.size() > 1 && followers.known)
        for (const SReachedParameter& parameter : report.reached)
            if (followers.Deciding(parameter.index, report.changes) < 0)
                others.push_back(&parameter);
    return others;
}

// One line for each control change.
void PrintControlReports(const std::vector<SControlReport>& reports, const SFollowers& followers, double sampleRate)
{
    if (reports.empty())
        return;
    std::printf("Control changes:\n");
    for (const SControlReport& report : reports)
    {
        // Worked out from the frame at which the block began, so it is the time of a whole frame
        // and can differ a little from the time given in the option.
        const std::string when = FormatNumber(static_cast<double>(report.frame) / sampleRate) + " s";
        for (size_t k = 0; k < report.changes.size(); ++k)
            std::printf("  %s at %s: %s\n", ControlChangeText(*report.changes[k]).c_str(), when.c_str(),
                        WhatOneReached(report, k, followers).c_str());
        const std::vector<const SReachedParameter*> others = AlsoChanged(report, followers);
        if (!others.empty())
            std::printf("  also at %s, following none of these control changes: set %s\n", when.c_str(), JoinedTexts(others).c_str());
    }
}

// Prints what the run left behind. Parameter values are read now, after the last block, so a line
// shows where a parameter ended and not what each change gave it. Results go to standard output,
// warnings to the error stream.
void PrintSummary(CHostInstance& instance, const std::set<std::string>& changed, const std::map<std::pair<int, int>, int>& sentControls,
                  size_t sentCount, long long nonFinite)
{
    AAX_IEffectParameters& effect = instance.Effect();
    // Joins the parameters set by options with those the instance reports as automated. Being a
    // set, it gives a parameter found in both just one line.
    std::set<std::string> shown = changed;
    const std::set<std::string> automated = instance.AutomatedParameters();
    shown.insert(automated.begin(), automated.end());
    std::vector<std::string> changedLines;
    std::vector<std::string> meterLines;
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter == nullptr)
            continue;
        // Tested first, so that an output parameter is listed among the output values even when
        // its identifier is also in shown.
        if (IsOutputParameter(*parameter))
            meterLines.push_back(DescribeValue(*parameter));
        else if (shown.count(parameter->GetIdentifier()) != 0)
            changedLines.push_back(DescribeValue(*parameter));
    }
    if (!changedLines.empty())
        std::printf("Parameters set:\n");
    for (const std::string& line : changedLines)
        std::printf("  %s\n", line.c_str());
    if (!meterLines.empty())
        std::printf("Output values at the end:\n");
    for (const std::string& line : meterLines)
        std::printf("  %s\n", line.c_str());

    const SAutomationCounts counts = instance.AutomationCounts();
    if (counts.touches + counts.requests + counts.releases + counts.currentValues > 0)
        std::printf("Automation: %s, %s, %s, %s\n", CountOf(static_cast<long long>(counts.touches), "touch", "touches").c_str(),
                    CountOf(static_cast<long long>(counts.requests), "set-value request").c_str(),
                    CountOf(static_cast<long long>(counts.releases), "release").c_str(),
                    CountOf(static_cast<long long>(counts.currentValues), "current value").c_str());
    if (sentCount > 0)
    {
        std::printf("MIDI sent: %s; last control changes:", CountOf(static_cast<long long>(sentCount), "packet").c_str());
        // The map is ordered by channel and then by controller number, so the list does not follow
        // the order of sending.
        for (const std::pair<const std::pair<int, int>, int>& control : sentControls)
            std::printf(" channel %d CC %d = %d;", control.first.first, control.first.second, control.second);
        std::printf("\n");
    }
    if (nonFinite > 0)
        ReportWarning("the output holds " + CountOf(nonFinite, "sample") + " that are not finite");
    // The log keeps at most CProblemLog::MaxKept messages, so a plug-in that repeats a fault in
    // every block gives no more than 20 warnings here.
    for (const std::string& problem : instance.Problems().Kept())
        ReportWarning("the plug-in " + problem);
}

// Checks the input's channels against the effect's: more are refused, fewer are filled (a mono
// input feeds every channel, other missing channels are silent), with a note.
bool MatchChannels(const CSoundFileReader& input, const std::string& inputPath, int32_t effectChannels, std::string& error)
{
    // Only judges and tells; the copying in RunRender's loop does the filling and must keep to the
    // same rules. A stereo file is refused by a mono effect, a mono file feeds both channels of a
    // stereo one, and a stereo file leaves four channels of a six-channel effect silent.
    const int fileChannels = input.Channels();
    if (fileChannels > effectChannels)
    {
        error = inputPath + " has " + CountOf(fileChannels, "channel") + " and the effect takes " + std::to_string(effectChannels)
              + ": the host drops none, so make a file of " + std::to_string(effectChannels);
        return false;
    }
    if (fileChannels == 1 && effectChannels > 1)
        ReportNote(inputPath + " is mono: it feeds each of the effect's " + std::to_string(effectChannels) + " channels");
    else if (fileChannels < effectChannels)
        ReportNote(inputPath + " has " + CountOf(fileChannels, "channel") + " and the effect takes " + std::to_string(effectChannels)
                   + ": the channels beyond are silent");
    return true;
}

} // namespace

// Runs the command from arguments to summary. Whatever can be refused beforehand is checked before
// the output file is opened. A mistake in the changes or mappings gives ExitUsage, as they come
// from the command line; files and the plug-in give ExitFailure.
int RunRender(const std::vector<std::string>& arguments)
{
    SRenderOptions options;
    const int parsed = ParseRenderOptions(arguments, options);
    if (parsed != ExitSuccess)
        return parsed;

    std::string error;
    CSoundFileReader input;
    // The input comes first because the effect is created at its sample rate.
    if (!input.Open(options.inputPath, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    SOpenedEffect opened;
    // The state is restored before any change or mapping is made, so those given on the command
    // line act on top of it. RestoreState is reached only after Open has succeeded, which is what
    // makes the two pointers valid.
    if (!opened.Open(options.bundlePath, input.SampleRate(), error)
        || (options.stateGiven && !RestoreState(*opened.instance, *opened.effect, options.statePath, error)))
    {
        ReportError(error);
        return ExitFailure;
    }
    const std::unique_ptr<CHostInstance>& instance = opened.instance;
    const SEffectDescription* effect = opened.effect;
    const CLoadedBundle& bundle = opened.bundle;
    // Fills in the identifiers and normalized values in place. The set of changed identifiers just
    // below and ApplyParameterChange both depend on it.
    if (!ResolveParameterChanges(*instance, options.parameterChanges, error))
    {
        ReportError(error);
        return ExitUsage;
    }
    std::set<std::string> changed;
    for (const SParameterChange& change : options.parameterChanges)
        changed.insert(change.identifier);
    std::vector<SResolvedMapping> mappings;
    if (!ResolveControlMappings(*instance, options.controlMappings, mappings, error))
    {
        ReportError(error);
        return ExitUsage;
    }
    // Mappings go in before the followers are read, so that the reports can take them into
    // account.
    if (!mappings.empty() && !MapControlChanges(*instance, mappings, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    // Without the plug-in's MIDI settings, what the control changes reached shows only in the
    // values they changed.
    SFollowers followers;
    std::string unread;
    // Read only when there are control changes to report on. A failure does not stop the render:
    // the reason in unread is not printed, and the reports say instead that the plug-in does not
    // tell.
    if (!options.controlChanges.empty())
        followers.known = ReadControlFollowers(*instance, followers.list, unread);
    const int32_t inputChannels = instance->InputChannelCount();
    const int32_t outputChannels = instance->OutputChannelCount();
    if (outputChannels == 0)
    {
        ReportError("the effect has no output channels to write");
        return ExitFailure;
    }
    if (!MatchChannels(input, options.inputPath, inputChannels, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    // Frames counts what the file holds, so the header's figure is the sum: 900 frames held and
    // 100 missing were promised as 1000. Only the frames held are rendered.
    if (input.MissingFrames() > 0)
        ReportWarning(options.inputPath + " is cut short: its header promises " + CountOf(input.Frames() + input.MissingFrames(), "frame") + " and "
                      + CountOf(input.MissingFrames(), "frame is", "frames are") + " missing; rendering the " + CountOf(input.Frames(), "frame")
                      + " it holds");

    const long long total = input.Frames();
    // Names the files this run reads, each with words for a message, and goes to the writer with
    // the output path. The state file joins them only when --state was given.
    std::vector<SReadFile> readFiles = {{options.inputPath, "the input"}, {bundle.BinaryPath(), "the bundle's binary"}};
    if (options.stateGiven)
        readFiles.push_back({options.statePath, "the state file"});
    CSoundFileWriter output;
    if (!output.Open(options.outputPath, outputChannels, input.SampleRate(), total, readFiles, error))
    {
        ReportError(error);
        return ExitFailure;
    }

    const std::vector<SScheduledChange> changes = Schedule(options, input.SampleRate());
    // Room for one block of the largest size. A change can only shorten a block, so these buffers
    // are never outgrown, and the pointers taken from them below hold for the whole render.
    std::vector<std::vector<float>> fileChannels(input.Channels(), std::vector<float>(options.block));
    std::vector<float*> filePointers;
    for (std::vector<float>& channel : fileChannels)
        filePointers.push_back(channel.data());
    std::vector<const float*> outputPointers;
    // Fetched once and used after every block, so the instance has to keep its output buffers in
    // place throughout the render. The input pointers are fetched anew for each block.
    for (int32_t c = 0; c < outputChannels; ++c)
        outputPointers.push_back(instance->OutputChannel(c));

    // Left to itself, the bar needs a terminal and more than ten seconds of sound: at 48000 Hz,
    // more than 480000 frames. With --progress it shows whatever the length or the stream.
    const bool showProgress = options.progress == 1
                           || (options.progress == -1 && total > ProgressSeconds * input.SampleRate() && isatty(STDERR_FILENO));
    CProgressBar progress(total, showProgress);
    CHostInstance* instances[] = {instance.get()};
    std::map<std::pair<int, int>, int> sentControls;
    std::vector<SControlReport> controlReports;
    size_t sentCount = 0;
    long long nonFinite = 0;
    long long read = 0;
    // Index of the first change not yet applied. It only moves forward, and what it has not passed
    // when the loop ends was never applied.
    size_t next = 0;
    // Each round applies the changes due at position, renders up to the next change or the end of
    // a block, and moves on to there. With blocks of 512 and a change at frame 700, the blocks
    // begin at 0, 512, 700 and 1212.
    for (long long position = 0; position < total;)
    {
        SControlReport report;
        report.frame = position;
        for (; next < changes.size() && changes[next].frame <= position; ++next)
        {
            if (changes[next].control != nullptr)
                report.changes.push_back(changes[next].control);
            if (!ApplyChange(*instance, changes[next], error))
            {
                // Ends the bar's line first, so that the error starts on a line of its own.
                progress.Finish();
                ReportError(error);
                return ExitFailure;
            }
        }
        // Taken once the frame's changes are applied or queued and before the block runs, for
        // NoteReached to compare against. It reads every parameter, so blocks without a control
        // change go without it.
        const std::vector<double> before = report.changes.empty() ? std::vector<double>() : SettableValues(*instance);
        long long end = std::min(position + options.block, total);
        // Changes up to position have been applied above, so the next one lies beyond it and end
        // is always greater than position: every round renders at least one frame and the loop
        // comes to its end.
        if (next < changes.size() && changes[next].frame < end)
            end = changes[next].frame;
        const int frames = static_cast<int>(end - position);
        // Adds up the frames the file really gave, to be held against total after the loop.
        read += input.ReadPlanar(filePointers.data(), frames);
        for (int32_t c = 0; c < inputChannels; ++c)
        {
            // A mono file feeds every channel; other missing channels are silent.
            const int source = c < input.Channels() ? c : (input.Channels() == 1 ? 0 : -1);
            float* channel = instance->InputChannel(c);
            if (source >= 0)
                std::copy(fileChannels[source].begin(), fileChannels[source].begin() + frames, channel);
            else
                std::fill(channel, channel + frames, 0.0f);
        }
        RenderBlock(instances, 1, frames);
        if (!report.changes.empty())
        {
            // Only the block that starts with the changes is looked at. It may be short if another
            // change follows closely, and a parameter that moves in a later block is not put down
            // to these changes.
            NoteReached(*instance, before, followers, report);
            controlReports.push_back(report);
        }
        for (const AAX_CMidiPacket& packet : instance->SentMIDI())
        {
            ++sentCount;
            // The upper four bits tell a control change on any channel. The bytes 0xB2, 7, 100 are
            // stored as 100 under channel 3, CC 7, and a later packet for the same pair replaces
            // the value.
            if ((packet.data[0] & 0xF0) == 0xB0)
                sentControls[std::make_pair((packet.data[0] & 0x0F) + 1, static_cast<int>(packet.data[1]))] = packet.data[2];
        }
        // Counts samples over all output channels, not frames: one bad frame of a stereo output
        // can add 2.
        for (const float* channel : outputPointers)
            nonFinite += std::count_if(channel, channel + frames, [](float sample) { return !std::isfinite(sample); });
        if (!output.WritePlanar(outputPointers.data(), frames, error))
        {
            progress.Finish();
            ReportError(error);
            return ExitFailure;
        }
        position = end;
        progress.Update(position);
    }
    progress.Finish();
    if (read < total)
        ReportWarning("reading " + options.inputPath + " stopped after " + CountOf(read, "frame") + ": the other "
                      + std::to_string(total - read) + " were rendered as silence");
    // Closing can fail too, so nothing is reported as written before it has succeeded.
    if (!output.Close(error))
    {
        ReportError(error);
        return ExitFailure;
    }
    // The loop stops at total, so a change at that very frame is left over as well: in a file of
    // 48000 frames at 48000 Hz, a change at 1 s is not applied.
    if (next < changes.size())
        ReportNote(CountOf(static_cast<long long>(changes.size() - next), "change falls", "changes fall")
                   + " after the end of the input and " + (changes.size() - next == 1 ? "was" : "were") + " not applied");

    // The latency is only told, not made up for: the output has as many frames as the input, and
    // the loop writes them as they come, without a shift.
    std::printf("Rendered %s through %s at %s Hz: %s in blocks of up to %d, %d -> %s, latency %s\n", options.inputPath.c_str(),
                Quote(effect->names.empty() ? effect->identifier.c_str() : effect->names.front().c_str()).c_str(),
                FormatNumber(input.SampleRate()).c_str(), CountOf(total, "frame").c_str(), options.block, inputChannels,
                CountOf(outputChannels, "channel").c_str(), CountOf(instance->Latency(), "sample").c_str());
    PrintSummary(*instance, changed, sentControls, sentCount, nonFinite);
    PrintControlReports(controlReports, followers, input.SampleRate());
    std::printf("Wrote %s (%s, %s, %s Hz, 32-bit float WAV)\n", options.outputPath.c_str(), CountOf(total, "frame").c_str(),
                CountOf(outputChannels, "channel").c_str(), FormatNumber(input.SampleRate()).c_str());
    return ExitSuccess;
}

} // namespace TesselHost
