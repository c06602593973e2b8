#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/DataBuffer.h"

namespace Zelvo {
namespace Serialization {

namespace {

// Runs at module load, before anything reads documents. The data buffer has
// no interface of its own: it is created only as itself.
const bool registered = Runtime::RegisterClassFactories<CDataBuffer>();

} // namespace

} // namespace Serialization
} // namespace Zelvo
