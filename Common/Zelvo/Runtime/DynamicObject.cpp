/*
 * Holds facets in a hash map that owns their holders. Adding and looking up both build the key
 * with MakeKey, so a null name and an empty one mean the same entry. Both getters go through Find
 * and unwrap the holder it returns.
 */
#include "Zelvo/Runtime/DynamicObject.h"

namespace Zelvo {
namespace Runtime {

namespace {
const std::size_t InitialMemberRoom = 100;

std::string MakeKey(const char* name)
{
    return std::string(name != nullptr ? name : "");
}
} // namespace

CDynamicObject::CDynamicObject()
{
    members.reserve(InitialMemberRoom);
}

bool CDynamicObject::AddMember(Core::IVoid* holder, const char* name)
{
    // Ownership is taken before anything can fail, so a duplicate name or an exception while the
    // key is built still deletes the holder.
    std::unique_ptr<Core::IVoid> owned(holder);
    if (owned == nullptr)
        return false;
    return members.emplace(MakeKey(name), std::move(owned)).second;
}

const IRTTypeInfo& CDynamicObject::GetTypeInfo() const
{
    static const TTypeInfo<CDynamicObject> typeInfo;
    return typeInfo;
}

const Core::IVoid* CDynamicObject::Find(const char* name) const
{
    auto found = members.find(MakeKey(name));
    return found != members.end() ? found->second.get() : nullptr;
}

const void* CDynamicObject::GetConstMember(const char* name) const
{
    const Core::IVoid* holder = Find(name);
    return holder != nullptr ? holder->GetConst() : nullptr;
}

void* CDynamicObject::GetMember(const char* name)
{
    const Core::IVoid* holder = Find(name);
    return holder != nullptr ? const_cast<void*>(holder->GetConst()) : nullptr;
}

} // namespace Runtime
} // namespace Zelvo
