/*
 * Saves the values of a skin model's persistent objects to a data stream and puts them back.
 * Serialize collects them with GetState into a CState, which writes itself as separate lists of
 * parameters, curves, surfaces, strings and collection counts; DeSerialize reads such a CState and
 * hands it to SetState. The entries are matched to objects by id, so a state and a model need not
 * hold the same objects. SetState depends on its order: collection counts come first, then
 * defaults, then the saved values.
 */
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Zelvo/Containers/StdIterators.h"
#include "Zelvo/Serialization/XmlValueText.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

const int kStateVersion = 2;
// Appended to a collection's id to name its count entry: a collection "bands" with 4 items is
// saved as "bands.count" with the value 4.
const char kCountSuffix[] = ".count";

// An item container of the state as one child object.
template <class C>
bool WriteItems(Serialization::IWriteDataStream& stream, const char* key, const C& items, const char* itemName)
{
    return stream.WriteObject(key, Serialization::TStdContainerSerializer<C>(items, itemName));
}

template <class C>
bool ReadItems(const Serialization::IReadDataStream& stream, const char* key, C& items, const char* itemName)
{
    Serialization::TStdContainerDeSerializer<typename C::value_type, C> reader(items, itemName);
    return stream.ReadObject(key, reader);
}

// The items hold raw pointers to functions, so clearing the container alone would leak them.
template <class C>
void DeleteFunctions(C& items)
{
    for (typename C::value_type& item : items)
        delete item.GetPointer();
    items.clear();
}

} // namespace

// Each list is written even when an earlier one failed, because the call stands left of the &&;
// the result still reports the failure.
bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kStateVersion);
    result = WriteItems(stream, "paramStates", params, "param") && result;
    result = WriteItems(stream, "curveStates", curves, "curve") && result;
    result = WriteItems(stream, "surfaceStates", surfaces, "surface") && result;
    result = WriteItems(stream, "stringStates", strings, "string") && result;
    result = WriteItems(stream, "collectionCountStates", counts, "collection") && result;
    return result;
}

// Clears first, so a state that is used again frees its old functions and keeps no old entries.
bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Clear();
    int version = 0;
    // A state without a version counts as 0, which below means that it has no collection counts.
    if (!stream.ReadInt("version", version))
        version = 0;
    bool result = ReadItems(stream, "paramStates", params, "param");
    result = ReadItems(stream, "curveStates", curves, "curve") && result;
    result = ReadItems(stream, "surfaceStates", surfaces, "surface") && result;
    result = ReadItems(stream, "stringStates", strings, "string") && result;
    // Versions 0 and 1 are not asked for the count list, so its absence does not make the read
    // fail; counts then stays empty.
    if (version > 1)
        result = ReadItems(stream, "collectionCountStates", counts, "collection") && result;
    return result;
}

void CSkinModel::CState::Clear()
{
    params.clear();
    DeleteFunctions(curves);
    DeleteFunctions(surfaces);
    strings.clear();
    counts.clear();
}

