/*
 * Implements the writes that compete for an adapter's packed value. SetValue and TakeOwnValue
 * store it held, Assign and TakePortValue store it unheld, and SetHeldAgainst marks the present
 * value anew after a restore. Assign must come first, since the default and the limits are read
 * through the descriptions it sets.
 */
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
    state.store(Pack(GetInfo().GetDefault(), false), std::memory_order_release);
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
    // A value equal to the present one returns before the store, so it neither notifies nor turns
    // a value the port set into a held one.
    if (!Limit(v) || v == GetValue())
        return;
    state.store(Pack(v, true), std::memory_order_release);
    valueChanged.Notify();
}

void CLV2ParamAdapter::TakeOwnValue(float v)
{
    if (!Limit(v) || v == GetValue())
        return;
    state.store(Pack(v, true), std::memory_order_release);
    unannounced.store(true, std::memory_order_release);
}

void CLV2ParamAdapter::TakePortValue(float portValue)
{
    // The initial NaN equals nothing, so the first port value is always taken.
    if (portValue == lastPort.load(std::memory_order_relaxed))
        return;
    lastPort.store(portValue, std::memory_order_relaxed);
    const uint64_t previous = state.exchange(Pack(portValue, false), std::memory_order_acq_rel);
    // Only a value that changed is news: the first cycle's ports, mostly as they were, are not.
    if (ValueOf(previous) != portValue)
        unannounced.store(true, std::memory_order_release);
}

void CLV2ParamAdapter::AnnounceAudioThreadChange()
{
    // The mark is cleared before the listeners run, so a change that arrives meanwhile is left for
    // the next call.
    if (unannounced.exchange(false, std::memory_order_acq_rel))
        valueChanged.Notify();
}

void CLV2ParamAdapter::SetHeldAgainst(float portValue)
{
    lastPort.store(portValue, std::memory_order_relaxed);
    state.store(Pack(GetValue(), !std::isnan(portValue)), std::memory_order_release);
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
