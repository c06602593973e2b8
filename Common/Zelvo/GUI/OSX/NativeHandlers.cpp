/*
 * Hands the native part of an event back to the owning widget or window, through one helper shared
 * by the mouse, keyboard and widget targets.
 */
#include "Zelvo/GUI/OSX/NativeHandlers.h"

namespace Zelvo {
namespace GUI {

namespace {

void ForwardTo(IWindowProc* owner, const IEvent& event)
{
    // With no owner the event is dropped silently.
    if (owner != nullptr)
        owner->CallDefaultProc(event.GetNativeEvent());
}

} // namespace

void CNativeMouseTarget::Forward(const IEvent& event)
{
    ForwardTo(owner, event);
}

void CNativeKeyboardTarget::Forward(const IEvent& event)
{
    ForwardTo(owner, event);
}

void CNativeWidgetEventsHandler::Forward(const IEvent& event)
{
    ForwardTo(owner, event);
}

} // namespace GUI
} // namespace Zelvo
