// tessel-host validate BUNDLE [--seconds N] [--seed N]: runs a bundle through what a host may do to
// it and fails on anything a plug-in must survive or get right.
//
// Each step runs in a child process that loads the bundle afresh, so that a crash or a hang (the
// child is stopped after a limit that grows with the seconds asked for) fails the step instead of
// ending the validation. A step ends with the validation (a signal that ends it, however it was
// sent, ends the step's child too). The
// steps: the description and a first instance; rendering at each of six sample rates, two
// instances side by side in every call, with random block sizes from 1 to 8192, silence, denormal,
// noise, tones, loud and impulsive input, random parameter changes in every block, MIDI control
// changes and state round trips between blocks (finite input must give finite output, and the two
// instances, treated alike, must give the same samples); hostile state chunks and records too small
// for a chunk; non-finite input, where every output sample whose input sample (in its channel) was
// finite must be finite, after which a new instance must still render finite output. In
// every step the plug-in must not do what the host refuses (CHostInstance's problem log), and the
// bundle must let itself be unloaded. The seed makes a run repeatable.

#include "Host/Commands.h"
#include "Host/Session.h"
#include "Host/Texts.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace TesselHost {

namespace {

// A step may take this long, and this much more per second of audio asked for (a rendering step
// renders that much at up to 192 kHz through two instances, in blocks down to one frame).
const unsigned StepBaseSeconds = 600;
const unsigned StepSecondsPerAudioSecond = 60;
const double MaxSeconds = 3600.0;
const double SampleRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};
// Blocks between two state round trips while rendering.
const int RoundTripInterval = 16;
// Failures of one step shown in full; the rest are counted.
const int MaxShownFailures = 10;

enum ESignal
{
    Silence,
    Denormal,
    Noise,
    Tone,
    Loud,
    Impulse,
    SignalCount,
};

const char* const SignalNames[SignalCount] = {"silence", "denormal input", "noise", "a tone", "loud input", "an impulse"};

struct SValidationOptions
{
    std::string bundlePath;
    double seconds = 1.0;
    unsigned long long seed = 1;
};

// The failures of one step, printed as they come.
class CStepReport
{
public:
    void Fail(const std::string& failure)
    {
        if (++failures <= MaxShownFailures)
            std::printf("    FAIL: %s\n", failure.c_str());
    }

    // Turns what the plug-in did wrong into failures, and forgets it.
    void TakeProblems(CHostInstance& instance, const std::string& where)
    {
        CProblemLog& problems = instance.Problems();
        for (const std::string& problem : problems.Kept())
            Fail(where + ": the plug-in " + problem);
        if (problems.Count() > problems.Kept().size())
            Fail(where + ": the plug-in did " + std::to_string(problems.Count() - problems.Kept().size()) + " more things the host refuses");
        problems.Clear();
    }

    int Failures() const { return failures; }

    void PrintHidden() const
    {
        if (failures > MaxShownFailures)
            std::printf("    ... and %d failures more\n", failures - MaxShownFailures);
    }

private:
    int failures = 0;
};

// What a step works with: the bundle loaded in the child, its first effect, a random generator
// seeded for the step, and its report.
struct SStep
{
    const SEffectDescription& effect;
    std::mt19937_64& random;
    CStepReport& report;
};

int RandomInteger(std::mt19937_64& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

double RandomUnit(std::mt19937_64& random)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

// Short blocks are as likely as long ones: the size is spread evenly over its logarithm.
int RandomBlockSize(std::mt19937_64& random)
{
    const double size = std::exp(RandomUnit(random) * std::log(static_cast<double>(AAX_kMaxBlockLength)));
    return std::max(1, std::min<int>(AAX_kMaxBlockLength, static_cast<int>(size)));
}

void FillSignal(float* samples, int frames, ESignal signal, std::mt19937_64& random)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const double frequency = 20.0 + RandomUnit(random) * 20000.0;
    const double phase = RandomUnit(random) * 6.283185307179586;
    for (int i = 0; i < frames; ++i)
    {
        switch (signal)
        {
        case Silence: samples[i] = 0.0f; break;
        case Denormal: samples[i] = unit(random) * std::numeric_limits<float>::denorm_min() * 1e6f; break;
        case Noise: samples[i] = unit(random); break;
        case Tone: samples[i] = static_cast<float>(0.8 * std::sin(phase + 6.283185307179586 * frequency * i / 48000.0)); break;
        case Loud: samples[i] = 8.0f * unit(random); break;
        case Impulse: samples[i] = i == 0 ? 1.0f : 0.0f; break;
        case SignalCount: break;
        }
    }
}

