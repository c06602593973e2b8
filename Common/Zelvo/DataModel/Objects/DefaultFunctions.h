#pragma once

// The value a curve or surface has when it was given no function: the identity curve and the
// average surface, shared and immortal (holders clone them).

#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

template <class F>
struct TDefaultFunction;

template <>
struct TDefaultFunction<Math::IFunction>
{
    static const Math::IFunction& Get();
};

template <>
struct TDefaultFunction<Math::IBinaryFunction>
{
    static const Math::IBinaryFunction& Get();
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
