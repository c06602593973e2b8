#include "Mono/VantoMixer.h"

#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace PluginsFilters {

using Zelvo::Audio::DSP::Filters::CPeakMeter;

namespace {

// Exactly the items BuildChain adds, so that the items stay the members themselves.
const int kItemCount = 4;

const Zelvo::DataModel::Objects::IConstProductInfo& MixerProductInfo()
{
    static const Zelvo::DataModel::Objects::CProductInfo info(
        "Tessel Mixer", "1.0", Zelvo::DataModel::Objects::ProductTexts::Copyright(), "Spectrum Shaper");
    return info;
}

Zelvo::Audio::DSP::Filters::CSpectrumAnalyzerConfig AnalyserConfig()
{
    Zelvo::Audio::DSP::Filters::CSpectrumAnalyzerConfig config;
    config.channelCount = 1;
    config.minFrequency = 20.0f;
    config.maxFrequency = 22000.0f;
    config.floor = -120.0f;
    return config;
}

Zelvo::Audio::DSP::Filters::CPeakMeterConfig MeterConfig()
{
    Zelvo::Audio::DSP::Filters::CPeakMeterConfig config;
    config.channelCount = 1;
    config.floor = -60.0f;
    config.ceiling = 0.0f;
    config.maxCeiling = 10.0f;
    return config;
}

} // namespace

CMixerCoreConfig MonoCoreConfig()
{
    CMixerCoreConfig config;
    config.reserved = 1;
    config.bandCurves = {0};
    config.totalCurves = {0};
    config.multiband.minimumFrequency = 20.0f;
    config.multiband.maximumFrequency = 22000.0f;
    config.multiband.maximumSlope = 16;
    config.multiband.defaultSlope = 4;
    config.multiband.bandCount = 7;
    return config;
}

CVantoMixer::CVantoMixer()
    : IFilter(), CFilterChain(kItemCount), core(MonoCoreConfig()), analyser(AnalyserConfig()), meter(MeterConfig())
{
    BuildChain();
}

CVantoMixer::CVantoMixer(const CVantoMixer& other)
    : IFilter(), CFilterChain(kItemCount), core(other.core), analyser(other.analyser), meter(other.meter)
{
    BuildChain();
}

void CVantoMixer::BuildChain()
{
    SetProductInfo(MixerProductInfo());

    AddFilter(&core, false);
    ExposeAllInputParams();
    ExposeAllOutputParams();
    ExposeAllCurves();

    AddFilter(&gain, false);
    ExposeInputParam(0);

    AddFilter(&meter, false);
    ExposeInputParam(CPeakMeter::eMaxPeakReset);
    ExposeOutputParam(CPeakMeter::ePeak);
    ExposeOutputParam(CPeakMeter::ePeakHold);
    ExposeOutputParam(CPeakMeter::ePeakMax);

    AddFilter(&analyser, false);
    AddBypassSwitch("Analysis", true);
    ExposeCurve(0);
}

int CVantoMixer::GetTailSize() const
{
    int tail = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (const Zelvo::Audio::DSP::IFilter* inner = GetItem(i).GetFilter())
            if (inner->GetTailSize() > tail)
                tail = inner->GetTailSize();
    return tail;
}

} // namespace PluginsFilters
