/*
 * Ties widgets to the model objects named by their id attributes. Each Connect method reads one
 * kind of id, picks the matching not-found object of the model as placeholder and passes both to
 * QueueConnection. That queues a link command with the model builder, which looks the id up, and
 * an unlink command with the skin, which puts the placeholder back. The commands keep pointers to
 * the target, so a target has to live as long as they can still run.
 */
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"

#include <cstring>
#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

namespace {

// Splits a control keeps in order: a crossover has a few; a longer list is cut there.
const size_t MaxOrderGroupMembers = 64;

// The prefix lets one element carry several sets of ids: prefix "x_" and name "param_id" read
// "x_param_id". There is no fallback to the plain name when the prefixed one is absent.
const char* PrefixedValue(const Containers::IConstNamedAttributes& attributes, const char* prefix, const char* name)
{
    if (prefix == nullptr || *prefix == 0)
        return attributes.GetValue(name);
    // The joined name is a temporary that lives until the end of this statement, so only the
    // returned value may be kept, not the name.
    return attributes.GetValue((std::string(prefix) + name).c_str());
}

} // namespace

// Object is deduced from both connect and placeholder, so the two must agree exactly; callers that
// connect a const interface convert the placeholder first.
template <class Target, class Object>
void CSkinUIElementsHandler::QueueConnection(Target& target, void (Target::*connect)(Object&), const char* id,
                                             Object& placeholder)
{
    // Without an id there is nothing to look up: the widget keeps its placeholder.
    if (id == nullptr || *id == 0)
        return;
    typedef Core::TArgCommand<Target, Object&> CUnlink;
    // The command is given the dictionary and the id, not an object, so the lookup happens when it
    // runs.
    auto* command = new TConnectByRefCommand<Target, Object>(modelBuilder->GetLookupDictionary(), target, connect, id);
    // A widget lets go of an object that leaves the model (its collection item goes) as it does
    // when the skin unloads: it shows the placeholder again.
    command->SetRelease(new Core::TArgCommandWrapper<CUnlink>(CUnlink(&target, connect), placeholder));
    modelBuilder->AddLinkCommand(command);
    // This is a second unlink command, apart from the release above: the release belongs to one
    // link command, while this one is run by the skin.
    skinUI->AddUnlinkCommand(new Core::TArgCommandWrapper<CUnlink>(CUnlink(&target, connect), placeholder));
}

void CSkinUIElementsHandler::ConnectParam(Core::TIConnect<IConstParamObject>& target,
                                          const Containers::IConstNamedAttributes& attributes)
{
    // Bound to the const interface first: passing the IParamObject directly would give
    // QueueConnection two different types for Object and not compile.
    IConstParamObject& placeholder = modelBuilder->GetModel().GetNotFoundParam();
    QueueConnection(target, &Core::TIConnect<IConstParamObject>::Connect, attributes.GetValue("param_id"),
                    placeholder);
}

// The non-const counterpart of ConnectParam, for controls that edit. With a null prefix it reads
// the same "param_id", so a widget's control and viewer can follow one parameter.
void CSkinUIElementsHandler::ConnectPrefixedParam(Core::TIConnect<IParamObject>& target,
                                                  const Containers::IConstNamedAttributes& attributes,
                                                  const char* prefix)
{
    QueueConnection(target, &Core::TIConnect<IParamObject>::Connect, PrefixedValue(attributes, prefix, "param_id"),
                    modelBuilder->GetModel().GetNotFoundParam());
}

