#pragma once

// The skin model: the registry of the named objects that a skin or model file describes and to
// which widgets, links and the plug-in bind by id (parameters, curves, surfaces, strings,
// actions, collections). Every skin window, every item of a model collection and the plug-in
// model keep one.
//
// Registering publishes an object in the all-objects dictionary as a dynamic object answering
// the interfaces of its kind (ModelInterfaces.h), together with the derived objects that the
// exposure says somebody uses (SkinModelExposure.h). The flags argument is the exposure's bit set
// for the object's id; only an ownership of 1 hands the object to the model, which destroys it
// in DestroyAll in the order objects were handed over, after its dictionaries were emptied. An
// object handed over with flags 0 is referenced by nobody and destroyed at once.
//
// The model disconnects the links, animators, value wrappers and collections it knows of before
// it destroys anything (DisconnectAll), lets go of the objects they found by id as those objects
// leave their dictionaries and connects to their successors under the same ids (KeepConnection),
// keeps the persistent objects whose values make up its saved state (GetState, SetState,
// Serialize; the state is outside input, since it travels in projects and presets) and signals
// their changes, and carries an enabled flag that is off while the model is built, restored or
// disconnected.
//
// A model lives on the thread that builds it and takes no lock; values from other threads reach
// it through proxies, whose pending values a state restore applies first.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/CaptureObjectProxy.h"
#include "Zelvo/DataModel/CaptureObjectWrapper.h"
#include "Zelvo/DataModel/DisconnectAndPause.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/Serialization/Serializers.h"
#include "Zelvo/SkinEngine/ConnectionsById.h"
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"
#include "Zelvo/SkinEngine/SkinModelExposure.h"

#include <list>
#include <memory>
#include <vector>

namespace Zelvo {
namespace System {
class ITimerProvider;
class IThreadInvoker;
} // namespace System

namespace SkinEngine {

// The kinds of capture object a model registers, by the way they reach it.
namespace ModelTypes {
using DataModel::TICaptureObjectProxy;
using DataModel::TICaptureObjectTimerProxy;
using DataModel::TICaptureObjectWrapper;
using DataModel::TIConstCaptureObjectProxy;
using DataModel::TIConstCaptureObjectTimerProxy;
using DataModel::TIConstCaptureObjectWrapper;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;

typedef TICaptureObjectWrapper<float, IConstParamInfo> IParamWrapper;
typedef TICaptureObjectProxy<IConstParamObject, IParamObject> IParamProxy;
typedef TICaptureObjectTimerProxy<IConstParamObject, IParamObject> IParamTimerProxy;
typedef TIConstCaptureObjectWrapper<float, IConstParamInfo> IConstParamWrapper;
typedef TIConstCaptureObjectProxy<IConstParamObject> IConstParamProxy;
typedef TIConstCaptureObjectTimerProxy<IConstParamObject> IConstParamTimerProxy;

typedef TICaptureObjectProxy<IConstCurveObject, ICurveObject> ICurveProxy;
typedef TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo> IConstCurveWrapper;
typedef TIConstCaptureObjectProxy<IConstCurveObject> IConstCurveProxy;
typedef TIConstCaptureObjectTimerProxy<IConstCurveObject> IConstCurveTimerProxy;

typedef TICaptureObjectWrapper<const char*, IConstStringInfo> IStringWrapper;
typedef TICaptureObjectProxy<IConstStringObject, IStringObject> IStringProxy;
typedef TIConstCaptureObjectWrapper<const char*, IConstStringInfo> IConstStringWrapper;
typedef TIConstCaptureObjectProxy<IConstStringObject> IConstStringProxy;
typedef TIConstCaptureObjectTimerProxy<IConstStringObject> IConstStringTimerProxy;

typedef TICaptureObjectProxy<IConstSurfaceObject, ISurfaceObject> ISurfaceProxy;
typedef TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo> IConstSurfaceWrapper;
typedef TIConstCaptureObjectProxy<IConstSurfaceObject> IConstSurfaceProxy;
typedef TIConstCaptureObjectTimerProxy<IConstSurfaceObject> IConstSurfaceTimerProxy;
} // namespace ModelTypes

class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable
{
public:
    // The model's name (empty unless an owner sets one; null sets the empty name): the key of
    // the plug-in model's state, and the prefix of the objects another model imports from it.
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;

    // What binders of an unknown id bind to instead: "?" objects described as not found.
    virtual IParamObject& GetNotFoundParam() = 0;
    virtual ICurveObject& GetNotFoundCurve() = 0;
    virtual IStringObject& GetNotFoundString() = 0;
    virtual ISurfaceObject& GetNotFoundSurface() = 0;
    virtual DataModel::Objects::IConstAction& GetNotFoundAction() = 0;

    // Those of the model's thread, for objects that poll or post.
    virtual System::ITimerProvider* GetTimerProvider() const = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() const = 0;