// Expects the object and id iterators to run in the same order and length, as only the objects are
// tested for the end. If either iterator is null, the state stays empty.
void CSkinModel::GetState(CState& state) const
{
    state.Clear();
    std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject> > objects(
        persistentObjects.CreateConstIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(persistentObjects.CreateIdIterator());
    if (!objects || !ids)
        return;

    for (objects->GoToFirst(), ids->GoToFirst(); !objects->IsEnd(); objects->GoToNext(), ids->GoToNext())
    {
        const Runtime::IDynamicObject& object = objects->GetCurrent();
        if (const DataModel::ICollection* collection = GetConstFacet<DataModel::ICollection>(object))
            state.counts.emplace_back((std::string(ids->GetValue()) + kCountSuffix).c_str(), collection->GetCount());
    }

    for (objects->GoToFirst(), ids->GoToFirst(); !objects->IsEnd(); objects->GoToNext(), ids->GoToNext())
    {
        const Runtime::IDynamicObject& object = objects->GetCurrent();
        const char* id = ids->GetValue();
        // The tests are not exclusive: an object with several of these facets gets an entry in
        // each matching list.
        if (const IParamObject* param = GetConstFacet<IParamObject>(object))
            state.params.emplace_back(id, param->GetValue());
        // The clone belongs to the state, which deletes it in Clear, so later changes to the curve
        // do not reach the saved copy.
        if (const ICurveObject* curve = GetConstFacet<ICurveObject>(object))
            state.curves.emplace_back(id, curve->GetValue().Clone());
        if (const ISurfaceObject* surface = GetConstFacet<ISurfaceObject>(object))
            state.surfaces.emplace_back(id, surface->GetValue().Clone());
        if (const IConstStringObject* string = GetConstFacet<IConstStringObject>(object))
            state.strings.emplace_back(id, Core::CCharString(string->GetValue()));
    }
}

// The model stays disabled and its links paused until the last value is set.
void CSkinModel::SetState(const CState& state)
{
    SetEnabled(false);
    // Links and proxies may be added or dropped by what a restore sets off (collection items):
    // each list is walked on a copy.
    const std::vector<DataModel::IDisconnectAndPause*> paused(pauseList);
    for (DataModel::IDisconnectAndPause* link : paused)
        link->Pause(true);
    const std::vector<DataModel::IProxyValueUpdate*> proxies(proxyList);
    for (DataModel::IProxyValueUpdate* proxy : proxies)
        proxy->Update();

    const int suffixLength = static_cast<int>(std::strlen(kCountSuffix));
    for (const CState::CCountItem& item : state.counts)
    {
        const Core::CCharString& name = item.GetName();
        // Cuts the suffix off again: "bands.count" has 11 characters, less 6 leaves "bands". A
        // name no longer than the suffix gives an empty id.
        const std::string id(name.GetString(), name.GetLength() > suffixLength ? name.GetLength() - suffixLength : 0);
        if (DataModel::ICollection* collection = GetCollectionObject(persistentObjects, id.c_str(), true))
            if (collection->GetCount() != item.GetValue())
                collection->SetCount(item.GetValue());
    }

    // What the state does not name returns to its default.
    std::set<std::string> unnamed;
    {
        // Gathered after the counts are restored, so persistent objects that came or went with
        // collection items are taken into account.
        std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(persistentObjects.CreateIdIterator());
        for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
            unnamed.insert(ids->GetValue());
    }
    for (const CState::CParamItem& item : state.params)
        unnamed.erase(item.GetName().GetString());
    for (const CState::CCurveItem& item : state.curves)
        unnamed.erase(item.GetName().GetString());
    for (const CState::CSurfaceItem& item : state.surfaces)
        unnamed.erase(item.GetName().GetString());
    for (const CState::CStringItem& item : state.strings)
        unnamed.erase(item.GetName().GetString());
    // These names still carry the suffix, so this spares an object registered as "bands.count"
    // from the reset, not the collection "bands".
    for (const CState::CCountItem& item : state.counts)
        unnamed.erase(item.GetName().GetString());
    for (const std::string& id : unnamed)
    {
        // Looked up afresh by id, as setting an earlier value may have changed which objects
        // exist.
        Runtime::IDynamicObject* object = persistentObjects.Get(id.c_str());
        if (object == nullptr)
            continue;
        if (IParamObject* param = GetFacet<IParamObject>(*object))
            param->SetValue(param->GetInfo().GetDefault());
        else if (ICurveObject* curve = GetFacet<ICurveObject>(*object))
            curve->SetValue(curve->GetInfo().GetDefaultFunction());
        else if (IStringObject* string = GetFacet<IStringObject>(*object))
            string->SetValue(string->GetInfo().GetDefault());
    }

    for (const CState::CParamItem& item : state.params)
        if (IParamObject* param = GetParameterObject(persistentObjects, item.GetName().GetString(), true))
            // A value that is no number (a corrupt or hostile state) gives the default.
            param->SetValue(std::isfinite(item.GetValue()) ? item.GetValue() : param->GetInfo().GetDefault());
    for (const CState::CCurveItem& item : state.curves)
        if (ICurveObject* curve = GetCurveObject(persistentObjects, item.GetName().GetString(), true))
            if (item.GetPointer() != nullptr)
                curve->SetValue(*item.GetPointer());
    for (const CState::CSurfaceItem& item : state.surfaces)
        if (ISurfaceObject* surface = GetSurfaceObject(persistentObjects, item.GetName().GetString(), true))
            if (item.GetPointer() != nullptr)
                surface->SetValue(*item.GetPointer());
    for (const CState::CStringItem& item : state.strings)
        if (IStringObject* string = GetStringObject(persistentObjects, item.GetName().GetString(), true))
            // A text that is not UTF-8 could not be saved again: the string keeps its own.
            if (Serialization::XmlValueText::IsUtf8Text(item.GetValue().GetString()))
                string->SetValue(item.GetValue().GetString());

    for (DataModel::IDisconnectAndPause* link : paused)
        link->Pause(false);
    SetEnabled(true);
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    CState state;
    GetState(state);
    return stream.WriteObject("state", state);
}

// Reads into a local state first, so a failed read leaves the model untouched.
bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CState state;
    if (!stream.ReadObject("state", state))
        return false;
    SetState(state);
    return true;
}

} // namespace SkinEngine
} // namespace Zelvo
