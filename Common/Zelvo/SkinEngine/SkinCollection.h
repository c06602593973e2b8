#pragma once

// Skin collections repeat a recorded piece of skin or model content a variable number of times.
// The items are built and destroyed by an item factory (widgets in a skin window, model objects
// in a plug-in model); the collection only decides which indexes exist and announces changes:
// count-changing (with the new count) before any item changes, count-changed after. Growing
// appends items, shrinking disconnects and then deletes items from the end, both in increasing
// index order, so an item keeps its index for its whole life. Each item learns its id through
// one parameter, the item name ("item_id" by default), holding the collection's name followed by
// the index in square brackets: X[0], X[1] ...
//
// CSkinCollection (COLLECTION) has a count of its own. A count written to it is taken as it is:
// the range of its element (min_count, max_count) belongs to the count parameter the model
// publishes, which describes the count but does not hold writes to it. Only the bound on the items
// one collection may build, [0, SkinLimits::kMaxCollectionItems], holds on every path, so that no
// file, saved state or written parameter can build items without end; a negative count builds no
// item. CForEachSkinCollection (FOREACH) follows the smallest count of its sources; it disconnects
// its items beyond a source's new count before the source's items go, and tells each item the ids
// of the source items with the same index (X_item_id = X[i] for a source X).
//
// No lock: collections change on the thread of their model, and their listeners run there.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Collection.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

// An item of a collection, owned by its factory.
class ISkinCollectionItem : public virtual Core::IDisconnect
{
};

class ISkinCollectionItemFactory : public virtual Containers::IConstCount
{
public:
    // Brackets each change of the item count; delta is the new count minus the old one.
    virtual void BeginChange(int delta) = 0;
    // Builds the item at index (the next one) with its item parameters.
    virtual void CreateItem(int index, Containers::CNamedAttributes& parameters) = 0;
    virtual void DeleteItem(int index) = 0;
    // Borrowed; null for an index without item.
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    virtual void EndChange(int delta) = 0;
};

class CSkinCollectionBase : public virtual DataModel::IConstCollection
{
public:
    // name: the collection's id (may be empty).
    explicit CSkinCollectionBase(const char* name);
    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
    // Shrinks to no item (with both events), then deletes the factory.
    ~CSkinCollectionBase() override;

    int GetCount() const override { return count; }
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return countChanging; }
    Core::IEventProvider& GetCountChangedEvent() override { return countChanged; }
    // Disconnects every item.
    void Disconnect() override;

    const char* GetName() const { return name.GetString(); }
    const char* GetItemName() const { return itemName.GetString(); }
    void SetItemName(const char* text);
    // Takes the factory (null: none) and builds the items of the current count. A factory
    // replaced keeps its items out of the events: they are disconnected and go with it.
    void SetItemFactory(ISkinCollectionItemFactory* factory);
    ISkinCollectionItemFactory* GetItemFactory() const { return itemFactory.get(); }
    // Brings the factory's items to the count.
    void UpdateItems();

protected:
    // Adds what derived collections tell each item beyond its own id.
    virtual void AddItemAttributes(Containers::CNamedAttributes& parameters, int index);
    // Stores a count already within bounds and brings the items to it.
    void ApplyCount(int newCount);
    // Disconnects the items with indexes in [from, to), those that exist.
    void DisconnectItems(int from, int to);

private:
    // One change of the factory's items from old to target, with both events.
    void ChangeItems(int old, int target);

    int count = 0;
    bool updating = false;
    Core::CCharString name;
    Core::CCharString itemName;
    std::unique_ptr<ISkinCollectionItemFactory> itemFactory;
    Core::TArgEventProvider<int> countChanging;
    Core::CEventProvider countChanged;
};

class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    explicit CSkinCollection(const char* name) : CSkinCollectionBase(name) {}

    // The count as written, kept within [0, SkinLimits::kMaxCollectionItems]; a count equal to
    // the current one does nothing.
    void SetCount(int newCount) override;

    // The count a COLLECTION element starts with: its "count" raised to min, then lowered to max
    // (min above max gives max), then kept within [0, SkinLimits::kMaxCollectionItems].
    static int ElementCount(int count, int min, int max);
    // The count kept within [0, SkinLimits::kMaxCollectionItems].
    static int BoundedCount(int count);
};

class CForEachSkinCollection : public CSkinCollectionBase
{
public:
    explicit CForEachSkinCollection(const char* name);
    // Leaves its sources first.
    ~CForEachSkinCollection() override;

    // Follows one more source, named id (borrowed: it must stay alive while followed).
    void AddSourceCollection(const char* id, DataModel::IConstCollection& source);
    // Disconnects the items, then leaves every source: the count no longer follows them.
    void Disconnect() override;

protected:
    void AddItemAttributes(Containers::CNamedAttributes& parameters, int index) override;

private:
    struct CSource
    {
        Core::CCharString id;
        DataModel::IConstCollection* collection;
    };

    void LeaveSources();
    void OnSourceCountChanging(int newCount);
    void OnSourceCountChanged();

    std::vector<CSource> sources;
    Core::TArgCommand<CForEachSkinCollection, int> sourceCountChanging;
    Core::TCommand<CForEachSkinCollection> sourceCountChanged;
};

} // namespace SkinEngine
} // namespace Zelvo
