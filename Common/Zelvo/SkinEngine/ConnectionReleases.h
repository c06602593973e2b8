#pragma once

// The connections a model's links, formulas and widgets made to objects they found by id, each
// with the command that lets go of its object again (ConnectCommands.h). An object leaves its
// dictionary before it is destroyed: the objects of a collection's items leave the model that
// holds the collection when the collection shrinks, and only then does the item destroy them.
// When that happens the releases of every connection to the object run, so that no link, formula
// or widget keeps pointing at it. A released connection stays released: an item built again later
// is new, and nothing of the model was connected to it.
//
// A release may itself take objects out of a dictionary (a FOREACH over a collection that was
// inside an item lets go of its own items); the removals this listener does not hear because it is
// still running are found by looking the remaining connections up again.
//
// Clear drops the releases unrun and stops listening: the model does it when it disconnects, before
// anything it watches can go. One thread, the model's.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"

#include <memory>
#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

class CConnectionReleases
{
public:
    CConnectionReleases();
    CConnectionReleases(const CConnectionReleases&) = delete;
    CConnectionReleases& operator=(const CConnectionReleases&) = delete;
    ~CConnectionReleases();

    // Runs release (owned; a null one is ignored) once object, filed under id, leaves dictionary.
    void Add(ISkinDynamicObjectsDictionary& dictionary, const char* id, const Runtime::IDynamicObject& object,
             Core::ICommand* release);
    void Clear();

private:
    struct CConnection
    {
        ISkinDynamicObjectsDictionary* dictionary;
        std::string id;
        const Runtime::IDynamicObject* object;
        std::unique_ptr<Core::ICommand> release;
    };

    void OnRemoved(ISkinDynamicObjectsDictionary::Entry& entry);
    // Takes out the connections that are due and runs their releases; true when any ran.
    template <class IsDue>
    bool Release(IsDue isDue);

    std::vector<CConnection> connections;
    std::vector<ISkinDynamicObjectsDictionary*> watched;
    Core::TArgCommand<CConnectionReleases, ISkinDynamicObjectsDictionary::Entry&> removedListener;
};

} // namespace SkinEngine
} // namespace Zelvo
