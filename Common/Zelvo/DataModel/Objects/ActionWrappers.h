#pragma once

// Actions bound to member functions of an object, for owners that offer their operations to skins
// and menus without writing a command class per operation.
//
// TActionWrapper runs the member at once. Its enabled state is its own flag unless the owner
// lends a getter, which is asked at every IsEnabled; a set-enabled member and an enabled-event
// getter let the owner keep the state and announce it. TConstAsyncActionWrapper posts the member
// to a thread invoker and returns at once, so that the work runs later on the invoker's thread
// (for a widget's invoker: after the event handling that triggered it has finished); it is
// enabled as the getter says, else always.
//
// With an enabled-event getter the wrapper forwards the owner's event to its own from
// construction to destruction. Execute does not test the enabled state: menus and buttons do.
// The object must outlive the wrapper; the invoker must outlive every post.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/ActionInfo.h"
#include "Zelvo/System/ThreadInvoker.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

template <class T>
class TActionWrapper : public virtual IAction
{
public:
    using ExecuteMethod = void (T::*)();
    using IsEnabledMethod = bool (T::*)() const;
    using SetEnabledMethod = void (T::*)(bool);
    using EnabledEventMethod = Core::IEventProvider& (T::*)();

    TActionWrapper(T* object, ExecuteMethod execute, IsEnabledMethod isEnabled = nullptr,
                   SetEnabledMethod setEnabled = nullptr, EnabledEventMethod enabledEvent = nullptr)
        : command(object, execute), object(object), isEnabledMethod(isEnabled), setEnabledMethod(setEnabled),
          enabledEventMethod(enabledEvent), forwarder(this, &TActionWrapper::NotifyEnabledChanged)
    {
        if (enabledEventMethod != nullptr)
            (object->*enabledEventMethod)().AddListener(&forwarder);
    }
    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;
    ~TActionWrapper() override
    {
        if (enabledEventMethod != nullptr)
            (object->*enabledEventMethod)().RemoveListener(&forwarder);
    }

    bool IsEnabled() const override
    {
        if (isEnabledMethod != nullptr)
            enabled = (object->*isEnabledMethod)();
        return enabled;
    }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }
    const IConstActionInfo& GetInfo() const override { return info; }
    IConstActionInfo& GetInfo() override { return info; }
    // For the owner, who names the action.
    CActionInfo& GetActionInfo() { return info; }

    void SetEnabled(bool enable) override
    {
        if (enable == enabled)
            return;
        enabled = enable;
        if (setEnabledMethod != nullptr)
            (object->*setEnabledMethod)(enable);
        // With both, the owner's own event reaches ours through the forwarder.
        if (setEnabledMethod == nullptr || enabledEventMethod == nullptr)
            enabledChanged.Notify();
    }
    void Execute() override { command.Execute(); }

private:
    void NotifyEnabledChanged() { enabledChanged.Notify(); }

    CActionInfo info;
    Core::TCommand<T> command;
    T* object;
    IsEnabledMethod isEnabledMethod;
    SetEnabledMethod setEnabledMethod;
    EnabledEventMethod enabledEventMethod;
    Core::CEventProvider enabledChanged;
    Core::TCommand<TActionWrapper> forwarder;
    // Refreshed from the getter by IsEnabled, which is const.
    mutable bool enabled = true;
};

template <class T>
class TConstAsyncActionWrapper : public virtual IConstAction
{
public:
    using ExecuteMethod = void (T::*)();
    using IsEnabledMethod = bool (T::*)() const;
    using EnabledEventMethod = Core::IEventProvider& (T::*)();

    TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* object, ExecuteMethod execute,
                             IsEnabledMethod isEnabled = nullptr, EnabledEventMethod enabledEvent = nullptr)
        : command(Core::TCommand<T>(object, execute), invoker), object(object), isEnabledMethod(isEnabled),
          enabledEventMethod(enabledEvent), forwarder(this, &TConstAsyncActionWrapper::NotifyEnabledChanged)
    {
        if (enabledEventMethod != nullptr)
            (object->*enabledEventMethod)().AddListener(&forwarder);
    }
    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
    ~TConstAsyncActionWrapper() override
    {
        if (enabledEventMethod != nullptr)
            (object->*enabledEventMethod)().RemoveListener(&forwarder);
    }

    bool IsEnabled() const override { return isEnabledMethod == nullptr || (object->*isEnabledMethod)(); }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }
    const IConstActionInfo& GetInfo() const override { return info; }
    IConstActionInfo& GetInfo() override { return info; }
    CActionInfo& GetActionInfo() { return info; }

    // Posts the member and returns.
    void Execute() override { command.Execute(); }

private:
    void NotifyEnabledChanged() { enabledChanged.Notify(); }

    CActionInfo info;
    System::TAsyncCommand<T> command;
    T* object;
    IsEnabledMethod isEnabledMethod;
    EnabledEventMethod enabledEventMethod;
    Core::CEventProvider enabledChanged;
    Core::TCommand<TConstAsyncActionWrapper> forwarder;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
