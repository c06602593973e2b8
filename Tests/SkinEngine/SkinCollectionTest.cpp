/*
 * Checks in what order collections of skin items announce, build, disconnect and delete, by
 * comparing one text log as a whole. A recording factory and an event listener append to the same
 * string, so the position of an entry shows when it happened relative to the others. Tags such as
 * "A:" and "F:" tell several factories apart when a collection follows others. The log has to
 * outlive what writes to it, the destructors included, so each test declares it before its
 * collections. Most tests clear it right before the step they compare, to drop the entries of the
 * setup.
 */
#include "Zelvo/SkinEngine/SkinCollection.h"

#include "Zelvo/SkinEngine/SkinLimits.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace SkinCollectionTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

// An item factory writing what happens to its items into a shared log: "create X[0]",
// "disconnect 2", "delete 2", "begin -3" ...
class CRecordingFactory : public ISkinCollectionItemFactory
{
public:
    // Keeps a reference to the log but a copy of the tag. The factory writes again while its
    // collection is being destroyed, so the string has to live longer than the collection.
    CRecordingFactory(std::string& log, const char* tag) : log(log), tag(tag) {}

    int GetCount() const override { return static_cast<int>(items.size()); }
    void BeginChange(int delta) override { Write("begin " + std::to_string(delta)); }
    void CreateItem(int index, Containers::CNamedAttributes& parameters) override
    {
        // Items are appended, so the index asked for has to equal the number of items present; a
        // gap or a repeat fails here.
        EXPECT_EQ(GetCount(), index);
        std::string entry = "create";
        // The iterator is handed over to the caller, so the unique_ptr frees it. The entry lists
        // the parameters in the order the iterator gives them, which the expected strings depend
        // on.
        std::unique_ptr<Containers::IConstValueIterator<const char*> > names(parameters.CreateNamesIterator());
        for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
            entry += std::string(" ") + names->GetValue() + "=" + parameters.GetValue(names->GetValue());
        Write(entry);
        items.push_back(std::make_unique<CItem>(*this, index));
    }
    void DeleteItem(int index) override
    {
        // Written before the range checks, so a wrong index still shows up in the log. The ASSERT
        // macros then return from the method and the vector stays untouched.
        Write("delete " + std::to_string(index));
        ASSERT_GE(index, 0);
        ASSERT_LT(index, GetCount());
        // Deletions arrive in ascending order, so a slot is emptied first and the vector shrinks
        // once its last slots are empty. Going from 5 items to 2, deleting 2 and 3 leaves the size
        // at 5; deleting 4 then drops all three slots at once.
        items[index].reset();
        while (!items.empty() && !items.back())
            items.pop_back();
    }
    ISkinCollectionItem* GetItem(int index) override
    {
        // Gives null for an index out of range and also for a slot already emptied while later
        // ones still exist.
        return index >= 0 && index < GetCount() ? items[index].get() : nullptr;
    }
    void EndChange(int delta) override { Write("end " + std::to_string(delta)); }

    void Write(const std::string& entry) { log += tag + entry + "; "; }

private:
    class CItem : public ISkinCollectionItem
    {
    public:
        CItem(CRecordingFactory& factory, int index) : factory(factory), index(index) {}
        // Only logs the call and changes nothing, so an item can be disconnected more than once
        // before it is deleted.
        void Disconnect() override { factory.Write("disconnect " + std::to_string(index)); }

    private:
        CRecordingFactory& factory;
        int index;
    };

    std::string& log;
    std::string tag;
    std::vector<std::unique_ptr<CItem> > items;
};

// Listens to a collection's two events, writing "changing(n)" and "changed" into the log.
class CCollectionEvents
{
public:
    CCollectionEvents(DataModel::IConstCollection& collection, std::string& log, const char* tag)
        : collection(collection), log(log), tag(tag), changing(this, &CCollectionEvents::OnChanging),
          changed(this, &CCollectionEvents::OnChanged)
    {
        // The collection is given the addresses of the two member commands, so they must be
        // removed before this object goes. Declare it after the collection, as the shrinking test
        // does, and it is destroyed first.
        collection.GetCountChangingEvent().AddListener(&changing);
        collection.GetCountChangedEvent().AddListener(&changed);
    }
    ~CCollectionEvents()
    {
        collection.GetCountChangingEvent().RemoveListener(&changing);
        collection.GetCountChangedEvent().RemoveListener(&changed);
    }

private:
    void OnChanging(int count) { log += tag + "changing(" + std::to_string(count) + "); "; }
    void OnChanged() { log += tag + "changed; "; }

    DataModel::IConstCollection& collection;
    std::string& log;
    std::string tag;
    Core::TArgCommand<CCollectionEvents, int> changing;
    Core::TCommand<CCollectionEvents> changed;
};

} // namespace

