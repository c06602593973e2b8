#pragma once

#include <list>
#include <memory>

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
};

} // namespace Serialization
} // namespace Zelvo
