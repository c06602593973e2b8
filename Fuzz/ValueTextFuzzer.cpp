// Feeds arbitrary number formats, text templates and values to the parameter value formatters,
// as a skin's "value_format" and text attributes would arrive. Layout: four bytes of float value,
// one byte of settings (bit 0 SI suffix, bits 1-4 significant digits), then the format, a line
// break and the template (also read as an enumeration's name list).

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamDataToText.h"

using namespace Zelvo::DataModel::Objects;

namespace {

void Format(const IParamValueToText& formatter, float value)
{
    char* text = nullptr;
    formatter.ValueToText(text, value);
    delete[] text;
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
    const std::string textTemplate = split == std::string::npos ? std::string() : rest.substr(split + 1);

    CParamDataToText formatter("%.2f", (settings & 1) != 0, "{value}");
    formatter.SetNumberFormat(format.c_str());
    formatter.SetTextTemplate(textTemplate.c_str());
    formatter.SetSignificantDigits((settings >> 1) & 15);
    const CEnumToText names(textTemplate.c_str(), static_cast<int>(settings) - 128);
    formatter.SetParamInfo(CParamInfo(eParamTypeInteger, format.c_str(), textTemplate.c_str(), nullptr,
                                      names.Clone(), -value, value, value / 2, 1));
    Format(formatter, value);
    Format(names, value);
    return 0;
}
