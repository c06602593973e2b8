#pragma once

// The steps of a render block that every format's adapter takes alike, between the host's
// buffers and the plug-in internals: the DSP's input parameters ramp linearly over the block to
// the host's values (a switch or a stepped parameter as its step, so that the DSP ramps between
// the whole values its text shows; quiet blocks hand the DSP no values), the master bypass (host
// parameter 0, on from 0.5) fades, a block whose input stays within kSilenceThreshold is processed
// as silence, and the output time advances. The adapter points the DSP's stream records at its
// buffers first (made finite where needed: AreFinite, CopyFinite, IsSilent below), then calls
// Process; it publishes outputs itself, each format in its own way.
//
// The host's parameters: entry 0 the master bypass, entry i + 1 the DSP's input i; parameters
// without an entry are left out. Records and variations are made at construction: a block
// allocates nothing and takes no lock here. Audio thread, but StartFromHostValues before the first
// block may run on another thread while no block runs.

#include "Zelvo/Audio/DSP/AudioStreams.h"
#include "Zelvo/Audio/DSP/ParamsVariationsProducer.h"
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"

#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {

// A block whose input stays at or below this magnitude is silence.
const double kSilenceThreshold = 1e-10;

// Whether every sample is finite (not NaN, not infinite): one pass without a branch, so that an
// optimised build vectorises it.
bool AreFinite(const float* samples, int frames);
// The samples into copy, those that are not finite as 0.
void CopyFinite(const float* samples, int frames, float* copy);
// Whether every sample is within kSilenceThreshold of 0.
bool IsSilent(const float* samples, int frames);

class CPluginBlockRenderer
{
public:
    // Sized for the DSP's stream and parameter counts, which do not change afterwards. internals
    // and hostParams outlive the renderer.
    CPluginBlockRenderer(CAudioPluginInternalsBase& internals, const IPluginInputParams& hostParams);
    CPluginBlockRenderer(const CPluginBlockRenderer&) = delete;
    CPluginBlockRenderer& operator=(const CPluginBlockRenderer&) = delete;

    int GetInputCount() const { return inputCount; }
    int GetOutputCount() const { return outputCount; }
    // One record per DSP channel, for the adapter to point at its buffers before each block.
    DSP::CAudioStream* GetInputRecords() { return inputRecords.get(); }
    DSP::CAudioStream* GetOutputRecords() { return outputRecords.get(); }

    bool IsBypassed() const;
    // The next block's ramps start from the host's values as they are now.
    void TakeHostValuesAsLast();
    // The DSP takes the host's values as they are now, as if it had been initialised at the rate
    // with them: values set after initialisation (by the host, a restored state) neither ramp nor
    // fade in from the defaults. Nothing has been processed since the rate was set, so no state is
    // lost and no buffer grows.
    void StartFromHostValues(double sampleRate);
    // One block of frames through the records (silent: the input is silence), through the bypass
    // manager, then the output time advances.
    void Process(int frames, bool silent);

private:
    class CHostValues : public Containers::IConstValueVector<float>
    {
    public:
        CHostValues(const IPluginInputParams& params, int paramCount) : params(params), paramCount(paramCount) {}
        int GetCount() const override;
        float GetValue(int index) const override;

    private:
        const IPluginInputParams& params;
        int paramCount;
    };

    CAudioPluginInternalsBase& internals;
    const IPluginInputParams& hostParams;
    const int inputCount;
    const int outputCount;
    std::unique_ptr<DSP::CAudioStream[]> inputRecords;
    std::unique_ptr<DSP::CAudioStream[]> outputRecords;
    CHostValues hostValues;
    DSP::CParamsVariationsProducer variations;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
