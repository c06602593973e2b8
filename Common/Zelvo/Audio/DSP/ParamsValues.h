#pragma once

// Parameter values of a filter: 32-bit floats indexed like its input parameter descriptions.
//
// - CParamsValues: a fixed set that reads 0 and ignores writes outside its range;
// - CDynamicParamsValues: a resizable set without index checks (the element of the variations);
// - CConstParamsValuesDeMux: a read-only window that hands one inner filter its share of a
//   composite filter's values.
//
// Changes inside a block travel as variations (IParamsVariations): one value set per order.
// Order 0 holds each parameter's value at the block's first sample and order k >= 1 the per-sample
// increment of order k - 1. After every sample a consumer advances the orders from the highest
// down: the highest stays constant, each lower one adds the value the order above it holds after
// its own advance (with three orders: v1 += v2, then v0 += v1). One order sets values, two give a
// linear ramp, three a ramp of constant curvature; no order (or no variations at all) means that
// nothing changes in the block.
//
// None of these carry locks; producer and consumer use them in turn on the audio thread.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/DynamicVector.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class CParamsValues : public Containers::IValueVector<float>
{
public:
    // count values copied from initial, or 0 when it is null; a count below 0 counts as 0.
    explicit CParamsValues(int count = 0, const float* initial = nullptr);
    explicit CParamsValues(const Containers::IConstValueVector<float>& source);
    CParamsValues(const CParamsValues& other);
    CParamsValues& operator=(const CParamsValues& other);
    ~CParamsValues() override;

    int GetCount() const override { return count; }
    float GetValue(int index) const override
    {
        return values != nullptr && index >= 0 && index < count ? values[index] : 0.0f;
    }
    void SetValue(int index, float value) override
    {
        if (values != nullptr && index >= 0 && index < count)
            values[index] = value;
    }

private:
    float* values;
    int count;
};

class CDynamicParamsValues : public Containers::IValueVector<float>
{
public:
    // count values copied from source, or left uninitialised for the owner to write.
    explicit CDynamicParamsValues(int count = 0, const float* source = nullptr) : values(count, source) {}

    int GetCount() const override { return values.GetCount(); }
    float GetValue(int index) const override { return values[index]; }
    void SetValue(int index, float value) override { values[index] = value; }

    // Keeps the first min(old, count) values; the storage shrinks only when allowed.
    void SetCount(int count, bool allowShrink = false) { values.SetSize(count, allowShrink); }
    int GetCapacity() const { return values.GetCapacity(); }

private:
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> values;
};

// Values offset .. offset + count - 1 of a source, shown from index 0; the source's own index rule
// applies. SetValue does nothing: the window only reads.
class CConstParamsValuesDeMux : public Containers::IValueVector<float>
{
public:
    explicit CConstParamsValuesDeMux(const Containers::IConstValueVector<float>& source)
        : source(source), offset(0), count(source.GetCount())
    {
    }

    void SetRange(int newOffset, int newCount)
    {
        offset = newOffset;
        count = newCount;
    }

    int GetCount() const override { return count; }
    float GetValue(int index) const override { return source.GetValue(offset + index); }
    void SetValue(int, float) override {}

private:
    const Containers::IConstValueVector<float>& source;
    int offset;
    int count;
};

// Value index of values, or fallback when values has no such index (a negative one included): a
// vector that is too short never makes a reader go beyond it.
inline float ValueOr(const Containers::IConstValueVector<float>& values, int index, float fallback)
{
    return index >= 0 && index < values.GetCount() ? values.GetValue(index) : fallback;
}

class IParamsVariations
{
public:
    // The number of orders.
    virtual int GetCount() const = 0;
    virtual const Containers::IConstValueVector<float>& GetVariation(int order) const = 0;
    virtual ~IParamsVariations() {}
};

// Variations whose memory grows to the largest order and parameter counts seen and is reused:
// setting the number of orders keeps the storage of the orders beyond it.
class CDynamicParamsVariations : public IParamsVariations
{
public:
    typedef Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> COrders;

    // orders orders of params values each, not initialised.
    CDynamicParamsVariations(int orders, int params);

    int GetCount() const override { return orders.GetCount(); }
    const Containers::IConstValueVector<float>& GetVariation(int order) const override { return orders[order]; }

    // The owner writes the orders directly.
    CDynamicParamsValues& GetOrder(int order) { return orders[order]; }
    COrders& GetOrders() { return orders; }
    // Orders that come back into use keep their values; new ones hold no values until
    // SetParamCount sizes them.
    void SetOrderCount(int count) { orders.SetSize(count, false); }
    // Sizes every order in use to count values, keeping the first min(old, count).
    void SetParamCount(int count, bool allowShrink = false);
    // Room for orderCount orders of paramCount values, the number of orders in use and their
    // values unchanged, so that later resizes up to these counts allocate nothing.
    void Reserve(int orderCount, int paramCount);
    // Drops trailing orders whose values are all 0 (an order without values counts as all 0);
    // order 0 always stays.
    void Trim();

private:
    COrders orders;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
