// The value elements of model files: PARAM, STRING, CURVE, the three FORMULA_ elements,
// CURVE_VALUE_PARAM and SURFACE_VALUE_PARAM, with the description readers they share.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/FunctionValueParams.h"
#include "Zelvo/DataModel/Objects/ParamTextEnumValueBuilderString.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"
#include "Zelvo/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <functional>
#include <memory>
#include <string>

namespace Zelvo {
namespace SkinEngine {

using namespace DataModel::Objects;
typedef Containers::IConstNamedAttributes IAttributes;

namespace {

// A null prefix leaves the name as it is; "x_" and "min" give "x_min".
std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix != nullptr ? prefix : "") + name;
}

} // namespace

int ParseParamType(const IAttributes& attributes, const char* name)
{
    return ParamTypeFromName(attributes.GetValue(name));
}

int ParseResponseCurve(const IAttributes& attributes, const char* name)
{
    return ParamValueCurveFromName(attributes.GetValue(name));
}

// Fills one description from the attributes that start with prefix: null for a plain parameter,
// "x_", "y_" or "z_" for an axis. The steps build on each other: the type may preset limits,
// explicit limits replace them, and an enumeration list finally sets the maximum. False comes only
// from a failed registration of the enumeration's names; a list that disagrees with the limits
// just warns.
bool CSkinModelFactory::ReadParamRange(CParamInfo& info, const IAttributes& attributes, const char* prefix)
{
    const std::string typeName = Prefixed(prefix, "type");
    const std::string maxName = Prefixed(prefix, "max");
    info.SetType(ParseParamType(attributes, typeName.c_str()));
    // Must precede the reads below, which fall back on the current value: a boolean without limits
    // keeps 0 to 1, while one with max="2" ends with 2.
    if (info.GetType() == eParamTypeBoolean)
    {
        info.SetMin(0.0f);
        info.SetMax(1.0f);
    }
    // Remembered separately because GetMax returns a number whether or not the attribute was
    // there, and a mere fallback must not trigger the mismatch warning.
    const bool hasMax = attributes.GetValue(maxName.c_str()) != nullptr;
    info.SetMax(Containers::GetFloatAttribute(attributes, maxName.c_str(), info.GetMax()));
    info.SetMin(Containers::GetFloatAttribute(attributes, Prefixed(prefix, "min").c_str(), info.GetMin()));
    info.SetDefault(Containers::GetFloatAttribute(attributes, Prefixed(prefix, "default").c_str(), info.GetDefault()));
    info.SetUnit(attributes.GetValue(Prefixed(prefix, "unit").c_str()));
    ReadNameAndComment(info, attributes, prefix);

    const char* names = attributes.GetValue(Prefixed(prefix, "enum_values").c_str());
    if (!Containers::IsAttributeEqual(attributes, typeName.c_str(), "enumeration") || names == nullptr)
        return true;
    // Counts separators, so the result is the number of values less one: "Off;Low;High" gives 2,
    // and with min 0 the maximum becomes 2. With max="3" the warning appears and 2 is still used.
    // An empty list gives 0, so minimum and maximum coincide.
    const float steps = static_cast<float>(Core::CCharString(names).CountOccurrences(";"));
    if (hasMax && info.GetMax() - info.GetMin() != steps)
        Log(Core::IMessageLog::eWarning,
            "the number of values in the enumeration list is different from specified min/max range");
    info.SetMax(info.GetMin() + steps);
    // Built after the final maximum is in place, since it is given this description. Until release
    // the unique_ptr owns it, so the return for a missing id destroys it.
    std::unique_ptr<CParamTextEnumValueBuilderString> valueNames(new CParamTextEnumValueBuilderString(info));
    valueNames->SetValue(names);
    valueNames->GetStringInfo().SetName("Enum Values");
    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    if (id == nullptr)
        return true;
    const std::string fullName = std::string(id) + Prefixed(prefix, ".enum_values");
    // Registered before the object it describes, because the callers read their ranges before
    // registering. The flags are fixed here, not asked from the exposure. If this fails, the
    // caller still registers its object and reports false at the end.
    return model->RegisterString(fullName.c_str(), static_cast<IStringObject*>(valueNames.release()),
                                 eExposeObject | eExposeInfo | eExposeDefault,
                                 1);
}

