/*
 * Keeps a list of snapshots of the target, oldest first, with current marking the one the target
 * was last saved to or restored from. SaveState serializes the target against current and appends
 * the result only when it differs enough to be a step; Undo and Redo move current by one and
 * deserialize the target from it. current equals snapshots.end() exactly when the history is
 * empty, and the CanUndo and CanRedo checks rest on that. Changing methods take those answers
 * beforehand and notify only where an answer changed.
 */
#include "Zelvo/Serialization/UndoHistory.h"

#include <iterator>

namespace Zelvo {
namespace Serialization {

// current can start from snapshots.end() because snapshots is declared, and so constructed, before
// it.
CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* historyTarget)
    : current(snapshots.end())
    , target(historyTarget)
    , maxCount(-1)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
    Clear();
}

void CIncrementalHistoryManager::SetMaxCount(int newMaxCount)
{
    maxCount = newMaxCount;
}

bool CIncrementalHistoryManager::CanUndo() const
{
    return current != snapshots.end() && current != snapshots.begin();
}

bool CIncrementalHistoryManager::CanRedo() const
{
    return current != snapshots.end() && std::next(current) != snapshots.end();
}

void CIncrementalHistoryManager::SaveState()
{
    if (target == nullptr)
        return;
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();

    // The reference is the current snapshot, not the newest: after an undo the two differ, and
    // DropRedoBranch later removes what lies between, so the new snapshot directly follows its
    // reference in the list.
    const CIncrementalMemDataObject* reference = current != snapshots.end() ? current->get() : nullptr;
    std::unique_ptr<CIncrementalMemDataObject> snapshot(new CIncrementalMemDataObject(reference));
    target->Serialize(*snapshot);
    // Returning before DropRedoBranch keeps the redo steps when nothing changed.
    if (snapshot->IsIdenticalToReference())
        return;
    // Nothing but incidental entries changed: the current step takes their new values, written
    // against the same reference as before, so that the steps after it stay as they are.
    if (reference != nullptr && !incidentalEntries.empty()
        && snapshot->IsIdenticalToReferenceExcept(incidentalEntries))
    {
        // The trial snapshot was built against the current one, so it goes before UpdateState
        // clears and refills that one.
        snapshot.reset();
        UpdateState();
        return;
    }

    DropRedoBranch();
    snapshots.push_back(std::move(snapshot));
    current = std::prev(snapshots.end());
    DropOldestBeyondLimit();

    if (!couldUndo && CanUndo())
        undoChanged.Notify();
    if (couldRedo)
        redoChanged.Notify();
}

void CIncrementalHistoryManager::DropRedoBranch()
{
    // std::next must not be applied to end(), which is what current holds before the first save.
    if (current == snapshots.end())
        return;
    snapshots.erase(std::next(current), snapshots.end());
}

void CIncrementalHistoryManager::DropOldestBeyondLimit()
{
    if (maxCount == -1 || static_cast<int>(snapshots.size()) <= maxCount)
        return;
    // This happens with a limit of 0: the snapshot just added is the only one and is dropped at
    // once, and begin() of the emptied list equals end(), the mark of an empty history.
    const bool droppingCurrent = current == snapshots.begin();
    snapshots.pop_front();
    // The new oldest snapshot keeps every value it shared with the dropped
    // one; only its link to it goes.
    if (!snapshots.empty())
        snapshots.front()->SetReference(nullptr);
    if (droppingCurrent)
        current = snapshots.begin();
}

void CIncrementalHistoryManager::UpdateState()
{
    if (target == nullptr)
        return;
    // SaveState calls UpdateState only when a current snapshot exists, so the two cannot call each
    // other endlessly.
    if (snapshots.empty())
    {
        SaveState();
        return;
    }
    CIncrementalMemDataObject& snapshot = **current;
    snapshot.Clear();
    snapshot.ResetIdenticalFlag();
    target->Serialize(snapshot);
}

void CIncrementalHistoryManager::Undo()
{
    if (target == nullptr || !CanUndo())
        return;
    const bool couldRedo = CanRedo();
    --current;
    target->DeSerialize(**current);
    // With three snapshots and current on the third, the first undo notifies redo only; the second
    // reaches the base state and notifies undo only.
    if (!CanUndo())
        undoChanged.Notify();
    if (!couldRedo)
        redoChanged.Notify();
}

void CIncrementalHistoryManager::Redo()
{
    if (target == nullptr || !CanRedo())
        return;
    const bool couldUndo = CanUndo();
    ++current;
    target->DeSerialize(**current);
    if (!CanRedo())
        redoChanged.Notify();
    if (!couldUndo)
        undoChanged.Notify();
}

void CIncrementalHistoryManager::Clear()
{
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    snapshots.clear();
    // Clearing the list invalidates current, so it is set back to the empty mark before listeners
    // can ask CanUndo or CanRedo.
    current = snapshots.end();
    if (couldRedo)
        redoChanged.Notify();
    if (couldUndo)
        undoChanged.Notify();
}

} // namespace Serialization
} // namespace Zelvo
