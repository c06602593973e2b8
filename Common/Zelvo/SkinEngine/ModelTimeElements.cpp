// The elements of model files whose objects run on the model's timer: PARAM_ANIMATOR,
// CURVE_FROM_PARAM_OVER_TIME and SURFACE_FROM_CURVE_OVER_TIME.

#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/DataModel/Objects/CaptureParamAnimation.h"
#include "Zelvo/DataModel/Objects/ValuesOverTime.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

using namespace DataModel::Objects;
typedef Containers::IConstNamedAttributes IAttributes;

// An animator without a target is refused before it exists: an empty or absent param_id goes to
// CreateObject as the problem, so nothing is built or registered. The two histories below instead
// register first and report a missing source afterwards.
bool CSkinModelFactory::OnParamAnimator(const IAttributes& attributes)
{
    const char* paramId = attributes.GetValue("param_id");
    // The true marks the element as timed. CreateObject then refuses it when the model has no
    // timer provider, which is what allows the creation step to dereference GetTimerProvider
    // without a test.
    return CreateObject(
        attributes, {"parameter animator", &ISkinModelExposure::GetParamFlags, true},
        CoreUtilities::IsEmptyText(paramId) ? "id field is empty" : nullptr, [&](const char* id, int flags) {
            CCaptureParamAnimation* animator = new CCaptureParamAnimation(*model->GetTimerProvider());
            // Registered through IParamWrapper, whereas the histories go in through IConst
            // wrappers. On failure nothing below may run: no link or disconnect entry may be left
            // for an object the model did not take.
            if (!model->RegisterParam(id, static_cast<ModelTypes::IParamWrapper*>(animator), flags, 1))
                return false;
            NoteObjectFlags(id, attributes);
            model->AddDisconnectAndPause(animator, 0);
            AddLinkCommand(new TConnectByRefCommand<CCaptureParamAnimation, IParamObject>(
                *lookupDictionary, *animator, &CCaptureParamAnimation::Connect, paramId));
            bool result = ExposeRefreshTimeParam(*animator, attributes, "refresh_time_ms");
            // The call stands left of && so that the enabled parameter is attempted even when the
            // refresh time failed. Either failure makes the element report false while the
            // animator stays registered.
            result = ExposeEnabledParam(*animator, attributes, nullptr) && result;
            // -1 stands for an absent attribute, and the animator then keeps its own duration;
            // duration_ms="-1" has the same effect.
            const int duration = Containers::GetIntAttribute(attributes, "duration_ms", -1);
            if (duration != -1)
                animator->SetDuration(duration);
            return result;
        });
}

namespace {

// The steps the two histories share once the object exists. Register is the model's
// registration of the object's kind; sourceName the attribute that names its source.
template <class History, class Source, class Register>
bool SetUpHistory(CSkinModelFactory& factory, History& history, const char* id, const IAttributes& attributes,
                  int flags, const char* sourceName, const char* missingSource, Register registerObject,
                  CPropertyPublisher publisher)
{
    // Length, refresh time, names and paused state are set before registration, so the history is
    // already configured when the model receives it. Without duration_ms the length is 5000.
    history.SetHistoryLength(Containers::GetIntAttribute(attributes, "duration_ms", 5000));
    const bool refreshed = factory.ExposeRefreshTimeParam(history, attributes, "refresh_time_ms");
    CSkinModelFactory::ReadNameAndComment(history.GetEditableInfo(), attributes, nullptr);
    history.SetPaused(Containers::IsAttributeEqual(attributes, "paused", "true"));
    if (!registerObject(history, flags))
        return false;
    factory.NoteObjectFlags(id, attributes);
    const char* sourceId = attributes.GetValue(sourceName);
    // A refresh time failure does not stop the set-up: the source link is still queued and the
    // failure is carried into the result.
    bool result = refreshed;
    // The history is already registered here, so without a source id it stays in the model with
    // the not-found object given to its constructor, and the element reports false.
    if (CoreUtilities::IsEmptyText(sourceId))
    {
        if (Core::IMessageLog* log = factory.GetMessageLog())
            log->AddMessage(Core::IMessageLog::eError, missingSource, 0);
        result = false;
    }
    else
        factory.AddLinkCommand(new TConnectByRefCommand<History, Source>(factory.GetLookupDictionary(), history,
                                                                         &History::SetSource, sourceId));
    if (!result)
        return false;
    // For id "level" the name is "level.paused". The exposure is asked about that name separately,
    // and flags of 0 mean that it is not wanted, which counts as success.
    const std::string pausedName = std::string(id) + ".paused";
    if (factory.GetExposure().GetParamFlags(pausedName.c_str()) == 0)
        return true;
    return publisher.ExposePausedParam(history, id);
}

} // namespace

bool CSkinModelFactory::OnCurveFromParamOverTime(const IAttributes& attributes)
{
    return CreateObject(
        attributes, {"curve", &ISkinModelExposure::GetCurveFlags, true}, nullptr, [&](const char* id, int flags) {
            CCurveFromParamOverTime* history =
                new CCurveFromParamOverTime(model->GetNotFoundParam(), *model->GetTimerProvider());
            return SetUpHistory<CCurveFromParamOverTime, IConstParamObject>(
                *this, *history, id, attributes, flags, "param_id",
                "Cannot connect curve history, param_id field is empty.",
                [this, id](CCurveFromParamOverTime& object, int objectFlags) {
                    return model->RegisterCurve(id, static_cast<ModelTypes::IConstCurveWrapper*>(&object),
                                                objectFlags, 1);
                },
                Publisher());
        });
}

// Follows the same sequence as the curve history, but the source is a curve and the history is
// registered and exposed as a surface.
bool CSkinModelFactory::OnSurfaceFromCurveOverTime(const IAttributes& attributes)
{
    return CreateObject(
        attributes, {"surface", &ISkinModelExposure::GetSurfaceFlags, true}, nullptr, [&](const char* id, int flags) {
            CCaptureSurfaceFromCurveOverTime* history =
                new CCaptureSurfaceFromCurveOverTime(model->GetNotFoundCurve(), *model->GetTimerProvider());
            return SetUpHistory<CCaptureSurfaceFromCurveOverTime, IConstCurveObject>(
                *this, *history, id, attributes, flags, "curve_id",
                "Cannot connect surface history, curve_id field is empty.",
                [this, id](CCaptureSurfaceFromCurveOverTime& object, int objectFlags) {
                    return model->RegisterSurface(id, static_cast<ModelTypes::IConstSurfaceWrapper*>(&object),
                                                  objectFlags, 1);
                },
                Publisher());
        });
}

} // namespace SkinEngine
} // namespace Zelvo
