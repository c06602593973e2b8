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

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/OwnerOperations.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

namespace Zelvo {
namespace SkinEngine {

template <class Target, class Interface, class Member>
class TConnectCommandBase : public virtual Core::TIReturnCommand<bool>
{
public:
    TConnectCommandBase(const ISkinDynamicObjectsDictionary& dictionary, Target& target, Member member, const char* id)
        : dictionary(&dictionary), target(&target), member(member), id(id)
    {
    }
    TConnectCommandBase(const TConnectCommandBase&) = delete;
    TConnectCommandBase& operator=(const TConnectCommandBase&) = delete;

    const char* GetId() const { return id.GetString(); }

    bool Execute() override
    {
        Interface* found = GetObjectAs<Interface>(*dictionary, id.GetString(), true);
        if (found == nullptr)
            return false;
        Call(*found);
        return true;
    }

protected:
    // Calls the member with the object found.
    virtual void Call(Interface& found) = 0;

    const ISkinDynamicObjectsDictionary* dictionary;
    Target* target;
    Member member;
    Core::CCharString id;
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
