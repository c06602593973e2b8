#pragma once

// The descriptions that the channel strips of the three deliverables have in common: the gain and
// percentage parameters, "Reset Max", the meter readings, the flat gain curves and the strip's
// product description. Each strip lists its own parameters, outputs and curves with these, so that
// one range, unit and value text serves every strip that shows the same thing.

#include "Zelvo/Audio/DSP/Filter.h"

#include <initializer_list>

namespace PluginsFilters {

// A gain in dB, -60 to +60, default 0, shown as "%+.1f".
Zelvo::DataModel::Objects::CParamInfo StripGainInfo(const char* name);
// A percentage, -100 to +100, shown as "%+.1f".
Zelvo::DataModel::Objects::CParamInfo StripPercentInfo(const char* name, float defaultValue);
// An "Off;On" switch, default off.
Zelvo::DataModel::Objects::CParamInfo StripSwitchInfo(const char* name);
// "Reset Max": every change of its state clears the maximum peak.
Zelvo::DataModel::Objects::CParamInfo StripResetMaxInfo();
// A meter reading in dB, from -60 to maximum, default -60 (silence), shown as "%+.1f".
Zelvo::DataModel::Objects::CParamInfo MeterReadingInfo(const char* name, float maximum);

// One flat gain curve per name: linear gain (0.001 to 1000, default 1) on an axis labelled in dB,
// over 20 to 22000 Hz.
Zelvo::Audio::DSP::CCurvesInfoCollection MakeStripCurvesInfo(std::initializer_list<const char*> names);

// "Mixer Channel", shared by the Mono and Stereo strips.
const Zelvo::DataModel::Objects::IConstProductInfo& GetMixerChannelProductInfo();

} // namespace PluginsFilters