// Noise with non-finite samples among it: dense (three in four) or sparse (one in a hundred), or,
// for a channel left clean, none at all.
void FillNonFinite(float* samples, int frames, int density, std::mt19937_64& random)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    for (int i = 0; i < frames; ++i)
    {
        const bool spoilt = density == 2 ? RandomInteger(random, 0, 3) != 0 : (density == 1 && RandomInteger(random, 0, 99) == 0);
        samples[i] = spoilt ? values[RandomInteger(random, 0, 2)] : unit(random);
    }
}

// The parameters a host sets: every one but the output values the plug-in publishes.
std::vector<std::string> WritableParameters(CHostInstance& instance)
{
    std::vector<std::string> identifiers;
    AAX_IEffectParameters& effect = instance.Effect();
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
        if (const AAX_IParameter* parameter = effect.GetParameter(i))
            if (std::string(parameter->GetName()).compare(0, 4, "OUT:") != 0)
                identifiers.push_back(parameter->GetIdentifier());
    return identifiers;
}

// One to three random parameters to random values, the same on every instance given.
void ChangeParameters(const SStep& step, const std::vector<std::string>& writable, CHostInstance* const* instances, size_t count,
                      const std::string& where)
{
    if (writable.empty())
        return;
    const int changes = RandomInteger(step.random, 1, 3);
    for (int i = 0; i < changes; ++i)
    {
        const std::string& identifier = writable[RandomInteger(step.random, 0, static_cast<int>(writable.size()) - 1)];
        const int extreme = RandomInteger(step.random, 0, 7);
        const double value = extreme == 0 ? 0.0 : (extreme == 1 ? 1.0 : RandomUnit(step.random));
        for (size_t n = 0; n < count; ++n)
        {
            const AAX_Result result = instances[n]->SetNormalizedValue(identifier.c_str(), value);
            if (result != AAX_SUCCESS)
                step.report.Fail(where + ": the parameter " + identifier + " refused " + FormatNumber(value) + " (result " + std::to_string(result) + ")");
        }
    }
}

void QueueRandomControlChange(const SStep& step, int frames, CHostInstance* const* instances, size_t count)
{
    if (RandomInteger(step.random, 0, 4) != 0)
        return;
    AAX_CMidiPacket packet = {};
    packet.timestamp = static_cast<uint32_t>(RandomInteger(step.random, 0, frames - 1));
    packet.length = 3;
    packet.data[0] = static_cast<unsigned char>(0xB0 + RandomInteger(step.random, 0, 15));
    packet.data[1] = static_cast<unsigned char>(RandomInteger(step.random, 0, 127));
    packet.data[2] = static_cast<unsigned char>(RandomInteger(step.random, 0, 127));
    for (size_t n = 0; n < count; ++n)
        instances[n]->QueueMIDI(packet);
}

// The first output sample that is not finite, as "channel c, frame f"; empty when all are finite.
std::string FindNonFinite(const CHostInstance& instance, int frames)
{
    for (int32_t c = 0; c < instance.OutputChannelCount(); ++c)
    {
        const float* channel = instance.OutputChannel(c);
        for (int i = 0; i < frames; ++i)
            if (!std::isfinite(channel[i]))
                return "channel " + std::to_string(c) + ", frame " + std::to_string(i) + " is " + FormatNumber(channel[i]);
    }
    return std::string();
}

// The first output sample that is not finite although its input sample was, as "channel c, frame f
// is nan"; empty when there is none. With as many outputs as inputs each output channel answers to
// its own input channel, otherwise to all of them.
std::string FindNonFiniteOfFinite(const CHostInstance& instance, const std::vector<std::vector<float>>& inputs, int frames)
{
    const bool paired = static_cast<int32_t>(inputs.size()) == instance.OutputChannelCount();
    for (int32_t c = 0; c < instance.OutputChannelCount(); ++c)
    {
        const float* channel = instance.OutputChannel(c);
        for (int i = 0; i < frames; ++i)
        {
            bool finiteInput = true;
            for (size_t n = 0; n < inputs.size(); ++n)
                if (!paired || n == static_cast<size_t>(c))
                    finiteInput = finiteInput && std::isfinite(inputs[n][static_cast<size_t>(i)]);
            if (finiteInput && !std::isfinite(channel[i]))
                return "channel " + std::to_string(c) + ", frame " + std::to_string(i) + " is " + FormatNumber(channel[i]);
        }
    }
    return std::string();
}

