#include "ZelvoExt/AAXPlugin/PluginParameter.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZelvoExt {
namespace AAXPlugin {

namespace {

using Zelvo::DataModel::Objects::IConstParamInfo;
using Zelvo::DataModel::Objects::IParamValueToText;

const int32_t kFloatSteps = 1024;
const int32_t kSwitchSteps = 2;

IParamValueToText* CloneFormatter(const IParamValueToText* formatter)
{
    return formatter != nullptr ? formatter->Clone() : nullptr;
}

} // namespace

CAAXPluginDisplayDelegate::CAAXPluginDisplayDelegate(IParamValueToText* formatter) : formatter(formatter)
{
}

AAX_IDisplayDelegate<float>* CAAXPluginDisplayDelegate::Clone() const
{
    return new CAAXPluginDisplayDelegate(CloneFormatter(formatter.get()));
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, AAX_CString* valueString) const
{
    return Format(value, -1, valueString);
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, int32_t maxNumChars, AAX_CString* valueString) const
{
    return Format(value, maxNumChars < 0 ? 0 : maxNumChars, valueString);
}

bool CAAXPluginDisplayDelegate::Format(float value, int32_t maxNumChars, AAX_CString* valueString) const
{
    if (formatter == nullptr || valueString == nullptr)
        return true;
    char* text = nullptr;
    formatter->ValueToText(text, value);
    if (text == nullptr)
        return true;
    if (maxNumChars >= 0 && std::strlen(text) > static_cast<size_t>(maxNumChars))
        text[maxNumChars] = '\0';
    valueString->Set(text);
    delete[] text;
    return true;
}

bool CAAXPluginDisplayDelegate::StringToValue(const AAX_CString& valueString, float* value) const
{
    double number = 0.0;
    if (value == nullptr || !Zelvo::Core::CCharString(valueString.Get()).ScanDouble(number) || !std::isfinite(number))
        return false;
    *value = static_cast<float>(number < -FLT_MAX ? -FLT_MAX : (number > FLT_MAX ? FLT_MAX : number));
    return true;
}

int32_t StepCountOfParameter(const IConstParamInfo& info)
{
    switch (info.GetType())
    {
    case Zelvo::DataModel::Objects::eParamTypeBoolean:
    case Zelvo::DataModel::Objects::eParamTypeTrigger:
        return kSwitchSteps;
    case Zelvo::DataModel::Objects::eParamTypeInteger:
    {
        // One step per whole number the range spans; a span that is no number or too large for a
        // step count gets the largest count.
        const double span = std::fabs(std::trunc(static_cast<double>(info.GetMax() - info.GetMin())));
        return span < static_cast<double>(INT32_MAX - 1) ? static_cast<int32_t>(span) + 1 : INT32_MAX;
    }
    default:
        return kFloatSteps;
    }
}

CAAXPluginParameter::CAAXPluginParameter(CAAXPluginParamAdapter& adapter, const char* namePrefix)
    : AAX_CParameter<float>(adapter.GetIdentifier(), "", adapter.GetInfo().GetDefault(),
                            AAX_CLinearTaperDelegate<float, 1>(adapter.GetInfo().GetMin(), adapter.GetInfo().GetMax()),
                            CAAXPluginDisplayDelegate(CloneFormatter(adapter.GetInfo().GetValueToText())), true),
      adapter(adapter)
{
    const IConstParamInfo& info = adapter.GetInfo();
    adapter.SetHostParameter(this);
    SetDefaultValue(info.GetDefault());
    SetNumberOfSteps(StepCountOfParameter(info));
    SetType(info.GetType() == Zelvo::DataModel::Objects::eParamTypeFloat ? AAX_eParameterType_Continuous
                                                                          : AAX_eParameterType_Discrete);
    Zelvo::Core::CCharString name(namePrefix);
    name.Append(info.GetName());
    SetName(name.GetString());
    SetStoredValue(info.GetDefault());
    SetNotifyEvenIfUnchanged(false);
}

void CAAXPluginParameter::UpdateNormalizedValue(double normalizedValue)
{
    AAX_CParameter<float>::UpdateNormalizedValue(normalizedValue);
    adapter.OnHostValue(normalizedValue);
}

} // namespace AAXPlugin
} // namespace ZelvoExt
