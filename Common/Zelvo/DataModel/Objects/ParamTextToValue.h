#pragma once

// How a text typed for a parameter reads as its value: one rule wherever a user types one (the
// editor's value dialog and edit boxes, a host's typed value through its host parameter, the host
// program's "-p NAME=VALUE"). The text holds a number as CoreUtilities/TypedNumber.h reads one
// ("-6", "2,5", "1e3"), followed by nothing or by the unit the editor shows after the parameter's
// values, its description's unit ("dB" for "-6.0 dB", "Hz", "%"), in any case. Any other unit or
// text after the number ("12 %" for a gain, "7abc"), hexadecimal, "inf" and "nan" name no value.
// A number the parameter cannot hold (below its minimum or above its maximum once rounded to the
// parameter's single precision, however many digits it has) is out of range: the value dialog and
// the host refuse it, an edit box that writes at every keystroke holds it to the range.

#include "Zelvo/DataModel/Objects/ParamInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

enum EParamTextReading
{
    eParamTextValue,
    eParamTextNoValue,
    eParamTextOutOfRange
};

// What text (null counts as empty) holds for the parameter. number is the number read for a value
// and for one out of range (an infinity for one beyond double's), untouched for no value.
EParamTextReading ReadParamText(const char* text, const IConstParamInfo& info, double& number);

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
