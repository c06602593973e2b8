#pragma once

// TFFTAnalyzer: the spectrum analysis of one channel. Samples are gathered into overlapping frames
// of N samples, windowed with the symmetric Hann window; every full frame goes through the real
// FFT, and the power of every bin is smoothed with an attack and a release. On request the smoothed
// powers become levels in dB (10 log10 of the power, the floor below the thresholds) in two curves
// over frequency in Hz: the instant spectrum and a max-hold spectrum that falls at the peak decay.
// A full-scale sine on a bin reads -6.02 dB: the window's gain of one half is left in.
//
// Frames start delayed by a fraction of a frame (the frame offset), so that analysers made
// together do not all transform on the same block. Frames shorter than MinFrameSize are not
// analysed (their window would be all zeros, and below 2 the transform is undefined): the curves
// then hold the floor, up to half the sample rate.
//
// Memory is allocated only by Setup, when the frame size, the overlap or the number of curve points
// changes; with shrinking disallowed the frames, buffers, power values and window keep their
// memory when they get shorter. Adding samples allocates nothing and runs one transform per frame
// every N samples. Logarithms and exponentials run only in Setup and UpdateCurves. No locks: the
// owner's audio thread uses it.

#include "Zelvo/Audio/DSP/FFT.h"
#include "Zelvo/Audio/DSP/Flush.h"
#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Math/FunctionsLibrary.h"
#include "Zelvo/Math/LUTFunctions.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class TSample, class TPower, class TTable>
class TFFTAnalyzer
{
public:
    typedef Math::TLUTFunction<TTable> CCurve;
    typedef Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> CSamples;

    enum { MinFrameSize = 4 };

    // One analysis frame: windowed samples, after a transform the spectrum. A negative position
    // counts the samples still to skip before the frame starts.
    class CFFTLocalData
    {
    public:
        CSamples buffer;
        int position = 0;
    };

    // With shrinking disallowed, shorter frames, power values and window keep their memory.
    void SetAllowShrinking(bool allow) { allowShrinking = allow; }

    // The delay of the frames' start as a fraction of a frame, in [0, 1); used from the next
    // Reset or change of frame size.
    void SetFrameOffset(float fraction) { frameOffset = fraction >= 0.0f && fraction < 1.0f ? fraction : 0.0f; }

    // The level in dB of bins below the thresholds.
    void SetFloor(float dB)
    {
        if (dB != floor)
        {
            floor = dB;
            changed = true;
        }
    }

    // Frames of size samples, overlap of them at once (0 counts as 1); curve points for the bins up
    // to maxFrequency; smoothing that follows a change of power to within 1 % in the attack or
    // release length (samples). Frames, window and curves are rebuilt only when their sizes change.
    void Setup(double sampleRate, float attackLength, float releaseSamples, float maxFrequency, int size, int overlap)
    {
        if (overlap < 1)
            overlap = 1;
        releaseLength = releaseSamples;
        if (size < MinFrameSize)
        {
            StopAnalysis(sampleRate, size);
            return;
        }

        bool sizeChanged = false;
        if (overlap != frames.GetCount() || size != frameSize)
        {
            changed = true;
            sizeChanged = size != frameSize;
            frameSize = size;
            frames.SetSize(overlap, allowShrinking);
            for (int k = 0; k < overlap; ++k)
            {
                frames[k].buffer.SetSize(size, allowShrinking);
                frames[k].position = -(k * size) / overlap;
            }
            if (fft.GetCount() != size)
                fft.SetCount(size);
            if (window.GetCount() != size)
                BuildWindow(size);
        }

        const int points = TruncateToInt(static_cast<double>(size) * maxFrequency / sampleRate + 0.5) + 1;
        // Entry i lies close to the frequency of bin i.
        const float xmax = static_cast<float>(points) * (static_cast<float>(sampleRate) / static_cast<float>(size - 1));
        SetCurvePoints(points, xmax);

        static const double minusLn10 = -std::log(10.0);
        // Per transform, one every size / overlap samples: 10^(-2 hop / length).
        const double exponent = static_cast<double>(static_cast<float>(size)) * minusLn10;
        releaseCoefficient = SmoothingCoefficient(exponent, releaseLength, overlap);
        attackCoefficient = SmoothingCoefficient(exponent, attackLength, overlap);

        if (sizeChanged)
        {
            for (int i = 0; i < power.GetCount(); ++i)
                power[i] = TPower(0);
            PlaceFrames();
            changed = true;
            maxCurve.GetTable() = instantCurve.GetTable();
        }
    }

