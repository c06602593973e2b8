/*
 * Holds the storage side of parameter values: deep copies for the fixed set, and sizing, reserving
 * and trimming for the orders of a variation. Reserve is meant to run ahead of the resizes, which
 * then reuse its capacity.
 */
#include "Zelvo/Audio/DSP/ParamsValues.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

CParamsValues::CParamsValues(int count, const float* initial)
    : values(count > 0 ? new float[count] : nullptr), count(count > 0 ? count : 0)
{
    // The parameter hides the member of the same name; only the member has been raised to 0 when
    // the argument is negative.
    for (int i = 0; i < this->count; ++i)
        values[i] = initial != nullptr ? initial[i] : 0.0f;
}

CParamsValues::CParamsValues(const Containers::IConstValueVector<float>& source)
    : CParamsValues(source.GetCount())
{
    for (int i = 0; i < count; ++i)
        values[i] = source.GetValue(i);
}

CParamsValues::CParamsValues(const CParamsValues& other)
    : CParamsValues(other.count, other.values)
{
}

CParamsValues& CParamsValues::operator=(const CParamsValues& other)
{
    if (this == &other)
        return *this;
    // Allocating before the old array is deleted leaves this object unchanged if new throws.
    float* copy = other.count > 0 ? new float[other.count] : nullptr;
    for (int i = 0; i < other.count; ++i)
        copy[i] = other.values[i];
    delete[] values;
    values = copy;
    count = other.count;
    return *this;
}

CParamsValues::~CParamsValues()
{
    delete[] values;
}

CDynamicParamsVariations::CDynamicParamsVariations(int orders, int params) : orders(orders)
{
    SetParamCount(params, true);
}

void CDynamicParamsVariations::SetParamCount(int count, bool allowShrink)
{
    for (int k = 0; k < orders.GetCount(); ++k)
        orders[k].SetCount(count, allowShrink);
}

void CDynamicParamsVariations::Reserve(int orderCount, int paramCount)
{
    const int inUse = orders.GetCount();
    if (orderCount > inUse)
        orders.SetSize(orderCount, false);
    for (int k = 0; k < orders.GetCount(); ++k)
    {
        // Sizing up and back down without shrinking raises the capacity while the count and the
        // values in use stay as they were.
        CDynamicParamsValues& order = orders[k];
        if (order.GetCapacity() >= paramCount)
            continue;
        const int count = order.GetCount();
        order.SetCount(paramCount);
        order.SetCount(count);
    }
    orders.SetSize(inUse, false);
}

void CDynamicParamsVariations::Trim()
{
    // Stops at the first order from the top with a nonzero value, so a zero order below it stays:
    // its values still change as the higher order is added.
    int n = orders.GetCount();
    while (n >= 2)
    {
        const CDynamicParamsValues& last = orders[n - 1];
        bool allZero = true;
        for (int i = 0; i < last.GetCount() && allZero; ++i)
            allZero = last.GetValue(i) == 0.0f;
        if (!allZero)
            break;
        --n;
    }
    orders.SetSize(n, false);
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
