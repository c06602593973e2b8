#pragma once

// What one model load shares with the item factories of its collections: the bound on the
// objects they create together, and which objects of the loaded model's dictionary belong to
// collection items.
//
// Items come and go with their collection's count, and their objects with them. The designed
// consumers of an item's objects live inside items themselves (a FOREACH over the collection,
// whose items go first), so the load's own elements may not bind to them: a link of the loaded
// model to "bands[0].gain" would outlive its target. CItemObjectsFilter is the loaded model's
// dictionary as the load's connections see it, without those objects.

#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include <set>

namespace Zelvo {
namespace SkinEngine {

class CModelBuildBudget
{
public:
    explicit CModelBuildBudget(Core::IMessageLog* log) : log(log) {}

    // Counts one object; false once the bound is reached (reported once per build).
    bool Charge();
    // The whole bound again, for a new load.
    void Restart();
    // Brackets a build: the outermost one starts with the whole bound.
    void BeginBuild();
    void EndBuild() { --builds; }
    bool IsBuilding() const { return builds > 0; }
    // Where refusals go while the loading factory lives; null: nowhere.
    void SetMessageLog(Core::IMessageLog* messageLog) { log = messageLog; }
    void Report(const char* message);

    void AddItemObject(const Runtime::IDynamicObject* object) { itemObjects.insert(object); }
    void RemoveItemObject(const Runtime::IDynamicObject* object) { itemObjects.erase(object); }
    bool IsItemObject(const Runtime::IDynamicObject* object) const { return itemObjects.count(object) > 0; }

private:
    Core::IMessageLog* log;
    int remaining = SkinLimits::kMaxModelObjects;
    int builds = 0;
    bool reported = false;
    std::set<const Runtime::IDynamicObject*> itemObjects;
};

// A view of a dictionary that hides the item objects of a budget; everything else forwards.
class CItemObjectsFilter : public virtual ISkinDynamicObjectsDictionary
{
public:
    CItemObjectsFilter() = default;
    CItemObjectsFilter(const CItemObjectsFilter&) = delete;
    CItemObjectsFilter& operator=(const CItemObjectsFilter&) = delete;

    void Set(ISkinDynamicObjectsDictionary& dictionary, const CModelBuildBudget& owner)
    {
        target = &dictionary;
        budget = &owner;
    }

    Runtime::IDynamicObject* Get(const char* id) const override
    {
        Runtime::IDynamicObject* object = target->Get(id);
        return object != nullptr && budget->IsItemObject(object) ? nullptr : object;
    }
    void Clear() override { target->Clear(); }
    bool Add(const char* id, Runtime::IDynamicObject* object, int ownership) override
    {
        return target->Add(id, object, ownership);
    }
    Runtime::IDynamicObject* Detach(const char* id, int& ownership) override { return target->Detach(id, ownership); }
    void Remove(const char* id) override { target->Remove(id); }
    Containers::IIterator<Runtime::IDynamicObject>* CreateIterator() override { return target->CreateIterator(); }
    Containers::IConstIterator<Runtime::IDynamicObject>* CreateConstIterator() const override
    {
        return target->CreateConstIterator();
    }
    Containers::IConstValueIterator<const char*>* CreateIdIterator() const override
    {
        return target->CreateIdIterator();
    }
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return target->SetMessageLog(log); }
    Core::IMessageLog* GetMessageLog() const override { return target->GetMessageLog(); }
    Core::TIArgEventProvider<Entry&>& GetAddedEvent() override { return target->GetAddedEvent(); }
    Core::TIArgEventProvider<Entry&>& GetRemovedEvent() override { return target->GetRemovedEvent(); }

private:
    ISkinDynamicObjectsDictionary* target = nullptr;
    const CModelBuildBudget* budget = nullptr;
};

} // namespace SkinEngine
} // namespace Zelvo