bool SameOutput(const CHostInstance& a, const CHostInstance& b, int frames)
{
    for (int32_t c = 0; c < a.OutputChannelCount(); ++c)
        if (std::memcmp(a.OutputChannel(c), b.OutputChannel(c), sizeof(float) * frames) != 0)
            return false;
    return true;
}

std::unique_ptr<CHostInstance> NewInstance(const SStep& step, double rate)
{
    std::string error;
    std::unique_ptr<CHostInstance> instance = CreateInstance(step.effect, rate, error);
    if (instance == nullptr)
        step.report.Fail("no instance at " + FormatNumber(rate) + " Hz: " + error);
    return instance;
}

// Saves the first instance's chunks and restores them into every instance, which must then find
// their state equal to each chunk.
void RoundTripState(const SStep& step, CHostInstance* const* instances, size_t count, const std::string& where)
{
    std::vector<SChunkRecord> chunks;
    std::string error;
    if (!instances[0]->SaveChunks(chunks, error))
    {
        step.report.Fail(where + ": saving the state: the plug-in " + error);
        return;
    }
    for (size_t n = 0; n < count; ++n)
    {
        std::vector<AAX_CTypeID> differing;
        std::vector<std::string> reasons;
        if (!instances[n]->RestoreChunks(chunks, error) || !instances[n]->CompareChunks(chunks, differing, error, &reasons))
            step.report.Fail(where + ": restoring the state: the plug-in " + error);
        else if (!differing.empty())
            step.report.Fail(where + ": " + DescribeDifferingChunks(differing, reasons));
    }
}

void CheckFirstInstance(const SStep& step)
{
    std::unique_ptr<CHostInstance> instance = NewInstance(step, 48000.0);
    if (instance == nullptr)
        return;
    AAX_IEffectParameters& effect = instance->Effect();
    std::vector<std::string> identifiers;
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter == nullptr)
        {
            step.report.Fail("parameter " + std::to_string(i) + " is missing");
            continue;
        }
        const std::string identifier = parameter->GetIdentifier();
        if (identifier.empty() || std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end())
            step.report.Fail("parameter " + std::to_string(i) + " has the identifier " + Quote(identifier.c_str()) + ", empty or used before");
        identifiers.push_back(identifier);
        const double value = parameter->GetNormalizedValue();
        const double defaultValue = parameter->GetNormalizedDefaultValue();
        if (!(value >= 0.0 && value <= 1.0) || !(defaultValue >= 0.0 && defaultValue <= 1.0) || parameter->GetNumberOfSteps() < 1)
            step.report.Fail("parameter " + identifier + " has a value or default outside 0..1 or no steps");
    }
    const char* bypass = effect.GetMasterBypassParameterID();
    if (bypass != nullptr && effect.FindParameter(bypass) == nullptr)
        ReportNote("the plug-in has no master-bypass parameter");
    unsigned char data[8] = {};
    uint32_t written = 0;
    effect.GetCustomData(AAX_FourCharCode("zzzz"), sizeof data, data, &written);
    if (written > sizeof data)
        step.report.Fail("GetCustomData of an unknown block claims " + std::to_string(written) + " bytes in an 8-byte block");
    std::vector<SChunkRecord> chunks;
    std::string error;
    if (!instance->SaveChunks(chunks, error))
        step.report.Fail("saving the state: the plug-in " + error);
    step.report.TakeProblems(*instance, "the first instance");
}

