/*
 * Builds, stores and restores both composition classes; evaluation stays inline in the header.
 * Each member sits in its own holder, so although a constructor applies one ownership flag to
 * both, DeSerialize can leave one owned and the other borrowed. The registrations at the end let a
 * typed record naming one of these classes be read back through its interface.
 */
#include "Zelvo/Math/Compositions.h"

#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/FunctionMembers.h"
#include "Zelvo/Runtime/ObjectFactory.h"

namespace Zelvo {
namespace Math {

// Flag 1 covers both members, so the identity is cloned: owning the shared instance would delete
// an object that others borrow.
CConstantComposition::CConstantComposition()
    : CConstantComposition(SharedIdentity().Clone(), new CConstant(0.0f), 1)
{
}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constFunction, int ownership)
    : function(function, ownership), constFunction(constFunction, ownership)
{
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Separate locals make sure both records are attempted; a direct && would skip the second once
    // the first failed.
    const bool functionWritten = WriteFunctionRecord(stream, "function", function.GetObject());
    const bool constantWritten = WriteFunctionRecord(stream, "constFunction", constFunction.GetObject());
    return functionWritten && constantWritten;
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool functionRead = ReadHeldFunction(stream, "function", function, SharedIdentity());
    const bool constantRead = ReadHeldFunction(stream, "constFunction", constFunction);
    // A failed read leaves this holder as it was, so without the reset a reused object would keep
    // its previous constant.
    if (!constantRead)
        constFunction.Reset(new CConstant(0.0f), 1);
    return functionRead && constantRead;
}

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : CBinaryFunctionComposition(&SharedIdentity(), &SharedAverage(), 0)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction, int ownership)
    : function(function, ownership), binaryFunction(binaryFunction, ownership)
{
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool functionWritten = WriteFunctionRecord(stream, "function", function.GetObject());
    const bool binaryWritten = WriteFunctionRecord(stream, "binaryFunction", binaryFunction.GetObject());
    return functionWritten && binaryWritten;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // False reports that a fallback was installed; the composition can still be evaluated.
    const bool functionRead = ReadHeldFunction(stream, "function", function, SharedIdentity());
    const bool binaryRead = ReadHeldFunction(stream, "binaryFunction", binaryFunction, SharedAverage());
    return functionRead && binaryRead;
}

namespace {

// Runs at module load, before anything reads documents.
const bool compositionsRegistered = [] {
    Runtime::RegisterClassFactories<CConstantComposition, IConstant>();
    Runtime::RegisterClassFactories<CBinaryFunctionComposition, IBinaryFunction>();
    return true;
}();

} // namespace

} // namespace Math
} // namespace Zelvo
