#pragma once

// CSpectrumAnalyzer: measures the power spectrum of each input channel and publishes two curves
// per channel (curve 2c the instant spectrum, 2c + 1 the max-hold spectrum), level in dB over
// frequency in Hz. It writes no audio: it declares input channels only.
//
// "Precision" sets the frame size (2048 samples at 44.1 and 48 kHz for the default 7, twice that
// at 96 kHz; a power of two near fs / 44100 x 2^(Precision + 4)), "Speed" the number of transforms
// per second through the frames' overlap, "Attack" and "Release" the smoothing of each bin's power,
// "Peak Reset" the fall of the max curve in dB per second, and the two thresholds cut weak bins to
// the floor (-200 dB). Parameters are taken at the start of every block; only a change of
// Precision, Speed or sample rate rebuilds frames and curves, and only then is memory allocated.
// Values are limited to their parameters' ranges, and frames to MaxFrameSize samples, so that no
// value can ask for a huge buffer. At sample rates too low for a frame of four samples nothing is
// analysed and the curves stay at the floor.
//
// Curves are recomputed in UpdateOutputs for channels whose analysis changed; both changed flags
// of such a channel are then set. Frame starts are delayed by a random part of a frame drawn from
// the framework's generator once per analyser (and again for a copy).
//
// Audio thread only, as every filter.

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Audio/DSP/FFTAnalyzer.h"
#include "Zelvo/Containers/ValueVectors.h"

#include <vector>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Filters {

struct CSpectrumAnalyzerConfig
{
    // Input channels and channel analysers; below 1 the analyser has none.
    int channelCount = 1;
    // Hz: the frequency axis of the instant spectrum.
    float minFrequency = 20.0f;
    float maxFrequency = 22000.0f;
    // dB: the lower end of the level axis of both curves.
    float floor = -120.0f;
};

class CSpectrumAnalyzer : public CBaseCoreDSPFilter
{
public:
    typedef Algorithm::TFFTAnalyzer<float, float, Math::CSplineLookupTable> CChannelAnalyzer;

    enum EInput
    {
        ePrecision,
        eSpeed,
        eAttack,
        eRelease,
        ePeakReset,
        eAbsThreshold,
        eRelThreshold,
        eInputCount
    };

    // The largest frame, in samples: Precision 10 up to 384 kHz.
    static const int MaxFrameSize = 1 << 17;

    explicit CSpectrumAnalyzer(const CSpectrumAnalyzerConfig& config);
    CSpectrumAnalyzer(const CSpectrumAnalyzer& other);
    CSpectrumAnalyzer& operator=(const CSpectrumAnalyzer&) = delete;

    IFilter* Clone() const override { return new CSpectrumAnalyzer(*this); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Needs a sample rate and one value per input parameter.
    void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override { return processInfo; }
    // Long enough for the release (or the max curve's fall) to bring every bin to the floor.
    int GetTailSize() const override;
    const ICurves& GetCurves() const override { return curves; }
    IDirtyFlags& GetCurvesDirty() override { return curveFlags; }

    int GetChannelsCount() const { return static_cast<int>(channels.size()); }
    const CChannelAnalyzer& GetChannelAnalyzer(int channel) const { return channels[static_cast<std::size_t>(channel)]; }

    // The frame size for a sample rate and a precision: the power of two nearest to
    // fs / 44100 x 2^(precision + 4) (a tie to the lower one), at most MaxFrameSize.
    static int FrameSize(double sampleRate, int precision);

protected:
    void UpdateCurves() override;
    void ResetState() override;
    void ProcessStreams(const IAudioStreams& inputs, IAudioStreams& outputs, int frames,
                        const IParamsVariations* variations) override;

private:
    void PointCurves();
    void StartChannels();

    CProcessInfo processInfo;
    std::vector<CChannelAnalyzer> channels;
    Containers::TPointersValueVector<const Math::IFunction> curves;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> curveFlags;
    float minFrequency;
    float maxFrequency;
    float floor;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
