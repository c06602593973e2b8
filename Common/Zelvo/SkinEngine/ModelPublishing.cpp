#include "Zelvo/SkinEngine/ModelPublishing.h"

#include "Zelvo/DataModel/CaptureValueMTProxy.h"
#include "Zelvo/DataModel/ObjectMTProxy.h"
#include "Zelvo/SkinEngine/ModelFacets.h"
#include "Zelvo/System/ThreadInvoker.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

namespace {

std::string FullName(const ISkinModel& source, const char* id)
{
    std::string name(source.GetName());
    if (!name.empty())
        name += ".";
    return name + id;
}

// The (name, object) pairs of a dictionary, taken in one walk.
std::vector<std::pair<std::string, Runtime::IDynamicObject*> > Entries(const ISkinDynamicObjectsDictionary& dictionary)
{
    std::vector<std::pair<std::string, Runtime::IDynamicObject*> > entries;
    std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(dictionary.CreateIdIterator());
    for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
    {
        if (Runtime::IDynamicObject* object = dictionary.Get(ids->GetValue()))
            entries.emplace_back(ids->GetValue(), object);
    }
    return entries;
}

template <class F>
class TLambdaCommand : public Core::ICommand
{
public:
    explicit TLambdaCommand(F function) : function(std::move(function)) {}
    void Execute() override { function(); }

private:
    F function;
};

template <class F>
Core::ICommand* NewCommand(F function)
{
    return new TLambdaCommand<F>(std::move(function));
}

template <class F>
bool RunSync(System::IThreadInvoker& invoker, F function)
{
    TLambdaCommand<F> command(std::move(function));
    return invoker.InvokeSync(&command, false);
}

// A multi-thread proxy that can leave its source on the source thread, when the source object is
// about to go.
class IWithdrawable
{
public:
    virtual void DetachFromSource() = 0;
    virtual ~IWithdrawable() {}
};

template <class Proxy>
class TWithdrawableProxy : public Proxy, public IWithdrawable
{
public:
    template <class Source>
    TWithdrawableProxy(Source& source, System::IThreadInvoker& consumer, System::IThreadInvoker& sourceInvoker)
        : Proxy(source, consumer, sourceInvoker)
    {
    }
    void DetachFromSource() override { this->channel.DetachFromSource(); }
};

// One proxy made on the source thread, waiting for its registration on the target thread.
struct CMadeProxy
{
    std::string name;
    IWithdrawable* withdrawable = nullptr;
    // Registers the proxy in the target, which takes it; false when refused.
    std::function<bool()> registration;
};

// The objects of one publication, by source id. The target owns it and disconnects it before it
// destroys the proxies. Its source side (the map, the source model, the listener on the source
// dictionary's removed event and the hook in the source's disconnect list) is touched on the
// source thread only; its target side (the target pointer, also read by the withdrawals it posts)
// on the target thread only.
class CMTPublication : public Core::IDisconnect
{
public:
    CMTPublication(ISkinModel& target, System::IThreadInvoker& sourceInvoker)
        : target(std::make_shared<ISkinModel*>(&target)),
          consumer(target.GetThreadInvoker()),
          sourceInvoker(&sourceInvoker),
          removedListener(this, &CMTPublication::OnSourceRemoved),
          sourceHook(*this)
    {
    }
    ~CMTPublication() override { Disconnect(); }

    // Source thread.
    void Listen(ISkinModel& model)
    {
        source = &model;
        source->GetObjects().GetRemovedEvent().AddListener(&removedListener);
        source->AddDisconnect(&sourceHook, 0);
    }
    void Note(const std::string& sourceId, const std::string& name, IWithdrawable* proxy)
    {
        published[sourceId] = {name, proxy};
    }

    // Target thread.
    void Disconnect() override
    {
        if (*target == nullptr)
            return;
        *target = nullptr;
        if (!RunSync(*sourceInvoker, [this] { StopListening(); }))
            StopListening();
    }

private:
    struct CEntry
    {
        std::string name;
        IWithdrawable* proxy;
    };

    // What the source model disconnects before it destroys its objects.
    class CSourceHook : public Core::IDisconnect
    {
    public:
        explicit CSourceHook(CMTPublication& owner) : owner(&owner) {}
        void Disconnect() override { owner->OnSourceDisconnecting(); }

    private:
        CMTPublication* owner;
    };

