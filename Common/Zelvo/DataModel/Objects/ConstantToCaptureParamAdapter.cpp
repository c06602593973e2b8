/*
 * Builds the adapter around its constant; a substituted 0 is owned whatever ownership was passed,
 * since only the adapter can delete it.
 */
#include "Zelvo/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "Zelvo/Math/Constants.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, int ownership)
    : constant(constant != nullptr ? constant : new Math::CConstant(0.0f), constant != nullptr ? ownership : 1)
{
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
