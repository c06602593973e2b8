#pragma once

// Deferred connections by id. While a skin or model file is read, every reference by id (a
// link's ends, a formula's parameters, a FOREACH's sources, a widget's parameter) becomes one of
// these commands instead of a lookup, since the object named may be declared later in the file.
// Once the file has been read the commands run, each once: it finds the id in its dictionary,
// checks that the object answers Interface (reporting an unknown id or a wrong kind in the
// dictionary's log), and calls one member of its target with it. Execute is true when the
// member was called.
//
// The three forms differ in how the member takes the object: as a pointer, as a reference, or
// as the id followed by the reference (for targets that receive many objects and must know
// which name each answers; the id passed is the command's own copy, valid during the call). The
// member may belong to a base of Target, also a virtual one, and may be virtual; its result is
// ignored. A command owns only its copy of the id; dictionary and target must outlive it.
//
// A connection holds its object only while the object is in the dictionary: objects of a
// collection's items leave it, and are then destroyed, when the collection shrinks, and objects
// under the same ids come back when it grows again. Once connected, a command therefore stays
// with the model that owns its target (ISkinModel::KeepConnection), which lets go of the object
// when it leaves (Release) and runs the command again once its id names an object again. The
// release is the one given with SetRelease (a widget goes back to its placeholder), else, for a
// target that can be disconnected (links, connections, formulas, animators, histories), its
// Disconnect, which lets go of everything the target holds.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/DataModel/OwnerOperations.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include <memory>
#include <type_traits>

namespace Zelvo {
namespace SkinEngine {

// A deferred connection as its factory runs it, and as its model keeps it once it has connected.
class IConnectCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    // The id looked up.
    virtual const char* GetId() const = 0;
    // Whether the id names an object that answers the command's interface now; logs nothing.
    virtual bool CanConnect() const = 0;
    // After a successful Execute, until Release: the object connected, as the dictionary files it.
    virtual Runtime::IDynamicObject* GetConnectedObject() const = 0;
    // The object the command connects. The commands of one target are let go of, and run again,
    // together: a target's Disconnect lets go of all it holds.
    virtual const void* GetTarget() const = 0;
    // Whether Release can undo what Execute connected; a command that cannot is not kept.
    virtual bool CanRelease() const = 0;
    // Lets go of the connected object.
    virtual void Release() = 0;
};

template <class Target, class Interface, class Member>
class TConnectCommandBase : public virtual IConnectCommand
{
public:
    TConnectCommandBase(const ISkinDynamicObjectsDictionary& dictionary, Target& target, Member member, const char* id)
        : dictionary(&dictionary), target(&target), member(member), id(id)
    {
    }
    TConnectCommandBase(const TConnectCommandBase&) = delete;
    TConnectCommandBase& operator=(const TConnectCommandBase&) = delete;

    const char* GetId() const override { return id.GetString(); }

    bool Execute() override
    {
        Interface* found = GetObjectAs<Interface>(*dictionary, id.GetString(), true);
        if (found == nullptr)
            return false;
        Call(*found);
        connected = dictionary->Get(id.GetString());
        return true;
    }

    bool CanConnect() const override { return GetObjectAs<Interface>(*dictionary, id.GetString(), false) != nullptr; }

    // Takes the command that undoes the connection (owned), instead of the target's Disconnect.
    void SetRelease(Core::ICommand* command) { release.reset(command); }
    Runtime::IDynamicObject* GetConnectedObject() const override { return connected; }
    const void* GetTarget() const override { return target; }
    bool CanRelease() const override { return release != nullptr || isDisconnectable; }
    void Release() override
    {
        connected = nullptr;
        if (release != nullptr)
            release->Execute();
        else if constexpr (isDisconnectable)
            static_cast<Core::IDisconnect*>(target)->Disconnect();
    }

protected:
    static constexpr bool isDisconnectable = std::is_convertible<Target*, Core::IDisconnect*>::value;

    // Calls the member with the object found.
    virtual void Call(Interface& found) = 0;

    const ISkinDynamicObjectsDictionary* dictionary;
    Target* target;
    Member member;
    Core::CCharString id;
    Runtime::IDynamicObject* connected = nullptr;
    std::unique_ptr<Core::ICommand> release;
};

template <class Target, class Interface>
class TConnectCommand : public TConnectCommandBase<Target, Interface, DataModel::TOwnerCall<Target, Interface*> >
{
    typedef TConnectCommandBase<Target, Interface, DataModel::TOwnerCall<Target, Interface*> > Base;

public:
    using Base::Base;

protected:
    void Call(Interface& found) override { this->member(*this->target, &found); }
};

template <class Target, class Interface>
class TConnectByRefCommand : public TConnectCommandBase<Target, Interface, DataModel::TOwnerCall<Target, Interface&> >
{
    typedef TConnectCommandBase<Target, Interface, DataModel::TOwnerCall<Target, Interface&> > Base;

public:
    using Base::Base;

protected:
    void Call(Interface& found) override { this->member(*this->target, found); }
};

template <class Target, class Interface>
class TConnectByRefWithIdCommand
    : public TConnectCommandBase<Target, Interface, DataModel::TOwnerCall<Target, const char*, Interface&> >
{
    typedef TConnectCommandBase<Target, Interface, DataModel::TOwnerCall<Target, const char*, Interface&> > Base;

public:
    using Base::Base;

protected:
    void Call(Interface& found) override { this->member(*this->target, this->id.GetString(), found); }
};

} // namespace SkinEngine
} // namespace Zelvo
