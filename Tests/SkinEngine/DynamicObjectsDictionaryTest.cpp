/*
 * Tests a dictionary from string ids to dynamic objects, where an ownership value of 1 makes the
 * dictionary responsible for deleting the object and 0 leaves that to the caller. Two helpers make
 * this visible: objects that record their deaths in a shared list, and a listener that turns added
 * and removed events into text. The tests compare both records after refused additions, Remove,
 * Detach, Clear and destruction; the last test walks the entries with three kinds of iterator.
 */
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DynamicObjectsDictionaryTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

// A dynamic object that writes its name into a shared list when it dies.
class CTracedObject : public Runtime::CDynamicObject
{
public:
    CTracedObject(std::vector<std::string>& deaths, const char* name) : deaths(deaths), name(name) {}
    ~CTracedObject() override { deaths.push_back(name); }

private:
    // Held by reference, so the list must outlive the objects; the tests declare it before the
    // dictionary, whose destructor may still delete some.
    std::vector<std::string>& deaths;
    std::string name;
};

// Records the events as "+id" and "-id", checking during a removal that the entry is still there.
class CDictionaryEvents
{
public:
    explicit CDictionaryEvents(CDynamicObjectsDictionary& dictionary)
        : dictionary(dictionary), addedHandler(this, &CDictionaryEvents::OnAdded),
          removedHandler(this, &CDictionaryEvents::OnRemoved)
    {
        dictionary.GetAddedEvent().AddListener(&addedHandler);
        dictionary.GetRemovedEvent().AddListener(&removedHandler);
    }
    // The handlers are members of this object, so they must leave the events before they are
    // destroyed. The dictionary therefore has to outlive its listener, which is why the tests
    // declare it first.
    ~CDictionaryEvents()
    {
        dictionary.GetAddedEvent().RemoveListener(&addedHandler);
        dictionary.GetRemovedEvent().RemoveListener(&removedHandler);
    }

    std::string log;

private:
    typedef ISkinDynamicObjectsDictionary::Entry Entry;

    void OnAdded(Entry& entry) { log += "+" + std::string(entry.id) + " "; }
    void OnRemoved(Entry& entry)
    {
        // The lookup runs inside the event, so an entry erased too early would show up as "(gone)"
        // in the compared text.
        const bool stillThere = dictionary.Get(entry.id) == entry.object;
        log += "-" + std::string(entry.id) + (stillThere ? " " : "(gone) ");
    }

    CDynamicObjectsDictionary& dictionary;
    Core::TArgCommand<CDictionaryEvents, Entry&> addedHandler;
    Core::TArgCommand<CDictionaryEvents, Entry&> removedHandler;
};

} // namespace

TEST(CDynamicObjectsDictionary, RefusesATakenIdAndKeepsTheFirstObject)
{
    // A refused object passed with ownership 1 is deleted by Add itself, while one passed with 0
    // stays with the caller.
    struct CCase
    {
        int secondOwnership;
        bool secondDeleted;
    };
    for (const CCase& c : {CCase{1, true}, CCase{0, false}})
    {
        std::vector<std::string> deaths;
        CoreUtilities::CMemMessageLog log;
        CDynamicObjectsDictionary dictionary(&log);
        CTracedObject* first = new CTracedObject(deaths, "first");
        std::unique_ptr<CTracedObject> borrowed;
        CTracedObject* second = new CTracedObject(deaths, "second");
        // Only the borrowed object goes into the smart pointer; holding the owned one too would
        // delete it twice.
        if (c.secondOwnership != 1)
            borrowed.reset(second);

        EXPECT_TRUE(dictionary.Add("gain", first, 1));
        EXPECT_FALSE(dictionary.Add("gain", second, c.secondOwnership));
        EXPECT_EQ(first, dictionary.Get("gain"));
        ASSERT_EQ(1, log.GetCount());
        EXPECT_EQ(Core::IMessageLog::eError, log.GetMessages()[0].type);
        EXPECT_STREQ("'gain' : this object identifier already exists, use another identifier.",
                     log.GetMessages()[0].text.GetString());
        // "first" is missing in both cases, since the dictionary still holds it at this point.
        EXPECT_EQ(c.secondDeleted ? std::vector<std::string>{"second"} : std::vector<std::string>{}, deaths);
    }
}

TEST(CDynamicObjectsDictionary, WithoutALogARefusalIsSilent)
{
    CDynamicObjectsDictionary dictionary;
    Runtime::CDynamicObject kept;
    // Ownership must be 0 here because the object lives on the stack and must not be deleted.
    EXPECT_TRUE(dictionary.Add("a", &kept, 0));
    EXPECT_FALSE(dictionary.Add("a", new Runtime::CDynamicObject, 1));
    // A null id is refused like a taken one, and the object passed with ownership 1 needs no
    // delete here.
    EXPECT_FALSE(dictionary.Add(nullptr, new Runtime::CDynamicObject, 1));
    EXPECT_EQ(&kept, dictionary.Get("a"));
}