// Decides whether make runs at all, and hands it a non-empty id and non-zero flags. The order
// matters: a missing id or a given problem is an error even for an element that is not exposed; an
// unexposed element then succeeds without being built; after that the timer and Charge are
// consulted. So an unexposed timed element is accepted in a model without a timer, and it is not
// charged.
bool CSkinModelFactory::CreateObject(const IAttributes& attributes, const CObjectElement& element,
                                      const char* problem, const std::function<bool(const char*, int)>& make)
{
    const std::string failure = std::string("Cannot create ") + element.noun + ", ";
    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    // A missing id outranks the caller's problem, as one reason is logged. For the noun "curve"
    // the text reads "Cannot create curve, id field is empty."
    if (id == nullptr)
        problem = "id field is empty";
    if (problem != nullptr)
    {
        Log(Core::IMessageLog::eError, failure + problem + ".");
        return false;
    }
    // flagsOf is a pointer to a member of the exposure, so the element's entry decides which kind
    // of flags is asked; exposure must be set by now.
    const int flags = ((*exposure).*element.flagsOf)(id);
    if (flags == 0)
        return true;
    if (element.timed && model->GetTimerProvider() == nullptr)
    {
        Log(Core::IMessageLog::eError, "Cannot create a timed object: the model has no timer.");
        return false;
    }
    if (!Charge())
        return false;
    return make(id, flags);
}

