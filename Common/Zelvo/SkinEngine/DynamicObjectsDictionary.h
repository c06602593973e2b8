#pragma once

// The dictionary in which a skin model files its objects by id. A skin model keeps several: one
// that owns every object, others that list some of the same objects again (borrowed). Adding an
// id already present is refused and reported in the message log; listeners hear of every
// addition and removal (Clear and destruction announce nothing).
//
// Ids come from skin and model files, so the table is ordered by id: no choice of ids can make
// its operations slower than logarithmic. Iteration follows that order, though callers take it
// as unordered. No lock: the dictionary lives on the thread of its model.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Runtime/DynamicObjectsDictionary.h"

#include <map>
#include <string>

namespace Zelvo {
namespace SkinEngine {

class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary
{
public:
    // What the added and removed events carry; the id is valid during the notification only.
    struct Entry
    {
        const char* id;
        Runtime::IDynamicObject* object;
    };

    // Null: refusals are silent. Returns the previous log.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    virtual Core::IMessageLog* GetMessageLog() const = 0;
    // Fired after an entry was added; the dictionary never deletes a listener.
    virtual Core::TIArgEventProvider<Entry&>& GetAddedEvent() = 0;
    // Fired before an entry is taken out, while Get still finds it.
    virtual Core::TIArgEventProvider<Entry&>& GetRemovedEvent() = 0;
};

class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary
{
public:
    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
    ~CDynamicObjectsDictionary() override;

    void Clear() override;
    // A null id is refused silently.
    bool Add(const char* id, Runtime::IDynamicObject* object, int ownership) override;
    Runtime::IDynamicObject* Detach(const char* id, int* ownership) override;
    void Remove(const char* id) override;
    Runtime::IDynamicObject* Get(const char* id) const override;
    Containers::IIterator<Runtime::IDynamicObject>* CreateIterator() override;
    Containers::IConstIterator<Runtime::IDynamicObject>* CreateConstIterator() const override;
    Containers::IConstValueIterator<const char*>* CreateIdIterator() const override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IMessageLog* GetMessageLog() const override { return messageLog; }
    Core::TIArgEventProvider<Entry&>& GetAddedEvent() override { return added; }
    Core::TIArgEventProvider<Entry&>& GetRemovedEvent() override { return removed; }

    int GetCount() const { return static_cast<int>(table.size()); }

    typedef std::map<std::string, Core::TOwnership<Runtime::IDynamicObject> > CTable;

    // The object held by an entry of the table, for the iterators.
    struct CDicoConverter
    {
        static Runtime::IDynamicObject& Get(const CTable::iterator& position) { return *position->second.GetObject(); }
    };
    struct CDicoConstConverter
    {
        static const Runtime::IDynamicObject& Get(const CTable::const_iterator& position)
        {
            return *position->second.GetObject();
        }
    };

private:
    // Announces the entry's removal, then takes it out of the table, leaving its object alive;
    // the entry's ownership flag, or -1 when there was no entry.
    int TakeOut(const char* id, Runtime::IDynamicObject*& object);

    CTable table;
    Core::IMessageLog* messageLog;
    Core::TArgEventProvider<Entry&> added;
    Core::TArgEventProvider<Entry&> removed;
};

} // namespace SkinEngine
} // namespace Zelvo
