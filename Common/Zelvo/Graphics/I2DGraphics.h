#pragma once

// A drawable. This is the face under which objects that only keep a drawable (an action's
// picture) hold one and, when they own it, delete it; drawing belongs to the graphics classes.

namespace Zelvo {
namespace Graphics {

class I2DGraphics
{
public:
    virtual ~I2DGraphics() {}
};

} // namespace Graphics
} // namespace Zelvo
