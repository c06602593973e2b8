#pragma once

// The listener entries of an event provider, for listeners of type L (a command interface).
// Listeners are called in the order they were added; a listener whose call through an entry is
// still running is not called again through that entry by a re-entrant notification; listeners
// added during a notification are called by it; a listener may remove itself, or any other, while
// being called.

#include "Zelvo/Core/PassSafeList.h"

namespace Zelvo {
namespace Core {

template <class L>
class TListenerList
{
public:
    // No duplicate check: a listener added twice is called twice per notification.
    void Add(L* listener)
    {
        if (listener != nullptr)
            entries.Append(CEntry{listener, false});
    }

    // Removes every entry of the listener; the listener itself is untouched.
    void Remove(L* listener)
    {
        entries.RemoveAll([listener](const CEntry& entry) { return entry.listener == listener; });
    }

    template <class... Args>
    void Notify(Args&&... arguments)
    {
        entries.ForEach([&](CEntry& entry) {
            if (entry.inCall)
                return;
            entry.inCall = true;
            entry.listener->Execute(arguments...);
            entry.inCall = false;
        });
    }

    bool IsEmpty() const { return entries.IsEmpty(); }

private:
    struct CEntry
    {
        L* listener;
        bool inCall;
    };

    TPassSafeList<CEntry> entries;
};

} // namespace Core
} // namespace Zelvo
