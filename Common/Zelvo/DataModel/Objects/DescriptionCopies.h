#pragma once

// For each kind of description, the concrete class that holds a copy of one: what an object keeps
// when it must not point at another object's description, such as a multi-thread proxy, whose
// source lives on another thread and may go first.

#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

// Type: default-constructible, taking a copy through CopyFrom(const Info&).
template <class Info>
struct TDescriptionCopy;

template <>
struct TDescriptionCopy<IConstParamInfo>
{
    typedef CParamInfo Type;
};

template <>
struct TDescriptionCopy<IConstStringInfo>
{
    typedef CStringInfo Type;
};

template <>
struct TDescriptionCopy<IConstCurveInfo>
{
    typedef CCurveInfo Type;
};

template <>
struct TDescriptionCopy<IConstSurfaceInfo>
{
    typedef CSurfaceInfo Type;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