namespace {

// The y call stands left of && so that the y_ attributes are read, and their enumeration names
// registered, even when the x axis failed.
bool ReadAxisRanges(CSkinModelFactory& factory, CCurveInfo& info, const IAttributes& attributes)
{
    const bool x = factory.ReadParamRange(info.GetXInfo(), attributes, "x_");
    return factory.ReadParamRange(info.GetYInfo(), attributes, "y_") && x;
}

bool ReadAxisRanges(CSkinModelFactory& factory, CSurfaceInfo& info, const IAttributes& attributes)
{
    bool result = factory.ReadParamRange(info.GetXInfo(), attributes, "x_");
    result = factory.ReadParamRange(info.GetYInfo(), attributes, "y_") && result;
    return factory.ReadParamRange(info.GetZInfo(), attributes, "z_") && result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writable values

bool CSkinModelFactory::OnParam(const IAttributes& attributes)
{
    return CreateObject(attributes, {"parameter", &ISkinModelExposure::GetParamFlags, false}, nullptr,
                        [&](const char* id, int flags) {
                            CCaptureParam* param = new CCaptureParam;
                            // The range comes first, because the starting value is the default it
                            // reads. A false result is kept rather than returned, so the parameter
                            // is still registered and the failure is reported at the end.
                            const bool read = ReadParamRange(param->GetParamInfo(), attributes, nullptr);
                            param->SetValue(param->GetInfo().GetDefault());
                            if (!model->RegisterParam(id, param, flags, 1))
                                return false;
                            NoteObjectFlags(id, attributes);
                            return read;
                        });
}

bool CSkinModelFactory::OnString(const IAttributes& attributes)
{
    return CreateObject(attributes, {"string", &ISkinModelExposure::GetStringFlags, false}, nullptr,
                        [&](const char* id, int flags) {
                            CCaptureString* text = new CCaptureString;
                            text->GetStringInfo().SetDefault(attributes.GetValue("default"));
                            ReadNameAndComment(text->GetStringInfo(), attributes, nullptr);
                            // Needs SetDefault above: the starting value is taken from the
                            // description, not from the attribute a second time.
                            text->SetValue(text->GetInfo().GetDefault());
                            if (!model->RegisterString(id, static_cast<IStringObject*>(text), flags, 1))
                                return false;
                            NoteObjectFlags(id, attributes);
                            return true;
                        });
}

bool CSkinModelFactory::OnCurve(const IAttributes& attributes)
{
    return CreateObject(attributes, {"curve", &ISkinModelExposure::GetCurveFlags, false}, nullptr,
                        [&](const char* id, int flags) {
                            CCaptureCurve* curve = new CCaptureCurve;
                            const bool read = ReadAxisRanges(*this, curve->GetCurveInfo(), attributes);
                            // The curve starts flat at the default of the y axis: y_default="0.5"
                            // gives 0.5 for each x. The ranges must therefore be read first.
                            curve->SetValue(Math::CConstantFunction(curve->GetInfo().GetYInfo().GetDefault()));
                            if (!model->RegisterCurve(id, static_cast<ICurveObject*>(curve), flags, 1))
                                return false;
                            NoteObjectFlags(id, attributes);
                            return read;
                        });
}

// ---------------------------------------------------------------------------------------------
// Formulas

template <class Object>
void CSkinModelFactory::QueueFormulaConnections(Object& object)
{
    // The names a formula refers to are looked up as object ids according to their use: constants
    // among parameters, functions of one argument among curves, functions of two among surfaces.
    // One command is queued for each name instead of connecting here, so a name without an object
    // is not noticed at this point.
    typedef std::unique_ptr<Containers::IConstValueIterator<const char*> > CNames;
    CNames names(object.GetFormula().NewConstantParameterNamesIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        AddLinkCommand(new TConnectByRefWithIdCommand<Object, IConstParamObject>(
            *lookupDictionary, object, &Object::ConnectConstantParameter, names->GetValue()));
    names.reset(object.GetFormula().NewFunctionParameterNamesIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        AddLinkCommand(new TConnectByRefWithIdCommand<Object, IConstCurveObject>(
            *lookupDictionary, object, &Object::ConnectFunctionParameter, names->GetValue()));
    names.reset(object.GetFormula().NewBinaryFunctionParameterNamesIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        AddLinkCommand(new TConnectByRefWithIdCommand<Object, IConstSurfaceObject>(
            *lookupDictionary, object, &Object::ConnectBinaryFunctionParameter, names->GetValue()));
}

bool CSkinModelFactory::RefuseFormula(const IAttributes& attributes)
{
    LogRefusedFormula(Containers::GetNonEmptyAttribute(attributes, "id"), attributes.GetValue("formula"));
    return false;
}

bool CSkinModelFactory::OnFormulaParam(const IAttributes& attributes)
{
    // Parsed before CreateObject asks the exposure, so a formula that is refused is an error even
    // for an element that would have been skipped.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant> > formula(
        CFormulaFactory().CreateParametrizedConstantFromFormula(attributes.GetValue("formula")));
    // Without an id a null formula goes on to CreateObject, which logs the missing id and does not
    // run the creation step. That step therefore sees only a parsed formula.
    if (formula == nullptr && Containers::GetNonEmptyAttribute(attributes, "id") != nullptr)
        return RefuseFormula(attributes);
    return CreateObject(
        attributes, {"param", &ISkinModelExposure::GetParamFlags, false},
        nullptr, [&](const char* id, int flags) {
            // Ownership passes to the object here. If CreateObject returns earlier, the unique_ptr
            // still holds the formula and deletes it.
            CParametrizedCaptureParam* object = new CParametrizedCaptureParam(formula.release());
            const bool read = ReadParamRange(object->GetParamInfo(), attributes, nullptr);
            if (!model->RegisterParam(id, static_cast<ModelTypes::IConstParamWrapper*>(object), flags, 1))
                return false;
            NoteObjectFlags(id, attributes);
            // Queued after registration succeeded, so no command refers to an object that the
            // model did not accept.
            QueueFormulaConnections(*object);
            return read;
        });
}

bool CSkinModelFactory::OnFormulaCurve(const IAttributes& attributes)
{
    // Names the formula's argument, "x" when absent. It is needed for parsing, which must tell the
    // argument from the names that QueueFormulaConnections later links to other objects.
    const char* variable = attributes.GetValue("variable");
    std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction> > formula(
        CFormulaFactory().CreateParametrizedFunctionFromFormula(attributes.GetValue("formula"),
                                                                variable != nullptr ? variable : "x"));
    if (formula == nullptr && Containers::GetNonEmptyAttribute(attributes, "id") != nullptr)
        return RefuseFormula(attributes);
    return CreateObject(
        attributes, {"curve", &ISkinModelExposure::GetCurveFlags, false},
        nullptr, [&](const char* id, int flags) {
            CParametrizedCaptureCurve* object = new CParametrizedCaptureCurve(formula.release());
            const bool read = ReadAxisRanges(*this, object->GetCurveInfo(), attributes);
            if (!model->RegisterCurve(id, static_cast<ModelTypes::IConstCurveWrapper*>(object), flags, 1))
                return false;
            NoteObjectFlags(id, attributes);
            QueueFormulaConnections(*object);
            return read;
        });
}

bool CSkinModelFactory::OnFormulaSurface(const IAttributes& attributes)
{
    // Each argument name has its own default: x_variable="u" alone gives the arguments u and y.
    const char* xVariable = attributes.GetValue("x_variable");
    const char* yVariable = attributes.GetValue("y_variable");
    std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction> > formula(
        CFormulaFactory().CreateParametrizedBinaryFunctionFromFormula(attributes.GetValue("formula"),
                                                                      xVariable != nullptr ? xVariable : "x",
                                                                      yVariable != nullptr ? yVariable : "y"));
    if (formula == nullptr && Containers::GetNonEmptyAttribute(attributes, "id") != nullptr)
        return RefuseFormula(attributes);
    return CreateObject(
        attributes, {"surface", &ISkinModelExposure::GetSurfaceFlags, false},
        nullptr, [&](const char* id, int flags) {
            CParametrizedCaptureSurface* object = new CParametrizedCaptureSurface(formula.release());
            const bool read = ReadAxisRanges(*this, object->GetSurfaceInfo(), attributes);
            if (!model->RegisterSurface(id, static_cast<ModelTypes::IConstSurfaceWrapper*>(object), flags, 1))
                return false;
            NoteObjectFlags(id, attributes);
            QueueFormulaConnections(*object);
            return read;
        });
}

// ---------------------------------------------------------------------------------------------
// Values read off curves and surfaces

bool CSkinModelFactory::OnCurveValueParam(const IAttributes& attributes)
{
    // Exposed and registered as a parameter, since the result is a single value read off a curve.
    // The noun "curve" serves only CreateObject's messages.
    return CreateObject(
        attributes, {"curve", &ISkinModelExposure::GetParamFlags, false}, nullptr, [&](const char* id, int flags) {
            // Both inputs start on the model's not-found objects, so the object has a curve and an
            // x before, or without, any link.
            CCaptureCurveValueParam* object =
                new CCaptureCurveValueParam(&model->GetNotFoundCurve(), &model->GetNotFoundParam());
            if (!model->RegisterParam(id, static_cast<ModelTypes::IConstParamWrapper*>(object), flags, 1))
                return false;
            const char* curveId = attributes.GetValue("curve_id");
            const char* xId = attributes.GetValue("x_param_id");
            // An x link is queued only together with a curve link: x_param_id alone leaves both
            // inputs on the not-found objects.
            if (curveId != nullptr)
            {
                AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, IConstCurveObject>(
                    *lookupDictionary, *object, &CCaptureCurveValueParam::SetCurve, curveId));
                if (xId != nullptr)
                    AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, IConstParamObject>(
                        *lookupDictionary, *object, &CCaptureCurveValueParam::SetXParam, xId));
            }
            // Checked after registration, so an incomplete element leaves its parameter in the
            // model, with whatever link was queued, and still reports an error.
            if (curveId == nullptr || xId == nullptr)
            {
                Log(Core::IMessageLog::eError, "Cannot create curve, an id field is missing.");
                return false;
            }
            return true;
        });
}

bool CSkinModelFactory::OnSurfaceValueParam(const IAttributes& attributes)
{
    return CreateObject(
        attributes, {"surface", &ISkinModelExposure::GetParamFlags, false}, nullptr, [&](const char* id, int flags) {
            CCaptureSurfaceValueParam* object = new CCaptureSurfaceValueParam(
                &model->GetNotFoundSurface(), &model->GetNotFoundParam(), &model->GetNotFoundParam());
            if (!model->RegisterParam(id, static_cast<ModelTypes::IConstParamWrapper*>(object), flags, 1))
                return false;
            const char* surfaceId = attributes.GetValue("surface_id");
            const char* xId = attributes.GetValue("x_param_id");
            const char* yId = attributes.GetValue("y_param_id");
            // The links are nested in the order surface, x, y, and the first absent id ends the
            // chain: surface_id and y_param_id without x_param_id link the surface alone.
            if (surfaceId != nullptr)
            {
                AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstSurfaceObject>(
                    *lookupDictionary, *object, &CCaptureSurfaceValueParam::SetSurface, surfaceId));
                if (xId != nullptr)
                {
                    AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstParamObject>(
                        *lookupDictionary, *object, &CCaptureSurfaceValueParam::SetXParam, xId));
                    if (yId != nullptr)
                        AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstParamObject>(
                            *lookupDictionary, *object, &CCaptureSurfaceValueParam::SetYParam, yId));
                }
            }
            // One missing id is enough to fail the element, although the parameter remains
            // registered and the links queued above stay.
            if (surfaceId == nullptr || xId == nullptr || yId == nullptr)
            {
                Log(Core::IMessageLog::eError, "Cannot create surface, an id field is missing.");
                return false;
            }
            return true;
        });
}

} // namespace SkinEngine
} // namespace Zelvo