void RenderAtRate(const SStep& step, double rate, double seconds)
{
    std::unique_ptr<CHostInstance> first = NewInstance(step, rate);
    std::unique_ptr<CHostInstance> second = NewInstance(step, rate);
    if (first == nullptr || second == nullptr)
        return;
    CHostInstance* instances[] = {first.get(), second.get()};
    const std::vector<std::string> writable = WritableParameters(*first);
    const long long total = std::max(1LL, std::llround(seconds * rate));
    bool reportedDifference = false;
    int block = 0;
    for (long long position = 0; position < total; ++block)
    {
        const int frames = RandomBlockSize(step.random);
        const ESignal signal = static_cast<ESignal>(RandomInteger(step.random, 0, SignalCount - 1));
        const std::string where = FormatNumber(rate) + " Hz, block " + std::to_string(block) + " (" + CountOf(frames, "frame") + " of "
                                + SignalNames[signal] + ")";
        for (int32_t c = 0; c < first->InputChannelCount(); ++c)
        {
            FillSignal(first->InputChannel(c), frames, signal, step.random);
            std::copy(first->InputChannel(c), first->InputChannel(c) + frames, second->InputChannel(c));
        }
        ChangeParameters(step, writable, instances, 2, where);
        QueueRandomControlChange(step, frames, instances, 2);
        RenderBlock(instances, 2, frames);

        const std::string nonFinite = FindNonFinite(*first, frames);
        if (!nonFinite.empty())
            step.report.Fail(where + ": finite input gave output that is not finite (" + nonFinite + ")");
        if (!reportedDifference && !SameOutput(*first, *second, frames))
        {
            step.report.Fail(where + ": two instances treated alike gave different output");
            reportedDifference = true;
        }
        step.report.TakeProblems(*first, where);
        step.report.TakeProblems(*second, where + ", second instance");
        if (block % RoundTripInterval == RoundTripInterval - 1)
            RoundTripState(step, instances, 2, where);
        position += frames;
    }
    std::printf("    %s\n", CountOf(block, "block").c_str());
}

std::vector<unsigned char> RecordOf(AAX_CTypeID id, const std::string& text, bool terminated)
{
    std::vector<unsigned char> bytes(AAX_kChunkHeaderSize + text.size() + (terminated ? 1 : 0), 0);
    AAX_SPlugInChunk* chunk = reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
    chunk->chunkID = id;
    std::copy(text.begin(), text.end(), bytes.begin() + AAX_kChunkHeaderSize);
    return bytes;
}

void CheckStateChunks(const SStep& step)
{
    std::unique_ptr<CHostInstance> instance = NewInstance(step, 48000.0);
    if (instance == nullptr)
        return;
    std::vector<SChunkRecord> saved;
    std::string error;
    if (!instance->SaveChunks(saved, error))
    {
        step.report.Fail("saving the state: the plug-in " + error);
        return;
    }

    // Hostile records of every chunk the plug-in offers and of one it does not know: none may crash it.
    std::vector<AAX_CTypeID> identifiers;
    for (const SChunkRecord& chunk : saved)
        identifiers.push_back(chunk.id);
    identifiers.push_back(AAX_FourCharCode("zzzz"));
    std::vector<SChunkRecord> hostile;
    for (const AAX_CTypeID id : identifiers)
    {
        const std::vector<std::vector<unsigned char>> records = {
            RecordOf(id, "", false),
            RecordOf(id, "", true),
            RecordOf(id, "not terminated", false),
            RecordOf(id, "<<<not XML>>>", true),
            RecordOf(id, "<Preset><Preset><Preset>", true),
            RecordOf(id, std::string(200, '\xFF'), true),
            RecordOf(id, "<Preset " + std::string(100000, 'a') + "/>", true),
        };
        for (const std::vector<unsigned char>& bytes : records)
            hostile.push_back(SChunkRecord{id, bytes});
        for (const SChunkRecord& chunk : saved)
            if (chunk.bytes.size() > AAX_kChunkHeaderSize + 2)
            {
                // Another chunk's bytes, and this chunk cut short in the middle of its text.
                hostile.push_back(SChunkRecord{id, chunk.bytes});
                hostile.push_back(SChunkRecord{id, std::vector<unsigned char>(chunk.bytes.begin(), chunk.bytes.end() - 2)});
            }
    }
    for (const SChunkRecord& chunk : hostile)
    {
        std::vector<AAX_CTypeID> differing;
        instance->RestoreChunks(std::vector<SChunkRecord>{chunk}, error);
        instance->CompareChunks(std::vector<SChunkRecord>{chunk}, differing, error);
    }
    std::printf("    %zu hostile chunk records\n", hostile.size());

    // Records too small for the chunk, also when the state grew since the size was asked for.
    const std::vector<std::string> writable = WritableParameters(*instance);
    CHostInstance* instances[] = {instance.get()};
    for (const AAX_CTypeID id : identifiers)
    {
        uint32_t size = 0;
        if (instance->Effect().GetChunkSize(id, &size) != AAX_SUCCESS || size <= AAX_kChunkHeaderSize)
            continue;
        SChunkRecord chunk;
        AAX_Result result = AAX_SUCCESS;
        for (const uint32_t capacity : {size - 1, static_cast<uint32_t>(AAX_kChunkHeaderSize)})
            if (!instance->GetChunkInto(id, capacity, chunk, result, error))
                step.report.Fail("the plug-in " + error);
        for (int i = 0; i < 8; ++i)
            ChangeParameters(step, writable, instances, 1, "between GetChunkSize and GetChunk");
        if (!instance->GetChunkInto(id, size, chunk, result, error))
            step.report.Fail("after the state changed between GetChunkSize and GetChunk, the plug-in " + error);
    }

    // The instance still renders, and the saved state still restores.
    for (int32_t c = 0; c < instance->InputChannelCount(); ++c)
        FillSignal(instance->InputChannel(c), 512, Noise, step.random);
    RenderBlock(instances, 1, 512);
    const std::string nonFinite = FindNonFinite(*instance, 512);
    if (!nonFinite.empty())
        step.report.Fail("after hostile chunks, finite input gave output that is not finite (" + nonFinite + ")");
    RoundTripState(step, instances, 1, "after hostile chunks");
    step.report.TakeProblems(*instance, "hostile chunks");
}

