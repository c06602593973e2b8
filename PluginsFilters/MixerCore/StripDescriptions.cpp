/*
 * Builds the parameter, meter and curve descriptions that the strips assemble into their own
 * lists. Float parameters share one signed, one-decimal value text, so gains, percentages and
 * readings look alike. Apart from the product information, which is one static object, each call
 * builds its result afresh.
 */
#include "MixerCore/StripDescriptions.h"

#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"
#include "Zelvo/Math/FunctionsLibrary.h"

namespace PluginsFilters {

using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::Math::FunctionsLibrary::FromdB;

namespace {

// Allocates a new converter on each call, so no two descriptions are given the same one. The plus
// flag makes the sign explicit: 6 reads "+6.0", and -12.34 reads "-12.3".
Zelvo::DataModel::Objects::CParamValueToText* SignedTenths()
{
    return new Zelvo::DataModel::Objects::CParamValueToText("%+.1f", false, "{value}");
}

} // namespace

CParamInfo StripGainInfo(const char* name)
{
    return CParamInfo(Zelvo::DataModel::Objects::eParamTypeFloat, name, "dB", "", SignedTenths(), -60.0f, 60.0f, 0.0f);
}

CParamInfo StripPercentInfo(const char* name, float defaultValue)
{
    return CParamInfo(Zelvo::DataModel::Objects::eParamTypeFloat, name, "%", "", SignedTenths(), -100.0f, 100.0f,
                      defaultValue);
}

// The range 0 to 1 covers the two texts, Off at 0 and On at 1.
CParamInfo StripSwitchInfo(const char* name)
{
    return CParamInfo(Zelvo::DataModel::Objects::eParamTypeBoolean, name, "", "",
                      new Zelvo::DataModel::Objects::CEnumToText("Off;On", 0), 0.0f, 1.0f, 0.0f);
}

// No value text is given, as only a change of the value matters, not the value itself.
CParamInfo StripResetMaxInfo()
{
    return CParamInfo(Zelvo::DataModel::Objects::eParamTypeTrigger, "Reset Max", "", "", nullptr, 0.0f, 1.0f, 0.0f);
}

CParamInfo MeterReadingInfo(const char* name, float maximum)
{
    // At the floor until audio has run: a meter must not read full scale before it measured anything.
    return CParamInfo(Zelvo::DataModel::Objects::eParamTypeFloat, name, "dB", "", SignedTenths(), -60.0f, maximum,
                      -60.0f);
}

Zelvo::Audio::DSP::CCurvesInfoCollection MakeStripCurvesInfo(std::initializer_list<const char*> names)
{
    Zelvo::Audio::DSP::CCurvesInfoCollection curves;
    // Sized before the loop, which writes through the index q; an empty list gives an empty
    // collection.
    curves.GetStorage().SetSize(static_cast<int>(names.size()), true);
    int q = 0;
    for (const char* name : names)
    {
        Zelvo::DataModel::Objects::CCurveInfo& curve = curves.GetStorage()[q++];
        curve.SetName(name);
        CParamInfo& x = curve.GetXInfo();
        x.SetName("Frequency");
        x.SetUnit("Hz");
        x.SetMin(20.0f);
        x.SetMax(22000.0f);
        x.SetDefault(20.0f);
        CParamInfo& y = curve.GetYInfo();
        y.SetName("Gain");
        y.SetUnit("dB");
        // The bounds are linear amplitudes although the unit reads dB: -60 dB becomes 10^(-60/20)
        // = 0.001, +60 dB becomes 1000, and the default 0 dB becomes 1. Curve values must
        // therefore be linear gains too.
        y.SetMin(FromdB(-60.0f));
        y.SetMax(FromdB(60.0f));
        y.SetDefault(FromdB(0.0f));
    }
    return curves;
}

const Zelvo::DataModel::Objects::IConstProductInfo& GetMixerChannelProductInfo()
{
    static const Zelvo::DataModel::Objects::CProductInfo info(
        "Mixer Channel", "1", Zelvo::DataModel::Objects::ProductTexts::Copyright(), "");
    return info;
}

} // namespace PluginsFilters
