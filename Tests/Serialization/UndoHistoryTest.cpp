/*
 * Drives an undo history with a small sample state and checks which steps exist, what they restore
 * and when listeners hear of a change. Each fixture test edits the state, saves or updates it,
 * moves with Undo and Redo, then compares the state and the events taken from the log. An event is
 * written as text, "undo@2" for the undo event fired while the target's version was 2. The last
 * tests leave the history out and look at the incremental snapshots, which share unchanged entries
 * with the snapshot given as their reference.
 */
#include "Zelvo/Serialization/UndoHistory.h"

#include "Serialization/SampleState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UndoHistoryTests {

using namespace Zelvo::Serialization;
using SerializationTest::CSampleChild;
using SerializationTest::CSampleState;

namespace {

// Records each notification with the target's version at that moment, so the
// tests also see that the target was restored before listeners ran.
class CEventLog
{
public:
    // The log must outlive the history, which notifies when it is destroyed.
    explicit CEventLog(const CSampleState& target)
        : undo("undo", *this)
        , redo("redo", *this)
        , state(target)
    {
    }

    // Hands out the addresses of the log's own listeners, so a log must stay where it is once it
    // listens.
    void Listen(IHistoryManager& history)
    {
        history.GetUndoChangedEvent().AddListener(&undo);
        history.GetRedoChangedEvent().AddListener(&redo);
    }

    // Empties the log by swapping it with a fresh vector, so the next call returns just the events
    // that came after this one.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

private:
    // One listener per event; the name is what tells the two apart in the shared list. Execute
    // reads the version when it is called, not when the listener is made.
    struct CListener : public Zelvo::Core::ICommand
    {
        CListener(const char* eventName, CEventLog& eventLog) : name(eventName), log(eventLog) {}
        void Execute() override { log.events.push_back(name + "@" + std::to_string(log.state.version)); }
        std::string name;
        CEventLog& log;
    };

    CListener undo;
    CListener redo;
    const CSampleState& state;
    std::vector<std::string> events;
};

typedef std::vector<std::string> CEvents;

class UndoHistoryTest : public ::testing::Test
{
protected:
    // Listening starts before the first save, so even an event fired by that save would be
    // recorded.
    UndoHistoryTest()
        : state(CSampleState::Filled())
        , log(state)
        , history(&state)
    {
        log.Listen(history);
    }

    // Changes one entry of the state. Calling it twice with the same number therefore saves an
    // unchanged state the second time.
    void SaveVersion(int version)
    {
        state.version = version;
        history.SaveState();
    }

    // The order of these three matters: the log and the history refer to the state, and the
    // history, declared last, is destroyed first, while the listeners it notifies still exist.
    CSampleState state;
    CEventLog log;
    CIncrementalHistoryManager history;
};

TEST_F(UndoHistoryTest, FreshHistoryHasNothingToUndoOrRedo)
{
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // An edit that was not saved. Undo and Redo have no step to go to, so they must leave the 5
    // alone.
    state.version = 5;
    history.Undo();
    history.Redo();
    EXPECT_EQ(5, state.version);
    EXPECT_EQ(CEvents(), log.Take());
}

// Saves 1, 1 and 2 make two steps, not three: a single Undo reaches version 1 and nothing is left
// to undo.
TEST_F(UndoHistoryTest, UnchangedSaveIsDropped)
{
    SaveVersion(1);
    SaveVersion(1);
    EXPECT_EQ(CEvents(), log.Take());
    SaveVersion(2);
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(1, state.version);
}

// An event fires when its side gains its first step or loses its last, not on each move. With
// steps 1, 2 and 3, the first Undo opens the redo side at version 2, and the second empties the
// undo side at version 1.
TEST_F(UndoHistoryTest, EventOrderOnSaveUndoAndRedo)
{
    SaveVersion(1);
    EXPECT_EQ(CEvents(), log.Take());
    // The first save only sets the starting point; it takes a second one to have something to go
    // back to.
    SaveVersion(2);
    EXPECT_EQ(CEvents({"undo@2"}), log.Take());
    SaveVersion(3);
    EXPECT_EQ(CEvents(), log.Take());

    history.Undo();
    EXPECT_EQ(CEvents({"redo@2"}), log.Take());
    history.Undo();
    EXPECT_EQ(CEvents({"undo@1"}), log.Take());
    EXPECT_EQ(1, state.version);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());

