// tessel-host signal OUT.wav [--seconds N] [--rate HZ] [--channels N]: writes a test signal to
// render through a plug-in: white noise for the first half, then a logarithmic sine sweep from
// 20 Hz to 20 kHz, with 10 ms fades at both ends of each part so that neither starts with a click.
// The noise comes from a fixed seed, so the same options always write the same file.

#include "Host/Commands.h"
#include "Host/Session.h"
#include "Host/SoundFile.h"
#include "Host/Texts.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace TesselHost {

namespace {

const double NoiseLevel = 0.25;  // -12 dBFS
const double SweepLevel = 0.5;   // -6 dBFS
const double SweepStart = 20.0;
const double SweepEnd = 20000.0;
const double FadeSeconds = 0.01;
const double MaxSeconds = 3600.0;
const int MaxChannels = 8;
// The signal is computed and written in blocks of this many frames, so the buffers stay the same
// size for an hour of signal as for a second.
const int ChunkFrames = 4096;

struct SSignalOptions
{
    std::string outputPath;
    double seconds = 6.0;
    double rate = 48000.0;
    int channels = 1;
};

// Takes options and the output path in any order and stores them in options; a result other than
// ExitSuccess is the exit status to return. The error text is looked at only after the three
// TakeOption calls have failed, because an empty one there means that the argument is something
// else, to be tried as a positional.
int ParseSignalOptions(const std::vector<std::string>& arguments, SSignalOptions& options)
{
    CArgumentReader reader(arguments);
    std::vector<std::string> positional;
    while (!reader.AtEnd())
    {
        std::string value;
        std::string error;
        long long channels = 0;
        if (reader.TakeOption("--seconds", nullptr, value, error))
        {
            // The range is written as a negated "inside" test so that a NaN, which fails every
            // comparison, would be refused too.
            if (!ParseNumber(value, options.seconds) || !(options.seconds > 0.0 && options.seconds <= MaxSeconds))
                return UsageError("the seconds " + QuoteGiven(value) + " are not a number above 0 and up to 3600");
        }
        else if (reader.TakeOption("--rate", nullptr, value, error))
        {
            if (!ParseNumber(value, options.rate) || !(options.rate >= 8000.0 && options.rate <= 768000.0))
                return UsageError("the sample rate " + QuoteGiven(value) + " is not from 8000 to 768000 Hz");
        }
        else if (reader.TakeOption("--channels", nullptr, value, error))
        {
            // The range is checked on the long long, before the cast below narrows it to int.
            if (!ParseInteger(value, channels) || channels < 1 || channels > MaxChannels)
                return UsageError("the channels " + QuoteGiven(value) + " are not from 1 to " + std::to_string(MaxChannels));
            options.channels = static_cast<int>(channels);
        }
        else if (!error.empty())
            return UsageError(error);
        else if (reader.TakePositional(value))
            positional.push_back(value);
        else
            return UsageError("signal does not know the option " + QuoteGiven(reader.Current()));
    }
    if (positional.size() != 1)
        return UsageError("signal needs one output file");
    options.outputPath = positional[0];
    return ExitSuccess;
}

// The gain of a fade-in and fade-out over a part of length frames, at frame i of it.
double FadeGain(long long i, long long frames, long long fadeFrames)
{
    // The distance to the nearer end of the part, so one formula serves both fades. With 480 fade
    // frames, frame 0 and the last frame get gain 0 and frame 240 gets 0.5. A part shorter than
    // two fades never reaches full gain: in 100 frames the largest edge is 49, a gain of about
    // 0.1.
    const long long edge = std::min(i, frames - 1 - i);
    return edge >= fadeFrames ? 1.0 : static_cast<double>(edge) / static_cast<double>(fadeFrames);
}

} // namespace

int RunSignal(const std::vector<std::string>& arguments)
{
    SSignalOptions options;
    const int parsed = ParseSignalOptions(arguments, options);
    if (parsed != ExitSuccess)
        return parsed;

    // At least two frames, so that the halving below leaves one for the noise and one for the
    // sweep, and sweepSeconds, a divisor in the phase, is never 0. The defaults give 6 * 48000 =
    // 288000 frames, 144000 for each part.
    const long long total = std::max(2LL, std::llround(options.seconds * options.rate));
    const long long noiseFrames = total / 2;
    // An odd total gives its extra frame to the sweep: 5 frames split into 2 and 3.
    const long long sweepFrames = total - noiseFrames;
    const long long fadeFrames = std::max(1LL, std::llround(FadeSeconds * options.rate));
    // The phase of a sweep whose frequency rises exponentially from SweepStart to SweepEnd.
    const double sweepSeconds = static_cast<double>(sweepFrames) / options.rate;
    const double growth = std::log(SweepEnd / SweepStart);
    const double twoPi = 6.283185307179586;

    std::string error;
    CSoundFileWriter writer;
    // The header is written here from total, so the loop below has to deliver exactly that many
    // frames. The list of read files is empty because this command reads none.
    if (!writer.Open(options.outputPath, options.channels, options.rate, total, {}, error))
    {
        ReportError(error);
        return ExitFailure;
    }
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<std::vector<float>> buffers(static_cast<size_t>(options.channels), std::vector<float>(ChunkFrames));
    // The pointers are taken once and used for every block, so the buffers must not be resized
    // after this.
    std::vector<const float*> pointers;
    for (const std::vector<float>& buffer : buffers)
        pointers.push_back(buffer.data());

    for (long long start = 0; start < total; start += ChunkFrames)
    {
        // The last block is usually shorter: 288000 frames make 70 full blocks and one of 1280.
        const int frames = static_cast<int>(std::min<long long>(ChunkFrames, total - start));
        for (int i = 0; i < frames; ++i)
        {
            const long long frame = start + i;
            double sample = 0.0;
            // One random value is drawn for each noise frame, in frame order, so the block size
            // has no effect on the samples.
            if (frame < noiseFrames)
                sample = NoiseLevel * unit(random) * FadeGain(frame, noiseFrames, fadeFrames);
            else
            {
                const long long position = frame - noiseFrames;
                const double t = static_cast<double>(position) / options.rate;
                // The integral of 2 pi times the frequency 20 * e^(growth * t / sweepSeconds),
                // which starts at 0 and passes about 632 Hz halfway through. It is computed afresh
                // from the position instead of being summed up, so rounding errors do not build up
                // and block borders leave no step.
                const double phase = twoPi * SweepStart * sweepSeconds / growth * (std::exp(growth * t / sweepSeconds) - 1.0);
                sample = SweepLevel * std::sin(phase) * FadeGain(position, sweepFrames, fadeFrames);
            }
            for (std::vector<float>& buffer : buffers)
                buffer[static_cast<size_t>(i)] = static_cast<float>(sample);
        }
        if (!writer.WritePlanar(pointers.data(), frames, error))
        {
            ReportError(error);
            return ExitFailure;
        }
    }
    // Close has to be called and checked before the success message, since this is where the file
    // is completed and a failure to do so is reported.
    if (!writer.Close(error))
    {
        ReportError(error);
        return ExitFailure;
    }
    std::printf("Wrote %s: %s s at %s Hz, %s (noise, then a sweep from 20 Hz to 20 kHz)\n", options.outputPath.c_str(),
                FormatNumber(options.seconds).c_str(), FormatNumber(options.rate).c_str(),
                CountOf(options.channels, "channel").c_str());
    return ExitSuccess;
}

} // namespace TesselHost