    // Bins whose level lies below dB read the floor.
    void SetAbsoluteThreshold(float dB)
    {
        SetThreshold(absoluteThreshold, absoluteThresholdOn, Math::FunctionsLibrary::FromdB(2.0f * dB));
    }

    // Bins below floor + fraction x (peak level - floor) read the floor.
    void SetRelativeThreshold(float fraction) { SetThreshold(relativeThreshold, relativeThresholdOn, fraction); }

    // dB per sample by which the max curve falls towards the instant one.
    void SetPeakDecay(float dBPerSample) { peakDecay = dBPerSample; }

    void AddSample(TSample x) { AddSamples(&x, 1, 1); }

    // count samples, stride apart. Frames complete in order of position, as sample by sample.
    void AddSamples(const TSample* data, int stride, int count)
    {
        if (count <= 0)
            return;
        samplesSinceUpdate = count < INT_MAX - samplesSinceUpdate ? samplesSinceUpdate + count : INT_MAX;
        const int frameCount = frames.GetCount();
        int done = 0;
        while (done < count)
        {
            // Up to the next sample at which a frame is full.
            int segment = count - done;
            for (int k = 0; k < frameCount; ++k)
                segment = std::min(segment, frameSize - frames[k].position);
            for (int k = 0; k < frameCount; ++k)
                Fill(frames[k], data + static_cast<long>(done) * stride, stride, segment);
            done += segment;
            for (int k = 0; k < frameCount; ++k)
            {
                if (frames[k].position == frameSize)
                    Transform(frames[k]);
            }
        }
    }

    // When a transform, a setting or a reset changed the analysis: recomputes both curves and
    // returns true; otherwise false.
    bool UpdateCurves()
    {
        if (!changed)
            return false;
        changed = false;

        using Math::FunctionsLibrary::FromdB;
        using Math::FunctionsLibrary::TodB;
        const float floorPower = FromdB(2.0f * floor);
        float threshold = floorPower;
        if (absoluteThresholdOn)
            threshold = std::max(threshold, absoluteThreshold);
        if (relativeThresholdOn)
        {
            float peak = std::max(floorPower, 0.0f);
            for (int i = 0; i < power.GetCount(); ++i)
                peak = std::max(peak, static_cast<float>(power[i]));
            const float relative = FromdB((TodB(peak) - 2.0f * floor) * relativeThreshold + 2.0f * floor);
            threshold = std::max(threshold, relative);
        }

        const float decay = static_cast<float>(samplesSinceUpdate) * peakDecay;
        TTable& instant = instantCurve.GetTable();
        TTable& maximum = maxCurve.GetTable();
        for (int i = 0; i < power.GetCount(); ++i)
        {
            const float v = static_cast<float>(power[i]);
            const float level = v >= threshold ? 0.5f * TodB(v) : floor;
            maximum.SetValue(i, std::max(maximum.GetValue(i) - decay, level));
            instant.SetValue(i, level);
        }
        samplesSinceUpdate = 0;
        return true;
    }

    // Powers to 0 and frames to their starts; the curves (the max curve too) and the transform's
    // tables stay.
    void Reset()
    {
        for (int i = 0; i < power.GetCount(); ++i)
            power[i] = TPower(0);
        PlaceFrames();
        changed = true;
    }

    const CCurve& GetInstantCurve() const { return instantCurve; }
    const CCurve& GetMaxCurve() const { return maxCurve; }

    int GetFrameSize() const { return frameSize; }
    int GetFramesCount() const { return frames.GetCount(); }
    int GetPointsCount() const { return instantCurve.GetTable().GetCount(); }
    float GetReleaseLength() const { return releaseLength; }
    float GetAttackCoefficient() const { return attackCoefficient; }
    float GetReleaseCoefficient() const { return releaseCoefficient; }
    float GetFloor() const { return floor; }
    float GetPeakDecay() const { return peakDecay; }
    TPower GetPower(int bin) const { return power[bin]; }
    int GetFramePosition(int frame) const { return frames[frame].position; }

private:
    typedef Core::TDynamicVector<TPower, Core::CStepGrowthStrategy, Core::TMemoryCopier> CPowers;
    typedef Core::TDynamicVector<CFFTLocalData, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CFrames;

