/*
 * Keeps one parameter value in step between the framework and the host without echoing changes
 * back. FillAdapters sets up each adapter through Assign; until a host parameter is attached,
 * writes, host values and gestures are ignored. The change paths compare with the stored value,
 * store the new one and only then notify, so listeners read the new value.
 */
#include "ZelvoExt/AAXPlugin/PluginParamAdapter.h"

#include "ZelvoExt/AAXPlugin/PluginParameter.h"

#include "Zelvo/Audio/DSP/ParamLimits.h"

#include <cmath>

namespace ZelvoExt {
namespace AAXPlugin {

// Maps 0 to -2147483648, 0.5 to 0 and 1 to 2147483647. NaN fails the first comparison and so
// becomes 0.
double QuantizeNormalizedValue(double normalized)
{
    const double clamped = normalized > 0.0 ? (normalized < 1.0 ? normalized : 1.0) : 0.0;
    return std::floor(clamped * 4294967295.0 - 2147483648.0 + 0.5);
}

void CAAXPluginParamAdapter::Assign(IParamsInfo& newDescriptions, int newIndex, const char* newIdentifier,
                                    EParamAdapterKind newKind)
{
    descriptions = &newDescriptions;
    index = newIndex;
    kind = newKind;
    identifier.Assign(newIdentifier);
    // GetInfo reads descriptions and index, so both must be set before this. The default is stored
    // silently, without an event or a host call.
    value.store(GetInfo().GetDefault(), std::memory_order_relaxed);
}

void CAAXPluginParamAdapter::SetValue(float v)
{
    if (hostParameter == nullptr)
        return;
    // Compared as the host will hold it.
    if (kind == eInputParamAdapter)
        v = Zelvo::Audio::DSP::LimitToParamRange(v, GetInfo());
    if (v == GetValue())
        return;
    // Stored before the host is told, so if the same value comes back through OnHostValue it ends
    // at the comparison there.
    value.store(v, std::memory_order_relaxed);
    hostParameter->SetValue(v);
    valueChanged.Notify();
}

void CAAXPluginParamAdapter::SetValuePlain(float v)
{
    if (hostParameter == nullptr || v == GetValue())
        return;
    value.store(v, std::memory_order_relaxed);
    // Leaving out automation for this call only: a SetValue running meanwhile on another thread
    // still reaches the host.
    hostParameter->UpdateNormalizedValueWithoutAutomation(hostParameter->GetTaperDelegate().RealToNormalized(v));
    valueChanged.Notify();
}

void CAAXPluginParamAdapter::OnHostValue(double normalized)
{
    if (hostParameter == nullptr)
        return;
    const AAX_ITaperDelegate<float>& taper = hostParameter->GetTaperDelegate();
    const float current = GetValue();
    const double currentNormalized = taper.RealToNormalized(current);
    // Compared in host steps, because a value sent out and returned may differ by rounding: 0.5
    // and 0.50000000005 share position 0 and count as equal.
    if (currentNormalized == normalized || QuantizeNormalizedValue(currentNormalized) == QuantizeNormalizedValue(normalized))
        return;
    const float real = taper.NormalizedToReal(normalized);
    // Different positions can still give the same real value when the taper maps several of them
    // to one.
    if (real == current)
        return;
    value.store(real, std::memory_order_relaxed);
    valueChanged.Notify();
}

// Gestures are not counted: two begins followed by one end make one touch and one release. Touch
// precedes the event, so what listeners write in response falls inside the gesture.
void CAAXPluginParamAdapter::BeginCapture()
{
    if (captured || hostParameter == nullptr)
        return;
    captured = true;
    hostParameter->Touch();
    beginCapture.Notify();
}

void CAAXPluginParamAdapter::EndCapture()
{
    if (!captured || hostParameter == nullptr)
        return;
    captured = false;
    hostParameter->Release();
    endCapture.Notify();
}

void FillAdapters(CAAXPluginParamAdapterStorage& adapters, CAAXPluginParamAdapter::IParamsInfo& descriptions, int firstNumber,
                  EParamAdapterKind kind)
{
    const int count = descriptions.GetCount();
    adapters.SetSize(count, true);
    Zelvo::Core::CCharString identifier;
    for (int i = 0; i < count; ++i)
    {
        // With firstNumber 5, entries 0, 1 and 2 become "P5", "P6" and "P7".
        identifier.Format("P%d", firstNumber + i);
        adapters[i].Assign(descriptions, i, identifier.GetString(), kind);
    }
}

} // namespace AAXPlugin
} // namespace ZelvoExt
