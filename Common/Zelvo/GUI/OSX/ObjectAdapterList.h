#pragma once

// The module's live object adapters: toolkit objects that adopted a native object they did not
// create (a host's view) by switching its class. When the module unloads, every adapter still
// alive gives its object back (Detach) and is deleted, before the module's run-time classes go.
// Adapters add themselves when made and remove themselves when their object is deallocated or
// they are destroyed.
//
// Any thread; every operation takes the list's recursive lock, so an adapter's destructor may
// remove itself while ReleaseAll runs.

#include "Zelvo/System/CriticalSection.h"

#include <list>

namespace Zelvo {
namespace GUI {

class IObjectAdapter
{
public:
    // Gives the adopted native object back in its former state.
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() {}
};

class CObjectAdapterList
{
public:
    static CObjectAdapterList& GetInstance();

    CObjectAdapterList() = default;
    CObjectAdapterList(const CObjectAdapterList&) = delete;
    CObjectAdapterList& operator=(const CObjectAdapterList&) = delete;
    ~CObjectAdapterList();

    // Appends the adapter; the same adapter may be added more than once.
    void Add(IObjectAdapter* adapter);
    // Forgets every entry of the adapter.
    void Remove(IObjectAdapter* adapter);
    // Detaches and deletes each adapter on the list once, however often it was added, and empties
    // the list.
    void ReleaseAll();
    // How many entries the list holds for the adapter (all adapters for null).
    int GetCount(const IObjectAdapter* adapter = nullptr) const;

private:
    mutable System::CCriticalSection lock;
    std::list<IObjectAdapter*> adapters;
};

} // namespace GUI
} // namespace Zelvo
