#pragma once

// Objects assembled at run time from facets. The skin model builds every
// object a skin or a plug-in exposes (a parameter, a curve, an action ...) as
// a dynamic object holding the facets that kind of object offers, each filed
// under the identifier of the interface through which it is used; a widget
// bound to the object asks for the facet it needs and learns from a null
// answer that it cannot bind to that object.
//
// A dynamic object is filled right after construction, before it is shared,
// and only read afterwards: it takes no lock.

#include "Zelvo/Core/Ownership.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Zelvo {
namespace Runtime {

// Run-time type information: the class name and class identifier.
class IRTTypeInfo
{
public:
    virtual const char* GetTypeName() const = 0;
    virtual const char* GetTypeID() const = 0;
    virtual ~IRTTypeInfo() {}
};

// The type information of T, which declares static TypeName() and ClassID().
template <class T>
class TTypeInfo : public IRTTypeInfo
{
public:
    const char* GetTypeName() const override { return T::TypeName(); }
    const char* GetTypeID() const override { return T::ClassID(); }
};

class IDynamicObject
{
public:
    // A process-wide object; the caller must not delete it.
    virtual const IRTTypeInfo& GetTypeInfo() const = 0;
    // The facet filed under name (an interface identifier, compared exactly),
    // or null. The caller casts it to that interface.
    virtual const void* GetConstMember(const char* name) const = 0;
    virtual void* GetMember(const char* name) = 0;
    virtual ~IDynamicObject() {}
};

class CDynamicObject : public IDynamicObject
{
public:
    static const char* ClassID() { return "{333790A5-1B99-4191-9302-B44A3503D4E4}"; }
    static const char* TypeName() { return "CDynamicObject"; }

    CDynamicObject();
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    // Takes the holder in every case. A name already in use keeps its first
    // member: the holder given is deleted (with its object when it owns it)
    // and the result is false. A null holder files nothing.
    bool AddMember(Core::IVoid* holder, const char* name);

    const IRTTypeInfo& GetTypeInfo() const override;
    const void* GetConstMember(const char* name) const override;
    void* GetMember(const char* name) override;

private:
    const Core::IVoid* Find(const char* name) const;

    std::unordered_map<std::string, std::unique_ptr<Core::IVoid> > members;
};

} // namespace Runtime
} // namespace Zelvo