void CheckNonFiniteInput(const SStep& step)
{
    {
        std::unique_ptr<CHostInstance> instance = NewInstance(step, 48000.0);
        if (instance == nullptr)
            return;
        CHostInstance* instances[] = {instance.get()};
        const std::vector<std::string> writable = WritableParameters(*instance);
        std::vector<std::vector<float>> inputs(static_cast<size_t>(instance->InputChannelCount()));
        bool reported = false;
        for (int block = 0; block < 24; ++block)
        {
            const std::string where = "non-finite block " + std::to_string(block);
            const int frames = RandomBlockSize(step.random);
            // One channel may stay clean, so that what spreads from one channel to another shows.
            const int clean = RandomInteger(step.random, -1, static_cast<int>(inputs.size()) - 1);
            const int density = RandomInteger(step.random, 1, 2);
            for (int32_t c = 0; c < instance->InputChannelCount(); ++c)
            {
                FillNonFinite(instance->InputChannel(c), frames, c == clean ? 0 : density, step.random);
                inputs[static_cast<size_t>(c)].assign(instance->InputChannel(c), instance->InputChannel(c) + frames);
            }
            ChangeParameters(step, writable, instances, 1, where);
            RenderBlock(instances, 1, frames);
            const std::string spoilt = FindNonFiniteOfFinite(*instance, inputs, frames);
            if (!spoilt.empty() && !reported)
            {
                step.report.Fail(where + " (" + CountOf(frames, "frame") + "): an output sample is not finite where its input was finite (" + spoilt + ")");
                reported = true;
            }
            step.report.TakeProblems(*instance, where);
        }
    }
    std::unique_ptr<CHostInstance> fresh = NewInstance(step, 48000.0);
    if (fresh == nullptr)
        return;
    CHostInstance* instances[] = {fresh.get()};
    for (int block = 0; block < 8; ++block)
    {
        const int frames = RandomBlockSize(step.random);
        for (int32_t c = 0; c < fresh->InputChannelCount(); ++c)
            FillSignal(fresh->InputChannel(c), frames, Noise, step.random);
        RenderBlock(instances, 1, frames);
        const std::string nonFinite = FindNonFinite(*fresh, frames);
        if (!nonFinite.empty())
        {
            step.report.Fail("after non-finite input elsewhere, a new instance gave output that is not finite (" + nonFinite + ")");
            break;
        }
    }
    step.report.TakeProblems(*fresh, "the new instance after non-finite input");
}

unsigned StepLimitSeconds(double seconds)
{
    return StepBaseSeconds + static_cast<unsigned>(std::ceil(seconds * StepSecondsPerAudioSecond));
}

