#include "Zelvo/GUI/OSX/NestedLoops.h"

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/System/MTEventProvider.h"

#import <Foundation/NSThread.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace Zelvo {
namespace GUI {

namespace {

// Innermost last.
std::vector<CNestedLoopRecord*>& Records()
{
    static std::vector<CNestedLoopRecord*> records;
    return records;
}

System::CMTEventProvider& EndedEvent()
{
    static System::CMTEventProvider ended;
    return ended;
}

std::atomic<int>& Refusals()
{
    static std::atomic<int> refusals{0};
    return refusals;
}

// The commands put off until no loop is on the stack, and the post that runs them at the top level.
class CPutOff : public Core::ICommand
{
public:
    void Add(Core::ICommand* command)
    {
        commands.emplace_back(command);
        if (Records().empty())
            Post();
    }

    // Whenever the last loop has returned.
    void OnLoopsEnded()
    {
        if (!commands.empty())
            Post();
    }

    void Execute() override
    {
        posted = false;
        // A top-level post also runs where a loop starts: the loop's frames still use what waits.
        if (!Records().empty())
            return;
        std::vector<std::unique_ptr<Core::ICommand>> running;
        running.swap(commands);
        for (std::unique_ptr<Core::ICommand>& command : running)
            command->Execute();
    }

private:
    void Post()
    {
        if (posted)
            return;
        // Made on the main thread, bound to it: its posts run in the default mode only, once what
        // called the loops has returned to the run loop.
        static COSXThreadInvoker topLevel([NSThread mainThread], true);
        posted = topLevel.InvokeAsync(this, false);
    }

    std::vector<std::unique_ptr<Core::ICommand>> commands;
    bool posted = false;
};

CPutOff& PutOff()
{
    static CPutOff putOff;
    return putOff;
}

} // namespace

CNestedLoopRecord::CNestedLoopRecord(Core::ICommand* ender)
    : ender(ender), refused(Refusals().load() > 0), ended(refused)
{
    Records().push_back(this);
}

CNestedLoopRecord::~CNestedLoopRecord()
{
    std::vector<CNestedLoopRecord*>& records = Records();
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
    if (records.empty())
    {
        EndedEvent().Notify();
        PutOff().OnLoopsEnded();
        return;
    }
    // The application stops only its innermost modal run: the next one ends now that this one
    // returned (a menu around it was ended at once).
    CNestedLoopRecord* next = records.back();
    if (next->ended && next->ender == nullptr && !next->refused)
        OSXGUIUtils::StopModalRun();
}

CNestedLoopsRefusal::CNestedLoopsRefusal()
{
    ++Refusals();
}

CNestedLoopsRefusal::~CNestedLoopsRefusal()
{
    --Refusals();
}

bool IsInNestedLoop()
{
    return [NSThread isMainThread] && !Records().empty();
}

void EndAllNestedLoops()
{
    std::vector<CNestedLoopRecord*>& records = Records();
    bool modalRunStopped = false;
    // Innermost first: a menu's ender only asks, a stop reaches the innermost modal run. A loop
    // ended before has been asked already.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
    {
        const bool endedBefore = (*record)->ended;
        (*record)->ended = true;
        if ((*record)->ender != nullptr)
        {
            if (!endedBefore)
                (*record)->ender->Execute();
        }
        else if (!modalRunStopped)
        {
            if (!endedBefore)
                OSXGUIUtils::StopModalRun();
            modalRunStopped = true;
        }
    }
}

Core::IEventProvider& GetNestedLoopsEndedEvent()
{
    return EndedEvent();
}

void RunAfterNestedLoops(Core::ICommand* command)
{
    if (command != nullptr)
        PutOff().Add(command);
}

} // namespace GUI
} // namespace Zelvo