    static float SmoothingCoefficient(double exponent, float length, int overlap)
    {
        if (length == 0.0f)
            return 0.0f;
        return static_cast<float>(std::exp(exponent / static_cast<double>(length * 0.5f * static_cast<float>(overlap))));
    }

    void SetThreshold(float& threshold, bool& on, float value)
    {
        if (value != threshold)
        {
            threshold = value;
            changed = true;
        }
        if (!on)
        {
            on = true;
            changed = true;
        }
    }

    void BuildWindow(int size)
    {
        const double twoPi = 2.0 * 3.14159265358979323846;
        window.SetSize(size, allowShrinking);
        for (int i = 0; i < size; ++i)
            window[i] = 0.5 - 0.5 * std::cos(twoPi * static_cast<double>(i) / static_cast<double>(size - 1));
    }

    void SetCurvePoints(int points, float xmax)
    {
        TTable& instant = instantCurve.GetTable();
        TTable& maximum = maxCurve.GetTable();
        if (points != instant.GetCount())
        {
            changed = true;
            instant.SetCount(points);
            maximum.SetCount(points);
            power.SetSize(points, allowShrinking);
            for (int i = 0; i < points; ++i)
            {
                instant.SetValue(i, floor);
                maximum.SetValue(i, floor);
                power[i] = TPower(0);
            }
        }
        // A new sample rate may move the bins without changing their number.
        if (xmax != instant.GetMax())
        {
            changed = true;
            instant.SetMax(xmax);
            maximum.SetMax(xmax);
        }
    }

    // Frames too short to analyse: none run, and the curves hold the floor up to half the rate.
    void StopAnalysis(double sampleRate, int size)
    {
        if (frames.GetCount() != 0 || size != frameSize)
        {
            changed = true;
            frameSize = size;
            frames.SetSize(0, allowShrinking);
        }
        SetCurvePoints(2, static_cast<float>(0.5 * sampleRate));
        for (int i = 0; i < power.GetCount(); ++i)
            power[i] = TPower(0);
    }

    void PlaceFrames()
    {
        const int overlap = frames.GetCount();
        const int delay = static_cast<int>(static_cast<float>(frameSize) * frameOffset);
        for (int k = 0; k < overlap; ++k)
            frames[k].position = -(k * frameSize) / overlap - delay;
        samplesSinceUpdate = 0;
    }

    // count samples into a frame that does not fill up before the last of them.
    void Fill(CFFTLocalData& frame, const TSample* data, int stride, int count)
    {
        const int start = frame.position;
        double* buffer = frame.buffer.GetData();
        const double* weights = window.GetData();
        for (int i = start < 0 ? std::min(count, -start) : 0; i < count; ++i)
            buffer[start + i] = static_cast<double>(data[static_cast<long>(i) * stride]) * weights[start + i];
        frame.position += count;
    }

    void Transform(CFFTLocalData& frame)
    {
        changed = true;
        frame.position = 0;
        double* a = frame.buffer.GetData();
        fft.Transform(1, a);

        const int half = frameSize / 2;
        const int bins = std::min(half + 1, power.GetCount());
        const double scale = 4.0 / (static_cast<double>(frameSize) * static_cast<double>(frameSize));
        for (int i = 0; i < bins; ++i)
        {
            double p;
            if (i == 0)
                p = static_cast<double>(static_cast<float>(a[0] * a[0])) * scale;
            else if (i < half)
                p = static_cast<double>(static_cast<float>(a[2 * i] * a[2 * i] + a[2 * i + 1] * a[2 * i + 1])) * scale;
            else
                p = a[1] * a[1] * scale;
            const double previous = power[i];
            const double coefficient = p < previous ? releaseCoefficient : attackCoefficient;
            power[i] = FlushSubnormal(static_cast<TPower>((previous - p) * coefficient + p));
        }
    }

    bool allowShrinking = true;
    float frameOffset = 0.0f;
    CPowers power;
    CCurve instantCurve;
    CCurve maxCurve;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float releaseLength = 0.0f;
    int frameSize = 0;
    float floor = -120.0f;
    float absoluteThreshold = 0.0f;
    float relativeThreshold = 0.0f;
    float peakDecay = 0.0f;
    bool absoluteThresholdOn = false;
    bool relativeThresholdOn = false;
    bool changed = true;
    int samplesSinceUpdate = 0;
    CFrames frames;
    TFFT<double> fft;
    CSamples window;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
