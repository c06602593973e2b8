/*
 * Shows a parameter's value as text and turns typed text into writes. Changes of the value, the
 * description and the formatter all lead to Update, which formats the stepped value and notifies
 * when the text differs from the one held. The control adds a gesture kept in two flags:
 * BeginCapture marks it as wanted, Write begins it on the parameter just before the first changing
 * write, and EndCapture ends it there if it was begun.
 */
#include "Zelvo/DataModel/Controls/ParamTextViewer.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/DataModel/Objects/ParamTextToValue.h"

#include <algorithm>
#include <cstring>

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
    // SetParam removes the listeners before it adds them, so here RemoveListener runs for
    // listeners that were never added.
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
    // Added last, so that what the constructor does to the formatter does not run Update through
    // this event.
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
    // ListenToParam works on the param member, so the old parameter must be left before the
    // pointer moves. Binding the same parameter again ends with one registration.
    ListenToParam(false);
    param = &newParam;
    ListenToParam(true);
    formatter.SetParamInfo(newParam.GetInfo());
    Update();
}

void CBaseParamTextViewer::Update()
{
    char* formatted = nullptr;
    formatter.ValueToText(formatted, Objects::SteppedValue(param->GetInfo(), param->GetValue()));
    const bool changed = !CoreUtilities::StringsEqual(formatted, text.GetString());
    if (changed)
        text.Assign(formatted);
    // The formatter hands over an array that is released here. The text is stored before listeners
    // are told, so GetValue gives them the new one.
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
        // A NaN held by the parameter counts as different from whatever is written. An equal value
        // returns with the gesture still pending, so a later write can begin it.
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
    const Objects::IConstParamInfo& info = target->GetInfo();
    double number = 0.0;
    const Objects::EParamTextReading reading = unchanged ? Objects::eParamTextValue : Objects::ReadParamText(typed, info, number);
    // Unchanged text is no refusal and clears an earlier one. In a range of 1 to 16, a typed 17 is
    // refused with refusesOutOfRange on; otherwise it goes on and is written as 16.
    refused = reading == Objects::eParamTextNoValue || (reading == Objects::eParamTextOutOfRange && refusesOutOfRange);
    typedText.Assign(typed);
    // Holding the typed text makes Update below see a difference. With "2.0 dB" shown and "abc"
    // typed, listeners are notified with "abc" held, then Update formats "2.0 dB" again and
    // notifies once more.
    StoreText(typed);
    // A number beyond the range (an infinity too) is held to it.
    if (!unchanged && !refused)
        Write(static_cast<float>(std::min<double>(std::max<double>(number, info.GetMin()), info.GetMax())));
    NotifyValueChanged();
    Update();
}

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
