/*
 * Wraps one inner filter of an aggregate: translates the aggregate's parameter values into the
 * inner filter's own, and forwards blocks to it, through a bypass manager when there is one.
 * SetFilter builds the parameter map that SetValues and SetParams walk afterwards; both leave
 * their result in the caller's scratch object and do not call the inner filter. The on/off switch
 * is read from the aggregate's values, so it needs no entry in the map.
 */
#include "Zelvo/Audio/DSP/AggregateFilter.h"

#include "Zelvo/DataModel/Objects/ParamSteps.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

CAggregateFilter::CFilterItem::CFilterItem(const CFilterItem& other)
    : switchIndex(other.switchIndex), paramMap(other.paramMap)
{
    // The copy gets its own manager and its own clone of the filter, and owns both, even where the
    // source item only borrows its filter.
    if (other.bypassManager.GetObject() != nullptr)
        bypassManager.Reset(new CFilterBypassManager(*other.bypassManager), 1);
    if (other.filter.GetObject() != nullptr)
        filter.Reset(other.filter->Clone(), 1);
}

CAggregateFilter::CFilterItem& CAggregateFilter::CFilterItem::operator=(const CFilterItem& other)
{
    // Without this return, assigning an item to itself would swap its filter for a clone, and a
    // borrowed filter would turn into an owned one.
    if (this == &other)
        return *this;
    CFilterBypassManager* manager = other.bypassManager.GetObject();
    IFilter* inner = other.filter.GetObject();
    switchIndex = other.switchIndex;
    paramMap = other.paramMap;
    bypassManager.Reset(manager != nullptr ? new CFilterBypassManager(*manager) : nullptr, 1);
    filter.Reset(inner != nullptr ? inner->Clone() : nullptr, 1);
    return *this;
}

void CAggregateFilter::CFilterItem::SetFilter(IFilter* newFilter, bool owned)
{
    filter.Reset(newFilter, owned ? 1 : 0);
    // A null filter gives an empty map, so later calls produce no values for it.
    const int count = newFilter != nullptr ? newFilter->GetInputParamsInfo().GetCount() : 0;
    paramMap.SetSize(count, true);
    for (int i = 0; i < count; ++i)
    {
        // Index -1 marks a parameter as not exposed, so it runs on the inner filter's default
        // until the map is edited. A filter with 3 inputs starts with 3 such entries.
        paramMap[i].paramIndex = -1;
        paramMap[i].fixedValue = newFilter->GetInputParamsInfo().GetAt(i).GetDefault();
    }
}

void CAggregateFilter::CFilterItem::EnsureBypassManager()
{
    // An existing manager is kept, along with the bypass state it holds.
    if (bypassManager.GetObject() == nullptr)
        bypassManager.Reset(new CFilterBypassManager(), 1);
}

void CAggregateFilter::CFilterItem::ApplySwitch(const Containers::IConstValueVector<float>& values)
{
    if (switchIndex == -1 || bypassManager.GetObject() == nullptr)
        return;
    // An index past the values leaves the bypass state as it was: with 4 values, index 4 changes
    // nothing.
    if (switchIndex < 0 || switchIndex >= values.GetCount())
        return;
    // A NaN bypasses: only a switch that is on runs the filter.
    bypassManager->SetBypass(!DataModel::Objects::IsSwitchOn(values.GetValue(switchIndex)));
}

void CAggregateFilter::CFilterItem::SetValues(const Containers::IConstValueVector<float>& values,
                                              CDynamicParamsValues& scratch)
{
    ApplySwitch(values);
    const int count = paramMap.GetCount();
    scratch.SetCount(count);
    for (int i = 0; i < count; ++i)
        scratch.SetValue(i, ValueOr(values, paramMap[i].paramIndex, paramMap[i].fixedValue));
}

void CAggregateFilter::CFilterItem::SetParams(const IParamsVariations& variations, CDynamicParamsVariations& scratch)
{
    const int orders = variations.GetCount();
    const int count = paramMap.GetCount();
    scratch.SetOrderCount(orders);
    scratch.SetParamCount(count);
    if (orders > 0)
    {
        // Only order 0, the values at the start of the block, decides the switch, so bypass is set
        // once per block. With no orders at all it stays unchanged.
        ApplySwitch(variations.GetVariation(0));
        for (int k = 0; k < orders; ++k)
        {
            const Containers::IConstValueVector<float>& source = variations.GetVariation(k);
            CDynamicParamsValues& target = scratch.GetOrder(k);
            for (int i = 0; i < count; ++i)
            {
                // A parameter that is not exposed holds its fixed value and does not move.
                const float fixed = k == 0 ? paramMap[i].fixedValue : 0.0f;
                // An exposed parameter takes its value from the same source index in each order.
                // An unexposed one fixed at 0.5 becomes 0.5, 0, 0 over three orders.
                target.SetValue(i, ValueOr(source, paramMap[i].paramIndex, fixed));
            }
        }
    }
    scratch.Trim();
}

void CAggregateFilter::CFilterItem::Process(const CProcessBlock& block)
{
    IFilter* inner = filter.GetObject();
    // Without a filter the outputs are left untouched.
    if (inner == nullptr)
        return;
    if (bypassManager.GetObject() != nullptr)
        bypassManager->Process(*inner, block);
    else
        inner->Process(block);
}

bool CAggregateFilter::CFilterItem::ProcessSilence(const CProcessBlock& block)
{
    IFilter* inner = filter.GetObject();
    // False here comes without clearing the outputs, unlike the false of
    // CBaseCoreDSPFilter::ProcessSilence.
    if (inner == nullptr)
        return false;
    if (bypassManager.GetObject() != nullptr)
        return bypassManager->ProcessSilence(*inner, block);
    return inner->ProcessSilence(block);
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
