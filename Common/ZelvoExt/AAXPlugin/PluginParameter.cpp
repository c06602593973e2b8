/*
 * Gives the host its view of a plug-in parameter. Constructing a CAAXPluginParameter reads the
 * description from the adapter, registers the parameter there and then sets the default, step
 * count, type and name. The display delegate converts between values and text from its own copy of
 * the description. Host values travel through UpdateNormalizedValue into the base and on to the
 * adapter.
 */
#include "ZelvoExt/AAXPlugin/PluginParameter.h"

#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/DataModel/Objects/ParamTextToValue.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZelvoExt {
namespace AAXPlugin {

namespace {

using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::DataModel::Objects::IConstParamInfo;

const int32_t kFloatSteps = 1024;
const int32_t kSwitchSteps = 2;

} // namespace

CAAXPluginDisplayDelegate::CAAXPluginDisplayDelegate(const IConstParamInfo* info)
    : info(info != nullptr ? new CParamInfo(*info) : nullptr)
{
}

AAX_IDisplayDelegate<float>* CAAXPluginDisplayDelegate::Clone() const
{
    // Goes through the constructor so that the clone gets a CParamInfo of its own; if both
    // delegates held the same one, their unique_ptr members would each delete it.
    return new CAAXPluginDisplayDelegate(info.get());
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, AAX_CString* valueString) const
{
    return Format(value, -1, valueString);
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, int32_t maxNumChars, AAX_CString* valueString) const
{
    // Format takes a negative limit as no limit, so a negative count from the caller becomes 0
    // here and gives an empty text instead of an uncut one.
    return Format(value, maxNumChars < 0 ? 0 : maxNumChars, valueString);
}

bool CAAXPluginDisplayDelegate::Format(float value, int32_t maxNumChars, AAX_CString* valueString) const
{
    if (info == nullptr || valueString == nullptr)
        return true;
    char* text = nullptr;
    info->GetValueToText()->ValueToText(text, Zelvo::DataModel::Objects::SteppedValue(*info, value));
    if (text == nullptr)
        return true;
    // A limit of 3 turns "-6.0 dB" (7 characters) into "-6."; a text of exactly the limit stays
    // whole.
    if (maxNumChars >= 0 && std::strlen(text) > static_cast<size_t>(maxNumChars))
        text[maxNumChars] = '\0';
    valueString->Set(text);
    delete[] text;
    return true;
}

bool CAAXPluginDisplayDelegate::StringToValue(const AAX_CString& valueString, float* value) const
{
    double number = 0.0;
    if (value == nullptr || info == nullptr
        || Zelvo::DataModel::Objects::ReadParamText(valueString.Get(), *info, number) != Zelvo::DataModel::Objects::eParamTextValue)
        return false;
    *value = static_cast<float>(number);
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
        // One step per whole number the range reaches, as its values are read (0 to 2.9 reaches
        // 0, 1, 2 and 3); a span that is no number or too large for a step count gets the largest
        // count.
        const double span = std::fabs(Zelvo::DataModel::Objects::NearestWhole(info.GetMax())
                                      - Zelvo::DataModel::Objects::NearestWhole(info.GetMin()));
        // A range of -12 to 12 has a span of 24 and so 25 steps, both ends counted. A NaN span
        // fails the comparison and gets INT32_MAX like the oversized ones; the bound also keeps
        // the cast and the + 1 from overflowing.
        return span < static_cast<double>(INT32_MAX - 1) ? static_cast<int32_t>(span) + 1 : INT32_MAX;
    }
    default:
        return kFloatSteps;
    }
}

CAAXPluginParameter::CAAXPluginParameter(CAAXPluginParamAdapter& adapter, const char* namePrefix)
    : AAX_CParameter<float>(adapter.GetIdentifier(), "", adapter.GetInfo().GetDefault(),
                            AAX_CLinearTaperDelegate<float, 1>(adapter.GetInfo().GetMin(), adapter.GetInfo().GetMax()),
                            CAAXPluginDisplayDelegate(&adapter.GetInfo()), true),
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
    // The base comes first, so that the parameter already holds the new value if the adapter looks
    // at it during OnHostValue.
    AAX_CParameter<float>::UpdateNormalizedValue(normalizedValue);
    adapter.OnHostValue(normalizedValue);
}

} // namespace AAXPlugin
} // namespace ZelvoExt
