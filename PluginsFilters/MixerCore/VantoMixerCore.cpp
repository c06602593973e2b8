/*
 * Describes the mixer core: a shared product information object, and a curve list with the total
 * curves first and the band curves after them.
 */
#include "MixerCore/VantoMixerCore.h"

#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace PluginsFilters {

using Zelvo::DataModel::Objects::CParamInfo;

const Zelvo::DataModel::Objects::IConstProductInfo& GetMixerCoreProductInfo()
{
    static const Zelvo::DataModel::Objects::CProductInfo info(
        "Vanto Mixer Core", "1.0", Zelvo::DataModel::Objects::ProductTexts::Copyright(), "");
    return info;
}

void CreateMixerCoreCurvesInfo(int totalCount, int bandCurveCount, Zelvo::Audio::DSP::CCurvesInfoCollection& info)
{
    info.GetStorage().SetSize(0, true);
    info.GetStorage().SetSize(totalCount + bandCurveCount, true);
    for (int q = 0; q < info.GetCount(); ++q)
    {
        Zelvo::DataModel::Objects::CCurveInfo& curve = info.GetStorage()[q];
        CParamInfo& x = curve.GetXInfo();
        x.SetName("Frequency");
        x.SetMin(20.0f);
        x.SetDefault(20.0f);
        x.SetMax(22000.0f);
        x.SetUnit("Hz");
        CParamInfo& y = curve.GetYInfo();
        y.SetName("Gain");
        // Plain dB bounds, unlike the strips' curves, whose bounds are linear gains.
        y.SetMin(-60.0f);
        y.SetMax(60.0f);
        y.SetUnit("dB");
        // Total curves default to 0 dB, band curves to the floor: with totalCount 2 and
        // bandCurveCount 3, indices 0 and 1 get 0, and 2 to 4 get -60.
        y.SetDefault(q < totalCount ? 0.0f : -60.0f);
    }
}

} // namespace PluginsFilters