    // Registration, by the type through which the object reaches the model; each returns false
    // when its id, or one of the derived names, was taken. A writable parameter of the model's
    // own (CCaptureParam) publishes editable limits, every other parameter read-only ones. The
    // wrapper overloads also list the object for DisconnectAll, the multi-thread proxies for a
    // state restore.
    virtual bool RegisterParam(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int owned) = 0;
    virtual bool RegisterParam(const char* id, ModelTypes::IParamWrapper* object, int flags, int owned) = 0;
    virtual bool RegisterParam(const char* id, ModelTypes::IParamProxy* object, int flags, int owned) = 0;
    virtual bool RegisterParam(const char* id, ModelTypes::IParamTimerProxy* object, int flags, int owned) = 0;
    virtual bool RegisterParam(const char* id, IConstParamObject* object, int flags, int owned) = 0;
    virtual bool RegisterParam(const char* id, ModelTypes::IConstParamWrapper* object, int flags, int owned) = 0;
    virtual bool RegisterParam(const char* id, ModelTypes::IConstParamProxy* object, int flags, int owned) = 0;
    virtual bool RegisterParam(const char* id, ModelTypes::IConstParamTimerProxy* object, int flags, int owned) = 0;

    virtual bool RegisterCurve(const char* id, ICurveObject* object, int flags, int owned) = 0;
    virtual bool RegisterCurve(const char* id, ModelTypes::ICurveProxy* object, int flags, int owned) = 0;
    virtual bool RegisterCurve(const char* id, IConstCurveObject* object, int flags, int owned) = 0;
    virtual bool RegisterCurve(const char* id, ModelTypes::IConstCurveWrapper* object, int flags, int owned) = 0;
    virtual bool RegisterCurve(const char* id, ModelTypes::IConstCurveProxy* object, int flags, int owned) = 0;
    virtual bool RegisterCurve(const char* id, ModelTypes::IConstCurveTimerProxy* object, int flags, int owned) = 0;

    virtual bool RegisterString(const char* id, IStringObject* object, int flags, int owned) = 0;
    virtual bool RegisterString(const char* id, ModelTypes::IStringWrapper* object, int flags, int owned) = 0;
    virtual bool RegisterString(const char* id, ModelTypes::IStringProxy* object, int flags, int owned) = 0;
    virtual bool RegisterString(const char* id, IConstStringObject* object, int flags, int owned) = 0;
    virtual bool RegisterString(const char* id, ModelTypes::IConstStringWrapper* object, int flags, int owned) = 0;
    virtual bool RegisterString(const char* id, ModelTypes::IConstStringProxy* object, int flags, int owned) = 0;
    virtual bool RegisterString(const char* id, ModelTypes::IConstStringTimerProxy* object, int flags, int owned) = 0;

    // A writable surface reaches a model only through a proxy.
    virtual bool RegisterSurface(const char* id, ModelTypes::ISurfaceProxy* object, int flags, int owned) = 0;
    virtual bool RegisterSurface(const char* id, IConstSurfaceObject* object, int flags, int owned) = 0;
    virtual bool RegisterSurface(const char* id, ModelTypes::IConstSurfaceWrapper* object, int flags, int owned) = 0;
    virtual bool RegisterSurface(const char* id, ModelTypes::IConstSurfaceProxy* object, int flags, int owned) = 0;
    virtual bool RegisterSurface(const char* id, ModelTypes::IConstSurfaceTimerProxy* object, int flags,
                                 int owned) = 0;

    // Always published (flags 7); collections are also listed for DisconnectAll.
    virtual bool RegisterAction(const char* id, DataModel::Objects::IConstAction* object, int owned) = 0;
    virtual bool RegisterCollection(const char* id, DataModel::IConstCollection* object, int owned) = 0;
    virtual bool RegisterCollection(const char* id, DataModel::ICollection* object, int owned) = 0;

    // Links and animators: paused during a state restore, disconnected by DisconnectAll.
    virtual void AddDisconnectAndPause(DataModel::IDisconnectAndPause* object, int owned) = 0;
    // Other connected objects, disconnected by DisconnectAll.
    virtual void AddDisconnect(Core::IDisconnect* object, int owned) = 0;
    // Takes a not-owned object off that list again, for one that goes before the model.
    virtual void RemoveDisconnect(Core::IDisconnect* object) = 0;
    // Takes the adapter; DestroyAll deletes it, and with it its object.
    virtual void AddOwned(Core::IDestroy* adapter) = 0;

    virtual ISkinModelExposure* GetExposure() = 0;

    // Lists the registered object as persistent: its value goes into the state, its changes fire
    // the persistent event (and with notify the notify event). False for an unknown id or one
    // already persistent.
    virtual bool MakePersistent(const char* id, bool notify) = 0;
    // Lists the registered object among those another model may import. False for an unknown id
    // or one already exposed.
    virtual bool MakeExposed(const char* id) = 0;

    virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetObjects() = 0;

    // Forgets the id in every dictionary; the object itself stays with its owner.
    virtual void RemoveObject(const char* id) = 0;

    // Keeps command (owned), which has just connected one of the model's objects to an object it
    // found in dictionary (the model's own or another model's), until DisconnectAll: the
    // connection lets go when that object leaves the dictionary and is made again once its id
    // names an object again, as the items of a collection go and come back (ConnectionsById.h).
    virtual void KeepConnection(ISkinDynamicObjectsDictionary& dictionary, IConnectCommand* command) = 0;

    virtual Core::IEventProvider& GetPersistentChangedEvent() = 0;
    virtual Core::IEventProvider& GetPersistentNotifyEvent() = 0;

    // Disables the model, stops watching the persistent objects and disconnects every listed
    // object; the objects stay registered.
    virtual void DisconnectAll() = 0;
    // DisconnectAll, then empties the dictionaries, then destroys the owned objects in the order
    // they were handed over. The model can be filled again.
    virtual void DestroyAll() = 0;
};

class CSkinModel : public ISkinModel
{
public:
    // The saved values of a model's persistent objects: writable parameters, curves and
    // surfaces, strings and the counts of writable collections. A plain value holder.
    class CState : public virtual Serialization::ISerializable
    {
    public:
        CState() = default;
        CState(const CState&) = delete;
        CState& operator=(const CState&) = delete;
        ~CState() override { Clear(); }

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Replaces the content; false when a container cannot be read (what was read is kept).
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        void Clear();

    private:
        friend class CSkinModel;

        typedef Serialization::TSerializableNamedValue<float> CParamItem;
        typedef Serialization::TSerializableNamedTypedPointer<Math::IFunction> CCurveItem;
        typedef Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction> CSurfaceItem;
        typedef Serialization::TSerializableNamedValue<char*> CStringItem;
        typedef Serialization::TSerializableNamedValue<int> CCountItem;

        std::list<CParamItem> params;
        std::list<CCurveItem> curves;
        std::list<CSurfaceItem> surfaces;
        std::list<CStringItem> strings;
        std::list<CCountItem> counts;
    };

    // The all-objects dictionary reports to log (may be null); the model starts disabled.
    CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;
    ~CSkinModel() override;

    // Where registration conflicts, lookup failures and refused id patterns are reported.
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log);

    // Empties state, then fills it from the persistent objects.
    void GetState(CState& state) const;
    // Applies state: disables the model and pauses its links, applies pending proxy values, the
    // collection counts, then the stored values (the defaults for persistent objects the state
    // does not name); resumes the links and enables the model.
    void SetState(const CState& state);

    // The state as the child "state"; DeSerialize applies it only when it could be read whole.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const char* GetName() const override { return name.GetString(); }
    void SetName(const char* text) override;

    IParamObject& GetNotFoundParam() override { return notFoundParam; }
    ICurveObject& GetNotFoundCurve() override { return notFoundCurve; }
    IStringObject& GetNotFoundString() override { return notFoundString; }
    ISurfaceObject& GetNotFoundSurface() override { return notFoundSurface; }
    DataModel::Objects::IConstAction& GetNotFoundAction() override { return notFoundAction; }

    System::ITimerProvider* GetTimerProvider() const override { return timerProvider; }
    System::IThreadInvoker* GetThreadInvoker() const override { return threadInvoker; }

    bool RegisterParam(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int owned) override;
    bool RegisterParam(const char* id, ModelTypes::IParamWrapper* object, int flags, int owned) override;
    bool RegisterParam(const char* id, ModelTypes::IParamProxy* object, int flags, int owned) override;
    bool RegisterParam(const char* id, ModelTypes::IParamTimerProxy* object, int flags, int owned) override;
    bool RegisterParam(const char* id, IConstParamObject* object, int flags, int owned) override;
    bool RegisterParam(const char* id, ModelTypes::IConstParamWrapper* object, int flags, int owned) override;
    bool RegisterParam(const char* id, ModelTypes::IConstParamProxy* object, int flags, int owned) override;
    bool RegisterParam(const char* id, ModelTypes::IConstParamTimerProxy* object, int flags, int owned) override;

    bool RegisterCurve(const char* id, ICurveObject* object, int flags, int owned) override;
    bool RegisterCurve(const char* id, ModelTypes::ICurveProxy* object, int flags, int owned) override;
    bool RegisterCurve(const char* id, IConstCurveObject* object, int flags, int owned) override;
    bool RegisterCurve(const char* id, ModelTypes::IConstCurveWrapper* object, int flags, int owned) override;
    bool RegisterCurve(const char* id, ModelTypes::IConstCurveProxy* object, int flags, int owned) override;
    bool RegisterCurve(const char* id, ModelTypes::IConstCurveTimerProxy* object, int flags, int owned) override;