// Runs a step in a child process; true when it passed.
bool RunStep(const SValidationOptions& options, int index, const std::string& name, const std::function<void(const SStep&)>& body)
{
    std::printf("  %s\n", name.c_str());
    std::fflush(stdout);
    const pid_t validation = getpid();
    const pid_t child = fork();
    if (child < 0)
    {
        std::printf("    FAIL: cannot start the step: %s\n", std::strerror(errno));
        return false;
    }
    if (child == 0)
    {
        // A SIGTERM sent to the validation alone would leave the step running to its end. (The
        // validation may have ended before this was asked for.)
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != validation)
            _exit(ExitFailure);
        alarm(StepLimitSeconds(options.seconds));
        CStepReport report;
        {
            CLoadedBundle bundle;
            std::string error;
            const SEffectDescription* effect = nullptr;
            if (!bundle.Load(options.bundlePath, error) || (effect = FirstEffect(bundle, error)) == nullptr)
                report.Fail(error);
            else
            {
                std::mt19937_64 random(options.seed * 1000003ULL + static_cast<unsigned long long>(index));
                body(SStep{*effect, random, report});
            }
            if (bundle.IsLoaded() && !bundle.Unload(error))
                report.Fail(error);
        }
        report.PrintHidden();
        std::fflush(stdout);
        std::exit(report.Failures() == 0 ? ExitSuccess : ExitFailure);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        ;
    if (WIFSIGNALED(status))
    {
        const int signal = WTERMSIG(status);
        if (signal == SIGALRM)
            std::printf("    FAIL: the step did not finish within %u seconds\n", StepLimitSeconds(options.seconds));
        else
            std::printf("    FAIL: the step crashed (signal %d, %s)\n", signal, strsignal(signal));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != ExitSuccess)
    {
        if (WIFEXITED(status) && WEXITSTATUS(status) != ExitFailure)
            std::printf("    FAIL: the step ended with status %d\n", WEXITSTATUS(status));
        return false;
    }
    return true;
}

int ParseValidateOptions(const std::vector<std::string>& arguments, SValidationOptions& options)
{
    CArgumentReader reader(arguments);
    std::vector<std::string> positional;
    while (!reader.AtEnd())
    {
        std::string value;
        std::string error;
        if (reader.TakeOption("--seconds", nullptr, value, error))
        {
            if (!ParseNumber(value, options.seconds) || !(options.seconds > 0.0 && options.seconds <= MaxSeconds))
                return UsageError("the seconds " + QuoteGiven(value) + " are not a number above 0 and up to 3600");
        }
        else if (reader.TakeOption("--seed", nullptr, value, error))
        {
            if (!ParseUnsigned(value, options.seed))
                return UsageError("the seed " + QuoteGiven(value) + " is not a whole number from 0 to "
                                  + std::to_string(std::numeric_limits<unsigned long long>::max()));
        }
        else if (!error.empty())
            return UsageError(error);
        else if (reader.TakePositional(value))
            positional.push_back(value);
        else
            return UsageError("validate does not know the option " + QuoteGiven(reader.Current()));
    }
    if (positional.size() != 1)
        return UsageError("validate needs one bundle");
    options.bundlePath = positional[0];
    return ExitSuccess;
}

} // namespace

int RunValidate(const std::vector<std::string>& arguments)
{
    SValidationOptions options;
    const int parsed = ParseValidateOptions(arguments, options);
    if (parsed != ExitSuccess)
        return parsed;

    // The description is checked here, once, before any step runs in a child.
    {
        CLoadedBundle bundle;
        std::string error;
        if (!bundle.Load(options.bundlePath, error))
        {
            ReportError(error);
            return ExitFailure;
        }
        std::printf("Validating %s (seed %llu, %s seconds per sample rate, each step within %u s)\n", bundle.BinaryPath().c_str(),
                    options.seed, FormatNumber(options.seconds).c_str(), StepLimitSeconds(options.seconds));
        const std::vector<std::string> problems = CheckDescription(bundle.Description());
        for (const std::string& problem : problems)
            std::printf("  FAIL: the description: %s\n", problem.c_str());
        if (!problems.empty())
        {
            std::printf("Validation failed: the description is not usable\n");
            return ExitFailure;
        }
        if (!bundle.Unload(error))
        {
            std::printf("  FAIL: %s\n", error.c_str());
            return ExitFailure;
        }
    }

    int index = 0;
    int failed = 0;
    failed += RunStep(options, index++, "the first instance", [](const SStep& step) { CheckFirstInstance(step); }) ? 0 : 1;
    for (const double rate : SampleRates)
        failed += RunStep(options, index++, "rendering at " + FormatNumber(rate) + " Hz",
                          [&](const SStep& step) { RenderAtRate(step, rate, options.seconds); })
                ? 0
                : 1;
    failed += RunStep(options, index++, "hostile state chunks", [](const SStep& step) { CheckStateChunks(step); }) ? 0 : 1;
    failed += RunStep(options, index++, "non-finite input", [](const SStep& step) { CheckNonFiniteInput(step); }) ? 0 : 1;

    if (failed == 0)
    {
        std::printf("Validation passed: %d steps\n", index);
        return ExitSuccess;
    }
    std::printf("Validation failed: %d of %d steps\n", failed, index);
    return ExitFailure;
}

} // namespace TesselHost
