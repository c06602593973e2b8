/*
 * Keeps named skin objects in dictionaries and manages how long they live and stay connected.
 * Registration wraps an object in a dynamic object carrying its interfaces, adds that to the
 * all-objects dictionary and, depending on type and ownership, also records the raw object in the
 * disconnect, pause, proxy or owned list. An id has to be registered before it can be made
 * persistent or exposed, because both look it up among all objects. Teardown runs in the opposite
 * direction: connections and listeners go first, then the dictionaries, and the owned objects
 * last, so that nothing still refers to an object when it is destroyed.
 */
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/SkinEngine/ModelDerivedObjects.h"
#include "Zelvo/SkinEngine/ModelFacets.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Zelvo {
namespace SkinEngine {

using namespace ModelTypes;
using namespace DataModel::Objects;

namespace {

// Gives a placeholder the empty range 0 to 0 and "?" as name and unit. It serves a parameter as
// well as the axes of a curve or surface, since all of them are described by a CParamInfo.
void DescribeNotFoundAxis(CParamInfo& axis)
{
    axis.SetType(eParamTypeFloat);
    axis.SetName("?");
    axis.SetUnit("?");
    axis.SetDescription("");
    axis.SetMin(0.0f);
    axis.SetMax(0.0f);
    axis.SetDefault(0.0f);
}

// The event whose changes make a persistent object's value change: its value-changed event, or
// a writable collection's count-changed event; null for anything else.
Core::IEventProvider* PersistenceEventOf(Runtime::IDynamicObject& object)
{
    // The value event is tried first, so an object with both interfaces is watched through that
    // one alone. MakePersistent and StopWatching both ask here, which ensures that listeners are
    // removed from the same event they were added to.
    if (Core::IValueChangedEventProvider* value = GetFacet<Core::IValueChangedEventProvider>(object))
        return &value->GetValueChangedEvent();
    if (DataModel::ICollection* collection = GetFacet<DataModel::ICollection>(object))
        return &collection->GetCountChangedEvent();
    return nullptr;
}

} // namespace

// The log goes to the all-objects dictionary and the exposure, but not to the persistent and
// exposed dictionaries. The two listeners are bound to this object, which is one reason a model
// cannot be copied.
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : notFoundAction(nullptr, 0),
      timerProvider(timerProvider),
      threadInvoker(threadInvoker),
      allObjects(log),
      persistentListener(this, &CSkinModel::OnPersistentChanged),
      notifyListener(this, &CSkinModel::OnPersistentNotify),
      exposure(log)
{
    CParamInfo& param = notFoundParam.GetParamInfo();
    DescribeNotFoundAxis(param);
    // Has to follow the helper call, which sets an empty description.
    param.SetDescription("Parameter not found");

    CCurveInfo& curve = notFoundCurve.GetCurveInfo();
    curve.SetName("?");
    curve.SetDescription("Curve not found");
    DescribeNotFoundAxis(curve.GetXInfo());
    DescribeNotFoundAxis(curve.GetYInfo());

    CSurfaceInfo& surface = notFoundSurface.GetSurfaceInfo();
    surface.SetName("?");
    surface.SetDescription("Surface not found");
    DescribeNotFoundAxis(surface.GetXInfo());
    DescribeNotFoundAxis(surface.GetYInfo());
    DescribeNotFoundAxis(surface.GetZInfo());

    CStringInfo& string = notFoundString.GetStringInfo();
    string.SetName("?");
    string.SetDescription("String not found");
    notFoundString.SetValue("?");

    CActionInfo& action = notFoundAction.GetActionInfo();
    action.SetName("?");
    action.SetDescription("Action not found");
}

CSkinModel::~CSkinModel()
{
    // The lists hold raw pointers that the members' own destructors would not disconnect, so the
    // full teardown runs while every member still exists.
    DestroyAll();
}

Core::IMessageLog* CSkinModel::SetMessageLog(Core::IMessageLog* log)
{
    exposure.SetMessageLog(log);
    return allObjects.SetMessageLog(log);
}

void CSkinModel::SetName(const char* text)
{
    name.Assign(text != nullptr ? text : "");
}

// The flag is stored before the event fires, so a listener that asks IsEnabled sees the new state.
// Setting the current state again fires nothing, which keeps repeated DisconnectAll calls quiet.
void CSkinModel::SetEnabled(bool enable)
{
    if (enable == enabled)
        return;
    enabled = enable;
    enabledChanged.Notify();
}

// Common path of all value registrations. A failed step skips the later publishing steps through
// result, but ownership is taken regardless: a caller that passed 1 must not delete the object,
// even when false comes back.
template <class Object>
bool CSkinModel::RegisterValue(const char* id, Object* object, int flags, int owned)
{
    typedef TValueKind<Object> Kind;
    // What the object's type says about its extra list: wrappers are disconnected, multi-thread
    // proxies updated before a restore; timer proxies update themselves.
    constexpr bool isWrapper = std::is_base_of<Core::IDisconnect, Object>::value;
    constexpr bool isMultiThreadProxy =
        std::is_base_of<DataModel::IProxyValueUpdate, Object>::value && !Kind::hasRefreshTime;

    if (object == nullptr)
        return false;
    // Stays true when neither exposure bit is set, so registering an object that nobody uses
    // counts as success.
    bool result = true;
    if ((flags & eExposeObject) != 0)
        result = allObjects.Add(id, CreateValueFacets(*object), 1);
    if (result && (flags & eExposeInfo) != 0)
    {
        // The branches are chosen at compile time, so each expose function is instantiated only
        // for its own kind. A string matches none of them and gets no info objects here.
        if constexpr (Kind::isParam)
            result = ExposeParamInfo(object->GetInfo(), id, allObjects);
        else if constexpr (Kind::isCurve)
            result = ExposeCurveAxisInfos(object->GetInfo(), id, allObjects);
        else if constexpr (Kind::isSurface)
            result = ExposeSurfaceAxisInfos(object->GetInfo(), id, allObjects);
    }
    if (owned == 1)
    {
        if (flags == 0)
        {
            // With no flags set nothing above has stored the pointer, so it can be deleted at
            // once. The return keeps the steps below from touching it.
            delete object;
            return result;
        }
        AddOwned(new CoreUtilities::TDestroyAdapter<Object>(object));
    }
    if constexpr (Kind::isParam)
    {
        if (result)
        {
            // The static type decides: a CCaptureParam that arrives as an IConstParamObject
            // pointer gets read-only limits.
            if constexpr (std::is_same<Object, DataModel::Objects::CCaptureParam>::value)
                result = ExposeEditableParamLimits(*this, id, *object, flags);
            else
                result = ExposeParamLimits(*this, id, *object, flags);
        }
    }
    if constexpr (isWrapper)
    {
        // An owned object with flags 0 has already returned above, so the else branch is reached
        // only after a failed registration. A wrapper the model does not own is then left
        // connected, for its owner to handle.
        if (result && flags != 0)
            disconnectList.push_back(object);
        else if (owned == 1)
            // Nobody would disconnect it, and what it listens to may go first.
            object->Disconnect();
    }
    if constexpr (isMultiThreadProxy)
    {
        // These are raw pointers too; DisconnectAll empties the list before any owned object is
        // destroyed.
        if (result && flags != 0)
            proxyList.push_back(object);
    }
    return result;
}

// This and the following overloads exist to preserve the static type of the pointer. RegisterValue
// deduces from it the interfaces to publish, the lists to join and the type to destroy through, so
// a wrapper passed as a plain object interface would not be listed for disconnecting.
bool CSkinModel::RegisterParam(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterParam(const char* id, IParamWrapper* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterParam(const char* id, IParamProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterParam(const char* id, IParamTimerProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterParam(const char* id, IConstParamObject* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterParam(const char* id, IConstParamWrapper* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterParam(const char* id, IConstParamProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterParam(const char* id, IConstParamTimerProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}

bool CSkinModel::RegisterCurve(const char* id, ICurveObject* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterCurve(const char* id, ICurveProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterCurve(const char* id, IConstCurveObject* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterCurve(const char* id, IConstCurveWrapper* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterCurve(const char* id, IConstCurveProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterCurve(const char* id, IConstCurveTimerProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}

bool CSkinModel::RegisterString(const char* id, IStringObject* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterString(const char* id, IStringWrapper* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterString(const char* id, IStringProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterString(const char* id, IConstStringObject* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterString(const char* id, IConstStringWrapper* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterString(const char* id, IConstStringProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterString(const char* id, IConstStringTimerProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}

bool CSkinModel::RegisterSurface(const char* id, ISurfaceProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterSurface(const char* id, IConstSurfaceObject* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterSurface(const char* id, IConstSurfaceWrapper* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterSurface(const char* id, IConstSurfaceProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}
bool CSkinModel::RegisterSurface(const char* id, IConstSurfaceTimerProxy* object, int flags, int owned)
{
    return RegisterValue(id, object, flags, owned);
}

// Counterpart of RegisterValue for kinds without flags. Here too ownership is taken whether or not
// the id was free, and since there is no flags 0 case an owned object lives until DestroyAll.
template <class Object>
bool CSkinModel::RegisterAlwaysPublished(const char* id, Object* object, int owned, Runtime::CDynamicObject* facets)
{
    const bool result = allObjects.Add(id, facets, 1);
    if (owned == 1)
        AddOwned(new CoreUtilities::TDestroyAdapter<Object>(object));
    return result;
}

bool CSkinModel::RegisterAction(const char* id, DataModel::Objects::IConstAction* object, int owned)
{
    // Checked before the dynamic object is allocated, so a null object leaves nothing behind.
    if (object == nullptr)
        return false;
    Runtime::CDynamicObject* facets = new Runtime::CDynamicObject;
    AddFacet<DataModel::Objects::IConstAction>(*facets, *object);
    return RegisterAlwaysPublished(id, object, owned, facets);
}

bool CSkinModel::RegisterCollection(const char* id, DataModel::IConstCollection* object, int owned)
{
    if (object == nullptr)
        return false;
    Runtime::CDynamicObject* facets = new Runtime::CDynamicObject;
    AddFacet<DataModel::IConstCollection>(*facets, *object);
    const bool result = RegisterAlwaysPublished(id, object, owned, facets);
    // One the model owns is disconnected before anything is destroyed even when its id was taken:
    // a FOREACH follows collections that may be destroyed before it.
    if (result || owned == 1)
        disconnectList.push_back(object);
    return result;
}

bool CSkinModel::RegisterCollection(const char* id, DataModel::ICollection* object, int owned)
{
    if (object == nullptr)
        return false;
    Runtime::CDynamicObject* facets = new Runtime::CDynamicObject;
    AddFacet<DataModel::IConstCollection>(*facets, *object);
    // The writable interface is what PersistenceEventOf looks for; through it a persistent
    // collection signals changes of its count.
    AddFacet<DataModel::ICollection>(*facets, *object);
    const bool result = RegisterAlwaysPublished(id, object, owned, facets);
    if (result || owned == 1)
        disconnectList.push_back(object);
    return result;
}

void CSkinModel::AddDisconnectAndPause(DataModel::IDisconnectAndPause* object, int owned)
{
    if (object == nullptr)
        return;
    // Kept apart from disconnectList because these objects can also be paused. DisconnectAll
    // reaches them after everything in disconnectList.
    pauseList.push_back(object);
    if (owned == 1)
        AddOwned(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(object));
}

void CSkinModel::AddDisconnect(Core::IDisconnect* object, int owned)
{
    if (object == nullptr)
        return;
    disconnectList.push_back(object);
    if (owned == 1)
        AddOwned(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(object));
}

// Drops every entry equal to object, so one call suffices even if it was added twice, and an
// unlisted pointer changes nothing. The list does not own its entries, so an object that dies
// before the model has to be taken off first.
void CSkinModel::RemoveDisconnect(Core::IDisconnect* object)
{
    disconnectList.erase(std::remove(disconnectList.begin(), disconnectList.end(), object), disconnectList.end());
}

void CSkinModel::AddOwned(Core::IDestroy* adapter)
{
    // The position in this list is the position in the destruction order. A null adapter is
    // ignored.
    if (adapter != nullptr)
        ownedList.emplace_back(adapter);
}

bool CSkinModel::MakePersistent(const char* id, bool notify)
{
    Runtime::IDynamicObject* object = allObjects.Get(id);
    // The second test also refuses an id that is already persistent, before the listeners could be
    // added a second time.
    if (object == nullptr || !persistentObjects.Add(id, object, 0))
        return false;
    // An object without such an event still becomes persistent and the call returns true, but its
    // changes are not signalled.
    if (Core::IEventProvider* changes = PersistenceEventOf(*object))
    {
        changes->AddListener(&persistentListener);
        // With notify set, one change reaches both listeners and so fires both the persistent
        // event and the notify event.
        if (notify)
            changes->AddListener(&notifyListener);
    }
    return true;
}

bool CSkinModel::MakeExposed(const char* id)
{
    Runtime::IDynamicObject* object = allObjects.Get(id);
    return object != nullptr && exposedObjects.Add(id, object, 0);
}

// Removes both listeners without knowing which were added: notify may have been false, and
// RemoveObject also comes here for objects that were never persistent. It therefore relies on
// RemoveListener accepting a listener that is not registered.
void CSkinModel::StopWatching(Runtime::IDynamicObject& object)
{
    if (Core::IEventProvider* changes = PersistenceEventOf(object))
    {
        changes->RemoveListener(&persistentListener);
        changes->RemoveListener(&notifyListener);
    }
}

void CSkinModel::RemoveObject(const char* id)
{
    // The listeners have to come off while the id can still be looked up. The disconnect, pause
    // and owned lists are not touched, so an owned object still lives until DestroyAll.
    if (Runtime::IDynamicObject* object = allObjects.Get(id))
        StopWatching(*object);
    exposedObjects.Remove(id);
    persistentObjects.Remove(id);
    allObjects.Remove(id);
}

void CSkinModel::DisconnectAll()
{
    // Comes first so that whoever follows the enabled flag sees the model off before its
    // connections are undone.
    SetEnabled(false);
    // Everything connected is disconnected below; the objects it found may go from here on.
    connections.Clear();
    {
        // The inner block ends the iterator's life before the Disconnect calls below, which may
        // reach back into the model. The persistent entries stay listed, only without listeners.
        std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject> > persistent(persistentObjects.CreateIterator());
        for (persistent->GoToFirst(); !persistent->IsEnd(); persistent->GoToNext())
            StopWatching(persistent->GetCurrent());
    }
    // Disconnecting may reach back into the model (a collection's items): the lists are taken
    // out first.
    std::vector<Core::IDisconnect*> disconnecting;
    // Adding to or erasing from a vector during the loops below would invalidate their iterators.
    // An object listed meanwhile lands in the now empty member list and waits for the next
    // DisconnectAll.
    disconnecting.swap(disconnectList);
    std::vector<DataModel::IDisconnectAndPause*> pausing;
    pausing.swap(pauseList);
    proxyList.clear();
    for (Core::IDisconnect* object : disconnecting)
        object->Disconnect();
    for (DataModel::IDisconnectAndPause* object : pausing)
        object->Disconnect();
}

void CSkinModel::DestroyAll()
{
    DisconnectAll();
    // The two dictionaries that list objects under a 0 are emptied before allObjects, where the
    // same dynamic objects were added with a 1.
    exposedObjects.Clear();
    persistentObjects.Clear();
    allObjects.Clear();
    std::vector<std::unique_ptr<Core::IDestroy> > destroying;
    // Swapped out for the same reason as in DisconnectAll: a destructor that calls AddOwned must
    // not change the vector being walked.
    destroying.swap(ownedList);
    // Resetting one by one fixes the order, which the vector's own destructor would not promise.
    // If A, B and C were handed over in that order, A is destroyed first and C last.
    for (std::unique_ptr<Core::IDestroy>& owned : destroying)
        owned.reset();
}

} // namespace SkinEngine
} // namespace Zelvo