// Pins the order of one change: the new count is announced, the factory hears the difference, the
// items change, and the changed event comes last. From 5 to 2 the difference is -3, and items 2 to
// 4 are all disconnected before the first is deleted, so no item is deleted while another one
// leaving is still connected.
TEST(CSkinCollection, ShrinkingDisconnectsThenDeletesFromTheEndBetweenTheEvents)
{
    std::string log;
    CSkinCollection collection("X");
    collection.SetItemFactory(new CRecordingFactory(log, ""));
    CCollectionEvents events(collection, log, "");
    collection.SetCount(2);
    EXPECT_EQ("changing(2); begin 2; create item_id=X[0]; create item_id=X[1]; end 2; changed; ", log);
    collection.SetCount(5);
    log.clear();

    collection.SetCount(2);
    EXPECT_EQ("changing(2); begin -3; disconnect 2; disconnect 3; disconnect 4; delete 2; delete 3; delete 4; "
              "end -3; changed; ",
              log);
    EXPECT_EQ(2, collection.GetCount());

    log.clear();
    // Writing the count already held is no change: neither events nor factory calls follow.
    collection.SetCount(2);
    EXPECT_EQ("", log);
}

// An element's count starts within its range; a count written later reaches the collection as it
// is, whatever the element's range, and only the bound on the items one collection builds holds.
TEST(CSkinCollection, AWrittenCountIsTakenAsItIsWithinTheBoundOnItems)
{
    const int ceiling = SkinLimits::kMaxCollectionItems;
    // Each row gives a count, its range and the resulting start. Where the range is contradictory
    // the maximum wins: 6 in 7..5 starts at 5. A negative minimum does not let the count go below
    // zero: -5 in -10..INT_MAX starts at 0.
    const struct
    {
        int count;
        int min;
        int max;
        int starts;
    } elements[] = {
        {3, 0, INT_MAX, 3},   {10, 2, 5, 5},        {1, 2, 5, 2},          {6, 7, 5, 5},
        {-5, 0, INT_MAX, 0},  {-5, -10, INT_MAX, 0}, {INT_MAX, 0, INT_MAX, ceiling}, {INT_MIN, INT_MIN, 0, 0},
    };
    for (const auto& e : elements)
        EXPECT_EQ(e.starts, CSkinCollection::ElementCount(e.count, e.min, e.max))
            << e.count << " in " << e.min << ".." << e.max;

    // The writes run one after another on the same collection, so each starts from the count the
    // previous one left. The final 2 shows that ordinary counts still work after both extremes.
    const struct
    {
        int written;
        int held;
    } writes[] = {
        {3, 3}, {9, 9}, {1, 1}, {0, 0}, {-5, 0}, {ceiling, ceiling}, {ceiling + 1, ceiling}, {INT_MAX, ceiling},
        {INT_MIN, 0}, {2, 2},
    };
    std::string log;
    CSkinCollection collection("c");
    collection.SetItemFactory(new CRecordingFactory(log, ""));
    for (const auto& w : writes)
    {
        collection.SetCount(w.written);
        EXPECT_EQ(w.held, collection.GetCount()) << w.written;
        // The factory's own count is compared too, since the collection could report a count whose
        // items were never built.
        EXPECT_EQ(w.held, collection.GetItemFactory()->GetCount()) << w.written;
    }
}

TEST(CSkinCollection, WithoutAFactoryOnlyTheCountIsKeptAndALaterFactoryBuildsEveryItem)
{
    std::string log;
    CSkinCollection collection("c");
    // Replaces the default parameter name item_id, so the items are created with "i=c[0]". It has
    // to be set before the factory, because setting the factory builds the three waiting items at
    // once.
    collection.SetItemName("i");
    collection.SetCount(3);
    EXPECT_EQ(3, collection.GetCount());
    collection.SetItemFactory(new CRecordingFactory(log, ""));
    EXPECT_EQ("begin 3; create i=c[0]; create i=c[1]; create i=c[2]; end 3; ", log);
}

TEST(CSkinCollection, ACountSetFromItsOwnEventIsTakenUpAfterTheChangeRunning)
{
    std::string log;
    CSkinCollection collection("c");
    collection.SetItemFactory(new CRecordingFactory(log, ""));
    // A listener on count-changing that asks for one item more than announced (up to 4).
    struct CGreedy
    {
        CSkinCollection* collection;
        void OnChanging(int count)
        {
            // Ends the chain of requests: 1 is announced and 2 asked for, then 3, then 4, whose
            // announcement asks for nothing more.
            if (count < 4)
                collection->SetCount(count + 1);
        }
    } greedy{&collection};
    Core::TArgCommand<CGreedy, int> listener(&greedy, &CGreedy::OnChanging);
    collection.GetCountChangingEvent().AddListener(&listener);
    collection.SetCount(1);
    // The listener is destroyed before the collection, so it must not stay registered.
    collection.GetCountChangingEvent().RemoveListener(&listener);
    EXPECT_EQ(4, collection.GetCount());
    EXPECT_EQ(4, collection.GetItemFactory()->GetCount());
    // Four separate begin and end pairs, each adding one item, show that a request made during a
    // change is neither nested in it nor merged with it.
    EXPECT_EQ("begin 1; create item_id=c[0]; end 1; begin 1; create item_id=c[1]; end 1; "
              "begin 1; create item_id=c[2]; end 1; begin 1; create item_id=c[3]; end 1; ",
              log);
}

