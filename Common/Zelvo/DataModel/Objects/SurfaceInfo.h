#pragma once

// The description of a surface (a function of two variables): a name, a description text and a
// full parameter description for each of the x, y and z axes. Any change of the description,
// including one made through an axis description itself, notifies its info-changed event. A
// surface description has no default function. Texts may be null. Collections keep surface
// descriptions by value, so they construct, copy and assign them.

#include "Zelvo/DataModel/ObjectInfo.h"
#include "Zelvo/DataModel/Objects/AxesInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class IConstSurfaceInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual IConstParamInfo& GetYInfo() = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual IConstParamInfo& GetZInfo() = 0;
};

class CSurfaceInfo : public TAxesInfo<IConstSurfaceInfo, 3>
{
public:
    // Three blank float axes (empty texts, limits and default 0); the texts default to empty.
    explicit CSurfaceInfo(const char* name = "", const char* description = "") : TAxesInfo(name, description) {}
    CSurfaceInfo(const CSurfaceInfo& other) : IConstObjectInfo(), IConstSurfaceInfo(), TAxesInfo(other) {}
    // CopyFrom.
    CSurfaceInfo& operator=(const CSurfaceInfo& other);
    CSurfaceInfo& operator=(const IConstSurfaceInfo& other);

    const IConstParamInfo& GetXInfo() const override { return Axis(0); }
    CParamInfo& GetXInfo() override { return Axis(0); }
    const IConstParamInfo& GetYInfo() const override { return Axis(1); }
    CParamInfo& GetYInfo() override { return Axis(1); }
    const IConstParamInfo& GetZInfo() const override { return Axis(2); }
    CParamInfo& GetZInfo() override { return Axis(2); }

    // The axis notifies, and through it the description.
    void SetXInfo(const IConstParamInfo& info) { Axis(0).CopyFrom(info); }
    void SetYInfo(const IConstParamInfo& info) { Axis(1).CopyFrom(info); }
    void SetZInfo(const IConstParamInfo& info) { Axis(2).CopyFrom(info); }

    // The three axes and the texts of other, then one notification.
    void CopyFrom(const IConstSurfaceInfo& other);
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
