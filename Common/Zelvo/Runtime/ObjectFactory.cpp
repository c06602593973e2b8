/*
 * Maps a pair of identifiers to a borrowed factory and passes creation requests on to it. The free
 * functions at the end forward to the single registry, so registration and creation meet in the
 * same map.
 */
#include "Zelvo/Runtime/ObjectFactory.h"

namespace Zelvo {
namespace Runtime {

namespace {
const std::size_t InitialRegistryRoom = 100;
}

CObjectsFactory::CObjectsFactory()
{
    registry.reserve(InitialRegistryRoom);
}

CObjectsFactory& CObjectsFactory::Instance()
{
    // Built on first use, so static initialisers in other units can register in whatever order
    // they run.
    static CObjectsFactory instance;
    return instance;
}

std::string CObjectsFactory::MakeKey(const char* classID, const char* interfaceID)
{
    // "{A}" and "{B}" give "{A}-{B}"; a null identifier counts as empty text.
    std::string key(classID != nullptr ? classID : "");
    key += '-';
    key += interfaceID != nullptr ? interfaceID : "";
    return key;
}

bool CObjectsFactory::Register(const char* classID, const char* interfaceID, IObjectFactory* factory)
{
    if (factory == nullptr)
        return false;
    return registry.emplace(MakeKey(classID, interfaceID), factory).second;
}

void* CObjectsFactory::CreateObject(const char* classID, const char* interfaceID)
{
    auto found = registry.find(MakeKey(classID, interfaceID));
    if (found == registry.end() || found->second == nullptr)
        return nullptr;
    return found->second->CreateObject(classID, interfaceID);
}

void* CObjectsFactory::CreateObject(const char* classID)
{
    // Finds only a class registered as itself; one registered just under an interface gives null.
    return CreateObject(classID, classID);
}

bool RegisterObjectFactory(const char* classID, const char* interfaceID, IObjectFactory* factory)
{
    return CObjectsFactory::Instance().Register(classID, interfaceID, factory);
}

void* CreateRegisteredObject(const char* classID, const char* interfaceID)
{
    return CObjectsFactory::Instance().CreateObject(classID, interfaceID);
}

} // namespace Runtime
} // namespace Zelvo