    bool RegisterString(const char* id, IStringObject* object, int flags, int owned) override;
    bool RegisterString(const char* id, ModelTypes::IStringWrapper* object, int flags, int owned) override;
    bool RegisterString(const char* id, ModelTypes::IStringProxy* object, int flags, int owned) override;
    bool RegisterString(const char* id, IConstStringObject* object, int flags, int owned) override;
    bool RegisterString(const char* id, ModelTypes::IConstStringWrapper* object, int flags, int owned) override;
    bool RegisterString(const char* id, ModelTypes::IConstStringProxy* object, int flags, int owned) override;
    bool RegisterString(const char* id, ModelTypes::IConstStringTimerProxy* object, int flags, int owned) override;

    bool RegisterSurface(const char* id, ModelTypes::ISurfaceProxy* object, int flags, int owned) override;
    bool RegisterSurface(const char* id, IConstSurfaceObject* object, int flags, int owned) override;
    bool RegisterSurface(const char* id, ModelTypes::IConstSurfaceWrapper* object, int flags, int owned) override;
    bool RegisterSurface(const char* id, ModelTypes::IConstSurfaceProxy* object, int flags, int owned) override;
    bool RegisterSurface(const char* id, ModelTypes::IConstSurfaceTimerProxy* object, int flags, int owned) override;

    bool RegisterAction(const char* id, DataModel::Objects::IConstAction* object, int owned) override;
    bool RegisterCollection(const char* id, DataModel::IConstCollection* object, int owned) override;
    bool RegisterCollection(const char* id, DataModel::ICollection* object, int owned) override;

    void AddDisconnectAndPause(DataModel::IDisconnectAndPause* object, int owned) override;
    void AddDisconnect(Core::IDisconnect* object, int owned) override;
    void RemoveDisconnect(Core::IDisconnect* object) override;
    void AddOwned(Core::IDestroy* adapter) override;

    ISkinModelExposure* GetExposure() override { return &exposure; }

    bool MakePersistent(const char* id, bool notify) override;
    bool MakeExposed(const char* id) override;

    const ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return exposedObjects; }
    ISkinDynamicObjectsDictionary& GetExposedObjects() override { return exposedObjects; }
    const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return persistentObjects; }
    ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return persistentObjects; }
    const ISkinDynamicObjectsDictionary& GetObjects() const override { return allObjects; }
    ISkinDynamicObjectsDictionary& GetObjects() override { return allObjects; }

    void RemoveObject(const char* id) override;
    void KeepConnection(ISkinDynamicObjectsDictionary& dictionary, IConnectCommand* command) override
    {
        connections.Keep(dictionary, command);
    }

    Core::IEventProvider& GetPersistentChangedEvent() override { return persistentChanged; }
    Core::IEventProvider& GetPersistentNotifyEvent() override { return persistentNotify; }

    void DisconnectAll() override;
    void DestroyAll() override;

    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool enable) override;
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }

private:
    template <class Object>
    bool RegisterValue(const char* id, Object* object, int flags, int owned);
    template <class Collection>
    bool RegisterAlwaysPublished(const char* id, Collection* object, int owned, Runtime::CDynamicObject* facets);
    void StopWatching(Runtime::IDynamicObject& object);
    void OnPersistentChanged() { persistentChanged.Notify(); }
    void OnPersistentNotify() { persistentNotify.Notify(); }

    std::vector<DataModel::IDisconnectAndPause*> pauseList;
    std::vector<Core::IDisconnect*> disconnectList;
    std::vector<DataModel::IProxyValueUpdate*> proxyList;
    std::vector<std::unique_ptr<Core::IDestroy> > ownedList;
    DataModel::Objects::CCaptureParam notFoundParam;
    DataModel::Objects::CCaptureCurve notFoundCurve;
    DataModel::Objects::CCaptureSurface notFoundSurface;
    DataModel::Objects::CCaptureString notFoundString;
    DataModel::Objects::CAction notFoundAction;
    System::ITimerProvider* timerProvider;
    System::IThreadInvoker* threadInvoker;
    CDynamicObjectsDictionary persistentObjects;
    CDynamicObjectsDictionary exposedObjects;
    CDynamicObjectsDictionary allObjects;
    Core::CCharString name;
    Core::CEventProvider persistentNotify;
    Core::CEventProvider persistentChanged;
    Core::CEventProvider enabledChanged;
    Core::TCommand<CSkinModel> persistentListener;
    Core::TCommand<CSkinModel> notifyListener;
    bool enabled = false;
    CSkinModelExposure exposure;
    CConnectionsById connections;
};

} // namespace SkinEngine
} // namespace Zelvo