void CSkinUIElementsHandler::ConnectOrderGroup(DataModel::Controls::CParamControl& control,
                                               const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    const char* list = PrefixedValue(attributes, prefix, "order_param_ids");
    // Without a list the control gets no group, and "order_in_use_param_id" is not read.
    if (list == nullptr || *list == 0)
        return;
    std::vector<std::string> ids;
    // Splits at each ';' without trimming. Empty entries keep their place: "a;;c" gives three ids
    // and "a;" gives two, the empty ones staying on the placeholder.
    for (const char* start = list; ids.size() < MaxOrderGroupMembers;)
    {
        const char* end = std::strchr(start, ';');
        ids.emplace_back(start, end != nullptr ? end : start + std::strlen(start));
        if (end == nullptr)
            break;
        start = end + 1;
    }
    IParamObject& placeholder = modelBuilder->GetModel().GetNotFoundParam();
    // The group is made at its final size before any connection is queued, because the queued
    // commands refer to its members.
    auto* group = new DataModel::Controls::CParamOrderGroup(static_cast<int>(ids.size()), placeholder);
    control.SetOrderGroup(group);
    for (size_t i = 0; i < ids.size(); ++i)
        QueueConnection(group->GetMember(static_cast<int>(i)), &Core::TIConnect<IParamObject>::Connect, ids[i].c_str(),
                        placeholder);
    IConstParamObject& countPlaceholder = placeholder;
    QueueConnection(group->GetInUseCount(), &Core::TIConnect<IConstParamObject>::Connect,
                    PrefixedValue(attributes, prefix, "order_in_use_param_id"), countPlaceholder);
}

// The target is the config itself, connected through SetParamInfo; the placeholder is the info of
// the not-found parameter.
void CSkinUIElementsHandler::ConnectParamInfo(DataModel::Controls::CParamViewerConfig& config,
                                              const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    QueueConnection(config, &DataModel::Controls::CParamViewerConfig::SetParamInfo,
                    PrefixedValue(attributes, prefix, "param_info_id"),
                    modelBuilder->GetModel().GetNotFoundParam().GetInfo());
}

void CSkinUIElementsHandler::ConnectString(Core::TIConnect<IStringObject>& target,
                                           const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    QueueConnection(target, &Core::TIConnect<IStringObject>::Connect, PrefixedValue(attributes, prefix, "string_id"),
                    modelBuilder->GetModel().GetNotFoundString());
}

void CSkinUIElementsHandler::ConnectConstString(Core::TIConnect<IConstStringObject>& target,
                                                const Containers::IConstNamedAttributes& attributes,
                                                const char* prefix)
{
    IConstStringObject& placeholder = modelBuilder->GetModel().GetNotFoundString();
    QueueConnection(target, &Core::TIConnect<IConstStringObject>::Connect,
                    PrefixedValue(attributes, prefix, "string_id"), placeholder);
}

void CSkinUIElementsHandler::ConnectPrefixedCurve(Core::TIConnect<IConstCurveObject>& target,
                                                  const Containers::IConstNamedAttributes& attributes,
                                                  const char* prefix)
{
    IConstCurveObject& placeholder = modelBuilder->GetModel().GetNotFoundCurve();
    QueueConnection(target, &Core::TIConnect<IConstCurveObject>::Connect,
                    PrefixedValue(attributes, prefix, "curve_id"), placeholder);
}

void CSkinUIElementsHandler::ConnectSurface(Core::TIConnect<IConstSurfaceObject>& target,
                                            const Containers::IConstNamedAttributes& attributes)
{
    IConstSurfaceObject& placeholder = modelBuilder->GetModel().GetNotFoundSurface();
    QueueConnection(target, &Core::TIConnect<IConstSurfaceObject>::Connect, attributes.GetValue("surface_id"),
                    placeholder);
}

void CSkinUIElementsHandler::ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                                           const Containers::IConstNamedAttributes& attributes)
{
    // "action" names the action; the older "action_id" serves when it is absent.
    const char* id = attributes.GetValue("action");
    // Only an absent "action" falls back. An empty one is not null, so it hides "action_id" and
    // the widget keeps its placeholder.
    if (id == nullptr)
        id = attributes.GetValue("action_id");
    QueueConnection(target, &Core::TIConnect<DataModel::Objects::IConstAction>::Connect, id,
                    modelBuilder->GetModel().GetNotFoundAction());
}

} // namespace SkinEngine
} // namespace Zelvo
