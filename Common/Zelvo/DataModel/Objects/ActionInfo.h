#pragma once

// The description of an action: name, description text and, optionally, a drawable that
// pictures the action (held owned or borrowed). Changing the picture notifies nothing.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/ObjectInfo.h"
#include "Zelvo/Graphics/GraphicsInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class IConstActionInfo : public virtual IConstObjectInfo
{
public:
    // Null when the action has no picture.
    virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo
{
public:
    // ownership 1: the description deletes the drawable when it replaces it or dies.
    virtual void SetGraphics(const Graphics::I2DGraphics* graphics, int ownership) = 0;
};

class CActionInfo : public CObjectInfo, public virtual IActionInfo
{
public:
    explicit CActionInfo(const char* name = nullptr, const char* description = nullptr,
                         const Graphics::I2DGraphics* graphics = nullptr, int ownership = 0);
    CActionInfo(const CActionInfo&) = delete;
    CActionInfo& operator=(const CActionInfo&) = delete;

    const Graphics::I2DGraphics* GetGraphics() const override { return graphics.GetObject(); }
    // An owned drawable is deleted first, unless it is the one passed in again.
    void SetGraphics(const Graphics::I2DGraphics* newGraphics, int ownership) override;

private:
    Core::TOwnership<const Graphics::I2DGraphics> graphics;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
