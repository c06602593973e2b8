/*
 * Builds the items of a collection by instantiating one parsed template per item, each with its
 * own parser, elements handler and skin data. Building states are chained: an item starts from the
 * state at its index and leaves the next one behind, so there is one more state than items. A
 * change is bracketed by BeginChange, which adds empty slots, and EndChange, which drops surplus
 * ones; items are created in ascending order between them. An item that goes away also takes its
 * objects out of the parent's model.
 */
#include "Zelvo/SkinEngine/GUIBuilder/SkinUICollectionItemFactory.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/SkinParsingReport.h"

#include <algorithm>

namespace Zelvo {
namespace SkinEngine {

// ---------------------------------------------------------------------------------------------
// An item

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& parentSkin)
    : parent(parentSkin),
      skinData(parentSkin.GetModel()->GetTimerProvider(), parentSkin.GetModel()->GetThreadInvoker(), nullptr)
{
    // The parent is given the address of a member, so Disconnect has to take it back before the
    // item is destroyed.
    parent.AddCaptureObject(&skinData);
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
    Disconnect();
}

// Unload comes last because the loop still needs the item's own dictionary to tell which of the
// parent's objects are its own.
void CSkinUICollectionItem::Disconnect()
{
    parent.RemoveCaptureObject(&skinData);
    ISkinModel& parentModel = *parent.GetModel();
    ISkinDynamicObjectsDictionary& own = skinData.GetSkinModel().GetObjects();
    std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(own.CreateIdIterator());
    for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
        // An id another object holds in the parent (the item's own was refused) stays.
        if (parentModel.GetObjects().Get(ids->GetValue()) == own.Get(ids->GetValue()))
            parentModel.RemoveObject(ids->GetValue());
    skinData.Unload();
}

// ---------------------------------------------------------------------------------------------
// The factory

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& parentSkin, IParsedTemplate* content,
                                                           GUI::CResourcesManager* resources,
                                                           const CSkinUIElementsHandler::CHandlerState& state,
                                                           CSkinParser& creatingParser, int nesting)
    : parent(parentSkin), content(content), resources(resources),
      allowedFolders(creatingParser.GetAllowedFolders()), nesting(nesting), states(1, state)
{
    // Saves the parser's state now, so that CreateItem can restore it into a new parser without
    // needing this one.
    creatingParser.GetPublicState().Serialize(parserState);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory()
{
    if (creator != nullptr)
        creator->ForgetItemFactory(this);
}

// Suspends automatic layout of the enclosing cell, if there is one, while items change. EndChange
// restores the saved setting, so the two calls must be paired.
void CSkinUICollectionItemFactory::BeginChange(int delta)
{
    if (Layout::IGroupLayoutCell* cell = states.front().cell)
    {
        savedAutoLayout = cell->IsAutoLayout();
        cell->SetAutoLayout(false);
    }
    if (delta > 0)
    {
        items.resize(items.size() + delta);
        states.resize(states.size() + delta);
    }
}

void CSkinUICollectionItemFactory::EndChange(int delta)
{
    if (Layout::IGroupLayoutCell* cell = states.front().cell)
        cell->SetAutoLayout(savedAutoLayout);
    if (delta < 0)
    {
        // Never removes more than there is: with 3 items, 4 states and a delta of -5, 3 are
        // removed, leaving no items and the one initial state.
        const std::size_t removed = std::min<std::size_t>(items.size(), static_cast<std::size_t>(-delta));
        items.resize(items.size() - removed);
        states.resize(std::max<std::size_t>(1, states.size() - removed));
    }
}

// Items must be built in ascending order, as each starts from the state its predecessor left.
// Rebuilding one item renews the state after it but does not rebuild the items that follow.
void CSkinUICollectionItemFactory::CreateItem(int index, Containers::CNamedAttributes& parameters)
{
    if (index < 0 || index >= GetCount())
        return;
    CSkinUICollectionItem* item = new CSkinUICollectionItem(parent);
    // Stored before anything can fail, so a collection nested too deeply gets an empty item here
    // instead of a null slot.
    items[index].reset(item);
    CoreUtilities::CMemMessageLog log;
    if (nesting > SkinLimits::kMaxItemModelNesting)
    {
        log.AddMessage(Core::IMessageLog::eError,
                       "Cannot build the items of a collection: collections are nested more than 8 levels deep.", 0);
        ReportSkinParsingMessages(log, nullptr, true, true);
        return;
    }
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(parserState);
    for (const Core::CCharString& folder : allowedFolders)
        parser.AllowFolder(folder.GetString());
    CSkinUIElementsHandler handler(&log, parser, item->GetSkinData(), resources, &parent);
    handler.SetItemNesting(nesting);
    handler.SetOpenList(parentHandler);
    handler.SetState(states[index]);
    handler.SetLayoutOnBuild(false);
    handler.BeginCollectionItem(Containers::CNamedAttributes());
    std::unique_ptr<IParsedTemplateInstance> replay(content->Instantiate(parameters, parser));
    handler.BuildWidgets();
    // Captured after the widgets are built, this is where the next item starts.
    if (static_cast<std::size_t>(index) + 1 < states.size())
        states[index + 1] = handler.CaptureState();
    // The log is local: without an error, its other messages are dropped with it.
    if (log.GetCount(Core::IMessageLog::eError) > 0)
        ReportSkinParsingMessages(log, nullptr, true, true);
}

// Only empties the slot; the slots themselves are removed by EndChange. The widgets are
// unregistered from the parent handler first, while the item's skin data still exists.
void CSkinUICollectionItemFactory::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount() || items[index] == nullptr)
        return;
    if (parentHandler != nullptr)
        items[index]->GetSkinData().UnregisterWidgets(*parentHandler);
    items[index].reset();
}

// Gives null for an index out of range and for an empty slot. The factory keeps ownership, so the
// pointer is good only until the item is deleted or replaced.
ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? items[index].get() : nullptr;
}

} // namespace SkinEngine
} // namespace Zelvo
