#include "Zelvo/Math/Constants.h"

#include "Zelvo/Runtime/ObjectFactory.h"

namespace Zelvo {
namespace Math {

namespace {

// Runs at module load, before anything reads documents.
const bool constantsRegistered = [] {
    Runtime::RegisterClassFactories<CConstant, IConstant>();
    Runtime::RegisterClassFactories<CConstantFunction, IFunction>();
    Runtime::RegisterClassFactories<CConstantBinaryFunction, IBinaryFunction>();
    return true;
}();

} // namespace

} // namespace Math
} // namespace Zelvo
