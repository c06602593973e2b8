// tessel-host render BUNDLE IN.wav OUT.wav [options]: renders a WAV file through the first effect of
// a bundle, block by block, with parameter and MIDI changes at their exact frames (a block is cut
// where a change falls, so that the change takes effect at that sample).

#include "Host/Commands.h"
#include "Host/ProgressBar.h"
#include "Host/Session.h"
#include "Host/SoundFile.h"
#include "Host/Texts.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace TesselHost {

namespace {

const int DefaultBlock = 512;
// Renders longer than this show a progress bar when the standard error stream is a terminal.
const double ProgressSeconds = 10.0;

struct SRenderOptions
{
    std::string bundlePath;
    std::string inputPath;
    std::string outputPath;
    std::string statePath;
    std::vector<SParameterChange> parameterChanges;
    std::vector<SControlChange> controlChanges;
    int block = DefaultBlock;
    int progress = -1; // -1: decided by the length and the terminal
};

// A change at its frame; the changes of one frame apply in the order they were given, parameter
// changes first.
struct SScheduledChange
{
    long long frame;
    const SParameterChange* parameter;
    const SControlChange* control;
};

int ParseRenderOptions(const std::vector<std::string>& arguments, SRenderOptions& options)
{
    CArgumentReader reader(arguments);
    std::vector<std::string> positional;
    while (!reader.AtEnd())
    {
        std::string value;
        std::string error;
        SControlChange controlChange;
        long long number = 0;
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
        else if (reader.TakeOption("--block", "-b", value, error))
        {
            if (!ParseInteger(value, number) || number < 1 || number > AAX_kMaxBlockLength)
                return UsageError("the block size " + Quote(value.c_str()) + " is not from 1 to " + std::to_string(AAX_kMaxBlockLength));
            options.block = static_cast<int>(number);
        }
        else if (reader.TakeOption("--state", "-s", value, error))
            options.statePath = value;
        else if (reader.TakeFlag("--progress"))
            options.progress = 1;
        else if (reader.TakeFlag("--no-progress"))
            options.progress = 0;
        else if (!error.empty())
            return UsageError(error);
        else if (reader.TakePositional(value))
            positional.push_back(value);
        else
            return UsageError("render does not know the option " + Quote(reader.Current().c_str()));
    }
    if (positional.size() != 3)
        return UsageError("render needs a bundle, an input file and an output file");
    options.bundlePath = positional[0];
    options.inputPath = positional[1];
    options.outputPath = positional[2];
    return ExitSuccess;
}

bool SameFile(const std::string& a, const std::string& b)
{
    char* realA = realpath(a.c_str(), nullptr);
    char* realB = realpath(b.c_str(), nullptr);
    const bool same = realA != nullptr && realB != nullptr && std::string(realA) == realB;
    std::free(realA);
    std::free(realB);
    return same;
}

std::vector<SScheduledChange> Schedule(const SRenderOptions& options, double sampleRate)
{
    std::vector<SScheduledChange> changes;
    for (const SParameterChange& change : options.parameterChanges)
        changes.push_back(SScheduledChange{SecondsToFrame(change.seconds, sampleRate), &change, nullptr});
    for (const SControlChange& change : options.controlChanges)
        changes.push_back(SScheduledChange{SecondsToFrame(change.seconds, sampleRate), nullptr, &change});
    std::stable_sort(changes.begin(), changes.end(), [](const SScheduledChange& a, const SScheduledChange& b) { return a.frame < b.frame; });
    return changes;
}

bool ApplyChange(CHostInstance& instance, const SScheduledChange& change, std::string& error)
{
    if (change.parameter != nullptr)
        return ApplyParameterChange(instance, *change.parameter, error);
    AAX_CMidiPacket packet = {};
    packet.length = 3;
    packet.data[0] = static_cast<unsigned char>(0xB0 + change.control->channel - 1);
    packet.data[1] = static_cast<unsigned char>(change.control->number);
    packet.data[2] = static_cast<unsigned char>(change.control->value);
    if (instance.QueueMIDI(packet))
        return true;
    error = "too many MIDI messages at one time";
    return false;
}

void PrintSummary(CHostInstance& instance, const std::set<std::string>& changed, const std::map<std::pair<int, int>, int>& sentControls,
                  size_t sentCount, long long nonFinite)
{
    AAX_IEffectParameters& effect = instance.Effect();
    std::set<std::string> shown = changed;
    shown.insert(instance.AutomatedParameters().begin(), instance.AutomatedParameters().end());
    std::vector<std::string> changedLines;
    std::vector<std::string> meterLines;
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter == nullptr)
            continue;
        if (std::string(parameter->GetName()).compare(0, 4, "OUT:") == 0)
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

    const SAutomationCounts& counts = instance.AutomationCounts();
    if (counts.touches + counts.requests + counts.releases + counts.currentValues > 0)
        std::printf("Automation: %s, %s, %s, %s\n", CountOf(static_cast<long long>(counts.touches), "touch", "touches").c_str(),
                    CountOf(static_cast<long long>(counts.requests), "set-value request").c_str(),
                    CountOf(static_cast<long long>(counts.releases), "release").c_str(),
                    CountOf(static_cast<long long>(counts.currentValues), "current value").c_str());
    if (sentCount > 0)
    {
        std::printf("MIDI sent: %s; last control changes:", CountOf(static_cast<long long>(sentCount), "packet").c_str());
        for (const std::pair<const std::pair<int, int>, int>& control : sentControls)
            std::printf(" channel %d CC %d = %d;", control.first.first, control.first.second, control.second);
        std::printf("\n");
    }
    if (nonFinite > 0)
        std::fprintf(stderr, "tessel-host: warning: the output holds %lld samples that are not finite\n", nonFinite);
    for (const std::string& problem : instance.Problems().Kept())
        std::fprintf(stderr, "tessel-host: warning: the plug-in %s\n", problem.c_str());
}

} // namespace

