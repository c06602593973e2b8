#include "Zelvo/GUI/OSX/OSXTimerProvider.h"

namespace Zelvo {
namespace GUI {

COSXTimerProvider::COSXTimerProvider()
    : runLoop(CFRunLoopGetCurrent())
{
}

COSXTimerProvider::COSXTimerProvider(CFRunLoopRef runLoop)
    : runLoop(runLoop)
{
}

COSXTimerProvider::~COSXTimerProvider()
{
    for (const auto& entry : timers)
    {
        if (runLoop != nullptr)
            CFRunLoopRemoveTimer(runLoop, entry.second, kCFRunLoopDefaultMode);
        CFRelease(entry.second);
    }
    timers.clear();
}

void COSXTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
    if (runLoop == nullptr || command == nullptr)
        return;
    RemoveTimer(command, false);
    // A run-loop timer of interval 0 fires once, which is what a period of 0 or below means.
    const CFTimeInterval interval = periodMs > 0 ? static_cast<double>(periodMs) * 0.001 : 0.0;
    CFRunLoopTimerContext context = {0, command, nullptr, nullptr, nullptr};
    CFRunLoopTimerRef timer = CFRunLoopTimerCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent() + interval, interval,
                                                   0, 0, &Callout, &context);
    CFRunLoopAddTimer(runLoop, timer, kCFRunLoopDefaultMode);
    timers[command] = timer;
}

void COSXTimerProvider::RemoveTimer(Core::ICommand*& command, bool destroy)
{
    if (runLoop != nullptr)
    {
        const auto found = timers.find(command);
        if (found != timers.end())
        {
            CFRunLoopTimerRef timer = found->second;
            CFRunLoopRemoveTimer(runLoop, timer, kCFRunLoopDefaultMode);
            timers.erase(found);
            CFRelease(timer);
        }
    }
    System::DestroyRemovedTimer(command, destroy);
}

double COSXTimerProvider::GetTimerInterval(const Core::ICommand* command) const
{
    const auto found = timers.find(const_cast<Core::ICommand*>(command));
    return found != timers.end() ? CFRunLoopTimerGetInterval(found->second) : -1.0;
}

void COSXTimerProvider::Callout(CFRunLoopTimerRef, void* info)
{
    if (info != nullptr)
        static_cast<Core::ICommand*>(info)->Execute();
}

} // namespace GUI
} // namespace Zelvo
