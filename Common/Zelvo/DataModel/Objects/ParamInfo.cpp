/*
 * Holds a parameter's description and tells listeners when it changes. Every constructor ends in
 * the first one, and that one, SetValueToText and CopyFrom all go through HoldFormatter, which
 * keeps the rule that a formatter is present. The text and number setters funnel into SetText and
 * SetNumber, which store before they notify, so a listener that reads back sees the new value.
 * CopyFrom writes the fields directly instead, to notify once.
 */
#include "Zelvo/DataModel/Objects/ParamInfo.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

IParamValueToText* NewDefaultFormatter(int type)
{
    // Tested as an unsigned number, so negative kinds count as floats.
    const bool whole = static_cast<unsigned int>(type) <= eParamTypeTrigger && type != eParamTypeFloat;
    // Kind 1 gives "%.0f"; kind 2, kind 4 and kind -1 (4294967295 once unsigned, so above
    // eParamTypeTrigger) give "%.2f".
    return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}

IParamValueToText* CloneFormatterOf(const IConstParamInfo& info)
{
    // A null stays null here: HoldFormatter, which receives the result, then makes a default
    // formatter for the copied kind.
    const IParamValueToText* formatter = info.GetValueToText();
    return formatter != nullptr ? formatter->Clone() : nullptr;
}

} // namespace

int ParamTypeFromName(const char* name)
{
    using CoreUtilities::StringsEqual;
    if (StringsEqual(name, "boolean"))
        return eParamTypeBoolean;
    if (StringsEqual(name, "integer") || StringsEqual(name, "enumeration"))
        return eParamTypeInteger;
    return eParamTypeFloat;
}

CParamInfo::CParamInfo(int type, const char* name, const char* unit, const char* description,
                       IParamValueToText* formatter, float min, float max, float defaultValue, int ownership)
    : type(type), name(name), unit(unit), description(description), min(min), max(max), defaultValue(defaultValue)
{
    // Called from the body because a default formatter is chosen by type, which the initialiser
    // list has set by then.
    HoldFormatter(formatter, ownership);
}

CParamInfo::CParamInfo()
    : CParamInfo(eParamTypeFloat, "", "", "", nullptr, 0.0f, 0.0f, 0.0f, 1)
{
}

CParamInfo::CParamInfo(const CParamInfo& other)
    : CParamInfo(static_cast<const IConstParamInfo&>(other))
{
}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : CParamInfo(other.GetType(), other.GetName(), other.GetUnit(), other.GetDescription(), CloneFormatterOf(other),
                 other.GetMin(), other.GetMax(), other.GetDefault(), 1)
{
}

CParamInfo& CParamInfo::operator=(const CParamInfo& other)
{
    CopyFrom(other);
    return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CParamInfo::SetName(const char* text)
{
    SetText(name, text);
}

void CParamInfo::SetDescription(const char* text)
{
    SetText(description, text);
}

void CParamInfo::SetUnit(const char* text)
{
    SetText(unit, text);
}

void CParamInfo::SetType(int newType)
{
    if (type == newType)
        return;
    type = newType;
    infoChanged.Notify();
}

void CParamInfo::SetMin(float value)
{
    SetNumber(min, value);
}

void CParamInfo::SetDefault(float value)
{
    SetNumber(defaultValue, value);
}

void CParamInfo::SetMax(float value)
{
    SetNumber(max, value);
}

void CParamInfo::SetValueToText(IParamValueToText* formatter, int ownership)
{
    // No test for an unchanged pointer: CParamTextEnumValueBuilderString hands in the same
    // formatter again after changing its names, and listeners learn of the new names only through
    // this notification.
    HoldFormatter(formatter, ownership);
    infoChanged.Notify();
}

void CParamInfo::CopyFrom(const IConstParamInfo& other)
{
    // Texts are copied before the old ones are freed and the formatter is cloned before the old
    // one is deleted, so a description can be copied onto itself.
    description.Set(other.GetDescription());
    defaultValue = other.GetDefault();
    max = other.GetMax();
    min = other.GetMin();
    name.Set(other.GetName());
    // Must come before HoldFormatter: if other has no formatter, the default is chosen by the kind
    // stored here, so an integer copied over a float gets "%.0f".
    type = other.GetType();
    unit.Set(other.GetUnit());
    HoldFormatter(CloneFormatterOf(other), 1);
    infoChanged.Notify();
}

void CParamInfo::SetText(CoreUtilities::COwnedText& field, const char* text)
{
    field.Set(text);
    infoChanged.Notify();
}

void CParamInfo::SetNumber(float& field, float value)
{
    // Ordered comparisons: a NaN compares neither way and is never stored, and -0 equals +0.
    if (!(value < field || value > field))
        return;
    field = value;
    infoChanged.Notify();
}

void CParamInfo::HoldFormatter(IParamValueToText* formatter, int ownership)
{
    if (formatter == nullptr)
        valueToText.Reset(NewDefaultFormatter(type), 1);
    else
        valueToText.Reset(formatter, ownership);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
