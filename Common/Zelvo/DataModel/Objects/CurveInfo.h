#pragma once

// The description of a curve (a function of one variable): a name, a description text, a full
// parameter description per axis (so viewers can label, scale and format both axes) and the
// curve a curve object of this description has by default. Any change of the description,
// including one made through an axis description itself, notifies its info-changed event.
//
// Texts may be null. The default curve is the explicit default function when one was given or
// copied, and otherwise the flat line at the y axis's default, rebuilt after every axis change.
// Collections keep curve descriptions by value, so they construct, copy and assign them.

#include "Zelvo/DataModel/ObjectInfo.h"
#include "Zelvo/DataModel/Objects/AxesInfo.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class IConstCurveInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual IConstParamInfo& GetYInfo() = 0;
    // Owned by the description; a function made from the y default lasts only until the next
    // change of an axis, so holders clone it.
    virtual const Math::IFunction& GetDefaultFunction() const = 0;
};

class CCurveInfo : public TAxesInfo<IConstCurveInfo, 2>
{
public:
    // Empty name and description text, two blank float axes.
    CCurveInfo();
    // Two blank float axes (empty texts, limits and default 0), no explicit default function.
    CCurveInfo(const char* name, const char* description);
    // Copies of both axes and, when given, a clone of the default function.
    CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo, const IConstParamInfo& yInfo,
               const Math::IFunction* defaultFunction = nullptr);
    // The explicit default function is cloned; a copy of a description without one keeps
    // following its own y default.
    CCurveInfo(const CCurveInfo& other);
    // CopyFrom.
    CCurveInfo& operator=(const CCurveInfo& other);
    CCurveInfo& operator=(const IConstCurveInfo& other);

    const IConstParamInfo& GetXInfo() const override { return Axis(0); }
    CParamInfo& GetXInfo() override { return Axis(0); }
    const IConstParamInfo& GetYInfo() const override { return Axis(1); }
    CParamInfo& GetYInfo() override { return Axis(1); }
    const Math::IFunction& GetDefaultFunction() const override;

    // The axis notifies, and through it the description.
    void SetXInfo(const IConstParamInfo& info) { Axis(0).CopyFrom(info); }
    void SetYInfo(const IConstParamInfo& info) { Axis(1).CopyFrom(info); }

    // Axes, texts and a clone of other's default function, which becomes this description's
    // explicit default (it no longer follows the y default); then one notification.
    void CopyFrom(const IConstCurveInfo& other);

protected:
    void OnAxisInfoChanged() override;

private:
    Core::TOwnership<const Math::IFunction> explicitDefault;
    // Built on demand from the y default; dropped on every axis change.
    mutable Core::TOwnership<const Math::IFunction> cachedDefault;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
