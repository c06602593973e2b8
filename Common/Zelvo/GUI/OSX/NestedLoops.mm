#include "Zelvo/GUI/OSX/NestedLoops.h"

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/MTEventProvider.h"

#include <algorithm>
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

} // namespace

CNestedLoopRecord::CNestedLoopRecord(Core::ICommand* ender)
    : ender(ender)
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
        return;
    }
    // The application stops only its innermost modal run: the next one ends now that this one
    // returned (a menu around it was ended at once).
    CNestedLoopRecord* next = records.back();
    if (next->ended && next->ender == nullptr)
        OSXGUIUtils::StopModalRun();
}

bool IsInNestedLoop()
{
    return !Records().empty();
}

void EndAllNestedLoops()
{
    std::vector<CNestedLoopRecord*>& records = Records();
    if (records.empty())
        return;
    bool modalRunStopped = false;
    // Innermost first: a menu's ender only asks, a stop reaches the innermost modal run.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
    {
        (*record)->ended = true;
        if ((*record)->ender != nullptr)
            (*record)->ender->Execute();
        else if (!modalRunStopped)
        {
            OSXGUIUtils::StopModalRun();
            modalRunStopped = true;
        }
    }
}

Core::IEventProvider& GetNestedLoopsEndedEvent()
{
    return EndedEvent();
}

} // namespace GUI
} // namespace Zelvo
