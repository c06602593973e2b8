/*
 * Files objects under string ids, each in a TOwnership holder whose flag decides whether the
 * object dies with its entry. Add notifies listeners once the entry is in the table. Detach and
 * Remove both go through TakeOut, which notifies first, looks the entry up again and then erases
 * it with the object still alive; Detach hands that object to the caller, Remove deletes it if the
 * entry owned it.
 */
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"

#include "Zelvo/Containers/StdIterators.h"
#include "Zelvo/Core/CharString.h"

#include <utility>

namespace Zelvo {
namespace SkinEngine {

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : messageLog(log)
{
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
    // In a destructor this call reaches the Clear of this class, not an override in a derived one.
    Clear();
}

void CDynamicObjectsDictionary::Clear()
{
    table.clear();
}

bool CDynamicObjectsDictionary::Add(const char* id, Runtime::IDynamicObject* object, int ownership)
{
    if (id == nullptr)
    {
        // The temporary holder applies the flag as the block ends: an object handed over is
        // deleted, a borrowed one is left alone.
        Core::TOwnership<Runtime::IDynamicObject> refused(object, ownership);
        return false;
    }
    // Builds the entry only when the id is new, so a refused object is deleted once, below.
    const std::pair<CTable::iterator, bool> inserted = table.try_emplace(id, object, ownership);
    if (!inserted.second)
    {
        if (messageLog != nullptr)
        {
            Core::CCharString message("'");
            message.Append(id);
            message.Append("' : this object identifier already exists, use another identifier.");
            messageLog->AddMessage(Core::IMessageLog::eError, message.GetString(), 0);
        }
        Core::TOwnership<Runtime::IDynamicObject> refused(object, ownership);
        return false;
    }
    // The event carries the key stored in the table, not the caller's pointer. A map does not move
    // its nodes, so the key stays valid while the entry exists.
    Entry entry = {inserted.first->first.c_str(), object};
    added.Notify(entry);
    return true;
}

int CDynamicObjectsDictionary::TakeOut(const char* id, Runtime::IDynamicObject*& object)
{
    if (id == nullptr)
        return -1;
    CTable::iterator found = table.find(id);
    if (found == table.end())
        return -1;
    object = found->second.GetObject();
    Entry entry = {id, object};
    removed.Notify(entry);
    // A listener may have taken the entry out itself.
    found = table.find(id);
    // Comparing objects also covers a listener that filed another object under the same id; that
    // new entry stays.
    if (found == table.end() || found->second.GetObject() != object)
        return -1;
    // Read before Reset, which overwrites the flag with 0.
    const int ownership = found->second.GetOwnership();
    found->second.Reset(object, 0); // keeps the object alive
    table.erase(found);
    return ownership;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Detach(const char* id, int* ownership)
{
    Runtime::IDynamicObject* object = nullptr;
    const int taken = TakeOut(id, object);
    // Without an entry, the caller's ownership variable keeps its old value.
    if (taken < 0)
        return nullptr;
    if (ownership != nullptr)
        *ownership = taken;
    return object;
}

void CDynamicObjectsDictionary::Remove(const char* id)
{
    Runtime::IDynamicObject* object = nullptr;
    // The flag is tested, not the pointer: TakeOut may set object and still return -1 when a
    // listener has already dealt with the entry.
    if (TakeOut(id, object) == 1)
        delete object;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Get(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const CTable::const_iterator found = table.find(id);
    return found != table.end() ? found->second.GetObject() : nullptr;
}

Containers::IIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateIterator()
{
    return new Containers::TStdIterator<Runtime::IDynamicObject, CTable, CDicoConverter>(table);
}

Containers::IConstIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateConstIterator() const
{
    return new Containers::TStdConstIterator<Runtime::IDynamicObject, CTable, CDicoConstConverter>(table);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdIterator() const
{
    return new Containers::TStdConstValueIterator<const char*, CTable, Containers::TStdPairFirstValueAccess>(table);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = messageLog;
    messageLog = log;
    return previous;
}

} // namespace SkinEngine
} // namespace Zelvo