    // Source thread, when the target lets go: from here on nothing tells the proxies that their
    // objects go, so they leave them now (the target destroys them next).
    void StopListening()
    {
        if (source == nullptr)
            return;
        DetachAll();
        source->GetObjects().GetRemovedEvent().RemoveListener(&removedListener);
        source->RemoveDisconnect(&sourceHook);
        source = nullptr;
    }

    // Source thread, while the entry is still found and its object alive.
    void OnSourceRemoved(ISkinDynamicObjectsDictionary::Entry& entry)
    {
        auto position = published.find(entry.id != nullptr ? entry.id : "");
        if (position == published.end())
            return;
        position->second.proxy->DetachFromSource();
        Withdraw({position->second.name});
        published.erase(position);
    }

    // Source thread: the source model goes (or stops) as a whole, its objects still alive. Its
    // disconnect list is being taken apart, so only the dictionary listener is removed here.
    void OnSourceDisconnecting()
    {
        Withdraw(DetachAll());
        source->GetObjects().GetRemovedEvent().RemoveListener(&removedListener);
        source = nullptr;
    }

    // Source thread: every proxy leaves its object; the names they were published under.
    std::vector<std::string> DetachAll()
    {
        std::vector<std::string> names;
        for (auto& entry : published)
        {
            entry.second.proxy->DetachFromSource();
            names.push_back(entry.second.name);
        }
        published.clear();
        return names;
    }

    // Source thread: the target forgets the names on its own thread, unless it went meanwhile.
    void Withdraw(std::vector<std::string> names)
    {
        if (names.empty())
            return;
        std::shared_ptr<ISkinModel*> targetModel = target;
        consumer->InvokeAsync(NewCommand([targetModel, names] {
                                  if (*targetModel == nullptr)
                                      return;
                                  for (const std::string& name : names)
                                      for (const char* face : {"", ".info", ".x_info", ".y_info", ".z_info"})
                                          (*targetModel)->RemoveObject((name + face).c_str());
                              }),
                              true);
    }

    std::shared_ptr<ISkinModel*> target;
    System::IThreadInvoker* consumer;
    System::IThreadInvoker* sourceInvoker;
    ISkinModel* source = nullptr;
    std::map<std::string, CEntry> published;
    Core::TArgCommand<CMTPublication, ISkinDynamicObjectsDictionary::Entry&> removedListener;
    CSourceHook sourceHook;
};

// Makes the proxy for the first of the eight faces an object answers.
class CProxyMaker
{
public:
    CProxyMaker(ISkinModel& target, System::IThreadInvoker& consumer, System::IThreadInvoker& sourceInvoker,
                const ISkinModelExposure* exposure)
        : target(&target), consumer(&consumer), sourceInvoker(&sourceInvoker), exposure(exposure)
    {
    }

    // False when the object answers none of the faces; made.registration stays null also when
    // the exposure does not refer to the name.
    bool Make(Runtime::IDynamicObject& object, const std::string& name, CMadeProxy& made)
    {
        using namespace DataModel;
        using namespace DataModel::Objects;
        return TryMake<ISurfaceObject, CCaptureSurfaceMTProxy, ModelTypes::ISurfaceProxy>(object, name, made) ||
               TryMake<IConstSurfaceObject, CConstCaptureSurfaceMTProxy, ModelTypes::IConstSurfaceProxy>(object, name,
                                                                                                         made) ||
               TryMake<ICurveObject, CCaptureCurveMTProxy, ModelTypes::ICurveProxy>(object, name, made) ||
               TryMake<IConstCurveObject, CConstCaptureCurveMTProxy, ModelTypes::IConstCurveProxy>(object, name,
                                                                                                   made) ||
               TryMake<IParamObject, CCaptureParamMTProxy, ModelTypes::IParamProxy>(object, name, made) ||
               TryMake<IConstParamObject, CConstCaptureParamMTProxy, ModelTypes::IConstParamProxy>(object, name,
                                                                                                   made) ||
               TryMake<IStringObject, CCaptureStringMTProxy, ModelTypes::IStringProxy>(object, name, made) ||
               TryMake<IConstStringObject, CConstCaptureStringMTProxy, ModelTypes::IConstStringProxy>(object, name,
                                                                                                       made);
    }

private:
    template <class Face, class Proxy, class Registered>
    bool TryMake(Runtime::IDynamicObject& object, const std::string& name, CMadeProxy& made)
    {
        typedef TValueKind<Registered> Kind;
        Face* face = GetFacet<Face>(object);
        if (face == nullptr)
            return false;
        int flags = 7;
        if (exposure != nullptr)
        {
            const int referenced = FlagsOf<Kind>(*exposure, name.c_str());
            if (referenced == 0)
                return true;
            if (!Kind::isString)
                flags = referenced;
        }
        // Limits derived here would listen to the source's description on this thread; the
        // source's own limit objects are published through proxies of their own instead. What
        // is left may be nothing, and the target would destroy such a proxy at once.
        flags &= eExposeObject | eExposeInfo;
        if (flags == 0)
            return true;
        TWithdrawableProxy<Proxy>* proxy = new TWithdrawableProxy<Proxy>(*face, *consumer, *sourceInvoker);
        ISkinModel* model = target;
        made.name = name;
        made.withdrawable = proxy;
        made.registration = [model, proxy, name, flags] {
            Registered* registered = proxy;
            return RegisterProxy(*model, name.c_str(), registered, flags);
        };
        return true;
    }

