#pragma once

// Creation of objects known only by their class identifier text (a GUID in
// braces, as stored documents record it under "type"), handed out as the
// class itself or as one of its interfaces.
//
// A class that the factory can create declares its identifier as
//     static const char* ClassID();
// (the same text its GetTypeID returns) and an interface through which
// classes are created declares
//     static const char* InterfaceID();
// Identifiers are compared exactly, byte for byte, case included.
//
// The registry is filled at module load, on the loading thread, and only read
// afterwards; it takes no lock.

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace Zelvo {
namespace Runtime {

class IObjectFactory
{
public:
    // The new object seen as the requested type (the class itself when
    // interfaceID is the class identifier), or null. The caller owns it and
    // must cast the pointer to exactly that type before deleting it.
    virtual void* CreateObject(const char* classID, const char* interfaceID) = 0;
    virtual void* CreateObject(const char* classID) = 0;
    virtual ~IObjectFactory() {}
};

// The process-wide registry: registration key -> borrowed factory. The key is
// the class identifier, "-", then the identifier of the requested type.
class CObjectsFactory : public IObjectFactory
{
public:
    static CObjectsFactory& Instance();

    // False, and nothing changes, when the key is already registered: the
    // first factory stays. The registry never deletes a factory.
    bool Register(const char* classID, const char* interfaceID, IObjectFactory* factory);

    void* CreateObject(const char* classID, const char* interfaceID) override;
    void* CreateObject(const char* classID) override;

private:
    CObjectsFactory();
    CObjectsFactory(const CObjectsFactory&) = delete;
    CObjectsFactory& operator=(const CObjectsFactory&) = delete;

    static std::string MakeKey(const char* classID, const char* interfaceID);

    std::unordered_map<std::string, IObjectFactory*> registry;
};

bool RegisterObjectFactory(const char* classID, const char* interfaceID, IObjectFactory* factory);
void* CreateRegisteredObject(const char* classID, const char* interfaceID);

// Creates a C by default construction and hands it out as I (C itself or one
// of its interfaces). It checks both identifiers itself, so calling it
// directly gives the same answers as going through the registry.
template <class C, class I>
class TObjectFactory : public IObjectFactory
{
    static_assert(std::is_base_of<I, C>::value, "I must be C or one of its bases");

public:
    // The one factory object of this pair, alive until the module unloads.
    static TObjectFactory& Instance()
    {
        static TObjectFactory factory;
        return factory;
    }

    static const char* RequestedTypeID()
    {
        if constexpr (std::is_same<C, I>::value)
            return C::ClassID();
        else
            return I::InterfaceID();
    }

    void* CreateObject(const char* classID, const char* interfaceID) override
    {
        if (!IdentifiersEqual(classID, C::ClassID()) || !IdentifiersEqual(interfaceID, RequestedTypeID()))
            return nullptr;
        I* object = new C();
        return object;
    }

    // With only the class identifier, so a factory of an interface answers null.
    void* CreateObject(const char* classID) override { return CreateObject(classID, classID); }

private:
    static bool IdentifiersEqual(const char* a, const char* b)
    {
        return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
    }
};

// Registers the factories of C under its class identifier as itself and, when
// I is an interface, as I. True when every key was new.
template <class C, class I = C>
bool RegisterClassFactories()
{
    bool registered = RegisterObjectFactory(C::ClassID(), C::ClassID(), &TObjectFactory<C, C>::Instance());
    if constexpr (!std::is_same<C, I>::value)
        registered = RegisterObjectFactory(C::ClassID(), I::InterfaceID(), &TObjectFactory<C, I>::Instance()) && registered;
    return registered;
}

} // namespace Runtime
} // namespace Zelvo
