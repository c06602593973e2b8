#include "Zelvo/Math/LUTFunctions.h"

#include "Zelvo/Runtime/ObjectFactory.h"

namespace Zelvo {
namespace Math {

namespace {

// Runs at module load, before anything reads documents.
const bool lutFunctionsRegistered = [] {
    Runtime::RegisterClassFactories<CNearestLUTFunction, IFunction>();
    Runtime::RegisterClassFactories<CLinearLUTFunction, IFunction>();
    Runtime::RegisterClassFactories<CSplineLUTFunction, IFunction>();
    Runtime::RegisterClassFactories<CCircularSplineLUTFunction, IFunction>();
    Runtime::RegisterClassFactories<CDeprecatedCircularSplineLUTFunction, IFunction>();
    return true;
}();

} // namespace

} // namespace Math
} // namespace Zelvo
