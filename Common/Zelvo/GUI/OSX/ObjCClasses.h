#pragma once

// Cocoa classes made at run time. The OS X layer builds its view, window and target classes
// through the Objective-C runtime the first time an instance is needed, under a prefix unique to
// the loaded module ("0x7f3a12000000_"), so that several plug-in bundles built from this code live
// in one host process without sharing a class. Every class is made by the same get-or-create
// sequence (GetOrCreateObjCClass) and recorded in the module's registry.
//
// Classes cannot be removed from this runtime: a registered class lives as long as the process,
// which is why the bundles stay mapped after they are closed. No function here throws; a null
// name, class or object makes each of them do nothing and answer null or false.
//
// Objective-C++ only.

#include "Zelvo/Core/CharString.h"

#import <Foundation/NSGeometry.h>

#include <objc/runtime.h>

#include <string>
#include <type_traits>

@class NSView;
@class NSWindow;

namespace Zelvo {
namespace GUI {

// "%p_" of the module's load address; made once, on first use.
Core::CCharString GetObjCClassPrefix();
// The prefix followed by namePart, as a new[] string the caller delete[]s; null for a null name.
char* MakeUniqueObjCClassName(const char* namePart);

Class GetObjCClass(const char* name);
const char* GetObjCClassName(Class cls);
// A new class that is not registered yet; a null superclass name means NSObject.
Class AllocateObjCClass(const char* name, const char* superclassName);
// Registers cls with the runtime and records it in the module's registry.
bool RegisterObjCClass(Class cls);
// A back-pointer variable: 8 bytes, 8-byte aligned, holding a raw pointer to a toolkit object.
bool AddObjCPointerVariable(Class cls, const char* name, const char* typeEncoding);
void* GetObjCPointerVariable(id object, const char* name);
void SetObjCPointerVariable(id object, const char* name, void* value);

// A new instance of cls with one reference, made as Foundation makes objects (GNUstep keeps the
// reference count beside the object, which the runtime's bare class_createInstance does not).
// Views and windows still need their designated initialiser; other objects are initialised.
id CreateObjCInstance(Class cls);

// The object itself when it is an instance of cls or of a subclass, else null.
id CastObjCObject(const void* object, Class cls);
// The view or the window behind a toolkit handle, or nil when the handle holds something else.
NSView* AsView(const void* handle);
NSWindow* AsWindow(const void* handle);
// Switches the object to cls; answers its previous class (null for a null object).
Class SetObjCObjectClass(id object, Class cls);

// The class prefix + namePart (+ "_" + the superclass's name when nameWithSuperclass): the class
// already made in this module, or a new subclass of superclass (NSObject when null) to which
// addMembers adds its methods and variables before it is registered.
Class GetOrCreateObjCClass(const char* namePart, Class superclass, bool nameWithSuperclass,
                           void (*addMembers)(Class cls));

// The class prefix + namePart + "_" + the superclass's name.
std::string MakeObjCSubclassName(const char* namePart, Class superclass);

// The toolkit's per-object subclasses: the class of MakeObjCSubclassName already made in this
// module, or the one create(superclass, full name) makes, registered. Null for a null superclass or
// name, or when create makes none.
template <class Create>
void* GetOrCreateNativeSubclass(void* superclass, const char* namePart, Create create)
{
    Class cls = static_cast<Class>(superclass);
    if (cls == Nil || namePart == nullptr)
        return nullptr;
    const std::string name = MakeObjCSubclassName(namePart, cls);
    if (Class existing = GetObjCClass(name.c_str()))
        return existing;
    Class created = static_cast<Class>(create(superclass, name.c_str()));
    RegisterObjCClass(created);
    return created;
}

// Converts between a method's implementation as the runtime hands it over (IMP, which is declared
// variadic) and a function of the method's real signature, either way. No implementation has IMP's
// own type, so the conversion passes through the generic function pointer type, which is what the
// compiler takes as a deliberate change of signature. Call the result only with the signature the
// method really has.
template <class To, class From>
To CastObjCFunction(From function)
{
    static_assert(std::is_function_v<std::remove_pointer_t<To>> && std::is_function_v<std::remove_pointer_t<From>>,
                  "both types are pointers to functions");
    return reinterpret_cast<To>(reinterpret_cast<void (*)(void)>(function));
}

// A subclass of viewClass whose isFlipped answers YES.
Class GetFlippedViewClass(Class viewClass);

// Adds a method; its type string is the runtime's own encoding of the implementation's signature
// (the return type, self and the selector, then the arguments), so each signature has its adder.
// False for a null class, selector or implementation, or a method the class has already.
template <class R, class... A>
bool AddObjCMethod(Class cls, SEL selector, R (*implementation)(id self, SEL selector, A... arguments))
{
    if (cls == Nil || selector == nullptr || implementation == nullptr)
        return false;
    static const std::string types = [] {
        std::string encoded = @encode(R);
        encoded += @encode(id);
        encoded += @encode(SEL);
        for (const char* argument : {@encode(A)..., ""})
            encoded += argument;
        return encoded;
    }();
    return class_addMethod(cls, selector, CastObjCFunction<IMP>(implementation), types.c_str());
}

// The module's record of the classes it registered, keyed by full class name.
class CObjCClassRegistry
{
public:
    static CObjCClassRegistry& GetInstance();

    // False for a null class; a name already recorded keeps its earlier entry.
    bool Register(Class cls);
    // The recorded class of that name, or null.
    Class Find(const char* name) const;
    int GetCount() const;
    // Hands every recorded class back to the runtime and forgets it. The runtime keeps registered
    // classes for the life of the process, so this only empties the record.
    void DisposeAll();

private:
    CObjCClassRegistry();
    ~CObjCClassRegistry();

    struct CState;
    CState* state;
};

// Keeps an object alive for a scope: a method of a run-time class holds its receiver while the
// toolkit object handles a message that may close or release it.
class CRetainScope
{
public:
    explicit CRetainScope(id object) : object([object retain]) {}
    ~CRetainScope() { [object release]; }
    CRetainScope(const CRetainScope&) = delete;
    CRetainScope& operator=(const CRetainScope&) = delete;

private:
    id object;
};

} // namespace GUI
} // namespace Zelvo
