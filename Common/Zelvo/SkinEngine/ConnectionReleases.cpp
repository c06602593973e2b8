/*
 * Runs a stored release command once the object it belongs to leaves its dictionary. Add files the
 * command under dictionary, id and object, and hooks the one shared listener to each dictionary
 * the first time it is seen. OnRemoved then has Release pull out the matching connections and
 * execute them, repeating with a lookup for objects that went in the meantime.
 */
#include "Zelvo/SkinEngine/ConnectionReleases.h"

#include <algorithm>

namespace Zelvo {
namespace SkinEngine {

CConnectionReleases::CConnectionReleases() : removedListener(this, &CConnectionReleases::OnRemoved) {}

CConnectionReleases::~CConnectionReleases()
{
    Clear();
}

void CConnectionReleases::Add(ISkinDynamicObjectsDictionary& dictionary, const char* id,
                              const Runtime::IDynamicObject& object, Core::ICommand* release)
{
    if (release == nullptr)
        return;
    // One registration per dictionary, which the single RemoveListener per dictionary in Clear
    // relies on.
    if (std::find(watched.begin(), watched.end(), &dictionary) == watched.end())
    {
        dictionary.GetRemovedEvent().AddListener(&removedListener);
        watched.push_back(&dictionary);
    }
    connections.push_back(CConnection{&dictionary, id != nullptr ? id : "", &object,
                                      std::unique_ptr<Core::ICommand>(release)});
}

void CConnectionReleases::Clear()
{
    for (ISkinDynamicObjectsDictionary* dictionary : watched)
        dictionary->GetRemovedEvent().RemoveListener(&removedListener);
    watched.clear();
    connections.clear();
}

template <class IsDue>
bool CConnectionReleases::Release(IsDue isDue)
{
    // Taken out before any runs: a release may reach back into the model that owns this list.
    std::vector<CConnection> due;
    for (auto connection = connections.begin(); connection != connections.end();)
    {
        if (isDue(*connection))
        {
            due.push_back(std::move(*connection));
            connection = connections.erase(connection);
        }
        else
            ++connection;
    }
    for (CConnection& connection : due)
        connection.release->Execute();
    return !due.empty();
}

void CConnectionReleases::OnRemoved(ISkinDynamicObjectsDictionary::Entry& entry)
{
    const char* id = entry.id != nullptr ? entry.id : "";
    // Object and id must both match: a connection to the same object under another id is not due
    // by this test.
    const bool released = Release([&](const CConnection& connection) {
        return connection.object == entry.object && connection.id == id;
    });
    if (!released)
        return;
    // Objects the releases took out meanwhile are no longer filed under their ids.
    while (Release([](const CConnection& connection) {
        return connection.dictionary->Get(connection.id.c_str()) != connection.object;
    }))
    {
    }
}

} // namespace SkinEngine
} // namespace Zelvo
