#pragma once

// A dictionary from id to dynamic object: how the objects of a skin or plug-in model find each
// other by name. Each entry is owned (the dictionary deletes the object) or borrowed; one id
// holds one entry. Ids are compared byte for byte, letter case included; a null id names
// nothing.

#include "Zelvo/Containers/Iterators.h"
#include "Zelvo/Runtime/DynamicObject.h"

namespace Zelvo {
namespace Runtime {

class IDynamicObjectsDictionary
{
public:
    // Deletes the owned objects and forgets every entry.
    virtual void Clear() = 0;
    // Files object under id; ownership 1 hands it over. An id already present keeps its entry:
    // the result is false and the object given is deleted when it was handed over.
    virtual bool Add(const char* id, IDynamicObject* object, int ownership) = 0;
    // Takes the entry out without deleting its object, which is returned; *ownership receives
    // the entry's flag (never pass null) and the caller decides the object's fate. Null for an
    // absent id (*ownership untouched).
    virtual IDynamicObject* Detach(const char* id, int* ownership) = 0;
    // Takes the entry out and deletes its object when owned.
    virtual void Remove(const char* id) = 0;
    // The object filed under id, or null.
    virtual IDynamicObject* Get(const char* id) const = 0;
    // New iterators owned by the caller, over the objects and over the ids. The dictionary must
    // not change while one is in use.
    virtual Containers::IIterator<IDynamicObject>* CreateIterator() = 0;
    virtual Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* CreateIdIterator() const = 0;
    virtual ~IDynamicObjectsDictionary() {}
};

} // namespace Runtime
} // namespace Zelvo
