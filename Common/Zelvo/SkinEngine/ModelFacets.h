#pragma once

// How a skin model files an object as a dynamic object: one non-owning facet per interface the
// object answers, under that interface's identifier. Which interfaces those are follows from the
// type through which the object is registered: every value answers its value-changed face and
// the read-only interface of its kind; a writable one also the writable interface; a timer proxy
// also its refresh time.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/CaptureObjectProxy.h"
#include "Zelvo/Runtime/DynamicObject.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include <type_traits>

namespace Zelvo {
namespace SkinEngine {

template <class I>
void AddFacet(Runtime::CDynamicObject& object, I& facet)
{
    object.AddMember(new Core::TOwnership<I>(&facet, 0), TModelInterface<I>::Identifier());
}

// The read-only and writable interfaces of the kind of value Object is.
template <class Object>
struct TValueKind
{
    static constexpr bool isParam = std::is_base_of<IConstParamObject, Object>::value;
    static constexpr bool isCurve = std::is_base_of<IConstCurveObject, Object>::value;
    static constexpr bool isSurface = std::is_base_of<IConstSurfaceObject, Object>::value;
    static constexpr bool isString = std::is_base_of<IConstStringObject, Object>::value;
    static_assert(isParam + isCurve + isSurface + isString == 1, "not a value of one kind");

    typedef typename std::conditional<
        isParam, IConstParamObject,
        typename std::conditional<isCurve, IConstCurveObject,
                                  typename std::conditional<isSurface, IConstSurfaceObject,
                                                            IConstStringObject>::type>::type>::type Const;
    typedef typename std::conditional<
        isParam, IParamObject,
        typename std::conditional<isCurve, ICurveObject,
                                  typename std::conditional<isSurface, ISurfaceObject, IStringObject>::type>::type>::type
        Writable;

    static constexpr bool isWritable = std::is_base_of<Writable, Object>::value;
    static constexpr bool hasRefreshTime = std::is_base_of<Core::IRefreshTime, Object>::value;
};

// A new dynamic object holding the facets of a value registered as Object.
template <class Object>
Runtime::CDynamicObject* CreateValueFacets(Object& value)
{
    typedef TValueKind<Object> Kind;
    Runtime::CDynamicObject* object = new Runtime::CDynamicObject;
    AddFacet<Core::IValueChangedEventProvider>(*object, value);
    AddFacet<typename Kind::Const>(*object, value);
    if constexpr (Kind::isWritable)
        AddFacet<typename Kind::Writable>(*object, value);
    if constexpr (Kind::hasRefreshTime)
        AddFacet<Core::IRefreshTime>(*object, value);
    return object;
}

} // namespace SkinEngine
} // namespace Zelvo
