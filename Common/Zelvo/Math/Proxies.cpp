/*
 * Stores and restores the function held by the proxies and supplies each kind with its shared
 * fallback, identity for curves and average for surfaces, both at construction and when reading.
 */
#include "Zelvo/Math/Proxies.h"

#include "Zelvo/Math/FunctionMembers.h"
#include "Zelvo/Runtime/ObjectFactory.h"

namespace Zelvo {
namespace Math {

template <class I>
bool TFunctionProxy<I>::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteFunctionRecord(stream, "value", function.GetObject());
}

// The fallback may end up being held without a copy, so it must outlive the proxy.
template <class I>
bool TFunctionProxy<I>::ReadFunction(const Serialization::IReadDataStream& stream, const I& fallback)
{
    return ReadHeldFunction(stream, "value", function, fallback);
}

// The member bodies above are visible only in this source file, so these two instantiations
// provide them to the rest of the program; a proxy over another interface would need its own line.
template class TFunctionProxy<IFunction>;
template class TFunctionProxy<IBinaryFunction>;

CFunctionProxy::CFunctionProxy(const IFunction* function, int ownership)
    : TFunctionProxy(function, ownership, SharedIdentity())
{
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return ReadFunction(stream, SharedIdentity());
}

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* function, int ownership)
    : TFunctionProxy(function, ownership, SharedAverage())
{
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return ReadFunction(stream, SharedAverage());
}

namespace {

// Runs at module load, before anything reads documents.
const bool proxiesRegistered = [] {
    Runtime::RegisterClassFactories<CFunctionProxy, IFunction>();
    Runtime::RegisterClassFactories<CBinaryFunctionProxy, IBinaryFunction>();
    return true;
}();

} // namespace

} // namespace Math
} // namespace Zelvo
