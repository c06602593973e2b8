/*
 * Keeps the items of a factory in step with a count. Every new count goes through ApplyCount,
 * which stores it and lets UpdateItems build or delete the difference between two events. A plain
 * collection gets its count from SetCount, whereas a FOREACH works it out again whenever a source
 * announces a change. Since the count is stored first, listeners already read the new value during
 * the count-changing event.
 */
#include "Zelvo/SkinEngine/SkinCollection.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include <algorithm>

namespace Zelvo {
namespace SkinEngine {

namespace {

// A listener that keeps changing the count from inside the events makes the items follow it
// this many times within one update; after that the count stays at the last one built.
const int kMaxUpdatePasses = 8;

// "X[i]".
Core::CCharString ItemId(const char* collectionName, int index)
{
    Core::CCharString text(collectionName);
    Core::CCharString number;
    CoreUtilities::IntToString(index, number, false);
    text.Append("[");
    text.Append(number);
    text.Append("]");
    return text;
}

} // namespace

CSkinCollectionBase::CSkinCollectionBase(const char* name) : name(name), itemName("item_id")
{
}

CSkinCollectionBase::~CSkinCollectionBase()
{
    // Done while the factory and both event providers still exist, since shrinking uses all three.
    ApplyCount(0);
    itemFactory.reset();
}

void CSkinCollectionBase::Disconnect()
{
    if (itemFactory)
        DisconnectItems(0, itemFactory->GetCount());
}

void CSkinCollectionBase::SetItemName(const char* text)
{
    itemName.Assign(text != nullptr ? text : "");
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
    if (itemFactory && itemFactory.get() != factory)
    {
        DisconnectItems(0, itemFactory->GetCount());
        itemFactory.reset();
    }
    itemFactory.reset(factory);
    // A count applied without a factory was only stored, with no event; its items are built here.
    UpdateItems();
}

void CSkinCollectionBase::AddItemAttributes(Containers::CNamedAttributes&, int)
{
}

void CSkinCollectionBase::ApplyCount(int newCount)
{
    count = newCount;
    UpdateItems();
}

void CSkinCollectionBase::DisconnectItems(int from, int to)
{
    if (!itemFactory)
        return;
    to = std::min(to, itemFactory->GetCount());
    for (int i = std::max(from, 0); i < to; ++i)
        if (ISkinCollectionItem* item = itemFactory->GetItem(i))
            item->Disconnect();
}

void CSkinCollectionBase::UpdateItems()
{
    // A count set from inside the events is taken up by the update running.
    if (!itemFactory || updating)
        return;
    updating = true;
    int target = count;
    for (int pass = 1;; ++pass)
    {
        const int old = std::max(itemFactory->GetCount(), 0);
        if (old != target)
            ChangeItems(old, target);
        // Differs when a listener set another count meanwhile. Going from 3 to 5 items, a listener
        // that asks for 2 only stores it, and the next pass shrinks from 5 to 2.
        if (count == target)
            break;
        if (pass == kMaxUpdatePasses)
        {
            count = target;
            break;
        }
        target = count;
    }
    updating = false;
}

void CSkinCollectionBase::ChangeItems(int old, int target)
{
    countChanging.Notify(target);
    itemFactory->BeginChange(target - old);
    if (target > old)
    {
        for (int i = old; i < target; ++i)
        {
            Containers::CNamedAttributes parameters;
            parameters.SetValue(itemName.GetString(), ItemId(name.GetString(), i).GetString());
            AddItemAttributes(parameters, i);
            itemFactory->CreateItem(i, parameters);
        }
    }
    else
    {
        // All leaving items are disconnected before the first is deleted. From 5 to 2, items 2, 3
        // and 4 are disconnected, then deleted under those same indexes, so the factory must not
        // renumber in between.
        DisconnectItems(target, old);
        for (int i = target; i < old; ++i)
            itemFactory->DeleteItem(i);
    }
    itemFactory->EndChange(target - old);
    countChanged.Notify();
}

int CSkinCollection::BoundedCount(int count)
{
    return std::min(std::max(count, 0), SkinLimits::kMaxCollectionItems);
}

int CSkinCollection::ElementCount(int count, int min, int max)
{
    return BoundedCount(std::min(std::max(count, min), max));
}

void CSkinCollection::SetCount(int newCount)
{
    // Bounded before the comparison, so writing 5000 to a collection already at 4096 fires no
    // events.
    newCount = BoundedCount(newCount);
    if (newCount != GetCount())
        ApplyCount(newCount);
}

CForEachSkinCollection::CForEachSkinCollection(const char* name)
    : CSkinCollectionBase(name),
      sourceCountChanging(this, &CForEachSkinCollection::OnSourceCountChanging),
      sourceCountChanged(this, &CForEachSkinCollection::OnSourceCountChanged)
{
}

CForEachSkinCollection::~CForEachSkinCollection()
{
    // Must happen here: the sources hold pointers to this class's two commands, which are gone by
    // the time the base destructor runs. That destructor disconnects the remaining items again, so
    // items must accept a second Disconnect.
    Disconnect();
}

void CForEachSkinCollection::AddSourceCollection(const char* id, DataModel::IConstCollection& source)
{
    sources.push_back(CSource{Core::CCharString(id), &source});
    source.GetCountChangedEvent().AddListener(&sourceCountChanged);
    source.GetCountChangingEvent().AddListener(&sourceCountChanging);
    // Adding a source of 4 to a count of 6 shrinks it to 4. Items already built do not learn the
    // new source's id, as parameters are only given at creation.
    OnSourceCountChanged();
}

void CForEachSkinCollection::Disconnect()
{
    CSkinCollectionBase::Disconnect();
    LeaveSources();
}

void CForEachSkinCollection::LeaveSources()
{
    // Calls into every source, so they must still be alive; a second call finds the list empty.
    for (CSource& source : sources)
    {
        source.collection->GetCountChangedEvent().RemoveListener(&sourceCountChanged);
        source.collection->GetCountChangingEvent().RemoveListener(&sourceCountChanging);
    }
    sources.clear();
}

void CForEachSkinCollection::AddItemAttributes(Containers::CNamedAttributes& parameters, int index)
{
    for (const CSource& source : sources)
    {
        Core::CCharString name(source.id);
        name.Append("_");
        name.Append(GetItemName());
        parameters.SetValue(name.GetString(), ItemId(source.id.GetString(), index).GetString());
    }
}

void CForEachSkinCollection::OnSourceCountChanging(int newCount)
{
    // Items beyond the source's new count let go of the source's items before those go.
    if (GetItemFactory() != nullptr && GetCount() > newCount)
        DisconnectItems(newCount, GetCount());
}

void CForEachSkinCollection::OnSourceCountChanged()
{
    int smallest = 0;
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        const int sourceCount = sources[i].collection->GetCount();
        // The first source sets the starting value, as a minimum taken from 0 would stay 0.
        // Sources of 6 and 4 give 4; no sources give 0.
        smallest = i == 0 ? sourceCount : std::min(smallest, sourceCount);
    }
    smallest = CSkinCollection::BoundedCount(smallest);
    if (smallest != GetCount())
        ApplyCount(smallest);
}

} // namespace SkinEngine
} // namespace Zelvo
