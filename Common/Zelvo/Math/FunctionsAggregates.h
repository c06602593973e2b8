#pragma once

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Math/FunctionsLibrary.h"
#include "Zelvo/Math/MathInterfaces.h"

// Functions of one variable built from a numbered list of functions of one
// variable: a chain (CFunctionsComposition, f[0] applied first) or a left fold
// of a library function of two variables over f[0](x), f[1](x), ...
// (TFunctionsOperation: sums, differences, products, quotients).
//
// A slot may be empty. One ownership flag covers every element (1: the
// aggregate deletes them). The DSP builds aggregates empty and borrowing and
// fills them; a formula or a stored document yields owning ones. The list is
// stored as the child "functions" holding "itemCount" and one run-time typed
// record per slot, "item0", "item1", ...; an empty slot is a null record.

namespace Zelvo {
namespace Math {

template <class I>
class TNFunctionsAggregate : public I, public Containers::ICount
{
public:
    TNFunctionsAggregate(int count, int ownership);
    ~TNFunctionsAggregate() override;
    TNFunctionsAggregate(const TNFunctionsAggregate&) = delete;
    TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    I* Clone() const override { return CloneAggregate(); }
    // Replaces the whole list; a failed read leaves no slots. Owns what it read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    int GetCount() const override { return functions.GetCount(); }
    // Trailing elements are dropped (deleted when owned); new slots are empty.
    void SetCount(int count) override;

    // A new copy holding clones of the elements; the caller owns it.
    virtual TNFunctionsAggregate* CloneAggregate() const = 0;

    // Elements already held are not touched.
    void SetOwnership(int flag) { ownership = flag; }
    // Replaces (deleting when owned) the element at index; null empties the
    // slot. An index outside the list changes nothing.
    void SetFunction(int index, const I* function);

protected:
    // A new C with clones of this aggregate's elements, owning them.
    template <class C>
    C* CloneElementsInto() const
    {
        C* copy = new C(GetCount(), 1);
        for (int i = 0; i < GetCount(); ++i)
            copy->SetFunction(i, functions[i] != nullptr ? functions[i]->Clone() : nullptr);
        return copy;
    }

    const I* GetFunction(int index) const { return functions[index]; }

private:
    void DeleteOwnedFrom(int index);

    Core::TDynamicVector<const I*, Core::CStepGrowthStrategy, Core::TMemoryCopier> functions;
    int ownership;
};

// f[n-1](... f[1](f[0](x)) ...); empty slots pass the value on.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction>
{
public:
    static const char* ClassID() { return "{C6B18AB7-10C4-46c3-975E-91255060ECA9}"; }

    explicit CFunctionsComposition(int count = 0, int ownership = 0) : TNFunctionsAggregate(count, ownership) {}

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x) const override;
    TNFunctionsAggregate* CloneAggregate() const override { return CloneElementsInto<CFunctionsComposition>(); }
};

// Op folded from the left over the elements' values, in single precision.
// The fold starts from f[0](x), or from 0 when slot 0 is empty, whatever the
// operation; later empty slots are skipped; no slots give 0. Division is not
// guarded.
template <float (*Op)(float, float)>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction>
{
public:
    static const char* ClassID();

    explicit TFunctionsOperation(int count = 0, int ownership = 0) : TNFunctionsAggregate(count, ownership) {}

    const char* GetTypeID() const override { return ClassID(); }

    float Evaluate(float x) const override
    {
        if (GetCount() == 0)
            return 0.0f;
        float accumulator = GetFunction(0) != nullptr ? GetFunction(0)->Evaluate(x) : 0.0f;
        for (int i = 1; i < GetCount(); ++i)
            if (GetFunction(i) != nullptr)
                accumulator = Op(accumulator, GetFunction(i)->Evaluate(x));
        return accumulator;
    }

    TNFunctionsAggregate* CloneAggregate() const override { return CloneElementsInto<TFunctionsOperation>(); }
};

template <>
inline const char* TFunctionsOperation<&FunctionsLibrary::Sum>::ClassID()
{
    return "{B8280134-87FF-44ae-809E-1B645160B214}";
}

template <>
inline const char* TFunctionsOperation<&FunctionsLibrary::Difference>::ClassID()
{
    return "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
}

template <>
inline const char* TFunctionsOperation<&FunctionsLibrary::Product>::ClassID()
{
    return "{3D5E106B-C306-476c-8817-24E755168A5C}";
}

template <>
inline const char* TFunctionsOperation<&FunctionsLibrary::Division>::ClassID()
{
    return "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
}

} // namespace Math
} // namespace Zelvo
