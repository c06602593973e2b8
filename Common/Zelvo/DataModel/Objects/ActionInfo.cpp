/*
 * Hands the picture and its ownership flag to the holder that keeps them, at construction and on
 * replacement, and the texts to the base class.
 */
#include "Zelvo/DataModel/Objects/ActionInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CActionInfo::CActionInfo(const char* name, const char* description, const Graphics::I2DGraphics* graphics,
                         int ownership)
    : CObjectInfo(name, description), graphics(graphics, ownership)
{
}

void CActionInfo::SetGraphics(const Graphics::I2DGraphics* newGraphics, int ownership)
{
    graphics.Reset(newGraphics, ownership);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
