/*
 * Copies one surface description into another; both assignments go through CopyFrom, so listeners
 * hear of the copy once the axes and texts are in place.
 */
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other)
{
    CopyFrom(other);
    return *this;
}

CSurfaceInfo& CSurfaceInfo::operator=(const IConstSurfaceInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other)
{
    CopyAxesAndTexts({{&other.GetXInfo(), &other.GetYInfo(), &other.GetZInfo()}}, other);
    NotifyInfoChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
