#pragma once

// The connections a model's links, formulas and widgets made to objects they found by id
// (ConnectCommands.h), kept for as long as the model is connected. An object leaves its
// dictionary before it is destroyed: the objects of a collection's items leave the model that
// holds the collection when the collection shrinks, and only then does the item destroy them.
// When that happens, every target connected to the object lets go of it, and its connections wait:
// once each of their ids names an object again (the collection grew back), they are made again, in
// the order they were first made, so that a link to "bands[0].gain" reaches the new item 0.
//
// The connections of one target are let go of and made again together, since a target's
// Disconnect lets go of everything it holds: a link whose target goes waits for its source too,
// and a multi link gets its sources back in their order.
//
// Releases only let go; they never add objects. They may take objects out of a dictionary (a
// FOREACH over a collection that was inside an item disconnects its own items): the removals this
// list does not hear because it is still running are found by looking the connected ids up again.
// Connections made again may add objects (a FOREACH builds its items): those additions are noted
// by a second listener while the first runs, and taken up in turn.
//
// Clear drops the connections unrun and stops listening: the model does it when it disconnects,
// before anything it watches can go. One thread, the model's.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

class CConnectionsById
{
public:
    CConnectionsById();
    CConnectionsById(const CConnectionsById&) = delete;
    CConnectionsById& operator=(const CConnectionsById&) = delete;
    ~CConnectionsById();

    // Keeps command (owned), which has just connected its target to an object found in
    // dictionary. A command that cannot let go of its object, or that connected nothing, is
    // destroyed.
    void Keep(ISkinDynamicObjectsDictionary& dictionary, IConnectCommand* command);
    void Clear();

private:
    typedef ISkinDynamicObjectsDictionary::Entry CEntry;

    struct CConnection
    {
        ISkinDynamicObjectsDictionary* dictionary;
        std::unique_ptr<IConnectCommand> command;
        // Null while the connection waits for its id.
        const Runtime::IDynamicObject* object;
    };
    // The connections of one target, in the order they were made; dropped once Clear let go of it.
    struct CTarget
    {
        const void* target;
        std::vector<CConnection> connections;
        // Counts the times the target let go: a reconnection that finds it changed stops.
        int releases = 0;
        bool dropped = false;
    };
    typedef std::vector<std::shared_ptr<CTarget> > CTargets;

    void Watch(ISkinDynamicObjectsDictionary& dictionary);
    void OnRemoved(CEntry& entry);
    void OnAdded(CEntry& entry);
    void OnAddedMeanwhile(CEntry& entry);

    // Every connection of target waits; the connected ones let go of their objects.
    void ReleaseTarget(CTarget& target);
    // Releases the targets with a connection for which isDue holds; true when any was released.
    template <class IsDue>
    bool ReleaseWhere(IsDue isDue);
    // Makes the connections of every waiting target that waits for id again, where all of its ids
    // name objects again.
    void ReconnectWaitingFor(const std::string& id);
    bool MayReconnect(const CTarget& target) const;
    void Reconnect(CTarget& target);

    // Held by shared pointer: a handler goes on with the targets it took even when Clear runs
    // from inside it.
    CTargets targets;
    std::unordered_map<const void*, CTarget*> byTarget;
    // Connections that wait for their ids.
    int waiting = 0;
    std::vector<ISkinDynamicObjectsDictionary*> watched;
    // Objects whose removal this list is handling: they are going, so nothing connects to them.
    std::vector<const Runtime::IDynamicObject*> leaving;
    // Ids added while OnAdded runs, which its own listener does not hear.
    std::vector<std::string> addedMeanwhile;
    bool adding = false;
    Core::TArgCommand<CConnectionsById, CEntry&> removedListener;
    Core::TArgCommand<CConnectionsById, CEntry&> addedListener;
    Core::TArgCommand<CConnectionsById, CEntry&> addedMeanwhileListener;
};

} // namespace SkinEngine
} // namespace Zelvo
