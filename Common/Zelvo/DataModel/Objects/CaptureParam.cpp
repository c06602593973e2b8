/*
 * Limits a written value to the range the description has at that moment, and notifies
 * value-changed before value-set.
 */
#include "Zelvo/DataModel/Objects/CaptureParam.h"

#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace Objects {

void CCaptureParam::SetValue(float newValue)
{
    const float min = info.GetMin();
    const float max = info.GetMax();
    // With range [0, 10], 12 becomes 10; a NaN fails this comparison and is caught by the next
    // test.
    float clamped = min > newValue ? min : newValue;
    if (clamped > max || std::isnan(clamped))
        clamped = max;
    if (clamped < value || clamped > value)
    {
        value = clamped;
        valueChanged.Notify();
    }
    valueSet.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