TEST(CDynamicObjectsDictionary, RemoveAndDetachAnnounceBeforeTheEntryGoes)
{
    std::vector<std::string> deaths;
    CDynamicObjectsDictionary dictionary;
    CDictionaryEvents events(dictionary);
    CTracedObject* owned = new CTracedObject(deaths, "owned");
    CTracedObject borrowed(deaths, "borrowed");
    CTracedObject* detached = new CTracedObject(deaths, "detached");
    dictionary.Add("owned", owned, 1);
    dictionary.Add("borrowed", &borrowed, 0);
    dictionary.Add("detached", detached, 1);
    EXPECT_EQ("+owned +borrowed +detached ", events.log);
    events.log.clear();

    dictionary.Remove("owned");
    dictionary.Remove("borrowed");
    int ownership = -1;
    // Detach removes the entry without deleting the object and reports the stored ownership, so
    // with 1 the duty to delete passes to the caller.
    EXPECT_EQ(detached, dictionary.Detach("detached", &ownership));
    EXPECT_EQ(1, ownership);
    EXPECT_EQ("-owned -borrowed -detached ", events.log);
    // Only "owned" has died: Remove leaves a borrowed object alone, and the detached one is still
    // alive.
    EXPECT_EQ(std::vector<std::string>{"owned"}, deaths);
    EXPECT_EQ(0, dictionary.GetCount());

    // Absent and null ids: nothing happens, nothing is written.
    ownership = -1;
    EXPECT_EQ(nullptr, dictionary.Detach("nothing", &ownership));
    EXPECT_EQ(nullptr, dictionary.Detach(nullptr, &ownership));
    EXPECT_EQ(-1, ownership);
    dictionary.Remove("nothing");
    dictionary.Remove(nullptr);
    EXPECT_EQ(nullptr, dictionary.Get(nullptr));
    EXPECT_EQ("-owned -borrowed -detached ", events.log);
    delete detached;
}

TEST(CDynamicObjectsDictionary, ClearAndDestructionDeleteOwnedObjectsSilently)
{
    std::vector<std::string> deaths;
    CTracedObject borrowed(deaths, "borrowed");
    std::string log;
    {
        CDynamicObjectsDictionary dictionary;
        CDictionaryEvents events(dictionary);
        dictionary.Add("a", new CTracedObject(deaths, "a"), 1);
        dictionary.Add("b", &borrowed, 0);
        // Drops the two added entries, so a removal announced by Clear would appear in the text
        // compared below.
        events.log.clear();
        dictionary.Clear();
        EXPECT_EQ(std::vector<std::string>{"a"}, deaths);
        EXPECT_EQ(nullptr, dictionary.Get("a"));
        // The dictionary stays usable after Clear, and the listener is still attached, as the "+c
        // " shows.
        dictionary.Add("c", new CTracedObject(deaths, "c"), 1);
        // Copied out because the listener is destroyed at the end of this block, just before the
        // dictionary.
        log = events.log;
    }
    EXPECT_EQ("+c ", log);
    // "c" was deleted by the dictionary's destructor; "borrowed" is absent because it lives until
    // the test ends.
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), deaths);
}

TEST(CDynamicObjectsDictionary, IdsDifferingInCaseAreDifferentAndIteratorsWalkEveryEntry)
{
    CDynamicObjectsDictionary dictionary;
    Runtime::CDynamicObject lower, upper, other;
    EXPECT_TRUE(dictionary.Add("gain", &lower, 0));
    EXPECT_TRUE(dictionary.Add("Gain", &upper, 0));
    EXPECT_TRUE(dictionary.Add("", &other, 0));
    EXPECT_EQ(&lower, dictionary.Get("gain"));
    EXPECT_EQ(&upper, dictionary.Get("Gain"));
    EXPECT_EQ(&other, dictionary.Get(""));

    // The Create calls return iterators that the caller must delete, hence the smart pointers.
    std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(dictionary.CreateIdIterator());
    std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject> > objects(dictionary.CreateConstIterator());
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject> > writable(dictionary.CreateIterator());
    std::string walked;
    int count = 0;
    // The three iterators advance in step and only the id iterator ends the loop, so the check
    // after it shows that the object iterator finishes at the same entry.
    for (ids->GoToFirst(), objects->GoToFirst(), writable->GoToFirst(); !ids->IsEnd();
         ids->GoToNext(), objects->GoToNext(), writable->GoToNext(), ++count)
    {
        EXPECT_EQ(dictionary.Get(ids->GetValue()), &objects->GetCurrent());
        EXPECT_EQ(&objects->GetCurrent(), &writable->GetCurrent());
        walked += std::string("[") + ids->GetValue() + "]";
    }
    EXPECT_TRUE(objects->IsEnd());
    EXPECT_EQ(3, count);
    // Searching instead of comparing the whole text leaves the order of the walk open, and the
    // brackets make sure a complete id is matched.
    EXPECT_NE(std::string::npos, walked.find("[gain]"));
    EXPECT_NE(std::string::npos, walked.find("[Gain]"));
    EXPECT_NE(std::string::npos, walked.find("[]"));
}

} // namespace DynamicObjectsDictionaryTests
