#pragma once

// Objects for the skin model tests: parameters and strings that note their death (and whether
// their model still listed them then), a multi-thread proxy whose pending value the test sets,
// a counter of event notifications, and the ids a dictionary holds.

#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/SkinEngine/SkinCollection.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace SkinTest {

// Writes "<name>" into deaths when destroyed, or "<name>(listed)" when the model still had any
// entry under its id at that time.
template <class Base>
class TTraced : public Base
{
public:
    TTraced(std::vector<std::string>& deaths, const char* name, const Zelvo::SkinEngine::ISkinModel* model = nullptr)
        : deaths(deaths), name(name), model(model)
    {
    }
    ~TTraced() override
    {
        const bool listed = model != nullptr && model->GetObjects().Get(name.c_str()) != nullptr;
        deaths.push_back(name + (listed ? "(listed)" : ""));
    }

private:
    std::vector<std::string>& deaths;
    std::string name;
    const Zelvo::SkinEngine::ISkinModel* model;
};

typedef TTraced<Zelvo::DataModel::Objects::CCaptureParam> CTracedParam;
typedef TTraced<Zelvo::DataModel::Objects::CCaptureString> CTracedString;

// A parameter posing as a multi-thread proxy: Update applies the value the test left pending.
class CPendingParamProxy : public Zelvo::DataModel::Objects::CCaptureParam,
                           public virtual Zelvo::SkinEngine::ModelTypes::IParamProxy
{
public:
    void Leave(float value)
    {
        pending = value;
        hasPending = true;
    }
    void Update() override
    {
        if (hasPending)
            SetValue(pending);
        hasPending = false;
    }

private:
    float pending = 0.0f;
    bool hasPending = false;
};

// Counts the notifications of an event it listens to for its whole life.
class CNotificationCounter : public Zelvo::Core::ICommand
{
public:
    explicit CNotificationCounter(Zelvo::Core::IEventProvider& event) : event(event) { event.AddListener(this); }
    ~CNotificationCounter() override { event.RemoveListener(this); }
    void Execute() override { ++count; }
    int Take()
    {
        const int taken = count;
        count = 0;
        return taken;
    }

private:
    Zelvo::Core::IEventProvider& event;
    int count = 0;
};

// An item factory whose items are places only.
class CPlainItemFactory : public Zelvo::SkinEngine::ISkinCollectionItemFactory
{
public:
    int GetCount() const override { return count; }
    void BeginChange(int) override {}
    void CreateItem(int, Zelvo::Containers::CNamedAttributes&) override { ++count; }
    void DeleteItem(int) override { --count; }
    Zelvo::SkinEngine::ISkinCollectionItem* GetItem(int) override { return nullptr; }
    void EndChange(int) override {}

private:
    int count = 0;
};

// A COLLECTION with items.
inline Zelvo::SkinEngine::CSkinCollection* NewCollection(const char* id)
{
    Zelvo::SkinEngine::CSkinCollection* collection = new Zelvo::SkinEngine::CSkinCollection(id);
    collection->SetItemFactory(new CPlainItemFactory);
    return collection;
}

inline std::set<std::string> Ids(const Zelvo::SkinEngine::ISkinDynamicObjectsDictionary& dictionary)
{
    std::set<std::string> ids;
    std::unique_ptr<Zelvo::Containers::IConstValueIterator<const char*> > names(dictionary.CreateIdIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        ids.insert(names->GetValue());
    return ids;
}

// A parameter with a range and a value, described by name.
inline void Describe(Zelvo::DataModel::Objects::CCaptureParam& param, const char* name, float min, float max,
                     float defaultValue)
{
    Zelvo::DataModel::Objects::CParamInfo& info = param.GetParamInfo();
    info.SetName(name);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
}

} // namespace SkinTest
