#pragma once

// Properties of model objects published as parameters of the skin model, so that a skin can
// bind to them by name like to any parameter: whether a link is enabled or reversed, the mode of
// a link or connection, the refresh time of a time-driven object, whether a history is paused,
// the item count of a collection, and whether the model is alive. Each property becomes a value
// wrapper over the object's getter and setter (ValueWrapper.h of the data model), with a
// description of its own, registered in the model under the element's id, ".", an optional
// prefix and the property name. The model owns and disconnects it.
//
// A property is built only when the model's exposure refers to its name; otherwise nothing is
// built and the step succeeds. The Expose operations first apply the element's attribute that
// sets the property's initial state, whether or not the property is published. A step fails only
// when the model refuses the name (it is taken). Written values are not compared with the
// published range; they are converted as the wrappers convert (a bool is true for anything but
// 0 and NaN, an int truncates and saturates), and a refresh time below 1 ms reaches its object
// as 1 ms.
//
// The skin model factory publishes through one of these for every element it builds, the skin
// GUI builder for its widgets (with prefixes such as "x_"). Publication runs on the model's
// thread.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/CaptureValueWrapper.h"
#include "Zelvo/DataModel/Objects/CaptureParamConnection.h"
#include "Zelvo/DataModel/Objects/CaptureParamLink.h"
#include "Zelvo/DataModel/Reverse.h"
#include "Zelvo/SkinEngine/SkinCollection.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include <string>
#include <utility>

namespace Zelvo {
namespace SkinEngine {

class CPropertyPublisher
{
public:
    // Publishes in model the names that exposure refers to (the exposure of the model whose ids
    // the file names: the model's own, or a secondary model's).
    CPropertyPublisher(ISkinModel& model, const ISkinModelExposure& exposure) : model(&model), exposure(&exposure) {}

    // Enables the object unless the attribute prefix + "enabled" is exactly "false", then
    // publishes id.<prefix>enabled ("disabled;enabled"). prefix may be null.
    bool ExposeEnabledParam(Core::IEnable& object, const Containers::IConstNamedAttributes& attributes,
                            const char* prefix);
    // Reverses the object only when prefix + "reverse" is exactly "true", then publishes
    // id.<prefix>reverse ("normal;reverse").
    bool ExposeReverseParam(DataModel::IReverse& object, const Containers::IConstNamedAttributes& attributes,
                            const char* prefix);
    // Sets the refresh time from the attribute attributeName ("refresh_time_ms" when null), then
    // publishes id.<attributeName> in ms, 0 to 1000000, defaulting to the time before.
    bool ExposeRefreshTimeParam(Core::IRefreshTime& object, const Containers::IConstNamedAttributes& attributes,
                                const char* attributeName);

    // "alive": the model's enabled state, read-only ("asleep;alive"), registered with flags 7.
    // For a model built for itself; an item model never publishes it.
    bool ExposeAliveParam();
    // id.count of a COLLECTION, writable, described over its element's range min..max; the
    // default is the count the element starts with (CSkinCollection::ElementCount). Writes reach
    // the collection whatever the range. A collection without an id (null or empty) publishes
    // ".count", unless another one without an id has it already.
    bool ExposeCountParam(CSkinCollection& collection, const char* id, int min, int max, int initialCount);
    // id.count of a FOREACH, read-only, 0 to 2147483648, following its sources; without an id as
    // for a COLLECTION.
    bool ExposeCountParam(CForEachSkinCollection& collection, const char* id);
    // id.mode of a parameter link or connection ("normal;diff").
    bool ExposeModeParam(DataModel::Objects::CCaptureParamLink& link, const char* id);
    bool ExposeModeParam(DataModel::Objects::CCaptureParamConnection& connection, const char* id);
    // id.paused of a curve or surface history ("running;paused"); History offers IsPaused and
    // SetPaused.
    template <class History>
    bool ExposePausedParam(History& history, const char* id);

    // The fields of a published property's description.
    struct CDescription
    {
        int type;
        float min;
        float max;
        float defaultValue;
        const char* unit;
        // Names of the values from 0, separated by ";"; null keeps the number formatter.
        const char* valueNames;
        // The name shown for the property ("Flex"); null names it by its published name.
        const char* displayName = nullptr;
        // The number format of a formatter without value names ("%.0f" in "{value}"); null keeps
        // the description's own ("%.2f").
        const char* numberFormat = nullptr;
    };

    // The publication procedure: when the exposure refers to fullName, builds a Wrapper from
    // wrapperArguments, describes it and registers it (with flags when given, else with the
    // exposure's). True when nothing was published.
    template <class Wrapper, class... Arguments>
    bool Publish(const char* fullName, const CDescription& description, int flags, Arguments&&... wrapperArguments);

private:
    typedef DataModel::Objects::IConstParamInfo IConstParamInfo;
    typedef DataModel::Objects::CParamInfo CParamInfo;

    template <class Owner, class T>
    using TWritable = DataModel::TCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, T, Core::IEventProvider>;
    template <class Owner, class T>
    using TReadOnly = DataModel::TConstCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, Core::IEventProvider>;

    // A boolean property without change event (a mode, a paused state).
    template <class Owner, class Get, class Set>
    bool PublishSwitch(Owner& owner, const char* id, const char* property, Get get, Set set, const char* valueNames);
    static void Describe(CParamInfo& info, const char* fullName, const CDescription& description);
    // The name of a collection's count; false when it is not to be published.
    bool MayPublishCount(const char* id, std::string& fullName) const;

    ISkinModel* model;
    const ISkinModelExposure* exposure;
};

template <class Wrapper, class... Arguments>
bool CPropertyPublisher::Publish(const char* fullName, const CDescription& description, int flags,
                                 Arguments&&... wrapperArguments)
{
    const int referenced = exposure->GetParamFlags(fullName);
    if (referenced == 0)
        return true;
    Wrapper* wrapper = new Wrapper(std::forward<Arguments>(wrapperArguments)...);
    Describe(wrapper->GetEditableInfo(), fullName, description);
    return model->RegisterParam(fullName, wrapper, flags != 0 ? flags : referenced, 1);
}

template <class Owner, class Get, class Set>
bool CPropertyPublisher::PublishSwitch(Owner& owner, const char* id, const char* property, Get get, Set set,
                                       const char* valueNames)
{
    if (id == nullptr || *id == 0)
        return true;
    const std::string fullName = std::string(id) + "." + property;
    const CDescription description = {DataModel::Objects::eParamTypeBoolean, 0.0f, 1.0f, (owner.*get)() ? 1.0f : 0.0f,
                                      nullptr, valueNames};
    return Publish<TWritable<Owner, bool> >(fullName.c_str(), description, 0, &owner,
                                            DataModel::TOwnerGetter<Owner, bool>(get),
                                            DataModel::TOwnerCall<Owner, bool>(set), nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
}

template <class History>
bool CPropertyPublisher::ExposePausedParam(History& history, const char* id)
{
    return PublishSwitch(history, id, "paused", &History::IsPaused, &History::SetPaused, "running;paused");
}

} // namespace SkinEngine
} // namespace Zelvo
