#include "Zelvo/GUI/OSX/ObjCClasses.h"

#include "Zelvo/CoreUtilities/ModuleFileName.h"
#include "Zelvo/System/CriticalSection.h"

#import <AppKit/NSView.h>
#import <AppKit/NSWindow.h>
#import <Foundation/NSObject.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

namespace Zelvo {
namespace GUI {

namespace {

BOOL AnswerYes(id, SEL)
{
    return YES;
}

void AddFlippedMembers(Class cls)
{
    AddObjCMethod(cls, @selector(isFlipped), &AnswerYes);
}

} // namespace

Core::CCharString GetObjCClassPrefix()
{
    static const Core::CCharString prefix = [] {
        const CoreUtilities::CModuleFileName module(reinterpret_cast<const void*>(&GetObjCClassPrefix));
        char text[50];
        std::snprintf(text, sizeof text, "%p_", module.GetModuleBase());
        return Core::CCharString(text);
    }();
    return prefix;
}

char* MakeUniqueObjCClassName(const char* namePart)
{
    if (namePart == nullptr)
        return nullptr;
    const Core::CCharString prefix = GetObjCClassPrefix();
    const std::size_t prefixLength = std::strlen(prefix.GetString());
    const std::size_t partLength = std::strlen(namePart);
    char* name = new char[prefixLength + partLength + 1];
    std::memcpy(name, prefix.GetString(), prefixLength);
    std::memcpy(name + prefixLength, namePart, partLength + 1);
    return name;
}

Class GetObjCClass(const char* name)
{
    return name != nullptr ? objc_getClass(name) : Nil;
}

const char* GetObjCClassName(Class cls)
{
    return cls != Nil ? class_getName(cls) : nullptr;
}

Class AllocateObjCClass(const char* name, const char* superclassName)
{
    if (name == nullptr)
        return Nil;
    Class superclass = superclassName != nullptr ? objc_getClass(superclassName) : [NSObject class];
    if (superclass == Nil)
        return Nil;
    return objc_allocateClassPair(superclass, name, 0);
}

bool RegisterObjCClass(Class cls)
{
    return CObjCClassRegistry::GetInstance().Register(cls);
}

bool AddObjCPointerVariable(Class cls, const char* name, const char* typeEncoding)
{
    if (cls == Nil || name == nullptr)
        return false;
    static_assert(sizeof(void*) == 8, "back pointers are 8 bytes");
    return class_addIvar(cls, name, sizeof(void*), 3, typeEncoding != nullptr ? typeEncoding : "^v");
}

void* GetObjCPointerVariable(id object, const char* name)
{
    if (object == nil || name == nullptr)
        return nullptr;
    Ivar variable = class_getInstanceVariable(object_getClass(object), name);
    if (variable == nullptr)
        return nullptr;
    void* value = nullptr;
    std::memcpy(&value, reinterpret_cast<char*>(object) + ivar_getOffset(variable), sizeof value);
    return value;
}

void SetObjCPointerVariable(id object, const char* name, void* value)
{
    if (object == nil || name == nullptr)
        return;
    Ivar variable = class_getInstanceVariable(object_getClass(object), name);
    if (variable != nullptr)
        std::memcpy(reinterpret_cast<char*>(object) + ivar_getOffset(variable), &value, sizeof value);
}

id CreateObjCInstance(Class cls)
{
    if (cls == Nil)
        return nil;
    id object = [cls alloc];
    if ([cls isSubclassOfClass:[NSView class]] || [cls isSubclassOfClass:[NSWindow class]])
        return object;
    return [object init];
}

id CastObjCObject(const void* object, Class cls)
{
    if (object == nullptr || cls == Nil)
        return nil;
    id candidate = reinterpret_cast<id>(const_cast<void*>(object));
    return [candidate isKindOfClass:cls] ? candidate : nil;
}

NSView* AsView(const void* handle)
{
    return CastObjCObject(handle, [NSView class]);
}

NSWindow* AsWindow(const void* handle)
{
    return CastObjCObject(handle, [NSWindow class]);
}

Class SetObjCObjectClass(id object, Class cls)
{
    return object != nil ? object_setClass(object, cls) : Nil;
}

std::string MakeObjCSubclassName(const char* namePart, Class superclass)
{
    char* unique = MakeUniqueObjCClassName(namePart);
    std::string name = unique != nullptr ? unique : "";
    delete[] unique;
    return name + "_" + GetObjCClassName(superclass);
}

Class GetOrCreateObjCClass(const char* namePart, Class superclass, bool nameWithSuperclass,
                           void (*addMembers)(Class cls))
{
    if (namePart == nullptr)
        return Nil;
    if (superclass == Nil)
        superclass = [NSObject class];
    std::string name;
    if (nameWithSuperclass)
    {
        name = MakeObjCSubclassName(namePart, superclass);
    }
    else
    {
        char* unique = MakeUniqueObjCClassName(namePart);
        name = unique;
        delete[] unique;
    }

    // An earlier request in this module made it already.
    Class cls = GetObjCClass(name.c_str());
    if (cls != Nil)
        return cls;
    cls = AllocateObjCClass(name.c_str(), GetObjCClassName(superclass));
    if (cls == Nil)
        return Nil;
    if (addMembers != nullptr)
        addMembers(cls);
    RegisterObjCClass(cls);
    return cls;
}

Class GetFlippedViewClass(Class viewClass)
{
    return viewClass != Nil ? GetOrCreateObjCClass("OSXGUIUtils_Flipped", viewClass, true, &AddFlippedMembers) : Nil;
}

struct CObjCClassRegistry::CState
{
    mutable System::CCriticalSection lock;
    std::unordered_map<std::string, Class> classes;
};

CObjCClassRegistry& CObjCClassRegistry::GetInstance()
{
    static CObjCClassRegistry registry;
    return registry;
}

CObjCClassRegistry::CObjCClassRegistry()
    : state(new CState)
{
}

CObjCClassRegistry::~CObjCClassRegistry()
{
    DisposeAll();
    delete state;
}

bool CObjCClassRegistry::Register(Class cls)
{
    if (cls == Nil)
        return false;
    objc_registerClassPair(cls);
    Core::CAutoLock guard(&state->lock);
    state->classes.emplace(class_getName(cls), cls);
    return true;
}

Class CObjCClassRegistry::Find(const char* name) const
{
    if (name == nullptr)
        return Nil;
    Core::CAutoLock guard(&state->lock);
    const auto found = state->classes.find(name);
    return found != state->classes.end() ? found->second : Nil;
}

int CObjCClassRegistry::GetCount() const
{
    Core::CAutoLock guard(&state->lock);
    return static_cast<int>(state->classes.size());
}

void CObjCClassRegistry::DisposeAll()
{
    Core::CAutoLock guard(&state->lock);
    // This runtime ignores the disposal of a registered class; the module stays mapped, so its
    // classes and their methods stay valid for instances that outlive it.
    for (const auto& entry : state->classes)
        objc_disposeClassPair(entry.second);
    state->classes.clear();
}

} // namespace GUI
} // namespace Zelvo
