#pragma once

// Records the events it listens to, in the order they fire, as one text of names separated by
// spaces ("changed set "), so that a test can state the exact order of notifications. A
// listener may also run an action when it fires (to read state during a notification).
//
// The recorder never leaves the events it listens to: the observed objects must not notify
// after it died. Destroying an event does not call its listeners, so either may die first.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CEventRecorder
{
public:
    void Listen(Zelvo::Core::IEventProvider& event, const std::string& name, std::function<void()> action = {})
    {
        listeners.push_back(std::make_unique<CListener>(this, name, std::move(action)));
        event.AddListener(listeners.back().get());
    }

    // What fired since the last call.
    std::string Take()
    {
        std::string taken;
        taken.swap(log);
        return taken;
    }

private:
    class CListener : public Zelvo::Core::ICommand
    {
    public:
        CListener(CEventRecorder* recorder, std::string name, std::function<void()> action)
            : recorder(recorder), name(std::move(name)), action(std::move(action))
        {
        }

        void Execute() override
        {
            recorder->log += name + " ";
            if (action)
                action();
        }

    private:
        CEventRecorder* recorder;
        std::string name;
        std::function<void()> action;
    };

    std::string log;
    std::vector<std::unique_ptr<CListener>> listeners;
};
