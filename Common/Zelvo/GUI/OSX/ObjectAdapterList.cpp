#include "Zelvo/GUI/OSX/ObjectAdapterList.h"

#include <algorithm>
#include <vector>

namespace Zelvo {
namespace GUI {

CObjectAdapterList& CObjectAdapterList::GetInstance()
{
    static CObjectAdapterList list;
    return list;
}

CObjectAdapterList::~CObjectAdapterList()
{
    ReleaseAll();
}

void CObjectAdapterList::Add(IObjectAdapter* adapter)
{
    Core::CAutoLock guard(&lock);
    adapters.push_back(adapter);
}

void CObjectAdapterList::Remove(IObjectAdapter* adapter)
{
    Core::CAutoLock guard(&lock);
    adapters.remove(adapter);
}

void CObjectAdapterList::ReleaseAll()
{
    Core::CAutoLock guard(&lock);
    // The adapters' destructors remove themselves from the list: take the distinct adapters out
    // first, so that the walk never sees the list change and no adapter is deleted twice.
    std::vector<IObjectAdapter*> distinct;
    for (IObjectAdapter* adapter : adapters)
        if (adapter != nullptr && std::find(distinct.begin(), distinct.end(), adapter) == distinct.end())
            distinct.push_back(adapter);
    adapters.clear();
    for (IObjectAdapter* adapter : distinct)
    {
        adapter->Detach();
        delete adapter;
    }
}

int CObjectAdapterList::GetCount(const IObjectAdapter* adapter) const
{
    Core::CAutoLock guard(&lock);
    if (adapter == nullptr)
        return static_cast<int>(adapters.size());
    return static_cast<int>(std::count(adapters.begin(), adapters.end(), adapter));
}

} // namespace GUI
} // namespace Zelvo
