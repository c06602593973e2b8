#pragma once

// Building blocks for the descriptions that leaf filters fill in their constructors.

#include "Zelvo/Audio/DSP/Filter.h"
#include "Zelvo/Core/CharString.h"

#include <initializer_list>

namespace Zelvo {
namespace Audio {
namespace DSP {

// A collection of copies of the given descriptions, in order.
CParamsInfoCollection MakeParamsInfo(std::initializer_list<DataModel::Objects::CParamInfo> descriptions);

// name, separator, the decimal channel number and ")": "Peak" with "(" and 0 gives "Peak(0)".
Core::CCharString ChannelName(const char* name, const char* separator, int channel);

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
