/*
 * Stands in for a real undo history in tests: SaveState raises a public counter and no state is
 * stored, so undo and redo always report unavailable.
 */
#pragma once

// An undo history that only counts the snapshots saved into it.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Serialization/UndoHistory.h"

class CCountingHistory : public Zelvo::Serialization::IHistoryManager
{
public:
    bool CanRedo() const override { return false; }
    bool CanUndo() const override { return false; }
    void Redo() override {}
    void Undo() override {}
    void SaveState() override { ++saves; }
    void UpdateState() override {}
    void Clear() override {}
    Zelvo::Core::IEventProvider& GetRedoChangedEvent() override { return changed; }
    Zelvo::Core::IEventProvider& GetUndoChangedEvent() override { return changed; }

    int saves = 0;
    // Shared by both event getters; no method of this class fires it.
    Zelvo::Core::CEventProvider changed;
};
