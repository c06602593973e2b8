/*
 * Registers factories for the library function classes, one-variable ones as IFunction and
 * two-variable ones as IBinaryFunction, by initialising one namespace-scope constant whose lambda
 * runs two variadic helpers over the function lists.
 */
#include "Zelvo/Math/LibraryFunctions.h"

#include "Zelvo/Runtime/ObjectFactory.h"

namespace Zelvo {
namespace Math {

namespace {

// The fold over the comma operator makes one registration call for each listed function, in list
// order.
template <float (*... Functions)(float)>
void RegisterFunctions()
{
    (Runtime::RegisterClassFactories<TFunction<Functions>, IFunction>(), ...);
}

template <float (*... Functions)(float, float)>
void RegisterBinaryFunctions()
{
    (Runtime::RegisterClassFactories<TBinaryFunction<Functions>, IBinaryFunction>(), ...);
}

// Runs at module load, before anything reads documents.
const bool libraryFunctionsRegistered = [] {
    using namespace FunctionsLibrary;
    // Each name listed here needs its ClassID specialisation in the header.
    RegisterFunctions<&Identity, &Negate, &Square, &SquareRoot, &Exp, &Log, &NormExp, &NormLog, &NormExp1,
                      &NormLog1, &NormExp2, &NormLog2, &NormExp3, &NormLog3, &TodB, &FromdB, &Not, &Cos, &Sin,
                      &Tan, &Cosh, &Sinh, &Tanh, &Floor, &Ceil, &Round, &Abs>();
    RegisterBinaryFunctions<&Average, &Max, &Min, &Sum, &Difference, &Product, &Power, &Division, &Module,
                            &Distance, &Equality, &NotEqual, &LowerThan, &LowerThanEqual, &GreaterThan,
                            &GreaterThanEqual, &And, &Or, &X, &Y>();
    return true;
}();

} // namespace

} // namespace Math
} // namespace Zelvo
