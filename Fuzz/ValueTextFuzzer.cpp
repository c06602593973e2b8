// Feeds arbitrary number formats, text templates, value names and typed text to the parameter
// value formatters and to the text control of an edit box, as a skin's "value_format", text and
// "enum_values" attributes and a user's typing would arrive. Layout: four bytes of float value,
// one byte of settings (bit 0 SI suffix, bits 1-4 significant digits, bits 5-6 the parameter's
// kind), then the format, a line break, the template (also read as an enumeration's name list),
// and optionally a line break and the typed text (the template when there is none).

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamDataToText.h"
#include "Zelvo/DataModel/Objects/ParamTextEnumValueBuilderString.h"

using namespace Zelvo::DataModel::Objects;
using Zelvo::DataModel::Controls::CParamTextControl;

namespace {

void Format(const IParamValueToText& formatter, float value)
{
    char* text = nullptr;
    formatter.ValueToText(text, value);
    delete[] text;
}

// Types text into an edit box over a parameter from -value to value, around a gesture, with the
// names as the parameter's value names; the names' string goes before the parameter, as a skin
// model may destroy them.
void Type(const std::string& format, const std::string& names, const std::string& typed, float value, int kind)
{
    CCaptureParam param;
    CParamInfo& info = param.GetParamInfo();
    info.SetType(kind);
    info.SetMin(-value);
    info.SetMax(value);
    info.SetUnit(format.c_str());
    {
        CParamTextEnumValueBuilderString valueNames(info);
        valueNames.SetValue(names.c_str());
        CParamTextControl control(param);
        control.GetValueToText().SetNumberFormat(format.c_str());
        control.SetValue(typed.c_str());
        control.BeginCapture();
        control.GetValueToText().SetTextTemplate(names.c_str());
        control.SetValue(typed.c_str() + typed.size() / 2);
        control.EndCapture();
    }
    Format(*info.GetValueToText(), param.GetValue());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > INT_MAX)
        return 0;
    float value = 0.0f;
    std::memcpy(&value, data, sizeof(value));
    const uint8_t settings = data[4];
    const std::string rest(reinterpret_cast<const char*>(data) + 5, size - 5);
    const size_t split = rest.find('\n');
    const std::string format = rest.substr(0, split);
    const std::string afterFormat = split == std::string::npos ? std::string() : rest.substr(split + 1);
    const size_t typedSplit = afterFormat.find('\n');
    const std::string textTemplate = afterFormat.substr(0, typedSplit);
    const std::string typed = typedSplit == std::string::npos ? textTemplate : afterFormat.substr(typedSplit + 1);

    CParamDataToText formatter("%.2f", (settings & 1) != 0, "{value}");
    formatter.SetNumberFormat(format.c_str());
    formatter.SetTextTemplate(textTemplate.c_str());
    formatter.SetSignificantDigits((settings >> 1) & 15);
    const CEnumToText names(textTemplate.c_str(), static_cast<int>(settings) - 128);
    formatter.SetParamInfo(CParamInfo(eParamTypeInteger, format.c_str(), textTemplate.c_str(), nullptr,
                                      names.Clone(), -value, value, value / 2, 1));
    Format(formatter, value);
    Format(names, value);
    Type(format, textTemplate, typed, value, (settings >> 5) & 3);
    return 0;
}
