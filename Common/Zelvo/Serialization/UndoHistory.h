#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/Serialization/IncrementalSnapshot.h"

// The undo/redo history over serialized states of one target object. The
// first saved snapshot is the base state; undo becomes possible from the
// second saved change on. Listeners hear when the answers of CanUndo and
// CanRedo change, after the target has been restored.

namespace Zelvo {
namespace Serialization {

class IHistoryManager
{
public:
    virtual bool CanRedo() const = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    // Adds an undo step when the target changed since the current snapshot.
    virtual void SaveState() = 0;
    // Folds the target's changes into the current step.
    virtual void UpdateState() = 0;
    virtual void Clear() = 0;
    virtual Core::IEventProvider& GetRedoChangedEvent() = 0;
    virtual Core::IEventProvider& GetUndoChangedEvent() = 0;
    virtual ~IHistoryManager() {}
};

// Keeps each snapshot as an incremental snapshot of the one before, so a
// save costs only the values that changed and a save that changed nothing
// costs no memory. Used by one thread at a time.
class CIncrementalHistoryManager : public IHistoryManager
{
public:
    // The target is not owned; without one, saves, undo and redo do nothing.
    explicit CIncrementalHistoryManager(ISerializable* target);
    // Clears the history first, with its events.
    ~CIncrementalHistoryManager() override;

    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;

    // -1: no limit. Beyond the limit each save drops the oldest snapshot (one
    // per save; a lower limit is not applied at once).
    void SetMaxCount(int maxCount);
    // Top-level entries of the target whose change alone is no step of its
    // own (a name the state carries, which the user does not edit): a save
    // that changed nothing else folds them into the current step, as
    // UpdateState does, and leaves the redo steps in place.
    void SetIncidentalEntries(std::vector<std::string> names) { incidentalEntries = std::move(names); }

    bool CanRedo() const override;
    bool CanUndo() const override;
    void Redo() override;
    void Undo() override;
    void SaveState() override;
    void UpdateState() override;
    void Clear() override;
    Core::IEventProvider& GetRedoChangedEvent() override { return redoChanged; }
    Core::IEventProvider& GetUndoChangedEvent() override { return undoChanged; }

private:
    typedef std::list<std::unique_ptr<CIncrementalMemDataObject>> CSnapshots;

    void DropRedoBranch();
    void DropOldestBeyondLimit();

    CSnapshots snapshots;
    CSnapshots::iterator current;
    ISerializable* target;
    Core::CEventProvider undoChanged;
    Core::CEventProvider redoChanged;
    int maxCount;
    std::vector<std::string> incidentalEntries;
};

} // namespace Serialization
} // namespace Zelvo
