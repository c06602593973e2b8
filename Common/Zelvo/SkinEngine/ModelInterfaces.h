#pragma once

// The interfaces under which a skin model publishes its objects, and the typed lookups through
// which binders find them by id. An object registered in a model is a dynamic object holding one
// facet per interface it answers, filed under the interface's identifier; a lookup finds the
// dynamic object by id and asks it for the facet of the interface it needs. A writable object
// also answers the read-only interface of its kind, so it can be a link's source.
//
// A lookup that fails reports, when asked to and when the dictionary has a message log, the id
// followed by ": Unknown identifier (object does not exist)." or by ": Unknown ", the type name
// of the interface and " identifier (wrong object type).".

#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Collection.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Runtime/MemberIdentifiers.h"
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"

namespace Zelvo {
namespace SkinEngine {

typedef DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo> IConstParamObject;
typedef DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo> IParamObject;
typedef DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo> IConstCurveObject;
typedef DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo> ICurveObject;
typedef DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>
    IConstSurfaceObject;
typedef DataModel::TICaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo> ISurfaceObject;
typedef DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo> IConstStringObject;
typedef DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo> IStringObject;

// Identifier and type name of each interface a binder can ask for. The primary template is left
// undefined: asking for another interface does not compile.
template <class I>
struct TModelInterface;

#define ZELVO_MODEL_INTERFACE(Interface, IdentifierFunction, TypeNameText)                          \
    template <>                                                                                      \
    struct TModelInterface<Interface>                                                                \
    {                                                                                                \
        static const char* Identifier() { return Runtime::MemberIdentifiers::IdentifierFunction(); } \
        static const char* TypeName() { return TypeNameText; }                                       \
    };

ZELVO_MODEL_INTERFACE(IConstParamObject, ConstParamCaptureObject, "read only parameter")
ZELVO_MODEL_INTERFACE(IParamObject, ParamCaptureObject, "parameter")
ZELVO_MODEL_INTERFACE(IConstCurveObject, ConstCurveCaptureObject, "read only curve")
ZELVO_MODEL_INTERFACE(ICurveObject, CurveCaptureObject, "curve")
ZELVO_MODEL_INTERFACE(IConstSurfaceObject, ConstSurfaceCaptureObject, "read only surface")
ZELVO_MODEL_INTERFACE(ISurfaceObject, SurfaceCaptureObject, "surface")
ZELVO_MODEL_INTERFACE(IConstStringObject, ConstStringCaptureObject, "read only string")
ZELVO_MODEL_INTERFACE(IStringObject, StringCaptureObject, "string")
ZELVO_MODEL_INTERFACE(DataModel::IConstCollection, ConstCollection, "read only collection")
ZELVO_MODEL_INTERFACE(DataModel::ICollection, Collection, "collection")
ZELVO_MODEL_INTERFACE(DataModel::Objects::IConstParamInfo, ConstParamInfo, "parameter info")
ZELVO_MODEL_INTERFACE(DataModel::Objects::IConstAction, ConstAction, "action")
ZELVO_MODEL_INTERFACE(Core::IValueChangedEventProvider, ValueChangedEventProvider, "value")
ZELVO_MODEL_INTERFACE(Core::IRefreshTime, RefreshTime, "refresh time")

#undef ZELVO_MODEL_INTERFACE

// The facet of object filed for I, or null.
template <class I>
I* GetFacet(Runtime::IDynamicObject& object)
{
    return static_cast<I*>(object.GetMember(TModelInterface<I>::Identifier()));
}

template <class I>
const I* GetConstFacet(const Runtime::IDynamicObject& object)
{
    return static_cast<const I*>(object.GetConstMember(TModelInterface<I>::Identifier()));
}

// Reports a failed lookup of id as I in the dictionary's log.
void ReportLookupFailure(const ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* typeName,
                         bool exists);

// The object filed under id, seen as I, or null.
template <class I>
I* GetObjectAs(const ISkinDynamicObjectsDictionary& dictionary, const char* id, bool report)
{
    Runtime::IDynamicObject* object = dictionary.Get(id);
    I* facet = object != nullptr ? GetFacet<I>(*object) : nullptr;
    if (facet == nullptr && report)
        ReportLookupFailure(dictionary, id, TModelInterface<I>::TypeName(), object != nullptr);
    return facet;
}

inline IConstParamObject* GetConstParameterObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<IConstParamObject>(d, id, report);
}
inline IParamObject* GetParameterObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<IParamObject>(d, id, report);
}
inline IConstCurveObject* GetConstCurveObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<IConstCurveObject>(d, id, report);
}
inline ICurveObject* GetCurveObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<ICurveObject>(d, id, report);
}
inline IConstSurfaceObject* GetConstSurfaceObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<IConstSurfaceObject>(d, id, report);
}
inline ISurfaceObject* GetSurfaceObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<ISurfaceObject>(d, id, report);
}
inline IConstStringObject* GetConstStringObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<IConstStringObject>(d, id, report);
}
inline IStringObject* GetStringObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<IStringObject>(d, id, report);
}
inline DataModel::IConstCollection* GetConstCollectionObject(const ISkinDynamicObjectsDictionary& d, const char* id,
                                                             bool report)
{
    return GetObjectAs<DataModel::IConstCollection>(d, id, report);
}
inline DataModel::ICollection* GetCollectionObject(const ISkinDynamicObjectsDictionary& d, const char* id, bool report)
{
    return GetObjectAs<DataModel::ICollection>(d, id, report);
}
inline DataModel::Objects::IConstParamInfo* GetParamInfoObject(const ISkinDynamicObjectsDictionary& d, const char* id,
                                                               bool report)
{
    return GetObjectAs<DataModel::Objects::IConstParamInfo>(d, id, report);
}
inline DataModel::Objects::IConstAction* GetActionObject(const ISkinDynamicObjectsDictionary& d, const char* id,
                                                         bool report)
{
    return GetObjectAs<DataModel::Objects::IConstAction>(d, id, report);
}

} // namespace SkinEngine
} // namespace Zelvo
