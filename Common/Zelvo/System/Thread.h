#pragma once

// A POSIX thread running an entry function, and a thread running a command. A thread ends when
// its entry returns; its owner joins it (Wait (-1)) before destroying the object, which neither
// joins nor cancels. Start may be called again once the previous thread ended and was joined.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Ownership.h"

#include <atomic>
#include <pthread.h>

namespace Zelvo {
namespace System {

class CThread
{
public:
    using Entry = void (*)(void* userData);
    using Handle = pthread_t;

    CThread(Entry entry, void* userData, bool start);
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    virtual ~CThread();

    // The POSIX creation result: 0 on success.
    virtual int Start();
    // Requests cancellation.
    virtual void Kill();
    // True only on this object's thread while its entry runs.
    virtual bool IsCurrentThread();
    // -1 joins the thread (nothing when it is not started or already joined); any other
    // time-out returns at once (nothing needs a bounded join).
    virtual void Wait(int timeout);

    static Handle GetCurrentHandle();
    static bool IsSameThread(Handle first, Handle second);
    static void Join(Handle handle);

private:
    static void* Trampoline(void* argument);

    // Written by the creating thread and by the new thread itself (which may need it before
    // pthread_create has returned to its creator).
    std::atomic<Handle> handle;
    // Set while the entry runs, so that a later thread reusing the handle's value is not mistaken
    // for this one.
    std::atomic<bool> running;
    // A started thread not joined yet; joining it twice, or one never started, is undefined.
    std::atomic<bool> joinable;
    void* userData;
    Entry entry;
};

// Runs its command once per start. The command is deleted with the thread object when owned.
class CCommandThread : public CThread
{
public:
    CCommandThread(Core::ICommand* command, int owned, bool start);

private:
    static void RunCommand(void* self);

    Core::TOwnership<Core::ICommand> command;
};

} // namespace System
} // namespace Zelvo
