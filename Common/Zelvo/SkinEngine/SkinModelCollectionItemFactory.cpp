/*
 * Keeps the items of one collection in numbered slots and builds each by replaying recorded
 * content into a model of its own. A count change is a bracket: BeginChange adds slots, CreateItem
 * and DeleteItem fill or empty single ones, and EndChange drops slots from the end. The bracket is
 * also one build of the shared budget, so the two calls must stay paired. An item's objects reach
 * the parent in OnModelEnd and leave it in Disconnect.
 */
#include "Zelvo/SkinEngine/SkinModelCollectionItemFactory.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

namespace Zelvo {
namespace SkinEngine {

// ---------------------------------------------------------------------------------------------
// An item

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parentModel)
    : parent(parentModel), model(parentModel.GetTimerProvider(), parentModel.GetThreadInvoker(), nullptr)
{
}

// The body runs before the members are destroyed, so the parent lets go of the objects while the
// item's model still holds them.
CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    Disconnect();
}

void CSkinModelCollectionItem::Disconnect()
{
    ISkinDynamicObjectsDictionary& own = model.GetObjects();
    std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(own.CreateIdIterator());
    // Walks the item's own dictionary while removing from the parent's, so the removal does not
    // change the sequence being iterated.
    for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
    {
        // An id another object holds in the parent (the item's own was refused) stays. Whatever
        // connected to the item's object lets go of it as it leaves the parent.
        if (parent.GetObjects().Get(ids->GetValue()) == own.Get(ids->GetValue()))
            parent.RemoveObject(ids->GetValue());
    }
    model.DisconnectAll();
}

// ---------------------------------------------------------------------------------------------
// The factory

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parentModel, IParsedTemplate* content,
                                                                 CSkinParser& creatingParser,
                                                                 const std::shared_ptr<CModelBuildBudget>& budget,
                                                                 int nesting)
    : parent(parentModel), content(content), allowedFolders(creatingParser.GetAllowedFolders()), budget(budget),
      nesting(nesting)
{
    // Copied now because the creating parser is not kept, while items may be built long after it.
    creatingParser.GetPublicState().Serialize(parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() = default;

void CSkinModelCollectionItemFactory::BeginChange(int delta)
{
    budget->BeginBuild();
    if (delta > 0)
        items.resize(items.size() + delta);
}

void CSkinModelCollectionItemFactory::EndChange(int delta)
{
    // The clamp keeps the unsigned size from wrapping: 3 slots and a delta of -5 drop 3 and leave
    // 0.
    if (delta < 0)
        items.resize(items.size() - std::min<std::size_t>(items.size(), static_cast<std::size_t>(-delta)));
    budget->EndBuild();
}

void CSkinModelCollectionItemFactory::CreateItem(int index, Containers::CNamedAttributes& parameters)
{
    if (index < 0 || index >= GetCount())
        return;
    CSkinModelCollectionItem* item = new CSkinModelCollectionItem(parent);
    // Stored before the refusals below, so a refused index still yields an item, not null.
    items[index].reset(item);
    if (nesting > SkinLimits::kMaxItemModelNesting)
    {
        budget->Report("Cannot build the items of a collection: collections are nested more than 8 levels deep.");
        return;
    }
    // The item itself costs one unit, before its content is replayed.
    if (!budget->Charge())
        return;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(parserState);
    for (const Core::CCharString& folder : allowedFolders)
        parser.AllowFolder(folder.GetString());
    CSkinModelFactory factory(&log, parser, item->GetModel(), &parent);
    // Must precede OnModel: with a nonzero nesting OnModel does not refill the budget.
    factory.SetBuildContext(budget, nesting);
    factory.OnModel(Containers::CNamedAttributes());
    std::unique_ptr<IParsedTemplateInstance> paused(content->Instantiate(parameters, parser));
    factory.OnModelEnd();
}

void CSkinModelCollectionItemFactory::DeleteItem(int index)
{
    // The slot stays, so later indices keep their places; GetItem returns null for it.
    if (index >= 0 && index < GetCount())
        items[index].reset();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? items[index].get() : nullptr;
}

} // namespace SkinEngine
} // namespace Zelvo
