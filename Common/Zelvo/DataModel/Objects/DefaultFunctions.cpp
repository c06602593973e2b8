/*
 * Supplies the fallback functions as references to the library's shared instances: identity for
 * one variable, so 0.3 reads as 0.3, and the average for two.
 */
#include "Zelvo/DataModel/Objects/DefaultFunctions.h"

#include "Zelvo/Math/LibraryFunctions.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

const Math::IFunction& TDefaultFunction<Math::IFunction>::Get()
{
    return Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance();
}

const Math::IBinaryFunction& TDefaultFunction<Math::IBinaryFunction>::Get()
{
    return Math::TBinaryFunction<&Math::FunctionsLibrary::Average>::GetInstance();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
