/*
 * Manages the slot list behind the aggregates and evaluates the chain. Resizing, replacing,
 * reading and destroying all consult the one ownership flag before deleting an element, so the
 * flag must match the elements held at that moment. Reading rebuilds the list through SetCount and
 * then moves each object out of its temporary record into its slot.
 */
#include "Zelvo/Math/FunctionsAggregates.h"

#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/Serializers.h"

namespace Zelvo {
namespace Math {

template <class I>
TNFunctionsAggregate<I>::TNFunctionsAggregate(int count, int ownership)
    : ownership(ownership)
{
    // Inside a constructor this call reaches this class's own SetCount; a negative count is
    // ignored and leaves the list empty.
    SetCount(count);
}

template <class I>
TNFunctionsAggregate<I>::~TNFunctionsAggregate()
{
    DeleteOwnedFrom(0);
}

template <class I>
void TNFunctionsAggregate<I>::SetCount(int count)
{
    const int oldCount = GetCount();
    if (count < 0 || count == oldCount)
        return;
    // Must come before the resize, while the dropped pointers can still be reached. When growing,
    // count is past the last slot and nothing is deleted.
    DeleteOwnedFrom(count);
    functions.SetSize(count, true);
    for (int i = oldCount; i < count; ++i)
        functions[i] = nullptr;
}

template <class I>
void TNFunctionsAggregate<I>::SetFunction(int index, const I* function)
{
    if (index < 0 || index >= GetCount())
        return;
    // Setting the pointer a slot already holds must not delete it, or the slot would be left
    // dangling.
    if (ownership == 1 && functions[index] != function)
        delete functions[index];
    functions[index] = function;
}

template <class I>
void TNFunctionsAggregate<I>::DeleteOwnedFrom(int index)
{
    for (int i = index; i < GetCount(); ++i)
    {
        if (ownership == 1)
            delete functions[i];
        functions[i] = nullptr;
    }
}

template <class I>
bool TNFunctionsAggregate<I>::Serialize(Serialization::IWriteDataStream& stream) const
{
    Core::TDynamicVector<Serialization::CTypeSerializer, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> records(
        GetCount());
    for (int i = 0; i < GetCount(); ++i)
        records[i] = Serialization::CTypeSerializer(functions[i]);
    return stream.WriteObject("functions", Serialization::TVectorSerializer<decltype(records)>(records, "item"));
}

template <class I>
bool TNFunctionsAggregate<I>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The old elements are released under the old flag; setting the flag to 1 first would delete
    // borrowed ones.
    SetCount(0);
    ownership = 1;

    Core::TDynamicVector<Serialization::TRuntimeDeSerializer<I>, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>
        records;
    Serialization::TDynamicVectorDeSerializer<decltype(records)> list(records, "item");
    const bool read = stream.ReadObject("functions", list);

    // Every item that was read holds its object until taken here, success or not.
    SetCount(read ? records.GetCount() : 0);
    for (int i = 0; i < records.GetCount(); ++i)
    {
        I* function = records[i].Detach();
        if (read)
            functions[i] = function;
        else
            delete function;
    }
    return read;
}

// The member definitions live in this file, so an aggregate over another interface needs its own
// instantiation here.
template class TNFunctionsAggregate<IFunction>;

float CFunctionsComposition::Evaluate(float x) const
{
    // With Square in slot 0 and Negate in slot 1, x = 3 becomes 9 and then -9. With no filled
    // slots x comes back unchanged.
    float value = x;
    for (int i = 0; i < GetCount(); ++i)
        if (GetFunction(i) != nullptr)
            value = GetFunction(i)->Evaluate(value);
    return value;
}

namespace {

// Runs at module load, before anything reads documents.
const bool functionsAggregatesRegistered = [] {
    Runtime::RegisterClassFactories<CFunctionsComposition, IFunction>();
    // ClassID has no general definition, so each operation registered here needs its own
    // specialization in the header.
    Runtime::RegisterClassFactories<TFunctionsOperation<&FunctionsLibrary::Sum>, IFunction>();
    Runtime::RegisterClassFactories<TFunctionsOperation<&FunctionsLibrary::Difference>, IFunction>();
    Runtime::RegisterClassFactories<TFunctionsOperation<&FunctionsLibrary::Product>, IFunction>();
    Runtime::RegisterClassFactories<TFunctionsOperation<&FunctionsLibrary::Division>, IFunction>();
    return true;
}();

} // namespace

} // namespace Math
} // namespace Zelvo