int RunRender(const std::vector<std::string>& arguments)
{
    SRenderOptions options;
    const int parsed = ParseRenderOptions(arguments, options);
    if (parsed != ExitSuccess)
        return parsed;

    std::string error;
    CSoundFileReader input;
    if (!input.Open(options.inputPath, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    if (SameFile(options.inputPath, options.outputPath))
    {
        ReportError("the output would overwrite the input " + options.inputPath);
        return ExitFailure;
    }
    CLoadedBundle bundle;
    const SEffectDescription* effect = nullptr;
    std::unique_ptr<CHostInstance> instance;
    if (!bundle.Load(options.bundlePath, error) || (effect = FirstEffect(bundle, error)) == nullptr
        || (instance = CreateInstance(*effect, input.SampleRate(), error)) == nullptr
        || (!options.statePath.empty() && !RestoreState(*instance, *effect, options.statePath, error)))
    {
        ReportError(error);
        return ExitFailure;
    }
    std::set<std::string> changed;
    for (const SParameterChange& change : options.parameterChanges)
    {
        const AAX_IParameter* parameter = instance->FindParameter(change.parameter, error);
        if (parameter == nullptr)
        {
            ReportError(error);
            return ExitFailure;
        }
        changed.insert(parameter->GetIdentifier());
    }
    const int32_t inputChannels = instance->InputChannelCount();
    const int32_t outputChannels = instance->OutputChannelCount();
    if (outputChannels == 0)
    {
        ReportError("the effect has no output channels to write");
        return ExitFailure;
    }
    if (input.Channels() != inputChannels)
        std::printf("Note: %s has %d channels and the effect takes %d: %s\n", options.inputPath.c_str(), input.Channels(), inputChannels,
                    input.Channels() > inputChannels ? "the channels beyond are left out" : "the missing channels are silent");

    CSoundFileWriter output;
    if (!output.Open(options.outputPath, outputChannels, input.SampleRate(), error))
    {
        ReportError(error);
        return ExitFailure;
    }

    const long long total = input.Frames();
    const std::vector<SScheduledChange> changes = Schedule(options, input.SampleRate());
    std::vector<std::vector<float>> fileChannels(input.Channels(), std::vector<float>(options.block));
    std::vector<float*> filePointers;
    for (std::vector<float>& channel : fileChannels)
        filePointers.push_back(channel.data());
    std::vector<const float*> outputPointers;
    for (int32_t c = 0; c < outputChannels; ++c)
        outputPointers.push_back(instance->OutputChannel(c));

    const bool showProgress = options.progress == 1
                           || (options.progress == -1 && total > ProgressSeconds * input.SampleRate() && isatty(STDERR_FILENO));
    CProgressBar progress(total, showProgress);
    CHostInstance* instances[] = {instance.get()};
    std::map<std::pair<int, int>, int> sentControls;
    size_t sentCount = 0;
    long long nonFinite = 0;
    size_t next = 0;
    for (long long position = 0; position < total;)
    {
        for (; next < changes.size() && changes[next].frame <= position; ++next)
            if (!ApplyChange(*instance, changes[next], error))
            {
                progress.Finish();
                ReportError(error);
                return ExitFailure;
            }
        long long end = std::min(position + options.block, total);
        if (next < changes.size() && changes[next].frame < end)
            end = changes[next].frame;
        const int frames = static_cast<int>(end - position);
        input.ReadPlanar(filePointers.data(), frames);
        for (int32_t c = 0; c < inputChannels; ++c)
        {
            float* channel = instance->InputChannel(c);
            if (c < input.Channels())
                std::copy(fileChannels[c].begin(), fileChannels[c].begin() + frames, channel);
            else
                std::fill(channel, channel + frames, 0.0f);
        }
        RenderBlock(instances, 1, frames);
        for (const AAX_CMidiPacket& packet : instance->SentMIDI())
        {
            ++sentCount;
            if ((packet.data[0] & 0xF0) == 0xB0)
                sentControls[std::make_pair((packet.data[0] & 0x0F) + 1, static_cast<int>(packet.data[1]))] = packet.data[2];
        }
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
    if (!output.Close(error))
    {
        ReportError(error);
        return ExitFailure;
    }
    if (next < changes.size())
        std::printf("Note: %zu changes fall after the end of the input and were not applied\n", changes.size() - next);

    std::printf("Rendered %s through %s at %s Hz: %s in blocks of up to %d, %d -> %s, latency %s\n", options.inputPath.c_str(),
                Quote(effect->names.empty() ? effect->identifier.c_str() : effect->names.front().c_str()).c_str(),
                FormatNumber(input.SampleRate()).c_str(), CountOf(total, "frame").c_str(), options.block, inputChannels,
                CountOf(outputChannels, "channel").c_str(), CountOf(instance->Latency(), "sample").c_str());
    PrintSummary(*instance, changed, sentControls, sentCount, nonFinite);
    std::printf("Wrote %s (%s, %s, %s Hz, 32-bit float WAV)\n", options.outputPath.c_str(), CountOf(total, "frame").c_str(),
                CountOf(outputChannels, "channel").c_str(), FormatNumber(input.SampleRate()).c_str());
    return ExitSuccess;
}

} // namespace TesselHost