    history.Redo();
    EXPECT_EQ(CEvents({"undo@2"}), log.Take());
    history.Redo();
    EXPECT_EQ(CEvents({"redo@3"}), log.Take());
    EXPECT_EQ(CSampleState::Filled().name, state.name);
    EXPECT_EQ(3, state.version);
}

TEST_F(UndoHistoryTest, SavingAfterUndoCutsTheRedoBranch)
{
    SaveVersion(1);
    SaveVersion(2);
    SaveVersion(3);
    history.Undo();
    log.Take();
    // The history stands at 2 with 3 ahead. Saving 4 drops 3, which empties the redo side, while
    // the undo side held a step before and still does, so it stays silent.
    SaveVersion(4);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(CEvents({"redo@4"}), log.Take());
    history.Undo();
    EXPECT_EQ(2, state.version);
}

// The oldest snapshot goes; the one now oldest keeps the values it shared
// with it and restores the whole state.
TEST_F(UndoHistoryTest, MaximumCountDropsTheOldest)
{
    // The count includes the current step: after saves 1, 2 and 3 the history holds 2 and 3, which
    // allows one Undo.
    history.SetMaxCount(2);
    SaveVersion(1);
    // Saved together with version 2, so this label belongs to the second snapshot itself, while
    // the blob and the rate checked below were last changed before the dropped first one.
    state.child.label = "changed once";
    SaveVersion(2);
    SaveVersion(3);
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(2, state.version);
    EXPECT_EQ("changed once", state.child.label);
    EXPECT_EQ(CSampleState::Filled().blob, state.blob);
    EXPECT_EQ(CSampleState::Filled().rate, state.rate);

    // With a count of zero, a save leaves nothing to move to on either side.
    history.SetMaxCount(0);
    SaveVersion(5);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(UndoHistoryTest, UpdateStateFoldsChangesIntoTheCurrentStep)
{
    // With no step yet, UpdateState creates the first one: the Undo further down returns to this
    // version 1.
    state.version = 1;
    history.UpdateState();
    EXPECT_FALSE(history.CanUndo());
    SaveVersion(2);
    state.version = 3;
    state.level = 0.75f;
    // Replaces the content of step 2 without adding a step, so the one event is that of the save
    // before it. Redo then brings back 3 and 0.75, not the 2 first saved.
    history.UpdateState();
    EXPECT_EQ(CEvents({"undo@2"}), log.Take());

    history.Undo();
    EXPECT_EQ(1, state.version);
    EXPECT_EQ(CSampleState::Filled().level, state.level);
    history.Redo();
    EXPECT_EQ(3, state.version);
    EXPECT_EQ(0.75f, state.level);
}

// A save that changed only an incidental entry adds no step and keeps the redo steps: the new value
// joins the current step. With any other change, or a child's entry of the same name, it is a step.
TEST_F(UndoHistoryTest, AChangeOfIncidentalEntriesAloneJoinsTheCurrentStep)
{
    // The sample state has "name" at its top level and "label" in its child, so the two names test
    // both sides of the rule.
    history.SetIncidentalEntries({"name", "label"});
    SaveVersion(1);
    SaveVersion(2);
    history.Undo();
    log.Take();

    state.name = "renamed";
    history.SaveState();
    EXPECT_EQ(CEvents(), log.Take());
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(history.CanRedo());
    // Step 2 was saved before the renaming and still has the old name; the new one went into step
    // 1 alone, as the Undo after this shows.
    history.Redo();
    EXPECT_EQ(2, state.version);
    EXPECT_EQ(CSampleState::Filled().name, state.name);
    history.Undo();
    EXPECT_EQ(1, state.version);
    EXPECT_EQ("renamed", state.name);

    // Only the top level's entries are incidental: a child's "label" is a change of "child".
    state.child.label = "relabelled";
    history.SaveState();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    state.name = "renamed again";
    // Changed together with the name, so this save is a step of its own and undoing it takes back
    // both.
    state.version = 5;
    history.SaveState();
    history.Undo();
    EXPECT_EQ(1, state.version);
    EXPECT_EQ("renamed", state.name);
    EXPECT_EQ("relabelled", state.child.label);
}

TEST_F(UndoHistoryTest, ClearFiresBothEventsWhenBothSidesHadSnapshots)
{
    SaveVersion(1);
    SaveVersion(2);
    SaveVersion(3);
    // Leaves 1 behind and 3 ahead of the current 2, so that Clear has something to drop on both
    // sides. The redo event comes first, and both report version 2 because clearing does not touch
    // the target.
    history.Undo();
    log.Take();
    history.Clear();
    EXPECT_EQ(CEvents({"redo@2", "undo@2"}), log.Take());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistoryLifetimeTest, DestructionClearsWithItsEvents)
{
    CSampleState state;
    CEventLog log(state);
    // Held by pointer so that the history can be destroyed in the middle of the test, while the
    // state and the log live on to be examined.
    std::unique_ptr<CIncrementalHistoryManager> history(new CIncrementalHistoryManager(&state));
    log.Listen(*history);
    for (int version : {1, 2, 3})
    {
        state.version = version;
        history->SaveState();
    }
    history->Undo();
    log.Take();
    history.reset();
    EXPECT_EQ(CEvents({"redo@2", "undo@2"}), log.Take());
}

// Without a target there is nothing to take a snapshot of: saving and updating are accepted and
// create no step.
TEST(UndoHistoryWithoutTargetTest, DoesNothing)
{
    CIncrementalHistoryManager history(nullptr);
    history.SaveState();
    history.UpdateState();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(IncrementalSnapshotTest, UnchangedChildIsSharedWhole)
{
    const CSampleState state = CSampleState::Filled();
    CIncrementalMemDataObject first;
    EXPECT_FALSE(first.IsIdenticalToReference());
    ASSERT_TRUE(state.Serialize(first));

    CSampleState changed = state;
    changed.version = 99;
    CIncrementalMemDataObject second(&first);
    ASSERT_TRUE(changed.Serialize(second));
    EXPECT_FALSE(second.IsIdenticalToReference());
    // Two holders, the first snapshot and the second. The changed version is stored anew, so the
    // first snapshot keeps its old value for itself.
    EXPECT_EQ(2, first.GetShareCount("child"));
    EXPECT_EQ(2, first.GetShareCount("blob"));
    EXPECT_EQ(1, first.GetShareCount("version"));

    CSampleState read;
    ASSERT_TRUE(read.DeSerialize(second));
    EXPECT_EQ(changed, read);

    // Compared with the second snapshot, not the first: version 99 is no change here, so the whole
    // write is identical.
    CIncrementalMemDataObject third(&second);
    ASSERT_TRUE(changed.Serialize(third));
    EXPECT_TRUE(third.IsIdenticalToReference());
}

TEST(IncrementalSnapshotTest, ValueOfAnotherKindIsNotShared)
{
    CIncrementalMemDataObject first;
    first.WriteFloat("x", 1.0f);
    CIncrementalMemDataObject second(&first);
    // Equal as a number, but an int is not a float: the entry is stored anew and the later float
    // read fails instead of finding the reference's value.
    second.WriteInt("x", 1);
    EXPECT_FALSE(second.IsIdenticalToReference());
    EXPECT_EQ(1, first.GetShareCount("x"));
    float f = 0.0f;
    EXPECT_FALSE(second.ReadFloat("x", f));
}

// Only what was written counts: a snapshot lacking an entry of its reference
// is still identical. Clear and a new reference make it not identical.
TEST(IncrementalSnapshotTest, IdenticalFlag)
{
    CIncrementalMemDataObject first;
    first.WriteInt("a", 1);
    // Null texts and empty blocks are compared like other values: written again, they count as
    // unchanged.
    first.WriteString("s", nullptr);
    first.WriteBinary("b", nullptr, 0);
    CIncrementalMemDataObject second(&first);
    second.WriteInt("a", 1);
    second.WriteString("s", nullptr);
    second.WriteBinary("b", nullptr, 0);
    EXPECT_TRUE(second.IsIdenticalToReference());
    second.RemoveEntry("a");
    EXPECT_TRUE(second.IsIdenticalToReference());
    second.Clear();
    EXPECT_FALSE(second.IsIdenticalToReference());
    // With a reference set, the reset flag is true before anything is written. Without one it
    // stays false, as the last two lines show.
    second.ResetIdenticalFlag();
    EXPECT_TRUE(second.IsIdenticalToReference());
    second.SetReference(nullptr);
    EXPECT_FALSE(second.IsIdenticalToReference());
    second.ResetIdenticalFlag();
    EXPECT_FALSE(second.IsIdenticalToReference());
}

} // namespace

} // namespace UndoHistoryTests
