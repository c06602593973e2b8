#pragma once

// What the OS X layers of widgets and windows share: the timer provider on the run loop of the
// thread that built the object, an invoker whose pending posts can be dropped when the platform
// object goes, and the run-time class of the platform object, whose Cocoa superclass receives
// the messages the object leaves to Cocoa (CallDefaultProc). Root is CWidgetRoot or CWindowRoot;
// the two instantiations are made in CocoaObjectBase.mm. Main thread only. The header is plain
// C++.

#include "Zelvo/GUI/EventInterfaces.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/GUI/OSX/OSXTimerProvider.h"

namespace Zelvo {
namespace GUI {

template <class Root>
class TCocoaObjectBase : public Root
{
public:
    TCocoaObjectBase(const TCocoaObjectBase&) = delete;
    TCocoaObjectBase& operator=(const TCocoaObjectBase&) = delete;

    System::ITimerProvider& GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    // The event's message to the superclass of the platform object's run-time class.
    void CallDefaultProc(const INativeEvent& event) override;

    // The run-time class for the Cocoa superclass: module prefix + namePart + "_" + superclass
    // name, made by CreateNativeClass and registered on first use; remembers the superclass for
    // CallDefaultProc.
    void* GetNativeClass(void* superclass, const char* namePart);
    // The NSThread the invoker posts to; null unbinds it.
    void SetInvokerThread(void* thread);

protected:
    // The invoker starts bound to invokerThread (an NSThread, or null).
    explicit TCocoaObjectBase(void* invokerThread) : m_invoker(invokerThread) {}

    // Adds the methods of the platform object's class to a new, unregistered class.
    virtual void* CreateNativeClass(void* superclass, const char* fullName) = 0;

    void* GetSuperclass() const { return m_superclass; }
    void ForgetSuperclass() { m_superclass = nullptr; }

    // An invoker whose pending posts the object can drop when its platform object goes.
    class CInvoker : public COSXThreadInvoker
    {
    public:
        explicit CInvoker(void* thread) : COSXThreadInvoker(thread) {}
        using COSXThreadInvoker::Cancel;
    };

private:
    void* m_superclass = nullptr;
    COSXTimerProvider m_timerProvider;

protected:
    CInvoker m_invoker;
};

} // namespace GUI
} // namespace Zelvo
