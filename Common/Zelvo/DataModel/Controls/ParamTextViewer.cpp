#include "Zelvo/DataModel/Controls/ParamTextViewer.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

namespace Zelvo {
namespace DataModel {
namespace Controls {

CBaseParamTextViewer::CBaseParamTextViewer(TIConstParam& shownParam)
    : formatter("%.1f", false, "{text_value} {unit}"),
      param(&shownParam),
      updateCommand(this, &CBaseParamTextViewer::Update),
      beginRelay(this, &CBaseParamTextViewer::OnBeginCapture),
      endRelay(this, &CBaseParamTextViewer::OnEndCapture),
      infoCommand(this, &CBaseParamTextViewer::OnParamInfoChanged)
{
    SetParam(shownParam);
    switch (shownParam.GetInfo().GetType())
    {
    case Objects::eParamTypeBoolean:
    case Objects::eParamTypeInteger:
    case Objects::eParamTypeTrigger:
        // Not re-formatted: the template shows no number of its own.
        formatter.SetNumberFormat("%.0f");
        break;
    default:
        break;
    }
    formatter.GetChangedEvent().AddListener(&updateCommand);
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
    ListenToParam(false);
    formatter.GetChangedEvent().RemoveListener(&updateCommand);
}

void CBaseParamTextViewer::ListenToParam(bool listen)
{
    Core::IEventProvider& valueEvent = param->GetValueChangedEvent();
    Core::IEventProvider& beginEvent = param->GetBeginCaptureEvent();
    Core::IEventProvider& endEvent = param->GetEndCaptureEvent();
    Core::IEventProvider& infoEvent = param->GetInfo().GetInfoChangedEvent();
    if (listen)
    {
        valueEvent.AddListener(&updateCommand);
        beginEvent.AddListener(&beginRelay);
        endEvent.AddListener(&endRelay);
        infoEvent.AddListener(&infoCommand);
    }
    else
    {
        valueEvent.RemoveListener(&updateCommand);
        beginEvent.RemoveListener(&beginRelay);
        endEvent.RemoveListener(&endRelay);
        infoEvent.RemoveListener(&infoCommand);
    }
}

void CBaseParamTextViewer::SetParam(TIConstParam& newParam)
{
    ListenToParam(false);
    param = &newParam;
    ListenToParam(true);
    formatter.SetParamInfo(newParam.GetInfo());
    Update();
}

void CBaseParamTextViewer::Update()
{
    char* formatted = nullptr;
    formatter.ValueToText(formatted, param->GetValue());
    const bool changed = !CoreUtilities::StringsEqual(formatted, text.GetString());
    if (changed)
        text.Assign(formatted);
    delete[] formatted;
    if (changed)
        valueChanged.Notify();
}

void CBaseParamTextViewer::OnParamInfoChanged()
{
    formatter.SetParamInfo(param->GetInfo());
    Update();
}

CParamTextControl::CParamTextControl(TIParam& param) : CBaseParamTextViewer(param), target(&param)
{
    SetParam(param);
}

void CParamTextControl::Connect(TIParam& param)
{
    target = &param;
    SetParam(param);
}

void CParamTextControl::BeginCapture()
{
    if (!gestureBegun)
        gesturePending = true;
}

void CParamTextControl::EndCapture()
{
    gesturePending = false;
    if (!gestureBegun)
        return;
    gestureBegun = false;
    target->EndCapture();
}

void CParamTextControl::Write(float value)
{
    if (gesturePending)
    {
        const float current = target->GetValue();
        if (!(value < current || value > current || current != current))
            return;
        gesturePending = false;
        gestureBegun = true;
        target->BeginCapture();
    }
    target->SetValue(value);
}

void CParamTextControl::SetValue(const char* typed)
{
    // The text given back as it was shown (Return in a field nobody edited) writes nothing: the
    // shown number is rounded ("+2.0 dB" for 2.04 dB), and read back it would move the value.
    const char* shown = GetValue();
    const bool unchanged = std::strcmp(typed != nullptr ? typed : "", shown != nullptr ? shown : "") == 0;
    double number = 0.0;
    refused = !unchanged && !ReadTypedNumber(typed, target->GetInfo().GetUnit(), number);
    typedText.Assign(typed);
    StoreText(typed);
    if (!unchanged && !refused)
    {
        // An infinity ("inf", "-inf", a number beyond double's range such as "1e999") is a number
        // beyond the range like any other and is held to it.
        const Objects::IConstParamInfo& info = target->GetInfo();
        const bool inRange = number >= info.GetMin() && number <= info.GetMax();
        if (inRange || !refusesOutOfRange)
            Write(static_cast<float>(std::min<double>(std::max<double>(number, info.GetMin()), info.GetMax())));
        else
            refused = true;
    }
    NotifyValueChanged();
    Update();
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether what follows a number is nothing but blanks and, perhaps, the unit (in any case).
bool OnlyTheUnitFollows(const char* rest, const char* unit)
{
    while (IsBlank(*rest))
        ++rest;
    if (*rest != '\0' && unit != nullptr && *unit != '\0')
    {
        const char* expected = unit;
        while (*expected != '\0' && Lower(*rest) == Lower(*expected))
        {
            ++rest;
            ++expected;
        }
        if (*expected != '\0')
            return false;
        while (IsBlank(*rest))
            ++rest;
    }
    return *rest == '\0';
}

} // namespace

bool ReadTypedNumber(const char* text, const char* unit, double& number)
{
    const int count = CoreUtilities::ParseDouble(text, number);
    if (count <= 0)
        return false;
    const char* end = text + count;
    if (*end != ',')
        // "nan" names no value.
        return !std::isnan(number) && OnlyTheUnitFollows(end, unit);
    // Only a plain whole number goes on after a comma: blanks, a sign, digits.
    const char* whole = text;
    while (IsBlank(*whole))
        ++whole;
    const bool negative = *whole == '-';
    if (*whole == '+' || *whole == '-')
        ++whole;
    if (whole == end || !std::all_of(whole, end, IsDigit))
        return false;
    const char* fraction = end + 1;
    const char* fractionEnd = fraction;
    while (IsDigit(*fractionEnd))
        ++fractionEnd;
    const std::ptrdiff_t wholeDigits = end - whole;
    const std::ptrdiff_t fractionDigits = fractionEnd - fraction;
    // "2," and "2, 5" say no number; "1,234,567" and "1,234.5" group thousands; "1,000" and
    // "12,500" may do so: none of them is taken for a value it may not mean.
    const bool mayGroup = fractionDigits == 3 && wholeDigits <= 3 && *whole != '0';
    if (fractionDigits == 0 || *fractionEnd == ',' || *fractionEnd == '.' || mayGroup || !OnlyTheUnitFollows(fractionEnd, unit))
        return false;
    std::string dotted(negative ? "-" : "");
    dotted.append(whole, end).append(".").append(fraction, fractionEnd);
    return CoreUtilities::ParseDouble(dotted.c_str(), number) == static_cast<int>(dotted.size());
}

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
