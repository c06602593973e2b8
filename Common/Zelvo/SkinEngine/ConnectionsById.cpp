/*
 * Keeps executed connect commands grouped by target and moves each group between connected and
 * waiting as objects leave and enter the watched dictionaries. A removal goes through OnRemoved
 * and ReleaseWhere to ReleaseTarget, an addition through OnAdded and ReconnectWaitingFor to
 * Reconnect. A null object marks a waiting connection, and the waiting counter must equal the
 * number of those. Handlers can nest, because releasing or connecting may change a dictionary, so
 * they work on copied target lists and check the dropped flag before going on.
 */
#include "Zelvo/SkinEngine/ConnectionsById.h"

#include <algorithm>
#include <cstring>

namespace Zelvo {
namespace SkinEngine {

namespace {

const char* IdOf(const ISkinDynamicObjectsDictionary::Entry& entry)
{
    return entry.id != nullptr ? entry.id : "";
}

} // namespace

CConnectionsById::CConnectionsById()
    : removedListener(this, &CConnectionsById::OnRemoved), addedListener(this, &CConnectionsById::OnAdded),
      addedMeanwhileListener(this, &CConnectionsById::OnAddedMeanwhile)
{
}

CConnectionsById::~CConnectionsById()
{
    Clear();
}

void CConnectionsById::Keep(ISkinDynamicObjectsDictionary& dictionary, IConnectCommand* command)
{
    // Ownership is taken first, so the early return below destroys the command. The command must
    // already have been executed, or it has no connected object and is discarded.
    std::unique_ptr<IConnectCommand> owned(command);
    if (owned == nullptr || !owned->CanRelease() || owned->GetConnectedObject() == nullptr)
        return;
    Watch(dictionary);
    // A reference into the map: a new target starts as null here, and the assignment below fills
    // the map entry itself. The raw pointer stays valid when targets grows, since only the shared
    // pointers move.
    CTarget*& target = byTarget[owned->GetTarget()];
    if (target == nullptr)
    {
        targets.push_back(std::make_shared<CTarget>());
        target = targets.back().get();
        target->target = owned->GetTarget();
    }
    // Read before the command is moved: the braces below are evaluated left to right, so owned
    // would already be null by the third member.
    const Runtime::IDynamicObject* object = owned->GetConnectedObject();
    target->connections.push_back(CConnection{&dictionary, std::move(owned), object});
}

void CConnectionsById::Watch(ISkinDynamicObjectsDictionary& dictionary)
{
    if (std::find(watched.begin(), watched.end(), &dictionary) != watched.end())
        return;
    dictionary.GetRemovedEvent().AddListener(&removedListener);
    dictionary.GetAddedEvent().AddListener(&addedListener);
    dictionary.GetAddedEvent().AddListener(&addedMeanwhileListener);
    watched.push_back(&dictionary);
}

void CConnectionsById::Clear()
{
    for (ISkinDynamicObjectsDictionary* dictionary : watched)
    {
        dictionary->GetRemovedEvent().RemoveListener(&removedListener);
        dictionary->GetAddedEvent().RemoveListener(&addedListener);
        dictionary->GetAddedEvent().RemoveListener(&addedMeanwhileListener);
    }
    watched.clear();
    // A handler further up the stack may still hold these targets. The flag tells it to leave them
    // alone, as the waiting count no longer includes them.
    for (const std::shared_ptr<CTarget>& target : targets)
        target->dropped = true;
    targets.clear();
    byTarget.clear();
    waiting = 0;
    addedMeanwhile.clear();
}

// ---------------------------------------------------------------------------------------------
// Letting go

void CConnectionsById::OnRemoved(CEntry& entry)
{
    const char* id = IdOf(entry);
    // Noted before any release runs, so that MayReconnect refuses this object for as long as it is
    // being handled. Nested removals push and pop in stack order, which keeps the last entry the
    // right one to pop.
    leaving.push_back(entry.object);
    const bool released = ReleaseWhere([&](const CConnection& connection) {
        return connection.object == entry.object && std::strcmp(connection.command->GetId(), id) == 0;
    });
    // Objects the releases took out meanwhile are no longer filed under their ids.
    if (released)
        while (ReleaseWhere([](const CConnection& connection) {
            return connection.dictionary->Get(connection.command->GetId()) != connection.object;
        }))
        {
        }
    leaving.pop_back();
}

template <class IsDue>
bool CConnectionsById::ReleaseWhere(IsDue isDue)
{
    // Taken first: a release may reach back into this list.
    CTargets due;
    for (const std::shared_ptr<CTarget>& target : targets)
        for (const CConnection& connection : target->connections)
            if (connection.object != nullptr && isDue(connection))
            {
                // The break lists a target once, however many of its connections are due.
                due.push_back(target);
                break;
            }
    // An earlier release in this loop may have run Clear, hence the test for each target. Released
    // connections have a null object and are no longer due, which lets the repeated calls in
    // OnRemoved come to an end.
    for (const std::shared_ptr<CTarget>& target : due)
        if (!target->dropped)
            ReleaseTarget(*target);
    return !due.empty();
}

void CConnectionsById::ReleaseTarget(CTarget& target)
{
    // All wait before any lets go, for the same reason.
    std::vector<IConnectCommand*> connected;
    // Only connected ones are counted: with three connections of which one already waits, waiting
    // rises by 2 and two commands are released. Command pointers are collected because they stay
    // valid even if the connections vector reallocates.
    for (CConnection& connection : target.connections)
        if (connection.object != nullptr)
        {
            connection.object = nullptr;
            ++waiting;
            connected.push_back(connection.command.get());
        }
    // Raised before the commands run, so a Reconnect of this target further up the stack sees the
    // change when its Execute returns.
    ++target.releases;
    for (IConnectCommand* command : connected)
        command->Release();
}

// ---------------------------------------------------------------------------------------------
// Connecting again

void CConnectionsById::OnAdded(CEntry& entry)
{
    // Reached again only through another dictionary's notification: that addition waits its turn.
    if (adding)
    {
        OnAddedMeanwhile(entry);
        return;
    }
    adding = true;
    std::vector<std::string> ids(1, IdOf(entry));
    // Walked by index because ids grows inside the loop. If connecting for "a" adds "b" and "c",
    // ids goes from one entry to three and two more rounds follow. Additions go to addedMeanwhile
    // first, so the string passed by reference is not moved during the call.
    for (std::size_t next = 0; next < ids.size(); ++next)
    {
        if (waiting > 0)
            ReconnectWaitingFor(ids[next]);
        ids.insert(ids.end(), addedMeanwhile.begin(), addedMeanwhile.end());
        addedMeanwhile.clear();
    }
    adding = false;
}

void CConnectionsById::OnAddedMeanwhile(CEntry& entry)
{
    if (adding)
        addedMeanwhile.push_back(IdOf(entry));
}

void CConnectionsById::ReconnectWaitingFor(const std::string& id)
{
    CTargets candidates;
    for (const std::shared_ptr<CTarget>& target : targets)
        for (const CConnection& connection : target->connections)
            if (connection.object == nullptr && id == connection.command->GetId())
            {
                candidates.push_back(target);
                break;
            }
    for (const std::shared_ptr<CTarget>& target : candidates)
        if (!target->dropped && MayReconnect(*target))
            Reconnect(*target);
}

// Demands that every waiting connection can be made, not just the one whose id came back. With two
// ids missing, the return of the first yields false, and the addition of the second brings the
// target here again. CanConnect is used since it logs nothing about ids that are still absent.
bool CConnectionsById::MayReconnect(const CTarget& target) const
{
    for (const CConnection& connection : target.connections)
    {
        if (connection.object != nullptr)
            continue;
        if (!connection.command->CanConnect())
            return false;
        const Runtime::IDynamicObject* found = connection.dictionary->Get(connection.command->GetId());
        if (std::find(leaving.begin(), leaving.end(), found) != leaving.end())
            return false;
    }
    return true;
}

void CConnectionsById::Reconnect(CTarget& target)
{
    // Connections made after the target let go (a mixed state) let go too: all are made again in
    // their first order.
    for (const CConnection& connection : target.connections)
        if (connection.object != nullptr)
        {
            ReleaseTarget(target);
            break;
        }
    // Taken after the release above, which raises the counter itself.
    const int releases = target.releases;
    for (std::size_t i = 0; i < target.connections.size(); ++i)
    {
        CConnection& connection = target.connections[i];
        const bool connected = connection.command->Execute();
        // Clear has run inside Execute and set waiting to 0, so decrementing it now would make it
        // negative.
        if (target.dropped)
            return;
        if (connected)
        {
            // Recorded even if the target let go during Execute, so that the ReleaseTarget below
            // also undoes this connection and restores the count.
            connection.object = connection.command->GetConnectedObject();
            --waiting;
        }
        // An object went meanwhile: the target waits again, whole.
        if (!connected || target.releases != releases)
        {
            ReleaseTarget(target);
            return;
        }
    }
}

} // namespace SkinEngine
} // namespace Zelvo
