/*
 * Holds a curve's two axis descriptions together with its default function, which comes from one
 * of two owned slots. A function given or copied in fills the explicit slot and wins; otherwise a
 * constant at the y default is built on the first read and kept until an axis changes. Copy
 * construction leaves an absent explicit function absent, while both assignments go through
 * CopyFrom, which stores a clone of whatever the other side reports as its default.
 */
#include "Zelvo/DataModel/Objects/CurveInfo.h"

#include "Zelvo/Math/Constants.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

const Math::IFunction* CloneOf(const Math::IFunction* function)
{
    return function != nullptr ? function->Clone() : nullptr;
}

} // namespace

CCurveInfo::CCurveInfo()
    : CCurveInfo("", "")
{
}

CCurveInfo::CCurveInfo(const char* name, const char* description)
    : TAxesInfo(name, description)
{
}

CCurveInfo::CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo, const Math::IFunction* defaultFunction)
    : TAxesInfo(name, description, CAxes{{CParamInfo(xInfo), CParamInfo(yInfo)}}),
      explicitDefault(CloneOf(defaultFunction), 1)
{
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(), IConstCurveInfo(), TAxesInfo(other), explicitDefault(CloneOf(other.explicitDefault.GetObject()), 1)
{
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other)
{
    CopyFrom(other);
    return *this;
}

CCurveInfo& CCurveInfo::operator=(const IConstCurveInfo& other)
{
    CopyFrom(other);
    return *this;
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    if (explicitDefault.GetObject() != nullptr)
        return *explicitDefault;
    // Writes the mutable cache, so a const read can change state here; a y default of 0.5 gives
    // the constant 0.5.
    if (cachedDefault.GetObject() == nullptr)
        cachedDefault.Reset(new Math::CConstantFunction(Axis(1).GetDefault()), 1);
    return *cachedDefault;
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other)
{
    CopyAxesAndTexts({{&other.GetXInfo(), &other.GetYInfo()}}, other);
    // Cloned before the own functions go: other's default may be one of them.
    const Math::IFunction* copiedDefault = other.GetDefaultFunction().Clone();
    cachedDefault.Reset(nullptr, 1);
    explicitDefault.Reset(copiedDefault, 1);
    NotifyInfoChanged();
}

void CCurveInfo::OnAxisInfoChanged()
{
    // Dropped before the base class call, so whatever that call triggers reads a default built
    // from the new y axis.
    cachedDefault.Reset(nullptr, 1);
    TAxesInfo::OnAxisInfoChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
