#pragma once

// A recursive POSIX mutex: the thread that holds it may take it again (listeners calling back
// into their provider, timer and queue operations called from the thread that runs them) and
// must release it as many times.

#include "Zelvo/Core/Lock.h"

#include <pthread.h>

namespace Zelvo {
namespace System {

class CCriticalSection : public virtual Core::ILock
{
public:
    CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    ~CCriticalSection() override;

    void Lock() override;
    void Unlock() override;

private:
    pthread_mutex_t mutex;
};

} // namespace System
} // namespace Zelvo
