#include "ZelvoExt/LV2Plugin/ParamAdapter.h"

#include "Zelvo/Audio/DSP/ParamLimits.h"

#include <cmath>

namespace ZelvoExt {
namespace LV2Plugin {

void CLV2ParamAdapter::Assign(IParamsInfo& newDescriptions, int newIndex, bool newInput)
{
    descriptions = &newDescriptions;
    index = newIndex;
    input = newInput;
    value.store(GetInfo().GetDefault(), std::memory_order_relaxed);
}

bool CLV2ParamAdapter::Limit(float& v) const
{
    if (!std::isfinite(v))
        return false;
    if (input)
        v = Zelvo::Audio::DSP::LimitToParamRange(v, GetInfo());
    return true;
}

void CLV2ParamAdapter::SetValue(float v)
{
    if (!Limit(v) || v == GetValue())
        return;
    value.store(v, std::memory_order_relaxed);
    held.store(true, std::memory_order_relaxed);
    valueChanged.Notify();
}

void CLV2ParamAdapter::TakeOwnValue(float v)
{
    if (!Limit(v) || v == GetValue())
        return;
    value.store(v, std::memory_order_relaxed);
    held.store(true, std::memory_order_relaxed);
}

void CLV2ParamAdapter::TakePortValue(float portValue)
{
    if (portValue == lastPort.load(std::memory_order_relaxed))
        return;
    lastPort.store(portValue, std::memory_order_relaxed);
    value.store(portValue, std::memory_order_relaxed);
    held.store(false, std::memory_order_relaxed);
}

void CLV2ParamAdapter::SetHeldAgainst(float portValue)
{
    lastPort.store(portValue, std::memory_order_relaxed);
    held.store(!std::isnan(portValue), std::memory_order_relaxed);
}

void CLV2ParamAdapter::BeginCapture()
{
    if (captured)
        return;
    captured = true;
    beginCapture.Notify();
}

void CLV2ParamAdapter::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    endCapture.Notify();
}

void FillAdapters(CLV2ParamAdapterStorage& adapters, CLV2ParamAdapter::IParamsInfo& descriptions, bool input)
{
    const int count = descriptions.GetCount();
    adapters.SetSize(count, true);
    for (int i = 0; i < count; ++i)
        adapters[i].Assign(descriptions, i, input);
}

} // namespace LV2Plugin
} // namespace ZelvoExt
