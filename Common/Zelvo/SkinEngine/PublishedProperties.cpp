/*
 * Turns getters and setters of model objects into named parameters of the skin model. An Expose
 * method applies the element's attribute if it takes one, then hands a full name and a description
 * to Publish, which asks the exposure about the name before it builds and registers a wrapper.
 * Attributes have to be applied before the description is filled, since the enabled and reverse
 * defaults are read back from the object. Each wrapper is given the object's address and works on
 * the object itself, not on a copy.
 */
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"

namespace Zelvo {
namespace SkinEngine {

using DataModel::Objects::eParamTypeBoolean;
using DataModel::Objects::eParamTypeInteger;

namespace {

// The published maximum of a count without bounds: the largest int as a float, 2^31.
const float kLargestCount = 2147483648.0f;
// Upper end of the published range only: CRefreshTimeWrapper raises low values but does not lower
// a written time above this.
const float kLongestRefreshTime = 1000000.0f;

// id must not be null, as std::string cannot be built from a null pointer. The dot is added even
// after an empty id, so an empty id with "count" gives ".count".
std::string Join(const char* id, const char* prefix, const char* property)
{
    std::string name(id);
    name += ".";
    if (prefix != nullptr)
        name += prefix;
    return name + property;
}

// The refresh time written through its published parameter: a period below 1 ms (0, negative,
// NaN) would stall or spin the object's timer, so it reaches the object as 1 ms.
class CRefreshTimeWrapper
    : public DataModel::TCaptureValueWrapper<Core::IRefreshTime, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, int, int, Core::IEventProvider>
{
    typedef DataModel::TCaptureValueWrapper<Core::IRefreshTime, DataModel::Objects::IConstParamInfo,
                                            DataModel::Objects::CParamInfo, int, int, Core::IEventProvider>
        Base;

public:
    explicit CRefreshTimeWrapper(Core::IRefreshTime& object)
        : Base(&object, &Core::IRefreshTime::GetRefreshTime, &Core::IRefreshTime::SetRefreshTime, nullptr, nullptr,
               nullptr, nullptr, nullptr)
    {
    }

    // The comparison is false for NaN, which therefore takes the 1.0f branch as well. 0.5 becomes
    // 1, while 20.7 goes on to the base as it is.
    void SetValue(float value) override { Base::SetValue(value >= 1.0f ? value : 1.0f); }
};

} // namespace

void CPropertyPublisher::Describe(CParamInfo& info, const char* fullName, const CDescription& description)
{
    info.SetName(description.displayName != nullptr ? description.displayName : fullName);
    info.SetMin(description.min);
    info.SetMax(description.max);
    if (description.unit != nullptr)
        info.SetUnit(description.unit);
    // Value names win over a number format when both are given; with neither, the formatter is
    // left alone.
    if (description.valueNames != nullptr)
        info.SetValueToText(new DataModel::Objects::CEnumToText(description.valueNames, 0), 1);
    else if (description.numberFormat != nullptr)
        info.SetValueToText(new DataModel::Objects::CParamValueToText(description.numberFormat, false, "{value}"), 1);
    info.SetDefault(description.defaultValue);
    info.SetType(description.type);
}

bool CPropertyPublisher::ExposeEnabledParam(Core::IEnable& object, const Containers::IConstNamedAttributes& attributes,
                                            const char* prefix)
{
    // The key is both the attribute's name and the end of the published name, so Join gets no
    // prefix of its own. With id "knob" and prefix "x_", the attribute x_enabled sets the state
    // that knob.x_enabled publishes.
    const std::string key = std::string(prefix != nullptr ? prefix : "") + "enabled";
    object.SetEnabled(!Containers::IsAttributeEqual(attributes, key.c_str(), "false"));
    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    if (id == nullptr)
        return true;
    const CDescription description = {eParamTypeBoolean, 0.0f, 1.0f, object.IsEnabled() ? 1.0f : 0.0f, nullptr,
                                      "disabled;enabled"};
    return Publish<TWritable<Core::IEnable, bool> >(Join(id, nullptr, key.c_str()).c_str(), description, 0, &object,
                                                    &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled,
                                                    nullptr, nullptr, &object.GetEnabledEventProvider(), nullptr,
                                                    nullptr);
}

bool CPropertyPublisher::ExposeReverseParam(DataModel::IReverse& object,
                                            const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    const std::string key = std::string(prefix != nullptr ? prefix : "") + "reverse";
    // A missing attribute does not keep the object's state: anything but "true" turns reverse off,
    // even if it was on before.
    object.SetReverse(Containers::IsAttributeEqual(attributes, key.c_str(), "true"));
    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    if (id == nullptr)
        return true;
    const CDescription description = {eParamTypeBoolean, 0.0f, 1.0f, object.IsReverse() ? 1.0f : 0.0f, nullptr,
                                      "normal;reverse"};
    return Publish<TWritable<DataModel::IReverse, bool> >(
        Join(id, nullptr, key.c_str()).c_str(), description, 0, &object, &DataModel::IReverse::IsReverse,
        &DataModel::IReverse::SetReverse, nullptr, nullptr, &object.GetReverseChangedEvent(), nullptr, nullptr);
}

bool CPropertyPublisher::ExposeRefreshTimeParam(Core::IRefreshTime& object,
                                                const Containers::IConstNamedAttributes& attributes,
                                                const char* attributeName)
{
    const char* key = attributeName != nullptr ? attributeName : "refresh_time_ms";
    // Read before the attribute is applied, because it is both the fallback for a missing
    // attribute and the published default. An object at 50 with the attribute "20" runs at 20
    // while its parameter defaults to 50.
    const int initial = object.GetRefreshTime();
    const int requested = Containers::GetIntAttribute(attributes, key, initial);
    // This call goes straight to the object, not through CRefreshTimeWrapper, so the lower bound
    // of 1 ms has to be repeated here.
    object.SetRefreshTime(requested >= 1 ? requested : 1);
    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    if (id == nullptr)
        return true;
    const CDescription description = {eParamTypeInteger, 0.0f, kLongestRefreshTime, static_cast<float>(initial), "ms",
                                      nullptr};
    return Publish<CRefreshTimeWrapper>(Join(id, nullptr, key).c_str(), description, 0, object);
}

bool CPropertyPublisher::ExposeAliveParam()
{
    const CDescription description = {eParamTypeBoolean, 0.0f, 1.0f, 0.0f, nullptr, "asleep;alive"};
    ISkinModel& owner = *model;
    // The flags given here replace those of the exposure, but Publish still asks the exposure
    // first: if nothing refers to "alive", nothing is registered. The name has no id in front, so
    // a model can hold only one.
    return Publish<TReadOnly<Core::IConstEnable, bool> >("alive", description,
                                                         eExposeObject | eExposeInfo | eExposeDefault, &owner,
                                                         &Core::IConstEnable::IsEnabled,
                                                         &owner.GetEnabledEventProvider(), nullptr, nullptr);
}

// Sets fullName whatever the result. A collection with an id gets true even when its name is
// taken, so that RegisterParam can refuse the duplicate and the step fails; only the shared name
// is checked beforehand.
bool CPropertyPublisher::MayPublishCount(const char* id, std::string& fullName) const
{
    fullName = Join(id != nullptr ? id : "", nullptr, "count");
    // Collections without an id share the name ".count": the first one referred to takes it. It is
    // nobody's in particular, so the others are not refused; a file loaded with every name referred
    // to would otherwise fail at its second collection without an id.
    return (id != nullptr && *id != 0) || model->GetObjects().Get(fullName.c_str()) == nullptr;
}

bool CPropertyPublisher::ExposeCountParam(CSkinCollection& collection, const char* id, int min, int max,
                                          int initialCount)
{
    std::string fullName;
    if (!MayPublishCount(id, fullName))
        return true;
    // The default passes through the same limits as the element's starting count: 10 in a range of
    // 0 to 8 gives 8. Later writes go to SetCount, which ignores this range, so a written 20 makes
    // 20 items.
    const CDescription description = {eParamTypeInteger, static_cast<float>(min), static_cast<float>(max),
                                      static_cast<float>(CSkinCollection::ElementCount(initialCount, min, max)),
                                      nullptr, nullptr};
    Containers::ICount& count = collection;
    return Publish<TWritable<Containers::ICount, int> >(
        fullName.c_str(), description, 0, &count, &Containers::IConstCount::GetCount,
        &Containers::ICount::SetCount, nullptr, nullptr, &collection.GetCountChangedEvent(), nullptr, nullptr);
}

bool CPropertyPublisher::ExposeCountParam(CForEachSkinCollection& collection, const char* id)
{
    std::string fullName;
    if (!MayPublishCount(id, fullName))
        return true;
    // The default is the count at the moment of publishing, so it does not move when the sources
    // change later. The count itself stays within the collection's own item bound, far below the
    // published maximum.
    const CDescription description = {eParamTypeInteger, 0.0f, kLargestCount, static_cast<float>(collection.GetCount()),
                                      nullptr, nullptr};
    Containers::IConstCount& count = collection;
    return Publish<TReadOnly<Containers::IConstCount, int> >(fullName.c_str(), description, 0,
                                                             &count, &Containers::IConstCount::GetCount,
                                                             &collection.GetCountChangedEvent(), nullptr, nullptr);
}

// No attribute is read here: the default is the mode the link has now, so the mode must be set
// before this call. Without an id, PublishSwitch publishes nothing and reports success.
bool CPropertyPublisher::ExposeModeParam(DataModel::Objects::CCaptureParamLink& link, const char* id)
{
    return PublishSwitch(link, id, "mode", &DataModel::Objects::CCaptureParamLink::IsDiffMode,
                         &DataModel::Objects::CCaptureParamLink::SetDiffMode, "normal;diff");
}

bool CPropertyPublisher::ExposeModeParam(DataModel::Objects::CCaptureParamConnection& connection, const char* id)
{
    return PublishSwitch(connection, id, "mode", &DataModel::Objects::CCaptureParamConnection::IsDiffMode,
                         &DataModel::Objects::CCaptureParamConnection::SetDiffMode, "normal;diff");
}

} // namespace SkinEngine
} // namespace Zelvo
