#pragma once

// The items of a COLLECTION or FOREACH written in a model file. Each item is a small skin model of
// its own, built by replaying the collection's recorded content through a fresh parser and model
// factory whose secondary model is the model that holds the collection: the item's ids (built
// from its item variable, "bands[0].gain") are looked up there, and its objects are added there,
// borrowed, when its content ends. Messages of an item's parse are dropped.
//
// An item that goes removes its ids from the parent model (only the entries that are still its
// own), which lets whatever connected to them let go, then disconnects its model; destroying it
// destroys its objects. Items are built and
// destroyed on the thread of the parent model, whenever the collection's count changes.
//
// The factory shares its load's budget: items nested deeper than SkinLimits::kMaxItemModelNesting,
// or beyond the load's object bound, are built empty, and the refusal is reported once to the
// load's log while the load runs.

#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/SkinEngine/ModelBuildBudget.h"
#include "Zelvo/SkinEngine/SkinCollection.h"
#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/SkinEngine/SkinParser.h"
#include "Zelvo/SkinEngine/TemplateParser.h"

#include <memory>
#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

class CSkinModelCollectionItem : public ISkinCollectionItem
{
public:
    explicit CSkinModelCollectionItem(ISkinModel& parentModel);
    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
    ~CSkinModelCollectionItem() override;

    // Withdraws the item's ids from the parent model and disconnects the item's model; again:
    // nothing more happens.
    void Disconnect() override;
    CSkinModel& GetModel() { return model; }

private:
    ISkinModel& parent;
    CSkinModel model;
};

class CSkinModelCollectionItemFactory : public ISkinCollectionItemFactory
{
public:
    // Takes content; state is the creating parser's public state, nesting the depth of the items'
    // models below the loaded one (1 for the collections of the loaded model).
    CSkinModelCollectionItemFactory(ISkinModel& parentModel, IParsedTemplate* content, CSkinParser& creatingParser,
                                    const std::shared_ptr<CModelBuildBudget>& budget, int nesting);
    CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
    CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;
    ~CSkinModelCollectionItemFactory() override;

    int GetCount() const override { return static_cast<int>(items.size()); }
    void BeginChange(int delta) override;
    void CreateItem(int index, Containers::CNamedAttributes& parameters) override;
    void DeleteItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndChange(int delta) override;

private:
    ISkinModel& parent;
    std::unique_ptr<IParsedTemplate> content;
    Serialization::CMemDataObject parserState;
    std::vector<Core::CCharString> allowedFolders;
    std::shared_ptr<CModelBuildBudget> budget;
    int nesting;
    std::vector<std::unique_ptr<CSkinModelCollectionItem> > items;
};

} // namespace SkinEngine
} // namespace Zelvo