TEST(CForEachSkinCollection, FollowsTheSmallestSourceAndLetsGoOfItemsBeforeASourceShrinks)
{
    std::string log;
    CSkinCollection first("A");
    CSkinCollection second("B");
    first.SetItemFactory(new CRecordingFactory(log, "A:"));
    second.SetItemFactory(new CRecordingFactory(log, "B:"));
    first.SetCount(3);
    second.SetCount(5);

    CForEachSkinCollection each("F");
    // The name given here prefixes the source's item parameter: items of "A" arrive as A_item_id
    // next to the collection's own item_id.
    each.AddSourceCollection("A", first);
    each.AddSourceCollection("B", second);
    log.clear();
    each.SetItemFactory(new CRecordingFactory(log, "F:"));
    EXPECT_EQ(3, each.GetCount());
    EXPECT_EQ("F:begin 3; F:create A_item_id=A[0] B_item_id=B[0] item_id=F[0]; "
              "F:create A_item_id=A[1] B_item_id=B[1] item_id=F[1]; "
              "F:create A_item_id=A[2] B_item_id=B[2] item_id=F[2]; F:end 3; ",
              log);

    log.clear();
    // The count is the minimum over the sources: min(3, 5) = 3 before, min(4, 5) = 4 now, and
    // min(4, 1) = 1 after the next change.
    first.SetCount(4);
    EXPECT_EQ(4, each.GetCount());

    log.clear();
    second.SetCount(1);
    EXPECT_EQ(1, each.GetCount());
    // F's items 1 to 3 let go before B's items 1 to 4 are touched, and go once B has finished.
    EXPECT_EQ("F:disconnect 1; F:disconnect 2; F:disconnect 3; B:begin -4; B:disconnect 1; B:disconnect 2; "
              "B:disconnect 3; B:disconnect 4; B:delete 1; B:delete 2; B:delete 3; B:delete 4; B:end -4; "
              "F:begin -3; F:disconnect 1; F:disconnect 2; F:disconnect 3; F:delete 1; F:delete 2; F:delete 3; "
              "F:end -3; ",
              log);

    // Disconnected, it no longer follows.
    each.Disconnect();
    // Were it still following, the count would become min(4, 5) = 4.
    second.SetCount(5);
    EXPECT_EQ(1, each.GetCount());
}

TEST(CForEachSkinCollection, WithoutSourcesItHasNoItems)
{
    std::string log;
    CForEachSkinCollection each("F");
    each.SetItemFactory(new CRecordingFactory(log, ""));
    EXPECT_EQ(0, each.GetCount());
    // With no sources the factory is not even told of a change by zero.
    EXPECT_EQ("", log);
}

TEST(CSkinCollection, DestructionLeavesTheSourcesThenShrinksToNothingWithBothEvents)
{
    std::string log;
    struct CLogged
    {
        std::string* log;
        void OnChanging(int count) { *log += "changing(" + std::to_string(count) + "); "; }
        void OnChanged() { *log += "changed; "; }
    } logged{&log};
    // Listeners that outlive the collections, to hear their last events.
    Core::TArgCommand<CLogged, int> changing(&logged, &CLogged::OnChanging);
    Core::TCommand<CLogged> changed(&logged, &CLogged::OnChanged);
    {
        // Locals are destroyed in reverse order, so the following collection goes before its
        // source, and the F entries come before the A entries.
        CSkinCollection source("A");
        source.SetItemFactory(new CRecordingFactory(log, "A:"));
        source.SetCount(2);
        CForEachSkinCollection each("F");
        each.AddSourceCollection("A", source);
        each.SetItemFactory(new CRecordingFactory(log, "F:"));
        each.GetCountChangingEvent().AddListener(&changing);
        each.GetCountChangedEvent().AddListener(&changed);
        // Cleared as the last statement of the block, so that the log holds nothing but what the
        // destructors write.
        log.clear();
    }
    // The F items are disconnected twice: first as the collection leaves its sources, then in its
    // regular shrink to 0. The source has no listener here, so its own shrink shows factory
    // entries alone.
    EXPECT_EQ("F:disconnect 0; F:disconnect 1; changing(0); F:begin -2; F:disconnect 0; F:disconnect 1; F:delete 0; "
              "F:delete 1; F:end -2; changed; A:begin -2; A:disconnect 0; A:disconnect 1; A:delete 0; A:delete 1; "
              "A:end -2; ",
              log);
}

} // namespace SkinCollectionTests