    template <class Kind>
    static int FlagsOf(const ISkinModelExposure& exposure, const char* name)
    {
        if constexpr (Kind::isSurface)
            return exposure.GetSurfaceFlags(name);
        else if constexpr (Kind::isCurve)
            return exposure.GetCurveFlags(name);
        else if constexpr (Kind::isParam)
            return exposure.GetParamFlags(name);
        else
            return exposure.GetStringFlags(name);
    }

    template <class Registered>
    static bool RegisterProxy(ISkinModel& model, const char* name, Registered* proxy, int flags)
    {
        typedef TValueKind<Registered> Kind;
        if constexpr (Kind::isSurface)
            return model.RegisterSurface(name, proxy, flags, 1);
        else if constexpr (Kind::isCurve)
            return model.RegisterCurve(name, proxy, flags, 1);
        else if constexpr (Kind::isParam)
            return model.RegisterParam(name, proxy, flags, 1);
        else
            return model.RegisterString(name, proxy, flags, 1);
    }

    ISkinModel* target;
    System::IThreadInvoker* consumer;
    System::IThreadInvoker* sourceInvoker;
    const ISkinModelExposure* exposure;
};

} // namespace

bool ImportExposedObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure)
{
    bool result = true;
    for (const auto& entry : Entries(source.GetExposedObjects()))
    {
        const std::string name = FullName(source, entry.first.c_str());
        if (exposure != nullptr && exposure->GetCurveFlags(name.c_str()) == 0)
            continue;
        result = target.GetObjects().Add(name.c_str(), entry.second, 0) && result;
    }
    return result;
}

bool ExposeModelThroughMTProxies(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure)
{
    System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
    if (sourceInvoker == nullptr)
        return false;
    return ExposeModelThroughMTProxies(target, *sourceInvoker, [&source] { return &source; }, exposure);
}

bool ExposeModelThroughMTProxies(ISkinModel& target, System::IThreadInvoker& sourceInvoker,
                                 const std::function<ISkinModel*()>& sourceOf, const ISkinModelExposure* exposure)
{
    System::IThreadInvoker* consumer = target.GetThreadInvoker();
    if (consumer == nullptr)
        return false;

    std::unique_ptr<CMTPublication> publication(new CMTPublication(target, sourceInvoker));
    std::vector<CMadeProxy> made;
    CProxyMaker maker(target, *consumer, sourceInvoker, exposure);
    bool found = false;
    // One request: the source's dictionary cannot change between the walk and the connections,
    // and the listeners are in place before the source runs anything else.
    const bool ran = RunSync(sourceInvoker, [&] {
        ISkinModel* source = sourceOf();
        if (source == nullptr)
            return;
        found = true;
        for (const auto& entry : Entries(source->GetObjects()))
        {
            CMadeProxy proxy;
            if (!maker.Make(*entry.second, FullName(*source, entry.first.c_str()), proxy) || !proxy.registration)
                continue;
            publication->Note(entry.first, proxy.name, proxy.withdrawable);
            made.push_back(std::move(proxy));
        }
        publication->Listen(*source);
    });
    if (!ran)
        return false;
    if (!found)
        return true;

    bool result = true;
    for (CMadeProxy& proxy : made)
        result = proxy.registration() && result;
    target.AddDisconnect(publication.release(), 1);
    return result;
}

} // namespace SkinEngine
} // namespace Zelvo
