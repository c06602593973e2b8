/*
 * Saves, loads and registers functions that combine two operands through a third function.
 * Default-built combinations point at shared static objects with ownership 0, so they do not
 * delete them. Loading replaces all three members with objects of their own and sets ownership to
 * 1, which is why each fallback must be a new object.
 */
#include "Zelvo/Math/Combinations.h"

#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/FunctionMembers.h"
#include "Zelvo/Runtime/ObjectFactory.h"

namespace Zelvo {
namespace Math {

template <class I>
bool TNFunctionsCombination<I>::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Each result has its own variable so that all three records are attempted; chained calls
    // would stop at the first failure.
    const bool firstWritten = WriteFunctionRecord(stream, "func1", func1);
    const bool secondWritten = WriteFunctionRecord(stream, "func2", func2);
    const bool combineWritten = WriteFunctionRecord(stream, "combineFunction", combineFunction);
    return firstWritten && secondWritten && combineWritten;
}

template <class I>
bool TNFunctionsCombination<I>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Must run before ownership becomes 1, or the shared defaults of a factory-built combination
    // would be deleted.
    DeleteOwnedMembers();
    // Every member is replaced below, read or default, and then owned.
    ownership = 1;

    func1 = ReadFunctionRecord<I>(stream, "func1");
    const bool firstRead = func1 != nullptr;
    if (!firstRead)
        func1 = NewDefaultOperand();

    func2 = ReadFunctionRecord<I>(stream, "func2");
    const bool secondRead = func2 != nullptr;
    if (!secondRead)
        func2 = NewDefaultOperand();

    combineFunction = ReadFunctionRecord<IBinaryFunction>(stream, "combineFunction");
    const bool combineRead = combineFunction != nullptr;
    // A clone, because the member is now owned and the shared average must outlive it.
    if (!combineRead)
        combineFunction = SharedAverage().Clone();

    // False means that at least one member is a default; all three are set either way.
    return firstRead && secondRead && combineRead;
}

template <class I>
void TNFunctionsCombination<I>::DeleteOwnedMembers()
{
    if (ownership != 1)
        return;
    delete func1;
    delete func2;
    delete combineFunction;
    // Cleared so that a second call deletes nothing twice.
    func1 = nullptr;
    func2 = nullptr;
    combineFunction = nullptr;
}

// The template's members are defined in this source, so the instantiations that others link
// against are made here.
template class TNFunctionsCombination<IConstant>;
template class TNFunctionsCombination<IFunction>;
template class TNFunctionsCombination<IBinaryFunction>;

namespace {

// The operands of every factory-built constants combination; never deleted by them.
const CConstant& SharedZero()
{
    // Built on first use, so it is ready even for a combination created while the module loads.
    static const CConstant zero(0.0f);
    return zero;
}

} // namespace

// Both operands can be the same object because ownership 0 keeps it from being deleted, let alone
// twice.
CConstantsCombination::CConstantsCombination()
    : CConstantsCombination(&SharedZero(), &SharedZero(), &SharedAverage(), 0)
{
}

IConstant* CConstantsCombination::NewDefaultOperand() const
{
    return new CConstant(0.0f);
}

CFunctionsCombination::CFunctionsCombination()
    : CFunctionsCombination(&SharedIdentity(), &SharedIdentity(), &SharedAverage(), 0)
{
}

IFunction* CFunctionsCombination::NewDefaultOperand() const
{
    return SharedIdentity().Clone();
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : CBinaryFunctionsCombination(&SharedAverage(), &SharedAverage(), &SharedAverage(), 0)
{
}

IBinaryFunction* CBinaryFunctionsCombination::NewDefaultOperand() const
{
    return SharedAverage().Clone();
}

namespace {

// Runs at module load, before anything reads documents.
const bool combinationsRegistered = [] {
    // Each combination is registered for the same interface that its operands have.
    Runtime::RegisterClassFactories<CConstantsCombination, IConstant>();
    Runtime::RegisterClassFactories<CFunctionsCombination, IFunction>();
    Runtime::RegisterClassFactories<CBinaryFunctionsCombination, IBinaryFunction>();
    return true;
}();

} // namespace

} // namespace Math
} // namespace Zelvo
