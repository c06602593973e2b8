#pragma once

#include "Zelvo/Core/CharString.h"

// Names and counts of repeated entries: item i of a list is stored under a
// fixed prefix followed by the decimal index ("Item0", "Item1", ...), and the
// number of items under a name of its own.

namespace Zelvo {
namespace Serialization {

// A stream has no entry count of its own, so a count read from a document is
// bounded by a ceiling far above any real state: a corrupted or hostile count
// must neither allocate without limit nor loop for minutes.
const int kMaxItemCount = 1 << 20;

inline bool IsValidItemCount(int count)
{
    return count >= 0 && count <= kMaxItemCount;
}

// Reading a counted list goes on past a missing or unreadable item and keeps the others; but a
// long unbroken run of failed items means that the stored count is corrupt, not the items, and
// reading stops there, so that a few bytes claiming a huge count cannot hold the reader for
// seconds. A real document never has such a run.
class CCountedItemsReadGuard
{
public:
    // False once too many items in a row have failed: the caller stops reading.
    bool KeepReading(bool itemRead)
    {
        failedRun = itemRead ? 0 : failedRun + 1;
        return failedRun < kMaxFailedItemRun;
    }

private:
    static const int kMaxFailedItemRun = 1024;
    int failedRun = 0;
};

// The prefix followed by the decimal index in the classic locale.
Core::CCharString MakeIndexedEntryName(const char* prefix, int index);

} // namespace Serialization
} // namespace Zelvo
