/*
 * Queues commands posted from other threads and runs them in a batch when the timer provider
 * ticks. InvokeAsync appends under queueLock, Execute takes items off one by one, and Start and
 * Stop register and unregister the object as the provider's timer command. Each queue item carries
 * the ownership flag, so deleting the item settles the command's fate.
 */
#include "Zelvo/System/ThreadInvokerSerializer.h"

namespace Zelvo {
namespace System {

using Core::CAutoLock;
using Core::ICommand;

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* syncInvoker, ITimerProvider* provider,
                                                   int refreshTime)
    : provider(provider), syncInvoker(syncInvoker), refreshTime(refreshTime), started(false)
{
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
    if (started.load())
        Stop();
    Clear();
}

bool CThreadInvokerSerializer::InvokeSync(ICommand* command, bool owned)
{
    return syncInvoker->InvokeSync(command, owned);
}

bool CThreadInvokerSerializer::InvokeAsync(ICommand* command, bool owned)
{
    CAutoLock guard(&queueLock);
    queue.push_back(new CItem(command, owned ? 1 : 0));
    return true;
}

void CThreadInvokerSerializer::Start()
{
    started.store(true);
    Register();
}

void CThreadInvokerSerializer::Stop()
{
    started.store(false);
    Unregister();
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds)
{
    if (milliseconds == refreshTime)
        return;
    refreshTime = milliseconds;
    if (started.load())
    {
        // The provider got the old period at registration, so a started serializer registers again
        // to pass on the new one.
        Stop();
        Start();
    }
}

void CThreadInvokerSerializer::Clear()
{
    // Taking runLock first waits for a pass on another thread to finish, so no command is running
    // when the queue is emptied.
    CAutoLock running(&runLock);
    std::deque<CItem*> discarded;
    {
        CAutoLock guard(&queueLock);
        // Swapping the queue out lets the items be deleted without queueLock, so posting threads
        // are not held up by command destructors.
        discarded.swap(queue);
    }
    for (CItem* item : discarded)
        delete item;
}

void CThreadInvokerSerializer::Execute()
{
    CAutoLock running(&runLock);
    // started is tested before each command, so a Stop made during the pass leaves the rest queued
    // for the next Start.
    while (started.load())
    {
        CItem* item = TakeFirst();
        if (item == nullptr)
            break;
        if (ICommand* command = item->GetObject())
            command->Execute();
        delete item;
    }
}

CThreadInvokerSerializer::CItem* CThreadInvokerSerializer::TakeFirst()
{
    CAutoLock guard(&queueLock);
    if (queue.empty())
        return nullptr;
    CItem* item = queue.front();
    queue.pop_front();
    return item;
}

void CThreadInvokerSerializer::Register()
{
    provider->AddTimer(refreshTime, this);
}

void CThreadInvokerSerializer::Unregister()
{
    // RemoveTimer takes a reference to a pointer variable, which this cannot be; false keeps the
    // provider from deleting the serializer.
    ICommand* self = this;
    provider->RemoveTimer(self, false);
}

} // namespace System
} // namespace Zelvo
