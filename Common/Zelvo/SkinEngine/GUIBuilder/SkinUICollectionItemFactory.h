#pragma once

// The items of a COLLECTION or FOREACH written in a skin's GUI part. Each item is a piece of the
// skin window with its own widgets and its own small skin model, built by replaying the
// collection's recorded content through a fresh parser and element handler: its ids are looked up
// in the skin's model, and its model's objects are added there, borrowed, when its content ends.
// The first item starts where the collection element stands in the skin (its cell, parents and
// text style); each further item starts where the previous one ended, so items of a collection
// inside a ROW continue the row.
//
// While the skin that declared the collection is still being built, the items' widgets open with
// the skin's own (they queue their open steps in the parent handler's list); afterwards each item
// opens its widgets at once. A count change lays the collection's cell out once, at its end.
//
// An item that goes withdraws its skin from the parent skin's gestures, removes its ids from the
// parent model (only the entries still its own) and unloads its skin; destroying it destroys what
// it built. Items nested in items deeper than SkinLimits::kMaxItemModelNesting are built empty.
//
// Main (GUI) thread only.

#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/SkinEngine/GUIBuilder/GUISkinData.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/SkinCollection.h"
#include "Zelvo/SkinEngine/TemplateParser.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

class CSkinUICollectionItem : public ISkinCollectionItem
{
public:
    explicit CSkinUICollectionItem(ISkinUI& parentSkin);
    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;
    ~CSkinUICollectionItem() override;

    // Again: nothing more happens.
    void Disconnect() override;
    CGUISkinData& GetSkinData() { return skinData; }

private:
    ISkinUI& parent;
    CGUISkinData skinData;
};

class CSkinUICollectionItemFactory : public ISkinCollectionItemFactory
{
public:
    // Takes content. state: where the collection element stands; nesting: the depth of the items
    // below the skin (1 for a collection of the skin itself). The creating parser's public state
    // and allowed folders are kept, so that file names of the content resolve as they did there.
    CSkinUICollectionItemFactory(ISkinUI& parentSkin, IParsedTemplate* content, GUI::CResourcesManager* resources,
                                 const CSkinUIElementsHandler::CHandlerState& state, CSkinParser& creatingParser,
                                 int nesting);
    CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
    CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;
    // Leaves the creating handler's list first.
    ~CSkinUICollectionItemFactory() override;

    // Where the items' widgets queue their open steps while the skin is built; null: each item
    // opens its own.
    void SetParentHandler(ISkinWidgetOpenList* list) { parentHandler = list; }
    // The handler that keeps this factory in its list until it has built its widgets; the factory
    // leaves the list when it goes first. Null: none.
    void SetCreator(CSkinUIElementsHandler* handler) { creator = handler; }

    int GetCount() const override { return static_cast<int>(items.size()); }
    void BeginChange(int delta) override;
    void CreateItem(int index, Containers::CNamedAttributes& parameters) override;
    void DeleteItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndChange(int delta) override;

private:
    ISkinUI& parent;
    std::unique_ptr<IParsedTemplate> content;
    GUI::CResourcesManager* resources;
    Serialization::CMemDataObject parserState;
    std::vector<Core::CCharString> allowedFolders;
    int nesting;
    bool savedAutoLayout = false;
    ISkinWidgetOpenList* parentHandler = nullptr;
    CSkinUIElementsHandler* creator = nullptr;
    // One more than there are items: where the next item starts.
    std::vector<CSkinUIElementsHandler::CHandlerState> states;
    std::vector<std::unique_ptr<CSkinUICollectionItem> > items;
};

} // namespace SkinEngine
} // namespace Zelvo
