/*
 * Runs an entry function on a POSIX thread and builds on that a thread which executes a command.
 * Start creates the thread, Trampoline sets running around the entry, and Wait joins at most once
 * per successful Start. Creator and new thread share handle and running through atomics.
 */
#include "Zelvo/System/Thread.h"

namespace Zelvo {
namespace System {

CThread::CThread(Entry entry, void* userData, bool start)
    : handle(Handle()), running(false), joinable(false), userData(userData), entry(entry)
{
    if (start)
        Start();
}

CThread::~CThread()
{
    entry = nullptr;
}

int CThread::Start()
{
    Handle created;
    const int result = pthread_create(&created, nullptr, &CThread::Trampoline, this);
    if (result == 0)
    {
        // The handle goes in before joinable, since Wait tests joinable first and then joins
        // whatever handle holds.
        handle.store(created);
        joinable.store(true);
    }
    return result;
}

void CThread::Kill()
{
    if (running.load())
        pthread_cancel(handle.load());
}

bool CThread::IsCurrentThread()
{
    return running.load() && IsSameThread(GetCurrentHandle(), handle.load());
}

void CThread::Wait(int timeout)
{
    // exchange tests and clears the flag in one step, so of two simultaneous callers only one
    // reaches Join.
    if (timeout == -1 && joinable.exchange(false))
        Join(handle.load());
}

CThread::Handle CThread::GetCurrentHandle()
{
    return pthread_self();
}

bool CThread::IsSameThread(Handle first, Handle second)
{
    return pthread_equal(first, second) != 0;
}

void CThread::Join(Handle handle)
{
    pthread_join(handle, nullptr);
}

void* CThread::Trampoline(void* argument)
{
    CThread* self = static_cast<CThread*>(argument);
    if (self != nullptr && self->entry != nullptr)
    {
        self->handle.store(pthread_self());
        // Set after the handle, because IsCurrentThread reads the handle only once running is
        // true.
        self->running.store(true);
        self->entry(self->userData);
        self->running.store(false);
    }
    return nullptr;
}

// The base is told not to start: command is constructed after it, and a thread launched from the
// base constructor could read command too early.
CCommandThread::CCommandThread(Core::ICommand* command, int owned, bool start)
    : CThread(&CCommandThread::RunCommand, this, false), command(command, owned)
{
    if (start)
        Start();
}

void CCommandThread::RunCommand(void* self)
{
    Core::ICommand* command = static_cast<CCommandThread*>(self)->command.GetObject();
    if (command != nullptr)
        command->Execute();
}

} // namespace System
} // namespace Zelvo
